/*
 * Drives the sheet and the panel that edit a shop's expense categories, both built over one
 * notifier. What a widget does goes into the notifier, and most outcomes are read back from the
 * notifier's state, so a pass shows that the edit went through and not just that the widget looks
 * right. The notifier in turn rests on a fixture shop, an expense list and a recording sync, built
 * anew for each test.
 */
#include "ui/expenses/expense_categories.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "core/services/remote_catalog.h"
#include "modules/expenses/expenses_notifier.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "ui/kit/chip.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Tests isHidden() and not isVisible(), so the chips of a panel that is not on screen count too
// and only those hidden outright are left out.
std::vector<ui::ChipView*> chipsOf(const QWidget& parent) {
  std::vector<ui::ChipView*> found;
  for (QWidget* child : parent.findChildren<QWidget*>()) {
    if (auto* chip = dynamic_cast<ui::ChipView*>(child); chip && !chip->isHidden()) found.push_back(chip);
  }
  return found;
}

class ExpenseCategories : public testing::Test {
protected:
  // Members are built in the order declared, shop first because the list and the notifier are made
  // from it. This body runs after them, so the notifier already exists when the user signs in.
  ExpenseCategories() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  QStringList categories() const { return notifier.state().categories; }

  test::ShopFixture shop;
  ExpenseList list{shop.box(boxes::expenses)};
  Observable<QString> shopId{u"shop1"_s};
  test::RecordingSync sync;
  ExpensesNotifier notifier{shop.dovra, list, shopId, shop.prompts, sync};
};

TEST_F(ExpenseCategories, TheSheetAddsThePickedNamesInTheirOrderThenTheTypedOne) {
  AddExpenseCategorySheet sheet(notifier);
  const QStringList offered = sheet.candidates();
  // Holds only while each name listed at the start is itself a built-in one.
  EXPECT_EQ(offered.size(), ExpenseCatalogService::builtIn().size() - categories().size());
  EXPECT_FALSE(offered.contains(u"Rent"_s)) << "already listed";
  EXPECT_FALSE(sheet.canAdd());

  sheet.setTyped(u"   "_s);
  EXPECT_FALSE(sheet.canAdd()) << "blanks are no name";
  sheet.toggle(u"Packaging"_s);
  sheet.toggle(u"Insurance"_s);
  sheet.toggle(u"Cleaning"_s);
  // The second toggle takes Cleaning off again, so it is missing from the picked names.
  sheet.toggle(u"Cleaning"_s);
  EXPECT_EQ(sheet.picked(), (QStringList{u"Packaging"_s, u"Insurance"_s}));
  sheet.setTyped(u"shop rent"_s);
  sheet.save();

  const QStringList after = categories();
  EXPECT_EQ(after.mid(after.size() - 3), (QStringList{u"Packaging"_s, u"Insurance"_s, u"Shop Rent"_s}))
      << "each word is typed with a capital";
  EXPECT_FALSE(sheet.candidates().contains(u"Packaging"_s));
}

TEST_F(ExpenseCategories, WithTheWholeCatalogListedOnlyATypedNameCanBeAdded) {
  for (const QString& name : ExpenseCatalogService::builtIn()) notifier.addCategory(name);
  AddExpenseCategorySheet sheet(notifier);
  EXPECT_TRUE(sheet.candidates().isEmpty());
  bool shown = false;
  for (const QLabel* label : sheet.findChildren<QLabel*>())
    shown = shown || label->text() == u"Every catalog category is already in your list."_s;
  EXPECT_TRUE(shown);

  bool addable = true;
  // Registering calls back at once: `addable` starts as true and must be false before anything is
  // typed.
  sheet.onAddable([&](bool can) { addable = can; });
  EXPECT_FALSE(addable);
  sheet.setTyped(u"Fuel"_s);
  EXPECT_TRUE(addable);
}

TEST_F(ExpenseCategories, ThePanelNeverOffersToTakeOffTheLastName) {
  // categories() returns its own list, so removing names does not disturb the loop.
  for (const QString& name : categories()) {
    if (name != u"Rent"_s && name != u"Other"_s) notifier.removeCategory(name);
  }
  ExpenseCategoriesPanel panel(notifier);
  panel.show();
  auto chips = chipsOf(panel);
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_TRUE(chips[0]->isRemovable());

  auto* field = panel.findChild<QLineEdit*>();
  field->setText(u"   "_s);
  // A blank entry is wiped from the field and adds nothing.
  panel.add();
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_EQ(categories().size(), 2);

  chips[0]->remove();
  // Lets the event loop run before the chips are gathered afresh; a pointer from the earlier list
  // may be to a chip that is gone.
  QTest::qWait(1);
  chips = chipsOf(panel);
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_FALSE(chips[0]->isRemovable());
  EXPECT_EQ(panel.findChild<QLabel*>(u"categoryCount"_s)->text(), u"1 categories"_s);

  field->setText(u"Fuel"_s);
  // Return adds as add() does. Rent went with the first chip, so Fuel lands after Other.
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(categories(), (QStringList{u"Other"_s, u"Fuel"_s}));
  EXPECT_TRUE(field->text().isEmpty());
}

}  // namespace
}  // namespace kelvaro
