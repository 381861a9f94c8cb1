#include "desktop/khata/khata_list_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/branches/branch_notifier.h"
#include "core/interaction/system_actions.h"
#include "core/navigation/routes.h"
#include "desktop/app/app_documents.h"
#include "modules/khata/khata_list.h"
#include "modules/khata/phone_actions.h"
#include "modules/sales/invoice_book.h"
#include "support/no_programs.h"
#include "support/recording_navigator.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/documents/document_pages_view.h"
#include "ui/documents/document_preview.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/phone_return_dialog.h"
#include "ui/khata/qist_today_strip.h"
#include "ui/khata/settlement_form.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::NoPrograms;
using test::shownTopLevel;

// Describes one phone by what a test cares about. Left alone, the defaults give an in-stock
// Samsung A15 bought for 30,000, so a test that sets just the id says that nothing else matters to
// it.
struct PhoneSpec {
  QString id;
  QString brand = u"Samsung"_s;
  QString model = u"A15"_s;
  Rupees buy = 30'000;
  std::optional<Rupees> sold;  ///< Sold at this price; `soldUnpriced` for a sale with no price.
  bool soldUnpriced = false;
  // Takes effect only together with `sold` or `soldUnpriced`; an in-stock phone never gets the
  // instalment flag.
  bool qist = false;
  // Left empty, the phone has no asking price, and the price list leaves it off.
  std::optional<Rupees> retail;
};

using test::widgetsOf;

// Each test gets a new shop, selection and set of recorders, so counts such as `toasts.size()`
// start from nothing.
class KhataPage : public testing::Test {
protected:
  // Stores the phone under its id, so a repeated id would replace the earlier record. The IMEI
  // takes just the last character of the id: p0, p10 and p20 share one, which means the id and not
  // the IMEI tells the phones apart.
  void phone(const PhoneSpec& spec) {
    PhoneRecord phone;
    phone.clientId = spec.id;
    phone.shopId = u"shop1"_s;
    phone.brand = spec.brand;
    phone.model = spec.model;
    phone.imei = u"35000000000000"_s + spec.id.right(1);
    phone.buyDate = Clock::now();
    phone.buyPrice = spec.buy;
    phone.retailPrice = spec.retail;
    // The sell date is what makes a phone sold. With `soldUnpriced` the date is set while
    // `sellPrice` stays empty, the case where revenue and profit have to cope with a missing
    // price.
    if (spec.sold || spec.soldUnpriced) {
      phone.sellDate = Clock::now();
      phone.sellPrice = spec.sold;
      phone.isInstallment = spec.qist;
    }
    shop.box(boxes::phones).put(phone.clientId, phone);
  }
  /// Opens the page over the phones stored so far.
  /// In the shell the list is a table; on its own, cards.
  void open(bool inShell = false) {
    // The notifier comes first because the page is built on it. The shell mark goes on before the
    // page is shown, so that its first layout already knows whether to use the table. A test that
    // needs another user signs in before calling this.
    list = std::make_unique<KhataListNotifier>(shop.dovra, shopId, branches);
    page = std::make_unique<KhataListPage>(*list, shop.dovra, actions, shop.prompts, selection);
    if (inShell) ui::DesktopShellScope::mark(*page);
    page->resize(1360, 840);
    page->show();
  }
  // Matches the bare label; the count is part of the accessible name, as in "All" against "All 4".
  // Returns null when no chip has the label.
  ui::ChipView* chip(const QString& label) const {
    for (auto* found : widgetsOf<ui::ChipView>(page.get())) {
      if (found->text() == label) return found;
    }
    return nullptr;
  }
  // Skips a button that was itself hidden, so null can mean either absent or hidden. `isHidden`
  // does not look at ancestors: a button inside a hidden parent still matches.
  ui::PushButton* button(const QString& label) const {
    for (auto* found : widgetsOf<ui::PushButton>(page.get())) {
      if (found->text() == label && !found->isHidden()) return found;
    }
    return nullptr;
  }
  // Collects the display text of one column from top to bottom, in the order the rows stand in the
  // model, so comparing it with a list also checks the row count.
  QStringList column(int column) const {
    QStringList cells;
    const auto& rows = page->rows();
    for (int row = 0; row < rows.rowCount(); ++row) cells << rows.index(row, column).data().toString();
    return cells;
  }

  // Declaration order carries the lifetimes. Members are destroyed in reverse, so the page goes
  // first, while the actions, selection and notifier it was given still exist, and the shop goes
  // last.
  test::ShopFixture shop;
  Observable<QString> shopId{u"shop1"_s};
  Observable<BranchState> branches;
  std::unique_ptr<KhataListNotifier> list;
  InvoiceBook invoices{shop.dovra};
  QSet<QString> selection;
  test::RecordingSync sync;
  PhoneActions actions{shop.dovra, invoices, shop.prompts, sync};
  std::unique_ptr<KhataListPage> page;
};

TEST_F(KhataPage, AStatusChipNarrowsTheTableButNoCountOrFigure) {
  phone({.id = u"p1"_s});
  phone({.id = u"p2"_s, .buy = 20'000});
  phone({.id = u"p3"_s, .buy = 40'000, .sold = 38'000});
  phone({.id = u"p4"_s, .buy = 10'000, .sold = 25'000, .qist = true});
  open();
  ASSERT_NE(chip(u"All"_s), nullptr);
  EXPECT_EQ(chip(u"All"_s)->accessibleName(), u"All 4");
  // Stock is p1 and p2, 30,000 + 20,000. Sold value is 38,000 + 25,000 and includes the qist sale.
  // Profit is -2,000 on p3 plus 15,000 on p4, so 13,000.
  EXPECT_EQ(page->figureOf(u"STOCK VALUE"_s), u"PKR 50,000");
  EXPECT_EQ(page->figureOf(u"SOLD VALUE"_s), u"PKR 63,000");
  // U+2066 and U+2069 are invisible marks that isolate a left-to-right run, which keeps the sign
  // in front of the amount inside right-to-left text. They are part of the string, so the expected
  // text must carry them.
  EXPECT_EQ(page->figureOf(u"PROFIT"_s), u"\u2066+PKR 13,000\u2069");

  // The chip filters rows alone. p3 is left in the table, yet the count on All and the stock value
  // below must read as they did before the click.
  QTest::mouseClick(chip(u"Sold"_s), Qt::LeftButton);
  EXPECT_EQ(page->rows().rowCount(), 1) << "the qist sale is not listed under Sold";
  EXPECT_EQ(column(KhataPhoneRows::soldFor), QStringList{u"PKR 38,000"_s});
  EXPECT_EQ(column(KhataPhoneRows::profit), QStringList{u"\u2066PKR -2,000\u2069"_s})
      << "a loss carries only its minus";
  EXPECT_TRUE(chip(u"Sold"_s)->isSelected());
  EXPECT_EQ(chip(u"All"_s)->accessibleName(), u"All 4");
  EXPECT_EQ(page->figureOf(u"STOCK VALUE"_s), u"PKR 50,000");
}

// 700 px is the room a page has in a window 1024 wide, beside the sidebar. There the status steps under the day
// bought, so that the phone, the day and the three amounts read whole without a sideways scroll; the rest of the day's
// cell stays under the pointer.
TEST_F(KhataPage, AtTheRoomOfA1024WindowEveryActionFigureAndCellFitsWithoutScrollingSideways) {
  // The amounts have six digits so that the cells are wide enough to test the fit. The sold phone
  // earns 310,000 - 285,000 = 25,000, the figure expected under its price further down.
  phone({.id = u"p1"_s, .buy = 285'000});
  phone({.id = u"p2"_s, .buy = 285'000, .sold = 310'000});
  open(true);
  // A minimum hint above 700 would mean that the contents ask for more room than the page is about
  // to get.
  EXPECT_LE(page->minimumSizeHint().width(), 700);
  page->resize(700, 640);
  // Layout changes after a resize are posted as events; the geometry read below would be stale
  // without this.
  QCoreApplication::processEvents();
  const QRect room = page->rect();
  for (const QString& label : {u"Add Phone"_s, u"Import"_s}) {
    const auto* action = button(label);
    ASSERT_NE(action, nullptr) << label.toStdString();
    EXPECT_TRUE(room.contains(QRect(action->mapTo(page.get(), QPoint()), action->size()))) << label.toStdString();
  }
  const auto* card = widgetsOf<ui::TableCardView>(page.get()).front();
  EXPECT_LE(card->mapTo(page.get(), QPoint()).x() + card->width(), room.width());
  EXPECT_FALSE(card->scrollsSideways());
  const ui::TableView& table = *card->table();
  EXPECT_FALSE(table.shows(KhataPhoneRows::status));
  EXPECT_FALSE(table.shows(KhataPhoneRows::profit));
  const auto& rows = page->rows();
  // Finds the sold phone by its sell date instead of assuming how the two rows are sorted.
  const int sold = rows.phoneAt(0).sellDate ? 0 : 1;
  EXPECT_FALSE(table.shows(KhataPhoneRows::bought));
  // In the narrow layout the hidden status and profit columns move into second lines: status under
  // the day, profit under the sale price.
  EXPECT_EQ(rows.index(sold, KhataPhoneRows::day).data(ui::TableRole::secondLine).toString(), u"Sold"_s);
  EXPECT_TRUE(rows.index(sold, KhataPhoneRows::day).data(Qt::ToolTipRole).toString().contains(u"Sold "_s));
  EXPECT_EQ(rows.index(sold, KhataPhoneRows::soldFor).data(ui::TableRole::secondLine).toString(),
            u"\u2066+PKR 25,000\u2069"_s)
      << "the profit under the price";
  // The faces the table's cells are drawn in.
  const QFontMetrics first(ui::textFont(13.5, ui::Weight::medium));
  const QFontMetrics second(ui::textFont(12));
  // Measures the text against the column's own width, since a table can avoid scrolling sideways
  // and still cut its cells short. The main line and the second line are drawn in different faces,
  // hence two sets of metrics.
  for (const int column : {KhataPhoneRows::phone, KhataPhoneRows::day, KhataPhoneRows::cost, KhataPhoneRows::soldFor}) {
    const auto [left, right] = table.columnSpan(column, table.width());
    for (int row = 0; row < rows.rowCount(); ++row) {
      const QString shown = rows.index(row, column).data().toString();
      EXPECT_LE(first.horizontalAdvance(shown), right - left) << shown.toStdString();
      // The day's second line is exempt from the width check; its tooltip was checked above
      // instead.
      if (column != KhataPhoneRows::day) {
        const QString under = rows.index(row, column).data(ui::TableRole::secondLine).toString();
        EXPECT_LE(second.horizontalAdvance(under), right - left) << under.toStdString();
      }
    }
  }

  // The way back matters too: `card`, `table` and `rows` are still the objects found at 700 px, so
  // the same table has to bring back its columns and drop the second line in place.
  page->resize(1360, 840);
  QTest::qWait(1);
  EXPECT_FALSE(card->scrollsSideways());
  EXPECT_TRUE(table.shows(KhataPhoneRows::status));
  EXPECT_TRUE(table.shows(KhataPhoneRows::bought));
  EXPECT_FALSE(table.shows(KhataPhoneRows::day));
  EXPECT_FALSE(rows.index(sold, KhataPhoneRows::soldFor).data(ui::TableRole::secondLine).isValid());
}

TEST_F(KhataPage, TodaysQistStripStandsOnlyOverTheQistPhonesAndOpensTheReports) {
  phone({.id = u"p1"_s, .buy = 10'000, .sold = 25'000, .qist = true});
  open();
  // Searches afresh on each call and gives null for a strip that is missing as well as for one
  // that is hidden, so the test does not depend on which of the two the page does.
  const auto strip = [&] {
    const auto found = widgetsOf<QistTodayStrip>(page.get());
    return found.empty() || found.front()->isHidden() ? nullptr : found.front();
  };
  EXPECT_EQ(strip(), nullptr);
  QTest::mouseClick(chip(u"Qist"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_NE(strip(), nullptr);
  // The stored phone carries the qist flag but no instalment amounts, so nothing is due and all
  // three figures are zero.
  EXPECT_EQ(strip()->accessibleName(), u"To collect today: PKR 0, Due today: PKR 0  ·  Late: PKR 0");

  // Created before the click so that the strip's navigation is recorded; the route list must then
  // hold exactly that one entry.
  test::RecordingNavigator navigator;
  QTest::mouseClick(strip(), Qt::LeftButton);
  EXPECT_EQ(navigator.paths(), QStringList{route::reportsCenter});

  QTest::mouseClick(chip(u"Sold"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(strip(), nullptr);
}

TEST_F(KhataPage, ASaleWithoutAPriceIsAPlusZeroNotALoss) {
  // Taking the missing price as 0 in the profit would give 0 - 30,000, a loss of 30,000. The page
  // must show the price as zero and the profit as +0 instead.
  phone({.id = u"p1"_s, .buy = 30'000, .soldUnpriced = true});
  open();
  EXPECT_EQ(column(KhataPhoneRows::soldFor), QStringList{u"PKR 0"_s});
  EXPECT_EQ(column(KhataPhoneRows::profit), QStringList{u"\u2066+PKR 0\u2069"_s});
}

TEST_F(KhataPage, AUserWhoMayNotSeeBuyPricesFindsNoCost) {
  phone({.id = u"p1"_s, .buy = 30'000});
  phone({.id = u"p2"_s, .buy = 40'000, .sold = 45'000});
  // The user is signed in before the page opens, so the first fill of rows and figures already
  // follows the restricted rights.
  auto staff = test::userOf(u"u2"_s, u"staff"_s);
  staff.canSeeBuyPrice = false;
  test::signIn(shop, staff);
  open();
  EXPECT_EQ(page->figureOf(u"STOCK VALUE"_s), u"—");
  // Profit is hidden along with cost because the two give each other away: a sale at 45,000 with a
  // profit of 5,000 shown would reveal the 40,000 paid.
  EXPECT_EQ(page->figureOf(u"PROFIT"_s), u"—");
  EXPECT_EQ(page->figureOf(u"SOLD VALUE"_s), u"PKR 45,000") << "sell prices are no secret";
  EXPECT_EQ(column(KhataPhoneRows::cost), (QStringList{u"—"_s, u"—"_s}));
  EXPECT_EQ(column(KhataPhoneRows::profit), (QStringList{u"—"_s, u"—"_s}));
  EXPECT_TRUE(column(KhataPhoneRows::soldFor).contains(u"PKR 45,000"_s));
}

TEST_F(KhataPage, LoadMoreShowsTheNextTwentyAndThenGoes) {
  // 25 phones fill one step of 20 and leave a remainder of 5, so a single click reaches the end of
  // the list.
  for (int i = 0; i < 25; ++i) phone({.id = u"p"_s + QString::number(i)});
  open();
  EXPECT_EQ(page->rows().rowCount(), 20);
  // Keeps the pointer instead of calling `button()`, which returns null for a hidden button; the
  // last check needs the same widget to ask whether it is still visible.
  ui::PushButton* more = nullptr;
  for (auto* button : widgetsOf<ui::PushButton>(page.get())) {
    if (button->text() == u"Load more") more = button;
  }
  ASSERT_NE(more, nullptr);
  ASSERT_TRUE(more->isVisible());
  QTest::mouseClick(more, Qt::LeftButton);
  EXPECT_EQ(page->rows().rowCount(), 25);
  EXPECT_FALSE(more->isVisible());
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// Digits are joined in order and everything else is dropped, separators included: "1a2b3" gives
// 123. Text with no digit gives no value rather than 0, which keeps "nothing typed" apart from a
// typed zero.
TEST(TypedAmount, EveryDigitCountsWhateverSurroundsIt) {
  EXPECT_EQ(typedAmount(u"Rs. 12,000/-"_s), 12'000);
  EXPECT_EQ(typedAmount(u"1a2b3"_s), 123);
  EXPECT_EQ(typedAmount(u"none"_s), std::nullopt);
  EXPECT_EQ(typedAmount(u""_s), std::nullopt);
}

TEST_F(KhataPage, ReturningToTheSupplierSettlesWhatWasTypedAndSaysSo) {
  phone({.id = u"p1"_s, .buy = 30'000});
  open();
  auto* dialog =
      openPhoneReturnDialog(page.get(), page->rows().phoneAt(0), PhoneReturn::toSupplier, actions, shop.prompts);
  EXPECT_EQ(test::visibleLineEdit(dialog), nullptr) << "settled outside by default, so no amount is asked";
  // Choosing a refund brings up the amount field, so the field has to be looked up after this
  // click.
  QTest::mouseClick(test::buttonOf(dialog, u"Refund (cash back)"_s), Qt::LeftButton);
  QLineEdit* amount = test::visibleLineEdit(dialog);
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->text(), u"30000") << "the amount starts at what was paid";
  // Selecting first makes the typing replace the prefilled 30000; otherwise the new digits would
  // join the old ones. "Rs 12,000" then settles as 12,000.
  amount->selectAll();
  QTest::keyClicks(amount, u"Rs 12,000"_s);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

  const auto returns = shop.box(boxes::purchaseReturns).records();
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_EQ(returns.front()->settlementAmount, 12'000);
  EXPECT_EQ(returns.front()->settlement, u"refund");
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Samsung A15 sent back to supplier.");
}

TEST_F(KhataPage, AReturnLeftWithoutADigitSettlesWhatWasPaid) {
  phone({.id = u"p1"_s, .buy = 30'000});
  open();
  auto* dialog =
      openPhoneReturnDialog(page.get(), page->rows().phoneAt(0), PhoneReturn::toSupplier, actions, shop.prompts);
  // Credit is chosen first just to bring up the amount field, which the default settlement does
  // not show. The text put there has no digit, so there is no amount to read from it.
  QTest::mouseClick(test::buttonOf(dialog, u"Credit (against future purchase)"_s), Qt::LeftButton);
  test::visibleLineEdit(dialog)->setText(u"Rs. —"_s);
  // Back on the settlement without an amount field, the return must still record a figure: the
  // 30,000 the phone was bought for.
  QTest::mouseClick(test::buttonOf(dialog, u"Adjust (settled outside Kelvaro)"_s), Qt::LeftButton);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

  const auto returns = shop.box(boxes::purchaseReturns).records();
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_EQ(returns.front()->settlement, u"adjust");
  EXPECT_EQ(returns.front()->settlementAmount, 30'000);
}

TEST_F(KhataPage, AReturnOfASaleThatWasNotPaidOffersNoSettlementButTakesANote) {
  // A sale with no price brought in no money, so there is nothing to refund or credit.
  phone({.id = u"p1"_s, .buy = 30'000, .soldUnpriced = true});
  open();
  auto* dialog = openPhoneReturnDialog(page.get(), page->rows().phoneAt(0), PhoneReturn::sale, actions, shop.prompts);
  EXPECT_EQ(test::buttonOf(dialog, u"Refund (cash back)"_s), nullptr);
  EXPECT_EQ(dialog->findChildren<QPlainTextEdit*>().size(), 2) << "a reason and a note";
  dialog->reject();
}

TEST_F(KhataPage, DeletingTheTickedPhonesLeavesThoseThatNoLongerMatch) {
  // The one phone that the later search for "A15" leaves out.
  phone({.id = u"p1"_s, .model = u"S24"_s});
  phone({.id = u"p2"_s, .sold = 35'000});
  phone({.id = u"p3"_s});
  open();
  const auto tables = widgetsOf<ui::TableView>(page.get());
  ASSERT_EQ(tables.size(), 1u);
  ui::TableView* table = tables.front();
  ASSERT_EQ(table->rowCount(), 3);
  // The ticks are hit by position inside the table: the middle of the select column, and the
  // header height plus whole rows plus half a row. Row 2 is therefore clicked 2.5 row heights
  // below the header.
  const auto [left, right] = table->columnSpan(KhataPhoneRows::select, table->width());
  for (int row = 0; row < 3; ++row) {
    const QPoint tick(int((left + right) / 2),
                      ui::TableView::headerHeight + row * table->rowHeight() + table->rowHeight() / 2);
    QTest::mouseClick(table, Qt::LeftButton, {}, tick);
  }
  EXPECT_EQ(selection.size(), 3);
  // Hides p1 without unticking it, so three ids stay ticked while two rows match.
  list->setSearch(u"A15"_s);
  EXPECT_TRUE(std::ranges::any_of(page->findChildren<QLabel*>(), [](const QLabel* label) {
    return label->text() == u"3 selected";
  })) << "the bar counts every ticked id";

  // Deletion covers ticked phones that also match the filter: p2 and p3, of which p2 was sold.
  // Hence "2 phones" and "1 of them" in the prompt.
  QTest::mouseClick(button(u"Delete"_s), Qt::LeftButton);
  ASSERT_EQ(shop.prompts.confirmations.size(), 1u);
  EXPECT_EQ(shop.prompts.confirmations.front().title, u"Delete 2 phones?");
  EXPECT_TRUE(
      shop.prompts.confirmations.front().message.endsWith(u"1 of them was already sold — its sale record goes too."));
  // Deletion finishes after the click returns, so the records are read once the selection is
  // empty. That includes the tick on p1, which is cleared although the phone stays.
  EXPECT_TRUE(QTest::qWaitFor([&] { return selection.isEmpty(); }));
  // Deleted phones stay in the box with a flag set, which is why p2 and p3 can still be fetched.
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p1"_s)->isDeleted);
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p2"_s)->isDeleted);
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p3"_s)->isDeleted);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"2 phones deleted.");
}

TEST_F(KhataPage, ABrandNarrowsTheModelsAndClearKeepsTheSearch) {
  phone({.id = u"p1"_s, .model = u"A15"_s});
  phone({.id = u"p2"_s, .model = u"S24"_s});
  phone({.id = u"p3"_s, .brand = u"Tecno"_s, .model = u"Spark 20"_s});
  open();
  // Finds the model picker by its first entry, "All models", and returns the entries after it.
  const auto models = [&] {
    QStringList items;
    for (auto* combo : page->findChildren<QComboBox*>()) {
      if (combo->isHidden() || combo->itemText(0) != u"All models") continue;
      for (int i = 1; i < combo->count(); ++i) items << combo->itemText(i);
    }
    return items;
  };
  EXPECT_EQ(models(), (QStringList{u"A15"_s, u"S24"_s, u"Spark 20"_s}));
  EXPECT_EQ(button(u"Clear"_s), nullptr) << "nothing to clear yet";

  list->setBrand(u"Tecno"_s);
  EXPECT_EQ(models(), QStringList{u"Spark 20"_s});
  EXPECT_EQ(page->rows().rowCount(), 1);

  // With the brand reset, the search is the one filter in force, so a visible Clear button can be
  // due to nothing else.
  list->clearFilters();
  list->setSearch(u"A1"_s);
  ASSERT_NE(button(u"Clear"_s), nullptr) << "a search text alone can be cleared";
  QTest::mouseClick(button(u"Clear"_s), Qt::LeftButton);
  EXPECT_EQ(list->state().filter.search, u"A1") << "Clear keeps the search text";
}

TEST_F(KhataPage, ThePriceListAndLabelsTakeTheMatchingPhonesInStockOrSayWhyNot) {
  // p0 to p4 have a retail price and p5 to p7 have none: five phones for the price list and three
  // to be reported as left off. The sold phone belongs to neither group.
  for (int i = 0; i < 8; ++i) {
    phone({.id = u"p%1"_s.arg(i), .retail = i < 5 ? std::optional<Rupees>(45'000) : std::nullopt});
  }
  phone({.id = u"s1"_s, .sold = 50'000});
  open();
  // These three are locals, destroyed in reverse order: the installed documents go before the
  // views and programs they were built with, and all of them before the page.
  NoPrograms programs;
  ui::WindowDocumentViews views(page.get(), shop.prompts);
  AppDocumentsInstalled installed(programs, views);

  // No in-stock phone matches under Sold, so each action must explain itself with a toast and open
  // no sheet.
  QTest::mouseClick(chip(u"Sold"_s), Qt::LeftButton);
  QTest::mouseClick(button(u"Labels"_s), Qt::LeftButton);
  QTest::mouseClick(button(u"Price list"_s), Qt::LeftButton);
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector<QString>{u"Nothing to print"_s, u"No priced phones"_s}));
  EXPECT_EQ(shownTopLevel<ui::DocumentSheet>(), nullptr);

  QTest::mouseClick(chip(u"All"_s), Qt::LeftButton);
  QTest::mouseClick(button(u"Price list"_s), Qt::LeftButton);
  ASSERT_EQ(shop.prompts.toasts.size(), 3U);
  EXPECT_EQ(shop.prompts.toasts[2].message, u"3 in-stock phones without a price left off.");
  auto* sheet = shownTopLevel<ui::DocumentSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle(), u"Price List");
  // Emits the tile's signal directly, with no mouse event, so the tile's position and visibility
  // play no part.
  Q_EMIT sheet->tile(u"view"_s)->clicked();
  ui::DocumentPreview* preview = nullptr;
  // The preview gets its pages some time after it is opened, so the test polls for up to 10
  // seconds until there is exactly one page.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (auto* found : widgetsOf<ui::DocumentPreview>(page.get())) preview = found;
        return preview && preview->pages()->pageCount() == 1;
      },
      10000));
}

TEST_F(KhataPage, PrintLabelsAsksWhatGoesOnTheLabelsOfTheTickedPhones) {
  phone({.id = u"p1"_s});
  phone({.id = u"p2"_s, .sold = 40'000});
  open();
  NoPrograms programs;
  ui::WindowDocumentViews views(page.get(), shop.prompts);
  AppDocumentsInstalled installed(programs, views);
  // Ticks through the model's check role, with no click position involved. One phone is in stock
  // and one is sold, because ticked phones of either status can be labelled.
  page->rows().setData(page->rows().index(0, KhataPhoneRows::select), Qt::Checked, Qt::CheckStateRole);
  page->rows().setData(page->rows().index(1, KhataPhoneRows::select), Qt::Checked, Qt::CheckStateRole);
  ASSERT_NE(button(u"Print labels"_s), nullptr);
  QTest::mouseClick(button(u"Print labels"_s), Qt::LeftButton);
  auto* asked = shownTopLevel<ui::DialogFrame>();
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->windowTitle(), u"What goes on the label?");
  bool forEach = false;
  for (auto* label : asked->findChildren<QLabel*>())
    forEach = forEach || label->text().contains(u"each"_s, Qt::CaseInsensitive);
  EXPECT_TRUE(forEach) << "two phones of any status, so copies of each";
  asked->reject();
  QTest::qWait(1);
  // Plain event processing leaves `deleteLater` requests queued. Sending them here finishes the
  // dialog's cleanup before the test looks for a sheet that should not be there.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shownTopLevel<ui::DocumentSheet>(), nullptr) << "cancelled, nothing opens";
}

}  // namespace
}  // namespace kelvaro
