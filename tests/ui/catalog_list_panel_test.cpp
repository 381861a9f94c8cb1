/*
 * Types names into the panel that keeps a shop's list of units, and checks what is stored, what is
 * refused and which chips show.
 */
#include "ui/products/catalog_list_panel.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "ui/kit/chip.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(CatalogListPanel, AddsTheShopsOwnNamesAfterTheBuiltInOnesAndRefusesARepeat) {
  test::ShopFixture shop;
  test::RecordingSync sync;
  CatalogListPanel panel(shop.dovra, sync, shop.prompts, u"shop1"_s, CatalogKind::unit);
  panel.show();
  // Nothing has been added yet, so PCS is a name the list starts with.
  QTest::keyClicks(panel.addField(), u"PCS"_s);
  QTest::keyClick(panel.addField(), Qt::Key_Return);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"\"PCS\" is already in the list."_s);
  EXPECT_EQ(panel.addField()->text(), u"PCS"_s) << "the typed name stays";

  panel.addField()->clear();
  // The spaces around the name are cut before it is stored.
  QTest::keyClicks(panel.addField(), u" Dozen "_s);
  panel.add();
  EXPECT_EQ(panel.addField()->text(), QString());
  EXPECT_EQ(CatalogLists::names(shop.dovra, u"shop1"_s, CatalogKind::unit).back(), u"Dozen"_s);
  QTest::qWait(1);
  QStringList chips;
  for (QWidget* child : panel.findChildren<QWidget*>()) {
    if (auto* chip = dynamic_cast<ChipView*>(child); chip && chip->isVisibleTo(&panel)) chips << chip->text();
  }
  // Dozen is the eighth chip, so seven stood there before it.
  EXPECT_EQ(chips.size(), 8);
  EXPECT_EQ(chips.back(), u"Dozen"_s);
}

}  // namespace
}  // namespace kelvaro::ui
