/*
 * Takes the custom reports page through the life of a report: filters added in a dialog, columns
 * and sorting chosen, then a run, a save, a reload, a print and a deletion. The tests act on the
 * widgets and check the controller's draft, its saved list and the rows on show. A run ends
 * asynchronously, so finish() has to come between pressing Generate and reading the rows. The last
 * test builds its own shop on a file system that can be told to fail.
 */
#include "desktop/reports/custom_reports_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "desktop/reports/report_filter_dialog.h"
#include "support/dialog_closer.h"
#include "support/faulty_file_system.h"
#include "support/hub_shop.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Three rounds, because handling one event may queue the next. This does not wait for work still
// under way; finish() does.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// Lets the run that the page started come back, and the page show it.
void finish(DesktopCustomReportsPage& page) {
  while (page.controller().running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The controller may stop running before the page has handled the news, so the page gets a few
  // more rounds to build its table.
  settle();
}

// Rows are matched by the value in their UserRole data, not by the text shown. FAIL returns from
// this helper alone, so the calling test is marked failed but carries on.
void choose(ui::DropdownInput& input, const QVariant& value) {
  QComboBox& combo = *input.combo();
  for (int row = 0; row < combo.count(); ++row) {
    if (combo.itemData(row, Qt::UserRole) == value) {
      combo.setCurrentIndex(row);
      return;
    }
  }
  FAIL() << "no row " << value.toString().toStdString();
}

// Compares only chips, by the start of their text, and returns the first match; for another Widget
// type the result is nullptr. Matching the start lets "IMEI" be enough, but a short text may also
// match a longer chip.
template <class Widget>
Widget* labelled(const QWidget& root, const QString& text) {
  for (auto* widget : root.findChildren<Widget*>()) {
    if constexpr (std::is_same_v<Widget, ui::ChipView>) {
      if (widget->text().startsWith(text)) return widget;
    }
  }
  return nullptr;
}

/// Fills the add-filter dialog once it opens, then presses "Add".
void addThroughDialog(ui::PushButton& add, const std::function<void(ReportFilterDialog&)>& fill) {
  // Arranged before the click, because it is the click that opens the dialog. The callback keeps
  // its own copy of fill.
  test::answerOpenDialog([fill](QDialog& dialog) {
    // The cast to a reference throws if some other dialog has opened, so the wrong one is never
    // filled in.
    auto& filter = dynamic_cast<ReportFilterDialog&>(dialog);
    fill(filter);
    filter.confirmButton()->click();
  });
  add.click();
  settle();
}

// A task that is already complete, for the print callback to return. The callback itself is no
// coroutine: it notes the file name during the call and hands this back.
QCoro::Task<> opened() {
  co_return;
}

/// The owner's shop: three phones bought in March, one sold, and a customer and a supplier.
class CustomReportsPage : public test::HubShop {
protected:
  // Only the Vivo phone is sold, at a profit of 6,000. The purchases fall on 2, 5 and 6 March, so
  // a range starting on 3 March drops the Oppo alone.
  CustomReportsPage() {
    test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
    records.phone({.buyPrice = 20'000,
                   .buyDate = DateTime::local(2026, 3, 2, 11),
                   .seller = u"Asif"_s,
                   .brand = u"Oppo"_s,
                   .imei = u"111"_s});
    records.phone({.buyPrice = 30'000,
                   .buyDate = DateTime::local(2026, 3, 5, 18),
                   .seller = u"Asif"_s,
                   .sellDate = DateTime::local(2026, 3, 8),
                   .sellPrice = 36'000,
                   .buyer = u"Ali"_s,
                   .brand = u"Vivo"_s,
                   .imei = u"222"_s});
    records.phone({.buyPrice = 45'000,
                   .buyDate = DateTime::local(2026, 3, 6, 9),
                   .seller = u"Asif"_s,
                   .brand = u"Apple"_s,
                   .imei = u"333"_s});
    host.resize(1366, 768);
    host.show();
  }

  // Each call makes a new controller and overwrites page without deleting the old one, so a test
  // that opens twice deletes the first page itself. A test that needs another user signs in before
  // calling this.
  void open() {
    auto controller = std::make_unique<CustomReportsController>(shop.dovra, shopId, directory, invoices, expenseList,
                                                                [] { return Access::canSeeCost(); });
    page = new DesktopCustomReportsPage(
        std::move(controller), shop.prompts,
        [this](const documents::DocumentRequest& request) {
          printed << request.fileName;
          return opened();
        },
        &host);
    page->resize(1366, 768);
    page->show();
    settle();
  }

  // The column is counted among those on show, so its meaning shifts as chips turn columns on and
  // off.
  QStringList columnText(int column) const {
    QStringList texts;
    const CustomReportRows& rows = page->rows();
    for (int row = 0; row < rows.rowCount(); ++row)
      texts << rows.data(rows.index(row, column), Qt::DisplayRole).toString();
    return texts;
  }

  QWidget host;
  // Owned by host, its parent. Deleting it by hand is fine too, since a QObject leaves its parent
  // when destroyed.
  DesktopCustomReportsPage* page = nullptr;
  QStringList printed;
};

TEST_F(CustomReportsPage, BuildsSavesLoadsPrintsAndDeletesAReport) {
  open();
  EXPECT_FALSE(page->resultTable());
  EXPECT_FALSE(page->saveButton()->isEnabled());

  // Bought between 3 and 6 March, for between 20,000 and 40,000.
  addThroughDialog(*page->addFilterButton(), [](ReportFilterDialog& dialog) {
    dialog.chooseField(u"buyDate"_s);
    EXPECT_EQ(dialog.chosenOp(), ReportFilterOp::between);
    // The kind of input follows the field: a date field gives date inputs, a price gives text
    // inputs.
    dynamic_cast<ui::DateInput*>(dialog.valueInput())->setDate(QDate(2026, 3, 3));
    dynamic_cast<ui::DateInput*>(dialog.secondValueInput())->setDate(QDate(2026, 3, 6));
  });
  addThroughDialog(*page->addFilterButton(), [](ReportFilterDialog& dialog) {
    choose(*dialog.fieldInput(), u"buyPrice"_s);
    choose(*dialog.conditionInput(), static_cast<int>(ReportFilterOp::between));
    dynamic_cast<ui::TextInput*>(dialog.valueInput())->edit()->setText(u"20,000"_s);
    dynamic_cast<ui::TextInput*>(dialog.secondValueInput())->edit()->setText(u"45,000"_s);
  });
  ASSERT_EQ(page->controller().draft().filters.size(), 2u);
  // The draft keeps plain values: dates in ISO form and amounts without the typed commas. The chip
  // turns the dates back into day/month/year.
  EXPECT_EQ(page->controller().draft().filters[0],
            (ReportFilter{u"buyDate"_s, ReportFilterOp::between, u"2026-03-03"_s, u"2026-03-06"_s}));
  EXPECT_EQ(page->controller().draft().filters[1],
            (ReportFilter{u"buyPrice"_s, ReportFilterOp::between, u"20000"_s, u"45000"_s}));
  ASSERT_TRUE(labelled<ui::ChipView>(*page, u"Buy Price (PKR) between \"20000\" and \"45000\""_s));
  EXPECT_TRUE(labelled<ui::ChipView>(*page, u"Buy Date between \"03/03/2026\" and \"06/03/2026\""_s));

  // The IMEI column on, the profit off, sorted lowest first by buy price.
  labelled<ui::ChipView>(*page, u"IMEI"_s)->click();
  labelled<ui::ChipView>(*page, u"Profit"_s)->click();
  choose(*page->sortInput(), u"buyPrice"_s);
  choose(*page->directionInput(), false);
  page->generateButton()->click();
  // Checked before any event is handled, since the run could be over once events are.
  EXPECT_TRUE(page->generateButton()->isLoading()) << "a run shows its busy state first";
  finish(*page);
  ASSERT_TRUE(page->resultTable());
  EXPECT_EQ(page->controller().result()->columnCount(), 6);
  // Both ranges include their ends: the Apple phone, bought on 6 March for 45,000, sits on the
  // upper limit of each and stays. The Vivo at 30,000 comes before it.
  EXPECT_EQ(columnText(0), (QStringList{u"Vivo"_s, u"Apple"_s}));
  EXPECT_EQ(columnText(5), (QStringList{u"222"_s, u"333"_s}));

  page->nameEdit()->clear();
  QTest::keyClicks(page->nameEdit(), u"Mid-price stock"_s);
  EXPECT_TRUE(page->saveButton()->isEnabled());
  page->saveButton()->click();
  settle();
  ASSERT_EQ(page->controller().saved().size(), 1u);
  EXPECT_EQ(page->nameEdit()->text(), u"Mid-price stock"_s);

  // Opened again, the saved report gives the same rows.
  delete page;
  // The new page has a new controller, so the report listed below must come from what the first
  // one stored.
  open();
  EXPECT_FALSE(page->resultTable());
  QAbstractButton* saved = test::buttonOf(page, u"Mid-price stock"_s);
  ASSERT_TRUE(saved);
  saved->click();
  finish(*page);
  ASSERT_TRUE(page->resultTable());
  EXPECT_EQ(columnText(0), (QStringList{u"Vivo"_s, u"Apple"_s}));
  page->printButton()->click();
  settle();
  ASSERT_EQ(printed.size(), 1);
  // The space and the hyphen in the name both become underscores. Only the start is compared, as
  // more text follows it.
  EXPECT_TRUE(printed[0].startsWith(u"Kelvaro_Mid_price_stock_"_s));

  QAbstractButton* remove = nullptr;
  for (auto* button : page->findChildren<QAbstractButton*>()) {
    if (button->accessibleName() == u"Delete Mid-price stock"_s) remove = button;
  }
  ASSERT_TRUE(remove);
  remove->click();
  settle();
  // Deleting the report that is loaded also drops its result and leaves an unsaved draft in its
  // place.
  EXPECT_TRUE(page->controller().saved().empty());
  EXPECT_FALSE(page->resultTable());
  EXPECT_TRUE(page->controller().draft().isDraft());
}

TEST_F(CustomReportsPage, PersonTypeIsOneFilterAndTheNameKeepsItsCaret) {
  open();
  choose(*page->sourceInput(), static_cast<int>(ReportSource::people));
  settle();
  test::buttonOf(page, u"Customers"_s)->click();
  settle();
  test::buttonOf(page, u"Suppliers"_s)->click();
  settle();
  // Suppliers replaced Customers instead of joining it; two person-type filters would leave a
  // count of 2. "All" further down removes the filter altogether.
  ASSERT_EQ(page->controller().draft().filters.size(), 1u);
  EXPECT_EQ(page->controller().draft().filters[0].value, u"supplier"_s);
  page->generateButton()->click();
  finish(*page);
  // Asif sold the shop three phones but is one person, so he takes one row.
  EXPECT_EQ(columnText(0), QStringList{u"Asif"_s});
  test::buttonOf(page, u"All"_s)->click();
  settle();
  EXPECT_TRUE(page->controller().draft().filters.empty());

  page->nameEdit()->setFocus();
  QTest::keyClicks(page->nameEdit(), u"Who owes"_s);
  // Typing "!" after "Who" must leave the caret at 4. Writing the name back with setText would
  // send it to the end, at 9.
  page->nameEdit()->setCursorPosition(3);
  QTest::keyClicks(page->nameEdit(), u"!"_s);
  settle();
  EXPECT_EQ(page->controller().draft().name, u"Who! owes"_s);
  EXPECT_EQ(page->nameEdit()->cursorPosition(), 4);
  EXPECT_TRUE(page->nameEdit()->hasFocus());
  EXPECT_TRUE(page->resultTable()) << "editing keeps the result";
}

TEST_F(CustomReportsPage, WithoutTheExportRightPrintingIsRefused) {
  // Replaces the owner signed in by the constructor. The rights are set before open(), so the page
  // is built under them.
  test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
  Access::remember(u"u2"_s, QStringList{u"reports.view"_s});
  open();
  page->generateButton()->click();
  finish(*page);
  page->printButton()->click();
  settle();
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_FALSE(shop.prompts.toasts.empty());
  // No cost either: buy prices and profit are neither offered nor shown.
  EXPECT_FALSE(labelled<ui::ChipView>(*page, u"Buy Price"_s));
  EXPECT_EQ(page->controller().result()->columnCount(), 4);
  // The rights are kept by user id outside the fixture, so they are cleared here or they would
  // outlast this test.
  Access::remember(u"u2"_s, std::nullopt);
}

TEST(CustomReportsPageWrites, AFailedSaveShowsTheErrorAndKeepsTheList) {
  test::FaultyFileSystem files;
  test::ShopFixture shop{files};
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  InvoiceBook invoices{shop.dovra};
  ExpenseList expenses{shop.box(boxes::expenses)};
  // Declared after everything the page refers to, so host, and the page with it, is destroyed
  // first.
  QWidget host;
  auto* page = new DesktopCustomReportsPage(
      std::make_unique<CustomReportsController>(shop.dovra, shopId, directory, invoices, expenses, [] { return true; }),
      shop.prompts, {}, &host);
  host.show();
  settle();
  QTest::keyClicks(page->nameEdit(), u"Kept"_s);
  page->saveButton()->click();
  settle();
  ASSERT_EQ(page->controller().saved().size(), 1u);

  // The fault is set only after the first save has gone through, so there is a stored report for
  // the failed one to leave alone.
  files.onlyOn(u"settings"_s);
  files.failAt(1);
  page->nameEdit()->clear();
  QTest::keyClicks(page->nameEdit(), u"Renamed"_s);
  page->saveButton()->click();
  settle();
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(page->controller().saved().front().name, u"Kept"_s);
  EXPECT_TRUE(test::buttonOf(page, u"Kept"_s));
  // The typed name survives the failure, so the user can press Save again without retyping it.
  EXPECT_EQ(page->nameEdit()->text(), u"Renamed"_s);
}

}  // namespace
}  // namespace kelvaro
