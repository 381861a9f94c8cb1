// The pages of expenses, qist, loans, payables, follow-ups, demands, staff, HR and roles, the dashboard's shortcuts
// and alerts and the owner's profile, over a disk that fails the next write of one box: each action that writes says
// so as an error and leaves the records, and what the page shows, as they were.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "core/branches/branch_access.h"
#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/interaction/system_actions.h"
#include "core/navigation/module_catalog.h"
#include "core/services/owner_approval.h"
#include "core/settings/app_preferences.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "data/models/shop_model.h"
#include "desktop/dashboard/dashboard_page.h"
#include "desktop/dashboard/dashboard_service.h"
#include "desktop/dashboard/quick_links.h"
#include "desktop/demands/demands_page.h"
#include "desktop/expenses/expenses_page.h"
#include "desktop/installments/edit_qist_page.h"
#include "desktop/installments/installment_detail_page.h"
#include "desktop/loans/loans_page.h"
#include "desktop/page_shops.h"
#include "desktop/payables/payables_cards.h"
#include "desktop/payables/payables_page.h"
#include "desktop/reminders/follow_ups_page.h"
#include "desktop/settings/desktop_settings_page.h"
#include "desktop/settings/owner_pin_card.h"
#include "desktop/settings/profile_screen.h"
#include "desktop/staff/hrm_dialogs.h"
#include "desktop/staff/role_form_dialog.h"
#include "desktop/staff/staff_page.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/books/shop_books.h"
#include "modules/dashboard/dashboard_notifier.h"
#include "modules/demands/demands_notifier.h"
#include "modules/expenses/expenses_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/catalog_lists.h"
#include "modules/settings/profile_controller.h"
#include "modules/staff/hrm_controller.h"
#include "modules/staff/roles_controller.h"
#include "modules/staff/staff_controller.h"
#include "support/cash_records.h"
#include "support/dialog_closer.h"
#include "support/failed_write.h"
#include "support/finish.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/expenses/expense_categories.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/imei_dialogs.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/controls.h"
#include "ui/kit/link_tile.h"
#include "ui/kit/register_page.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::FailedWrite;

// Turns the event loop three times, so that an event posted while another is handled still arrives
// before the checks read the page. It does not wait for time to pass: where an action goes through
// a timer or a longer task, the tests call QTest::qWait(20) first and settle after it.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// Runs the row action of `table` that reads `tooltip` on `row`, as a click on its icon does.
void runRowAction(ui::TableView& table, const QString& tooltip, int row) {
  // The action is called directly with the row, so this covers what the icon does and not how it
  // is drawn. The tooltip has to match the translated text exactly. When no action matches, the
  // failure is recorded but the calling test goes on.
  for (const ui::RowAction& action : table.rowActions()) {
    if (action.tooltip == tooltip) return action.run(row);
  }
  ADD_FAILURE() << "no row action " << tooltip.toStdString();
}

/// A click on the mark of the row shown at `row` of a list of ticks.
void tick(ui::TableView& table, int row) {
  // The y of the row's middle in the table's own coordinates, for a list that is not scrolled.
  // With a header of 40 and rows of 50, row 1 is clicked at 40 + 50 + 25 = 115. The x falls 10
  // pixels past the side padding, so the mark has to begin no further right than that.
  const int y = ui::TableView::headerHeight + row * table.rowHeight() + table.rowHeight() / 2;
  QTest::mouseClick(&table, Qt::LeftButton, {}, QPoint(ui::TableView::sidePadding + 10, y));
}

// Replaces the text of a field by key events, as a user would, because QLineEdit emits textEdited
// for keys and not for setText. Everything is selected before Delete, or only the character after
// the cursor would go. A null field is a fatal failure that leaves this function alone: the caller
// continues.
void typeInto(QLineEdit* edit, const QString& text) {
  ASSERT_TRUE(edit);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

/// The visible line edit under `page` that holds `text`.
QLineEdit* holding(const QWidget* page, const QString& text) {
  // Hidden fields are passed over, since one that is not on show may hold the same text. The match
  // is on the whole text and the first one found is returned. A null result can go straight into
  // typeInto, which reports it.
  for (auto* edit : page->findChildren<QLineEdit*>()) {
    if (edit->isVisible() && edit->text() == text) return edit;
  }
  return nullptr;
}

/// A shop whose owner works offline: what only the server keeps is written to the outbox's queue on this disk.
class OfflineFailedWrite : public FailedWrite {
protected:
  // A base constructor runs before the members of a derived fixture are made, so the controllers
  // built there start with this session already saved.
  OfflineFailedWrite() {
    test::sessionOf(shop).saveSession(
        {.token = u"local_owner"_s, .userId = u"owner"_s, .shopId = u"shop1"_s, .role = user_role::owner});
  }
  /// The queue of writes for the server, as stored.
  std::optional<Value> queued() const { return shop.box(boxes::syncQueue).get(u"outbox_items"_s); }
  /// How many writes wait in it.
  qsizetype queuedCount() const {
    const std::optional<Value> stored = queued();
    const auto* text = stored ? stored->getIf<QString>() : nullptr;
    // The queue is stored as the text of one JSON array, so its size is the number of items
    // waiting. A missing value, or one that is not text, counts as none.
    return text ? qsizetype(Json::parse(text->toStdString()).size()) : 0;
  }
};

class ExpensesPageWrite : public FailedWrite {
protected:
  ExpensesPageWrite() {
    // This one expense is what the tests count from: one row at the start, still one after a write
    // that failed, two once an add goes through.
    records.expense(9'000, u"Rent"_s, u"March rent"_s);
    page = std::make_unique<DesktopExpensesPage>(expenses, shop.prompts);
    page->resize(1366, 768);
    page->show();
    settle();
  }

  test::CashRecords records{shop, u"shop1"_s};
  ExpenseList list{shop.box(boxes::expenses)};
  Observable<QString> shopId{u"shop1"_s};
  ExpensesNotifier expenses{shop.dovra, list, shopId, shop.prompts, sync};
  // Declared last and so destroyed first, while the notifier that the page was given still exists.
  std::unique_ptr<DesktopExpensesPage> page;
};

TEST_F(ExpensesPageWrite, AnExpenseNotAddedKeepsTheFormAndIsAddedOnTheNextTry) {
  typeInto(page->amountEdit(), u"1250"_s);
  typeInto(page->descriptionEdit(), u"Tea for the week"_s);
  // Counted just before the fault is set, so that expectToldAsFailedSince judges only the toasts
  // of the action under test and not those shown earlier.
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"expenses"_s);
  page->addButton()->click();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(shop.box(boxes::expenses).length(), 1);
  EXPECT_EQ(page->rows().rowCount(), 1);
  EXPECT_EQ(page->amountEdit()->text(), u"1250"_s);
  EXPECT_EQ(page->descriptionEdit()->text(), u"Tea for the week"_s);

  // Clicked again without typing anything: the fault was for one write and is spent, so this try
  // succeeds only if the form really kept both fields.
  page->addButton()->click();
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::success);
  EXPECT_EQ(page->rows().rowCount(), 2);
}

TEST_F(ExpensesPageWrite, AnExpenseNotDeletedStaysListed) {
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"expenses"_s);
  runRowAction(*page->table()->table(), "Delete"_tr, 0);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(list.ofShop(u"shop1"_s).size(), 1u);
  EXPECT_EQ(page->rows().rowCount(), 1);
}

// The names picked in the sheet and the one typed are added in one write: one that fails adds none of them, and the
// sheet stays for another try; the panel's field keeps a name that was not stored.
TEST_F(ExpensesPageWrite, CategoriesNotStoredAreNoneOfThemAdded) {
  // Pairs the categories the notifier shows with the names read from the catalog. A name that was
  // listed but not stored, or stored but not listed, makes the pair differ from the one taken
  // before.
  const auto stored = [&] {
    return std::pair{expenses.state().categories, CatalogLists::names(shop.dovra, u"shop1"_s, CatalogKind::expense)};
  };
  showAddExpenseCategory(page.get(), expenses);
  settle();
  // A QPointer, because the dialog may be deleted when it closes: the last check on it tests the
  // pointer before asking whether it is visible.
  const QPointer dialog = dynamic_cast<ui::DialogFrame*>(QApplication::activeModalWidget());
  ASSERT_TRUE(dialog);
  const auto sheets = test::widgetsOf<AddExpenseCategorySheet>(dialog);
  ASSERT_EQ(sheets.size(), 1u);
  AddExpenseCategorySheet* sheet = sheets.front();
  for (const QString& name : sheet->candidates().mid(0, 2)) sheet->toggle(name);
  sheet->setTyped(u"Packaging Tape"_s);
  // Taken after the names are picked and typed, which by itself must not add anything, and before
  // the fault is set.
  const auto before = stored();
  size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"shop_extras"_s);
  dialog->confirmButton()->click();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(stored(), before);
  ASSERT_TRUE(dialog->isVisible()) << "the sheet stays for another try";
  dialog->confirmButton()->click();
  settle();
  // Two candidates toggled and one name typed make three. The sheet was confirmed a second time
  // without picking again, so a count lower than this means that the failed try lost part of the
  // selection.
  EXPECT_EQ(stored().first.size(), before.first.size() + 3);
  EXPECT_FALSE(dialog && dialog->isVisible());

  ExpenseCategoriesPanel panel(expenses);
  panel.show();
  auto* typed = panel.findChild<QLineEdit*>();
  typed->setText(u"Tea"_s);
  // A new starting point, since the sheet above has added three names by now. The panel is then
  // failed on the settings box, where the sheet was failed on shop_extras, so adding a category is
  // tried against both boxes.
  const auto listed = stored();
  toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"settings"_s);
  panel.add();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(stored(), listed);
  EXPECT_EQ(typed->text(), u"Tea"_s);
}

/// A phone of 60,000 sold on qist to Bilal yesterday, 10,000 paid down over 5 instalments.
class QistWrite : public FailedWrite {
protected:
  QistWrite() {
    // The id of the down payment is kept, because the correction that edits a payment has to open
    // that one by its id.
    downPayment = test::soldOnQist(shop, records);
    settle();
  }
  QistPageSources sources() {
    // Each page gets its own set, which refers to the shop, sync and runner of the fixture. The
    // pages are locals of the tests and so are gone before these. A request to open a document
    // gets a task that ends at once, so that no document comes up over the page.
    return {.dovra = shop.dovra,
            .prompts = shop.prompts,
            .sync = sync,
            .accounts = ui::PaymentAccountField::sourcesFor(PaymentAccounts(shop.dovra), u"shop1"_s, &runner),
            .openDocument = [](documents::DocumentRequest) { return []() -> QCoro::Task<> { co_return; }(); }};
  }
  template <class Page>
  std::unique_ptr<Page> shown(std::unique_ptr<Page> page) {
    // The page has to be on show before a test looks for its fields and buttons: holding and the
    // search for the delete button skip whatever is not visible, and a mouse click needs a widget
    // that has been laid out.
    page->resize(1200, 900);
    page->show();
    settle();
    return page;
  }
  /// The phone and its payments as stored.
  std::pair<PhoneRecord, std::vector<InstallmentEntry>> stored() const {
    // The records are copied by value, so that a result taken before an action keeps its numbers
    // whatever the box holds afterwards. The phone p1 has to exist, because the result of get is
    // dereferenced unchecked.
    std::vector<InstallmentEntry> payments;
    for (const auto& payment : shop.box(boxes::installments).records()) payments.push_back(*payment);
    return {*shop.box(boxes::phones).get(u"p1"_s), payments};
  }

public:
  test::CashRecords records{shop, u"shop1"_s};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
  // Public, like the members above, because the functions in the table of corrections are not
  // members of the fixture and read it from outside.
  QString downPayment;
};

// Both the payment and the phone's sum are written in one commit: a failure of either leaves both.
TEST_F(QistWrite, APaymentNotTakenKeepsTheAmountTypedAndTheBalance) {
  auto page = shown(std::make_unique<DesktopInstallmentDetailPage>(sources(), u"p1"_s));
  // Both rounds run on the same page. The second starts from the same records only because the
  // first stored nothing, so a leftover of the first failure shows up in the second as well.
  for (const QString& box : {u"installments"_s, u"phones"_s}) {
    // The amount is the second line edit in the order of the widget tree. A field added before it
    // on the page moves this index.
    QLineEdit* amount = page->body()->findChildren<QLineEdit*>().at(1);
    typeInto(amount, u"5000"_s);
    const auto before = stored();
    const size_t toasts = shop.prompts.toasts.size();
    failNextWriteOf(box);
    QTest::mouseClick(test::buttonOf(page.get(), u"Add Payment"_s), Qt::LeftButton);
    settle();
    expectToldAsFailedSince(toasts);
    EXPECT_EQ(stored().second.size(), before.second.size()) << box.toStdString();
    // Only the down payment counts. Had the phone been written without its payment, this sum would
    // be 10,000 + 5,000 = 15,000.
    EXPECT_EQ(stored().first.installmentPaid, 10'000) << box.toStdString();
    EXPECT_EQ(page->notifier().state().payments.size(), 1u);
    EXPECT_EQ(amount->text(), u"5000"_s);
  }
}

/// One correction of the plan editor, and the box that its write fails.
struct QistCorrection {
  // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  const char* box;
  std::function<void(QistWrite&, DesktopEditQistPage&)> fire;
};

const QistCorrection qistCorrections[] = {
    {.name = "SavingThePlan",
     .box = "phones",
     .fire =
         [](QistWrite&, DesktopEditQistPage& page) {
           // The third line edit in the order of the widget tree. The test compares buyerCnic
           // afterwards, which would hold this number if the plan had been stored.
           typeInto(page.body()->findChildren<QLineEdit*>().at(2), u"3520212345671"_s);
           QTest::mouseClick(test::buttonOf(&page, u"Save changes"_s), Qt::LeftButton);
         }},
    {.name = "SavingAPayment",
     .box = "installments",
     .fire =
         [](QistWrite& shop, DesktopEditQistPage& page) {
           // Opens the down payment for editing. The events have to run before the search for the
           // field with 10000, which the editor has only once it is on show.
           page.body()->edit(shop.downPayment);
           settle();
           typeInto(holding(&page, u"10000"_s), u"12000"_s);
           QTest::mouseClick(test::buttonOf(&page, u"Save"_s), Qt::LeftButton);
         }},
    {.name = "DeletingAPayment",
     .box = "installments",
     .fire =
         [](QistWrite&, DesktopEditQistPage& page) {
           // The button is known by its accessible name and not by its text. The first visible
           // match is clicked and the function returns, so that a second delete button is never
           // pressed and the failure below is reached only when there was none.
           for (auto* button : page.findChildren<QAbstractButton*>()) {
             if (button->isVisible() && button->accessibleName() == "Delete"_tr)
               return QTest::mouseClick(button, Qt::LeftButton);
           }
           ADD_FAILURE() << "no delete";
         }},
};

class QistCorrectionWrite : public QistWrite, public testing::WithParamInterface<QistCorrection> {};

TEST_P(QistCorrectionWrite, LeavesThePlanAndItsPaymentsAsTheyWere) {
  auto page = shown(std::make_unique<DesktopEditQistPage>(
      sources(), [](const QString&) { return std::vector<ui::PartyOption>(); }, u"p1"_s));
  const auto before = stored();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam().box));
  GetParam().fire(*this, *page);
  settle();
  expectToldAsFailedSince(toasts);
  // The same fields are checked after each correction, whichever box it failed, to catch a change
  // stored by halves. When a payment is raised from 10,000 to 12,000 and the installments box
  // fails, the phone's box could have been written, and then installmentPaid would read 12,000.
  const auto after = stored();
  EXPECT_EQ(after.first.buyerCnic, before.first.buyerCnic);
  EXPECT_EQ(after.first.qistLog, before.first.qistLog);
  EXPECT_EQ(after.first.installmentPaid, 10'000);
  ASSERT_EQ(after.second.size(), 1u);
  EXPECT_EQ(after.second.front().amount, 10'000);
  EXPECT_FALSE(after.second.front().isDeleted);
}

INSTANTIATE_TEST_SUITE_P(, QistCorrectionWrite, testing::ValuesIn(qistCorrections),
                         [](const testing::TestParamInfo<QistCorrection>& info) { return info.param.name; });

/// The loans page, with a cash drawer to lend from.
class LoansWrite : public FailedWrite, public testing::WithParamInterface<const char*> {
protected:
  LoansWrite() {
    // Creates the account that the loans are paid out of and that the advance in the last test is
    // received into.
    drawer = records.account(u"Cash Drawer"_s, account_type::cash, 100'000);
    page = std::make_unique<LoansScreen>(
        LoansPageSources{.dovra = shop.dovra,
                         .sync = sync,
                         .prompts = shop.prompts,
                         .accounting = accounting,
                         .directory = directory,
                         .shopId = u"shop1"_s,
                         .people = [](const QString&) { return std::vector<ui::PartyOption>(); },
                         .sendWhatsApp = [](const OptionalText&, const QString&) { return true; },
                         .shopName = [] { return u"City Mobiles"_s; },
                         .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
    page->resize(1300, 900);
    page->show();
    settle();
  }
  ~LoansWrite() override {
    // The page goes first, while the notifiers it refers to still exist. Objects that it leaves to
    // deleteLater wait for the event loop, and without one running processEvents does not free
    // them, so they are sent their deletion here, before the other members are destroyed.
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  /// The loans and the vouchers, as many as are stored.
  std::pair<qint64, qint64> stored() const {
    // Counts records and does not look into them. A cancelled loan stays in its box with isDeleted
    // set, so the test of cancelling reads the flags itself.
    return {shop.box(boxes::loans).length(), shop.box(boxes::vouchers).length()};
  }
  // Fills in the form and saves, without checking the outcome, because one test calls it with a
  // fault set and expects an error. Callers that need the loan assert the success toast
  // themselves. The phone is given where the loan has to match the customer of an earlier receipt.
  void lend(const QString& phone = {}) {
    typeInto(page->nameEdit(), u"Bilal"_s);
    if (!phone.isEmpty()) typeInto(page->phoneEdit(), phone);
    typeInto(page->amountEdit(), u"20000"_s);
    QTest::mouseClick(test::buttonOf(page.get(), u"Save loan"_s), Qt::LeftButton);
    settle();
  }

  test::CashRecords records{shop, u"shop1"_s};
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  std::unique_ptr<LoansScreen> page;
  QString drawer;
};

// A loan and its voucher, or a repayment and its voucher, are written together: a failure of either leaves both.
TEST_P(LoansWrite, ALoanOrARepaymentNotStoredKeepsWhatWasTyped) {
  const auto before = stored();
  size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  lend();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(page->amountEdit()->text(), u"20000"_s);

  // Saved again from the text that the failed try left in the form. The loan is needed for the
  // second half of the test, hence the assertion on the toast.
  QTest::mouseClick(test::buttonOf(page.get(), u"Save loan"_s), Qt::LeftButton);
  settle();
  ASSERT_EQ(shop.prompts.toasts.back().kind, ToastKind::success);
  ui::CardGrid* grid = page->grid();
  // A card is an area drawn by the grid and not a widget to search for, so the click goes to the
  // middle of its rectangle in the grid's coordinates. It selects the one loan and brings up its
  // repayment fields.
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cardRect(0).center());
  settle();
  typeInto(page->repayAmountEdit(), u"5000"_s);
  // Counted again, because the loan that went through has added records since the start. A
  // repayment stored by halves would leave its voucher behind and raise the second count by one.
  const auto lent = stored();
  toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  QTest::mouseClick(test::buttonOf(page.get(), u"Receive"_s), Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(stored(), lent);
  EXPECT_EQ(page->repayAmountEdit()->text(), u"5000"_s);
}

// A loan is cancelled with its voucher in one commit: a failure of either leaves both, and the page stays.
TEST_P(LoansWrite, ALoanNotCancelledKeepsItsVoucher) {
  lend();
  ASSERT_EQ(shop.prompts.toasts.back().kind, ToastKind::success);
  ui::CardGrid* grid = page->grid();
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cardRect(0).center());
  settle();
  // Found by accessible name among the visible buttons. The assertion after the loop stops the
  // test before the null pointer could be clicked.
  QAbstractButton* cancel = nullptr;
  for (auto* button : page->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->accessibleName() == "Cancel"_tr) cancel = button;
  }
  ASSERT_TRUE(cancel);
  // Reads both records afresh at each call and gives the two isDeleted flags, the loan's first.
  // The voucher is reached through the id kept in the loan, so a loan without one cannot be used
  // here.
  const auto cancelled = [&] {
    const auto loan = shop.box(boxes::loans).records().front();
    return std::pair{loan->isDeleted, shop.box(boxes::vouchers).get(*loan->voucherClientId)->isDeleted};
  };
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  cancel->click();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(cancelled(), std::pair(false, false));
}

// Paying from a customer's advance cancels the receipt, keeps its rest as advance and writes the repayment in one
// commit: a failure of any of them leaves the advance, the loan and the amount typed as they were.
TEST_P(LoansWrite, ARepaymentFromTheAdvanceNotStoredLeavesTheAdvanceAsItWas) {
  const QString receipt = records.voucher(drawer, voucher_type::receive, 3'000, u"CRV-000001"_s);
  // The helper makes a plain receipt of 3,000, and this turns it into the customer's own. The
  // phone is the same as the one passed to lend below, so that receipt and loan belong to one
  // person and the page offers the advance.
  shop.box(boxes::vouchers).update(receipt, [](Voucher& voucher) {
    voucher.partyName = u"Bilal"_s;
    voucher.partyPhone = u"03001234567"_s;
    voucher.partyType = party_type::customer;
  });
  lend(u"03001234567"_s);
  ASSERT_EQ(shop.prompts.toasts.back().kind, ToastKind::success);
  ui::CardGrid* grid = page->grid();
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cardRect(0).center());
  settle();
  ASSERT_TRUE(page->advanceButton()->isVisible());
  // Less than the advance on purpose: 2,000 of 3,000 leaves a rest of 1,000, so the commit has to
  // cancel the receipt, write the rest and write the repayment. Repaying the full 3,000 would
  // leave no rest to keep.
  typeInto(page->repayAmountEdit(), u"2000"_s);
  const auto lent = stored();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  QTest::mouseClick(page->advanceButton(), Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  // The counts show that neither the rest nor the repayment was added. The receipt needs its own
  // check below, since cancelling it changes a flag and not the count.
  EXPECT_EQ(stored(), lent);
  EXPECT_FALSE(shop.box(boxes::vouchers).get(receipt)->isDeleted);
  EXPECT_TRUE(page->advanceButton()->isVisible());
  EXPECT_EQ(page->repayAmountEdit()->text(), u"2000"_s);

  QTest::mouseClick(page->advanceButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, "Loan repaid from the advance"_tr) << "tried again, it goes through";
}

INSTANTIATE_TEST_SUITE_P(, LoansWrite, testing::Values("loans", "vouchers"));

using test::aliPhone;

/// The payables page: Ali Traders sold the shop a phone of 100,000, 40,000 of it on credit due in ten days.
class PayablesWrite : public FailedWrite {
public:
  // The fixture is public throughout, because the functions in the table of actions are not
  // members and reach the page and its cards from outside.
  PayablesWrite() {
    records.account(u"Cash Drawer"_s, account_type::cash, 500'000);
    test::boughtOnCredit(shop);
    page = std::make_unique<PayablesScreen>(
        PayablesPageSources{.dovra = shop.dovra,
                            .sync = sync,
                            .prompts = shop.prompts,
                            .accounting = accounting,
                            .directory = directory,
                            .shopId = u"shop1"_s,
                            .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; },
                            .openStatement = [](const LedgerPerson&) {}});
    page->resize(1366, 900);
    page->show();
    settle();
  }
  /// The plans and terms, the vouchers, and the amounts due as the page lists them.
  std::tuple<qint64, qint64, std::vector<Rupees>> stored() const {
    // The amounts come from the page and not from the boxes, because the two lengths alone would
    // miss a page that shows less due than the records hold.
    std::vector<Rupees> due;
    for (const DueRow& row : page->allRows()) due.push_back(row.amount);
    return {shop.box(boxes::payPlans).length(), shop.box(boxes::vouchers).length(), due};
  }

  test::CashRecords records{shop, u"shop1"_s};
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  std::unique_ptr<PayablesScreen> page;
};

/// One action of the payables page, the box that its write fails and the field whose text it keeps, if any.
struct PayablesAction {
  const char* name;
  const char* box;
  std::function<void(PayablesWrite&)> fire;
  // Left empty for an action that has no field to keep, such as paying from a row. It must be
  // tested before use, since calling an empty std::function throws.
  std::function<QLineEdit*(PayablesWrite&)> typed;
};

const PayablesAction payablesActions[] = {
    {.name = "PayingADueRow",
     .box = "vouchers",
     .fire =
         [](PayablesWrite& shop) {
           // The sheet that opens asks for the account to pay from.
           QTimer::singleShot(0, [] {
             // Queued before the row action starts, so that it runs from the event loop once the
             // sheet is open. The sheet is looked for among the visible top-level dialogs and the
             // account by its text. Emitting clicked reaches the button's handlers without
             // depending on where the button lies.
             for (auto* widget : QApplication::topLevelWidgets()) {
               if (!qobject_cast<QDialog*>(widget) || !widget->isVisible()) continue;
               for (auto* button : widget->findChildren<QAbstractButton*>()) {
                 if (button->text() == u"Cash Drawer"_s) Q_EMIT button->clicked();
               }
             }
           });
           runRowAction(*shop.page->view()->table()->table(), "Pay"_tr, 0);
         }},
    {.name = "PayingNow",
     .box = "vouchers",
     .fire =
         [](PayablesWrite& shop) {
           // The supplier is chosen first, then the amount is typed. 15,000 is part of the 40,000
           // owed, so a payment that got through would change the amount due and not only add a
           // voucher.
           shop.page->payNow().choose(aliPhone);
           typeInto(shop.page->payNow().amount(), u"15000"_s);
           shop.page->payNow().record();
         },
     .typed = [](PayablesWrite& shop) { return shop.page->payNow().amount(); }},
    {.name = "CreatingAPlan",
     .box = "pay_plans",
     .fire =
         [](PayablesWrite& shop) {
           shop.page->plan().choose(aliPhone);
           typeInto(shop.page->plan().payments(), u"3"_s);
           QTest::mouseClick(test::buttonOf(shop.page.get(), "Create payment plan"_tr), Qt::LeftButton);
         },
     .typed = [](PayablesWrite& shop) { return shop.page->plan().payments(); }},
    {.name = "SavingCreditDays",
     .box = "pay_plans",
     .fire =
         [](PayablesWrite& shop) {
           shop.page->plan().choose(aliPhone);
           // Differs from the ten days agreed at the purchase, so there is a new term to store.
           typeInto(shop.page->plan().creditDays(), u"15"_s);
           shop.page->plan().saveCreditDays();
         },
     .typed = [](PayablesWrite& shop) { return shop.page->plan().creditDays(); }},
};

class PayablesPageWrite : public PayablesWrite, public testing::WithParamInterface<PayablesAction> {};

TEST_P(PayablesPageWrite, LeavesWhatIsDueAndWhatWasTyped) {
  const auto before = stored();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam().box));
  GetParam().fire(*this);
  // Gives time for the sheet of the first action, whose answer waits on a zero timer, and for work
  // that an action started without waiting for it.
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(stored(), before);
  // The fields hold different texts, an amount, a number of payments and a number of days, so the
  // check common to all asks only that the field was not emptied.
  if (GetParam().typed) EXPECT_FALSE(GetParam().typed(*this)->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, PayablesPageWrite, testing::ValuesIn(payablesActions),
                         [](const testing::TestParamInfo<PayablesAction>& info) { return info.param.name; });

class DashboardWrite : public FailedWrite {};

// The dashboard's alert of a phone in stock twice opens a list of the copies, each with its removal.
TEST_F(DashboardWrite, ACopyOfAPhoneInStockTwiceThatIsNotRemovedStaysListed) {
  // Two ids under one IMEI make the conflict that the dialog lists.
  for (const QString& id : {u"p1"_s, u"p2"_s}) {
    test::ShopRecords(shop).phone({.id = id, .imei = u"356938035643809"_s, .shopId = u"shop1"_s});
  }
  QWidget window;
  window.resize(900, 700);
  window.show();
  // The task is not awaited: it runs up to the open dialog and returns here, so that the test can
  // click in it. What it needs is passed as pointers, because parameters are copied into the
  // coroutine's frame, whereas captures would be gone with the temporary lambda.
  [](QWidget* over, DovraService* dovra, UserPrompts* prompts) -> QCoro::Task<> {
    co_await showImeiConflictsDialog(over, *dovra, *prompts, u"shop1"_s);
  }(&window, &shop.dovra, &shop.prompts);
  auto* dialog = window.findChild<QDialog*>();
  ASSERT_TRUE(dialog);
  settle();
  const auto copies = [&] {
    int listed = 0;
    // Counts the visible removal buttons, one for each copy listed, by adding the truth value as 0
    // or 1. Two before and two after means that no copy left the list.
    for (auto* button : dialog->findChildren<QAbstractButton*>())
      listed += button->isVisible() && button->text() == "Remove this copy"_tr;
    return listed;
  };
  ASSERT_EQ(copies(), 2);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"phones"_s);
  QTest::mouseClick(test::buttonOf(dialog, "Remove this copy"_tr), Qt::LeftButton);
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p1"_s)->isDeleted);
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p2"_s)->isDeleted);
  EXPECT_EQ(copies(), 2);
  // Closing lets the waiting coroutine end while the window and the shop that it refers to still
  // exist.
  QTest::mouseClick(test::buttonOf(dialog, "Close"_tr), Qt::LeftButton);
  settle();
}

/// The shortcuts picked on the dashboard, as listed and as stored.
std::pair<QStringList, QStringList> quickLinksOf(const DashboardService& service, DovraService& dovra) {
  // The first list comes from the layout that the service holds, the second from a new
  // DashboardLayout over the store. They differ when a change was made in one place only.
  return {service.layout().quickLinks(), DashboardLayout(dovra).quickLinks()};
}

// Each tap of the customise dialog stores the whole list of shortcuts: a tap whose write fails picks nothing.
TEST_F(DashboardWrite, AShortcutNotStoredIsNeitherPickedNorUnpicked) {
  Observable<BranchState> branches;
  ShopBooks books{shop.dovra, &test::sessionOf(shop), branches, shop.prompts, sync};
  DashboardService service{books, &test::sessionOf(shop)};
  QWidget window;
  window.resize(1200, 800);
  window.show();
  quick_links::showCustomizeDialog(&window, service, nullptr, shop.prompts);
  settle();
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  ASSERT_TRUE(dialog);
  // The tile is looked up by its path each time and no pointer is kept, so that it does not matter
  // whether a tap makes the dialog build its tiles anew. Null when there is no such tile.
  const auto tile = [&](const QString& path) -> ui::LinkTile* {
    for (auto* each : test::widgetsOf<ui::LinkTile>(dialog)) {
      if (each->path() == path) return each;
    }
    return nullptr;
  };
  // The path of some shortcut not yet picked, whichever the default layout leaves out. It is an
  // empty string when all are picked, and then the test cannot go on.
  const QString unpicked = [&] {
    for (auto* each : test::widgetsOf<ui::LinkTile>(dialog)) {
      if (!each->isPicked()) return each->path();
    }
    return QString();
  }();
  ASSERT_FALSE(unpicked.isEmpty());
  for (const QString& path : {u"/pos"_s, unpicked}) {
    ASSERT_TRUE(tile(path)) << path.toStdString();
    // The state before the tap decides what is expected: the same after the failed tap, the
    // opposite after the one that is stored. The checks therefore serve a tile that starts picked
    // as well as one that does not.
    const bool picked = tile(path)->isPicked();
    const auto before = quickLinksOf(service, shop.dovra);
    const size_t toasts = shop.prompts.toasts.size();
    failNextWriteOf(u"settings"_s);
    QTest::mouseClick(tile(path), Qt::LeftButton);
    settle();
    expectToldAsFailedSince(toasts);
    EXPECT_EQ(quickLinksOf(service, shop.dovra), before) << path.toStdString();
    EXPECT_EQ(tile(path)->isPicked(), picked) << path.toStdString();
    // A checkable button flips its own mark on a click, before anything is stored. This catches a
    // tile left flipped although isPicked is right.
    EXPECT_EQ(tile(path)->isChecked(), picked) << path.toStdString();

    QTest::mouseClick(tile(path), Qt::LeftButton);
    settle();
    EXPECT_EQ(service.layout().quickLinks().contains(path), !picked) << "the next tap stores it";
    EXPECT_EQ(tile(path)->isPicked(), !picked) << path.toStdString();
  }
  // Closes the modal dialog while the service and the window, both locals of this test, still
  // exist.
  dialog->reject();
  settle();
}

/// The owner's dashboard over a charger out of stock and a phone unsold for a hundred days: the banner of what is
/// safe to spend, and the alerts of the low stock and of the dead stock, each with its close button.
class DashboardAlertsWrite : public DashboardWrite, public testing::WithParamInterface<const char*> {
protected:
  DashboardAlertsWrite() {
    // The product and the phone are put in before the page is made. The charger is given no
    // quantity, which raises the low-stock alert, and the purchase date a hundred days back raises
    // the one for unsold stock.
    test::putProduct(shop, {.name = u"Charger"_s});
    test::ShopRecords(shop).phone(
        {.id = u"old"_s, .buyPrice = 20'000, .buyDate = Clock::now().addDays(-100), .shopId = u"shop1"_s});
    page = std::make_unique<DesktopDashboardPage>(service, shop.prompts);
    page->resize(1400, 900);
    page->show();
    settle();
  }
  /// The close button of the alert whose title begins with `title`, or null when none is shown.
  QWidget* closeOf(const QString& title) const {
    // The events run first, so that the search sees the page as it stands after the last click.
    // Titles are compared by their beginning, so a parameter such as "1 phone unsold for" need not
    // repeat the rest. The tests read a null result as the alert having gone.
    settle();
    for (auto* card : test::widgetsOf<ui::AlertCardView>(page.get())) {
      if (!card->isVisible()) continue;
      for (auto* label : card->findChildren<QLabel*>()) {
        if (label->text().startsWith(title)) return card->closeButton();
      }
    }
    return nullptr;
  }

  // The order matters: the books refer to the branches, the service to the books and the page to
  // the service. Members are destroyed in reverse, so each goes before what it refers to.
  Observable<BranchState> branches;
  ShopBooks books{shop.dovra, &test::sessionOf(shop), branches, shop.prompts, sync};
  DashboardService service{books, &test::sessionOf(shop)};
  std::unique_ptr<DesktopDashboardPage> page;
};

// An alert closed stays away for the day: one whose closing is not stored says so and stays, to be closed again.
TEST_P(DashboardAlertsWrite, AnAlertWhoseClosingIsNotStoredStays) {
  const QString title = QString::fromUtf8(GetParam());
  ASSERT_TRUE(closeOf(title)) << title.toStdString();
  // The number of settings before the click; a higher one after it would mean that the closing was
  // stored although an error was told.
  const qint64 before = shop.box(boxes::settings).length();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"settings"_s);
  QTest::mouseClick(closeOf(title), Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(shop.box(boxes::settings).length(), before);
  ASSERT_TRUE(closeOf(title)) << "the alert stays";

  QTest::mouseClick(closeOf(title), Qt::LeftButton);
  settle();
  EXPECT_FALSE(closeOf(title)) << "the next close stores it";
}

INSTANTIATE_TEST_SUITE_P(, DashboardAlertsWrite,
                         testing::Values("Safe to spend this week", "1 item is low on stock", "1 phone unsold for"));

/// The follow-ups page with one reminder to do.
class FollowUpsWrite : public FailedWrite {
protected:
  FollowUpsWrite() {
    page = std::make_unique<FollowUpsScreen>(FollowUpsPageSources{
        .dovra = shop.dovra, .prompts = shop.prompts, .system = links, .customers = [](const QString&) {
          return std::vector<ui::PartyOption>();
        }});
    page->resize(1024, 640);
    page->show();
    settle();
    QTest::keyClicks(page->titleEdit(), u"Call Bilal about his qist"_s);
    QTest::mouseClick(test::buttonOf(page.get(), u"Add reminder"_s), Qt::LeftButton);
    // The first reminder is added through the page itself, and this waits up to five seconds until
    // it is listed. EXPECT is used because the fatal assertions of GoogleTest return from the
    // function and cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->open().size() == 1; }, 5000));
  }

  // Refuses each request to open a link, open a file or start a program, so that the page cannot
  // launch anything on the machine that runs the tests.
  class NoLinks final : public SystemActions {
  public:
    bool openLink(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
  } links;
  std::unique_ptr<FollowUpsScreen> page;
};

TEST_F(FollowUpsWrite, AddingTickingOrDeletingLeavesTheRemindersAsTheyWere) {
  // The actions run in this order on one page. The tick and the delete both aim at row 0 and find
  // the first reminder there only because the action before them changed nothing.
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"add",
       [&] {
         // The field is not cleared first: it is empty after the reminder added by the constructor
         // went through. This text then stays there through the two later actions and is checked
         // at the end.
         QTest::keyClicks(page->titleEdit(), u"Order a Note 13 for Sana"_s);
         QTest::mouseClick(test::buttonOf(page.get(), u"Add reminder"_s), Qt::LeftButton);
       }},
      {"tick", [&] { tick(*page->view()->table()->table(), 0); }},
      {"delete", [&] { runRowAction(*page->view()->table()->table(), "Delete"_tr, 0); }},
  };
  for (const auto& [name, fire] : actions) {
    const size_t toasts = shop.prompts.toasts.size();
    failNextWriteOf(u"reminders"_s);
    fire();
    QTest::qWait(20);
    settle();
    expectToldAsFailedSince(toasts);
    const auto stored = shop.box(boxes::reminders).records();
    ASSERT_EQ(stored.size(), 1u) << name;
    EXPECT_FALSE(stored.front()->isCompleted) << name;
    // The page is asked as well as the box, since a tick or a delete could vanish from the list
    // while the record stays as it was.
    EXPECT_EQ(page->open().size(), 1u) << name;
    EXPECT_TRUE(page->done().empty()) << name;
  }
  EXPECT_EQ(page->titleEdit()->text(), u"Order a Note 13 for Sana"_s) << "what was typed stays for another try";
}

/// The demands page offline, with one demand logged.
class DemandsWrite : public OfflineFailedWrite {
protected:
  DemandsWrite() {
    demands = std::make_shared<DemandsNotifier>(u"shop1"_s, shop.box(boxes::settings), shop.prompts);
    // Logged before any fault is set, so it goes through, and each test starts with one row to
    // tick or delete.
    EXPECT_TRUE(test::finish(demands->addDemand(
        {.type = demand_type::demand, .title = u"Note 13, 256GB"_s, .status = demand_status::pending})));
    page = std::make_unique<DemandsScreen>(
        DemandsPageSources{.demands = demands, .prompts = shop.prompts, .customers = [](const QString&) {
                             return std::vector<ui::PartyOption>();
                           }});
    page->resize(1024, 640);
    page->show();
    settle();
  }
  ~DemandsWrite() override {
    // The page is destroyed first and the events left over are handled while the notifier and the
    // shop still exist.
    page.reset();
    settle();
  }

  std::shared_ptr<DemandsNotifier> demands;
  std::unique_ptr<DemandsScreen> page;
};

TEST_F(DemandsWrite, LoggingTickingOrDeletingWhatCannotBeQueuedLeavesTheListAsItWas) {
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"log",
       [&] {
         QTest::keyClicks(page->summaryEdit(), u"Screen flickers"_s);
         QTest::mouseClick(test::buttonOf(page.get(), u"Save"_s), Qt::LeftButton);
       }},
      {"tick", [&] { tick(*page->view()->table()->table(), 0); }},
      {"delete", [&] { runRowAction(*page->view()->table()->table(), "Delete"_tr, 0); }},
  };
  ASSERT_EQ(page->shown().size(), 1u);
  for (const auto& [name, fire] : actions) {
    // Taken again for each action, after the earlier ones, so that a failure names the action that
    // changed the queue.
    const auto before = queued();
    const size_t toasts = shop.prompts.toasts.size();
    failNextWriteOf(u"sync_queue"_s);
    fire();
    QTest::qWait(20);
    settle();
    expectToldAsFailedSince(toasts);
    EXPECT_EQ(queued(), before) << name;
    ASSERT_EQ(page->shown().size(), 1u) << name;
    EXPECT_EQ(page->shown().front().title, u"Note 13, 256GB"_s) << name;
    EXPECT_FALSE(page->shown().front().isCompleted()) << name;
  }
  EXPECT_EQ(page->summaryEdit()->text(), u"Screen flickers"_s) << "what was typed stays for another try";
}

/// The staff page offline, with one cashier.
class StaffWrite : public OfflineFailedWrite {
protected:
  StaffWrite() {
    UserModel cashier = test::userOf(u"cashier-1"_s, u"cashier"_s);
    cashier.isActive = true;
    shop.box(boxes::users).put(cashier.id, cashier);
    // A known text under the cashier's PIN setting, so that a test can tell whether a change of
    // PIN touched it.
    Settings(shop.box(boxes::settings)).put(setting::staffPin(u"cashier-1"_s), OptionalText(u"old-check"_s));
    // Reads the staff after the cashier has been put in the box and before the page is made, so
    // the page has a card for that cashier from the start.
    staff->loadStaff();
    page = std::make_unique<DesktopStaffManagementPage>(staff, RolesController::get(shop.prompts), shop.prompts);
    page->resize(1300, 900);
    page->show();
    settle();
  }
  ~StaffWrite() override {
    page.reset();
    settle();
  }
  QAbstractButton* onCard(const QString& label) const {
    // Cards carry the object name "staff-" followed by the user's id. Without such a card the
    // result is null, and the caller has to check it before clicking.
    QWidget* card = page->findChild<QWidget*>(u"staff-cashier-1"_s);
    return card ? test::buttonOf(card, label) : nullptr;
  }

  std::shared_ptr<StaffController> staff = std::make_shared<StaffController>(shop.prompts);
  std::unique_ptr<DesktopStaffManagementPage> page;
};

class StaffAddWrite : public StaffWrite, public testing::WithParamInterface<const char*> {};

// The cashier is kept here in one commit with the create queued for the server: a failure of either leaves neither,
// so that no cashier arrives with the next sync after an error was told.
TEST_P(StaffAddWrite, ACashierNotQueuedOrNotKeptIsNotAddedAndTheFormGetsBackWhatWasTyped) {
  // The fault can strike any of the three places that adding a cashier writes to, and the form
  // must come back the same each time, the PIN included.
  typeInto(page->nameEdit(), u"Sana"_s);
  typeInto(page->emailEdit(), u"sana@example.com"_s);
  typeInto(page->pinEdit(), u"7531"_s);
  const qint64 users = shop.box(boxes::users).length();
  const auto before = queued();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  page->addButton()->click();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(shop.box(boxes::users).length(), users);
  EXPECT_EQ(queued(), before);
  EXPECT_EQ(page->nameEdit()->text(), u"Sana"_s);
  EXPECT_EQ(page->emailEdit()->text(), u"sana@example.com"_s);
  EXPECT_EQ(page->pinEdit()->text(), u"7531"_s);
}

// The settings are among the boxes because a cashier's PIN is kept there and not in the user's
// record.
INSTANTIATE_TEST_SUITE_P(, StaffAddWrite, testing::Values("sync_queue", "users", "settings"));

/// The case's name, the cashier and the box whose write fails.
using PinCase = std::tuple<const char*, const char*, const char*>;

class StaffPinWrite : public StaffWrite, public testing::WithParamInterface<PinCase> {};

// A PIN is changed here first and then queued for the server, for a cashier the server knows: a queue that cannot be
// written keeps the old PIN here too.
TEST_P(StaffPinWrite, APinNotStoredKeepsTheOldOne) {
  const QString cashier = QString::fromUtf8(std::get<1>(GetParam()));
  // The fixture has only cashier-1. For another id the user and the same PIN text are stored and
  // the staff is loaded again, which gives that cashier a card; the last check on the PIN then
  // serves both.
  if (cashier != u"cashier-1"_s) {
    UserModel known = test::userOf(cashier, u"cashier"_s);
    known.isActive = true;
    shop.box(boxes::users).put(known.id, known);
    Settings(shop.box(boxes::settings)).put(setting::staffPin(cashier), OptionalText(u"old-check"_s));
    staff->loadStaff();
    settle();
  }
  QWidget* card = page->findChild<QWidget*>(u"staff-"_s + cashier);
  ASSERT_TRUE(card);
  QAbstractButton* reset = test::buttonOf(card, "Reset PIN"_tr);
  ASSERT_TRUE(reset);
  const auto before = queued();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(std::get<2>(GetParam())));
  // Arranged before the click, since the dialog opens during it and may hold the test there until
  // it is answered. The cast relies on the open dialog being a DialogFrame.
  test::answerOpenDialog([](QDialog& dialog) {
    QTest::keyClicks(dialog.findChildren<QLineEdit*>().front(), u"2468"_s);
    static_cast<ui::DialogFrame&>(dialog).confirmButton()->click();
  });
  reset->click();
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(Settings(shop.box(boxes::settings)).get(setting::staffPin(cashier)), OptionalText(u"old-check"_s));
  EXPECT_EQ(queued(), before);
}

// Failing the queue is tried only for cashier 41, whom the server knows; the change for cashier-1
// stays on this device and has nothing to queue.
INSTANTIATE_TEST_SUITE_P(, StaffPinWrite,
                         testing::Values(PinCase{"OnThisDevice", "cashier-1", "settings"},
                                         PinCase{"KnownToTheServer", "41", "settings"},
                                         PinCase{"QueuedForTheServer", "41", "sync_queue"}),
                         [](const testing::TestParamInfo<PinCase>& info) { return std::get<0>(info.param); });

class StaffRemovalWrite : public StaffWrite, public testing::WithParamInterface<const char*> {};

// The removal is made here first and then queued for the server: a queue that cannot be written gives the access
// back.
TEST_P(StaffRemovalWrite, ACashierNotRemovedKeepsTheirAccessAndTheirCard) {
  QAbstractButton* remove = onCard("Remove"_tr);
  ASSERT_TRUE(remove);
  const auto before = queued();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  // Confirms the question that the click on Remove brings up, so it has to be in place before that
  // click.
  test::answerOpenDialog([](QDialog& dialog) { static_cast<ui::DialogFrame&>(dialog).confirmButton()->click(); });
  remove->click();
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  // The cashier would be marked inactive by the removal and not erased, so the flag is what tells
  // whether access was given back.
  EXPECT_TRUE(shop.box(boxes::users).get(u"cashier-1"_s)->isActive);
  EXPECT_EQ(queued(), before);
  EXPECT_EQ(page->accessRows().rowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(, StaffRemovalWrite, testing::Values("users", "sync_queue"));

TEST_F(StaffWrite, ARoleNotStoredLeavesTheCashiersRole) {
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"users"_s);
  // Calls the page's own method, without the menu that leads to it. The cashier starts with no
  // role, so role 7 in the record would mean that the change was stored.
  page->assignRole(u"cashier-1"_s, 7);
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(shop.box(boxes::users).get(u"cashier-1"_s)->roleId, std::nullopt);
}

// The rights and the branches are saved here first and then queued for the server, for a cashier the server knows:
// a queue that cannot be written gives back both as they were.
TEST_F(StaffWrite, PermissionsNotQueuedLeaveTheRightsAndTheBranchesAsTheyWere) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  UserModel known = test::userOf(u"41"_s, u"cashier"_s);
  known.isActive = true;
  known.canSeeBuyPrice = true;
  shop.box(boxes::users).put(known.id, known);
  // Limited to the main branch at the start, so that the old access can be told apart from the
  // access to all branches that the test then picks.
  BranchAccess::set(shop.dovra, sync, u"shop1"_s, known.id, QStringList{branch_id::main});
  staff->loadStaff();
  settle();
  // Finds the button on the card anew for each use, because a click may make the page rebuild its
  // cards.
  const auto chip = [&](const QString& label) {
    QWidget* card = page->findChild<QWidget*>(u"staff-41"_s);
    return card ? test::buttonOf(card, label) : nullptr;
  };
  for (const QString& label : {QString("View reports"_tr), u"Saddar"_s}) {
    ASSERT_TRUE(chip(label)) << label.toStdString();
    chip(label)->click();
    settle();
  }
  // The unsaved copy behind the card has to hold both edits before they are saved, or the test
  // would pass without having changed anything. With Saddar added to the main branch no branch is
  // left out, which the copy writes as no list at all.
  ASSERT_TRUE(page->copyOf(u"41"_s)->flags.canViewReports);
  ASSERT_EQ(page->copyOf(u"41"_s)->branches, std::nullopt) << "every branch, on the card";
  const auto before = queued();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"sync_queue"_s);
  chip("Save permissions"_tr)->click();
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  const auto user = shop.box(boxes::users).get(u"41"_s);
  // The edited right is off again, the one that was on before stays on, and the access is back to
  // the main branch alone, so neither the edits nor a blank record took the place of the old
  // state.
  EXPECT_FALSE(user->canViewReports);
  EXPECT_TRUE(user->canSeeBuyPrice);
  EXPECT_EQ(BranchAccess::allowedFor(shop.dovra, u"shop1"_s, u"41"_s), QSet<QString>{branch_id::main});
  EXPECT_EQ(queued(), before);
}

/// Types `typed` at the end of the first field of the dialog that `open` shows over a window and confirms it: a save
/// that fails keeps the dialog open with what was typed. Then cancels it.
void confirmKeepsTyped(const std::function<QCoro::Task<>(QWidget*)>& open, const QString& typed) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  // The task is kept and not awaited, because it ends only when the dialog closes. The dialog is
  // found as a child of the window, so it must be given that window as its parent.
  QCoro::Task<> shown = open(&window);
  settle();
  auto* dialog = window.findChild<ui::DialogFrame*>();
  ASSERT_TRUE(dialog);
  QLineEdit* field = dialog->findChildren<QLineEdit*>().front();
  // Puts the cursor at the end without selecting, so that the keys add to what is there: in the
  // form of the role "Manager", typing " of the day" gives "Manager of the day". In an empty field
  // the result is just what was typed.
  field->end(false);
  QTest::keyClicks(field, typed);
  const QString text = field->text();
  dialog->confirmButton()->click();
  QTest::qWait(20);
  settle();
  EXPECT_TRUE(dialog->isVisible()) << "a save that failed keeps the dialog open";
  EXPECT_EQ(field->text(), text);
  dialog->cancelButton()->click();
  // Waits for the task after the cancel, so that it has ended before the window, a local of this
  // function, is destroyed.
  test::finish(std::move(shown));
}

/// The HR records and the roles, offline, with one designation and one employee.
class HrWrite : public OfflineFailedWrite,
                public testing::WithParamInterface<std::pair<const char*, std::function<void(HrWrite&)>>> {
protected:
  HrWrite() {
    // The designation comes first because the employee refers to its id. These calls are made
    // before any fault is set, so the queue already holds their writes when a test begins.
    EXPECT_TRUE(test::finish(hrm->addDesignation(u"Salesman"_s, {})));
    EXPECT_TRUE(test::finish(hrm->saveEmployee({.name = u"Bilal"_s, .designationId = hrm->designations()[0].id})));
    EXPECT_TRUE(test::finish(roles.createRole({}, u"Manager"_s, {u"sales.view"_s})));
  }

public:
  /// What the controllers list.
  std::tuple<qsizetype, qsizetype, qsizetype, qsizetype, bool, QString, QString> listed() const {
    // Sizes show what was added or removed; the flag and the names show edits that leave the sizes
    // alone. The employee is read from allEmployees(), which still has one after the only employee
    // was marked gone. There must be at least one employee and one role, as the first of each is
    // read unchecked.
    return {hrm->designations().size(), hrm->employees().size(),         hrm->salaryHistory().size(),
            roles.roles().size(),       hrm->allEmployees()[0].isActive, hrm->allEmployees()[0].name,
            roles.roles()[0].name};
  }

  std::shared_ptr<HrmController> hrm = std::make_shared<HrmController>(shop.prompts);
  // A reference to the controller that RolesController::get hands out; the fixture does not own
  // it.
  RolesController& roles = RolesController::get(shop.prompts);
};

TEST_P(HrWrite, AChangeThatCannotBeQueuedIsToldAndListsNothingNew) {
  const auto before = queued();
  const auto shown = listed();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"sync_queue"_s);
  // Cases that go through a dialog check in confirmKeepsTyped that it stays open; the others call
  // the controller and leave all checks to this test.
  GetParam().second(*this);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(queued(), before);
  EXPECT_EQ(listed(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    , HrWrite,
    testing::Values(
        std::pair{"AddingADesignation",
                  [](HrWrite& hr) {
                    confirmKeepsTyped([&](QWidget* over) { return showDesignationDialog(over, hr.hrm); }, u"Cashier"_s);
                  }},
        std::pair{"AddingAnEmployee",
                  [](HrWrite& hr) {
                    confirmKeepsTyped([&](QWidget* over) { return showEmployeeDialog(over, hr.hrm); }, u"Usman"_s);
                  }},
        std::pair{"EditingAnEmployee",
                  [](HrWrite& hr) {
                    // The dialog opens filled in with the employee, so only an ending is typed
                    // after the name already there.
                    confirmKeepsTyped(
                        [&](QWidget* over) { return showEmployeeDialog(over, hr.hrm, hr.hrm->employees()[0]); },
                        u" Khan"_s);
                  }},
        std::pair{"PayingASalary",
                  [](HrWrite& hr) {
                    test::finish(
                        hr.hrm->paySalary({.employeeId = hr.hrm->employees()[0].id, .gross = 30'000, .accountId = 1}));
                  }},
        std::pair{"MarkingAnEmployeeGone",
                  [](HrWrite& hr) { test::finish(hr.hrm->deactivateEmployee(hr.hrm->employees()[0])); }},
        std::pair{"RemovingADesignation",
                  [](HrWrite& hr) { test::finish(hr.hrm->deleteDesignation(hr.hrm->designations()[0])); }},
        std::pair{"CreatingARole",
                  [](HrWrite& hr) {
                    confirmKeepsTyped([&](QWidget* over) { return showRoleFormDialog(over, &hr.roles); }, u"Helper"_s);
                  }},
        std::pair{"EditingARole",
                  [](HrWrite& hr) {
                    confirmKeepsTyped(
                        [&](QWidget* over) { return showRoleFormDialog(over, &hr.roles, hr.roles.roles()[0]); },
                        u" of the day"_s);
                  }},
        std::pair{"DuplicatingARole", [](HrWrite& hr) { test::finish(hr.roles.duplicateRole(hr.roles.roles()[0])); }}),
    [](const auto& info) { return std::string(info.param.first); });

// The same set-up under its own suite name, so that its test gets its own list of actions; the
// tests written for HrWrite do not run again here.
class HrCommitWrite : public HrWrite {};

// A change is queued and kept in the read cache, both in the queue's box, in one commit: whichever of its writes
// fails, nothing is queued and nothing new is listed, and the next try queues it once.
TEST_P(HrCommitWrite, WhicheverWriteFailsNothingIsQueuedAndTheNextTryQueuesItOnce) {
  const qsizetype before = queuedCount();
  const auto shown = listed();
  // Fails the first write of the action, then the second and so on, until a try ends without
  // meeting the fault. If the commit takes three writes, tries 1 to 3 fail and try 4 goes through,
  // because there is no fourth write to fail.
  for (int at = 1;; ++at) {
    // Without this limit an action that fails for another reason, or whose number of writes keeps
    // growing, would loop forever.
    ASSERT_LE(at, 60) << "the change is never written";
    const size_t toasts = shop.prompts.toasts.size();
    files.onlyOn(u"sync_queue"_s);
    files.failAt(at);
    GetParam().second(*this);
    settle();
    // The fault was not met, so this try wrote everything. Leaving here skips the checks below,
    // which are for tries that failed.
    if (!files.faulted()) break;
    expectToldAsFailedSince(toasts);
    ASSERT_EQ(queuedCount(), before) << "failing write " << at;
    ASSERT_EQ(listed(), shown) << "failing write " << at;
  }
  // Takes back the fault, which is still waiting for a write that never came and would otherwise
  // strike a later one.
  files.failAt(0);
  // One item more, however many tries failed before. Any try that had left its item behind would
  // make this number larger.
  EXPECT_EQ(queuedCount(), before + 1);
  EXPECT_NE(listed(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    , HrCommitWrite,
    testing::Values(
        std::pair{"AddingADesignation", [](HrWrite& hr) { test::finish(hr.hrm->addDesignation(u"Cashier"_s, {})); }},
        std::pair{"AddingAnEmployee", [](HrWrite& hr) { test::finish(hr.hrm->saveEmployee({.name = u"Usman"_s})); }},
        std::pair{"EditingAnEmployee",
                  [](HrWrite& hr) {
                    // Giving the id makes this a change of the stored employee; the case above,
                    // without one, adds a new employee.
                    test::finish(hr.hrm->saveEmployee({.id = hr.hrm->employees()[0].id, .name = u"Bilal Khan"_s}));
                  }},
        std::pair{"PayingASalary",
                  [](HrWrite& hr) {
                    test::finish(
                        hr.hrm->paySalary({.employeeId = hr.hrm->employees()[0].id, .gross = 30'000, .accountId = 1}));
                  }},
        std::pair{"MarkingAnEmployeeGone",
                  [](HrWrite& hr) { test::finish(hr.hrm->deactivateEmployee(hr.hrm->employees()[0])); }},
        std::pair{"RemovingADesignation",
                  [](HrWrite& hr) { test::finish(hr.hrm->deleteDesignation(hr.hrm->designations()[0])); }},
        std::pair{"CreatingARole",
                  [](HrWrite& hr) { test::finish(hr.roles.createRole({}, u"Helper"_s, {u"sales.view"_s})); }},
        std::pair{"EditingARole",
                  [](HrWrite& hr) {
                    test::finish(hr.roles.updateRole(hr.roles.roles()[0], {}, u"Day manager"_s, {u"sales.view"_s}));
                  }},
        std::pair{"DuplicatingARole", [](HrWrite& hr) { test::finish(hr.roles.duplicateRole(hr.roles.roles()[0])); }}),
    [](const auto& info) { return std::string(info.param.first); });

/// The owner's shop, "City Mobiles", with the owner's profile filled in.
class ProfileWrite : public FailedWrite {
protected:
  ProfileWrite() {
    shop.box(boxes::users).update(u"owner"_s, [](UserModel& owner) {
      owner.name = u"Imran Khan"_s;
      owner.email = u"owner@example.com"_s;
    });
    ShopModel city;
    city.id = u"shop1"_s;
    city.name = u"City Mobiles"_s;
    shop.box(boxes::shops).put(city.id, city);
    // The session is handed the user again after the update, so that pages which take the owner
    // from it show the name and email set above.
    test::sessionOf(shop).updateCurrentUser(shop.box(boxes::users).get(u"owner"_s));
    // Registered only when there is none yet, so that an approval service already in place is kept
    // and not replaced.
    if (!Services::maybeFind<OwnerApproval>())
      Services::put(std::make_unique<OwnerApproval>(Services::find<DovraService>()));
  }
  ~ProfileWrite() override {
    page.reset();
    settle();
  }
  // Takes ownership of the widget and deletes the page that was open before, which lets one test
  // open a card twice.
  void open(QWidget* shown) {
    page.reset(shown);
    page->resize(1300, 900);
    page->show();
    settle();
  }

  Settings settings{shop.box(boxes::settings)};
  AppPreferences preferences{settings};
  std::unique_ptr<QWidget> page;
};

class ProfileSaveWrite : public ProfileWrite, public testing::WithParamInterface<const char*> {};

// The user and the shop are written in one commit: a failure of either leaves both.
TEST_P(ProfileSaveWrite, KeepsTheRecordsAndWhatWasTyped) {
  open(new ProfileScreen(shop.prompts));
  // Fields are found by the text that the fixture stored, so these searches also show that the
  // page was filled from the records.
  typeInto(holding(page.get(), u"Imran Khan"_s), u"Imran Ali Khan"_s);
  typeInto(holding(page.get(), u"City Mobiles"_s), u"City Mobiles & Repairs"_s);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  QTest::mouseClick(test::buttonOf(page.get(), "saveChanges"_tr), Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(shop.box(boxes::users).get(u"owner"_s)->name, u"Imran Khan"_s);
  EXPECT_EQ(shop.box(boxes::shops).get(u"shop1"_s)->name, u"City Mobiles"_s);
  EXPECT_TRUE(holding(page.get(), u"Imran Ali Khan"_s)) << "what was typed stays for another try";
}

// The settings are failed too, because the same save writes there, and a failure in that box must
// leave the user and the shop as they were.
INSTANTIATE_TEST_SUITE_P(, ProfileSaveWrite, testing::Values("users", "shops", "settings"));

TEST_F(ProfileWrite, ACreditLimitModeNotStoredIsNotShownAsChosen) {
  open(new DesktopSettingsPage(preferences, shop.prompts, u"shop"_s));
  const QString block = "Block — refuse the sale unless overridden"_tr;
  QAbstractButton* tile = nullptr;
  for (auto* each : page->findChildren<QAbstractButton*>()) {
    if (each->isVisible() && each->text() == block) tile = each;
  }
  ASSERT_TRUE(tile);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"shops"_s);
  QTest::mouseClick(tile, Qt::LeftButton);
  QTest::qWait(20);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(shop.box(boxes::shops).get(u"shop1"_s)->creditLimitMode, credit_limit_mode::off);
  // Counts the visible groups that contain this choice. Were none found, the check inside the loop
  // would never run, so the count is compared with one afterwards.
  int modes = 0;
  for (const ui::RadioTiles* shown : test::widgetsOf<ui::RadioTiles>(page.get())) {
    if (!shown->isVisible() || !test::buttonOf(shown, block)) continue;
    ++modes;
    EXPECT_EQ(shown->current(), 0) << "the page shows the mode stored";
  }
  EXPECT_EQ(modes, 1);
}

TEST_F(ProfileWrite, ModulesNotStoredLeaveTheShopsModulesAndTheNextSaveStoresThem) {
  open(new DesktopSettingsPage(preferences, shop.prompts, u"modules"_s));
  // The shared controller, the one the page saves through, so a module switched off here is what
  // its button tries to store.
  std::shared_ptr<ProfileController> profile = ProfileController::shared(shop.prompts);
  // The first module that can be switched off at all; those marked alwaysOn are passed over.
  const auto module = std::ranges::find_if(moduleCatalog(), [](const ModuleInfo& each) { return !each.alwaysOn; });
  ASSERT_NE(module, moduleCatalog().end());
  const QString off = module->key;
  profile->toggleModule(off, false);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"shops"_s);
  QTest::mouseClick(test::buttonOf(page.get(), "Save modules"_tr), Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  // The shop never had a list of modules, and after the failure it must still have none, which is
  // not the same as an empty list.
  EXPECT_EQ(shop.box(boxes::shops).get(u"shop1"_s)->enabledModules, std::nullopt);
  EXPECT_FALSE(profile->moduleOn(off)) << "the switch keeps what was chosen";

  QTest::mouseClick(test::buttonOf(page.get(), "Save modules"_tr), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::success);
  ASSERT_TRUE(shop.box(boxes::shops).get(u"shop1"_s)->enabledModules);
  EXPECT_FALSE(shop.box(boxes::shops).get(u"shop1"_s)->enabledModules->contains(off));
}

// Setting the owner's PIN and turning it off each write its salt and digest together: a failure leaves the PIN as
// it was, and the card says what holds.
TEST_F(ProfileWrite, AnOwnerPinNotStoredLeavesApprovalsAsTheyWere) {
  OwnerApproval& approval = Services::find<OwnerApproval>();
  // First the PIN is set with none in place, then one in place is turned off. The second round can
  // start only from approvals that are still off, which is what the failure in the first must
  // leave.
  for (const bool on : {false, true}) {
    // Stored before the card is made and before the fault is set, so that the card opens with the
    // button for turning it off.
    if (on) ASSERT_TRUE(approval.setPin(u"1357"));
    open(ownerPinCard(shop.prompts));
    const size_t toasts = shop.prompts.toasts.size();
    failNextWriteOf(u"settings"_s);
    if (on) {
      QTest::mouseClick(test::buttonOf(page.get(), "Turn off"_tr), Qt::LeftButton);
    } else {
      test::answerOpenDialog([](QDialog& dialog) {
        // The same digits go into each field of the dialog, so that a field asking for the PIN
        // again agrees with the first.
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) QTest::keyClicks(edit, u"2468"_s);
        static_cast<ui::DialogFrame&>(dialog).confirmButton()->click();
      });
      QTest::mouseClick(test::buttonOf(page.get(), "Set PIN"_tr), Qt::LeftButton);
    }
    QTest::qWait(20);
    settle();
    expectToldAsFailedSince(toasts);
    EXPECT_EQ(approval.isEnabled(), on);
    // The card is asked as well as the service: its button reads "Change PIN" while a PIN holds
    // and "Set PIN" while there is none.
    EXPECT_TRUE(test::buttonOf(page.get(), on ? "Change PIN"_tr : "Set PIN"_tr));
  }
}

class PasswordWrite : public OfflineFailedWrite {};

TEST_F(PasswordWrite, APasswordChangeThatCannotBeQueuedIsToldAndQueuesNothing) {
  const auto profile = std::make_shared<ProfileController>(shop.prompts, 1);
  const auto before = queued();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"sync_queue"_s);
  test::finish(profile->changePassword(u"old password"_s, u"new password"_s));
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(queued(), before);
  // The failed path has to end the loading state too, or whatever follows it would stay busy after
  // the error was told.
  EXPECT_FALSE(profile->isLoading().value());
}

}  // namespace
}  // namespace kelvaro
