/*
 * Opens a choice menu below a widget and works it by keys alone, checking where the focus starts,
 * what Down, Return and Escape do, and that a taken entry runs its callback and closes the popup.
 */
#include "ui/kit/choice_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(ChoiceMenu, TheKeysMoveFromTheChosenEntryAndTakeOneOrClose) {
  QWidget anchor;
  anchor.resize(160, 40);
  anchor.show();
  QString taken;
  ChoiceMenu menu;
  for (const QString& label : {u"Today"_s, u"Last 7 days"_s, u"Last 30 days"_s}) {
    // The label is copied into the callback because the loop variable is gone by the time an entry
    // is taken.
    menu.entries.push_back(
        {.label = label, .chosen = label == u"Last 7 days"_s, .onChoose = [&taken, label] { taken = label; }});
  }
  menu.entries.push_back(ChoiceMenu::divider());
  menu.entries.push_back({.label = u"Custom dates…"_s, .onChoose = [&taken] { taken = u"custom"_s; }});

  QWidget* popup = menu.openBelow(anchor);
  ASSERT_NE(popup, nullptr);
  EXPECT_GE(popup->width(), anchor.width());
  EXPECT_GT(popup->mapToGlobal(QPoint()).y(), anchor.mapToGlobal(QPoint()).y()) << "below the anchor";
  auto* focused = dynamic_cast<QAbstractButton*>(popup->focusWidget());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->text(), u"Last 7 days"_s) << "the keys start from the current choice";

  QTest::keyClick(focused, Qt::Key_Down);
  // The focus is asked for again at each key, since Down moves it: first to Last 30 days, then
  // past the divider to Custom dates.
  QTest::keyClick(popup->focusWidget(), Qt::Key_Down);
  QTest::keyClick(popup->focusWidget(), Qt::Key_Return);
  EXPECT_EQ(taken, u"custom"_s) << "the divider is passed over";
  EXPECT_FALSE(popup->isVisible());

  taken.clear();
  QWidget* again = menu.openBelow(anchor);
  QTest::keyClick(again->focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(again->isVisible());
  EXPECT_TRUE(taken.isEmpty());
}

}  // namespace
}  // namespace kelvaro::ui
