/*
 * Exercises three dialogs opened over an invoice: returning goods, collecting a payment and
 * viewing its instalment plan. The books of the fixture all work on one shop, so a return or a
 * voucher recorded through a dialog or a helper changes what the invoice book reports as due.
 * Tests find inputs by their captions, type into them with key events and press the dialog's
 * buttons. The return and collect dialogs report through a callback that adds true or false to
 * `answers`, so its content also shows how often a dialog has finished.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "desktop/sales/collect_invoice_dialog.h"
#include "desktop/sales/invoice_plan_dialog.h"
#include "desktop/sales/return_items_dialog.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/products/return_items_form.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/plan_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/number_input.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::RecordingSync;
using test::ShopFixture;

/// The shop "shop-1", nobody signed in (the owner), with its books and a window the dialogs open over.
class InvoiceDialogs : public testing::Test {
protected:
  InvoiceDialogs() {
    host.resize(1000, 800);
    // A widget counts as visible only when it and its ancestors up to the window are shown, and
    // many checks below ask for visibility.
    host.show();
  }

  /// The line edit of the input labelled `label`; the `nth` of them when several share it.
  static QLineEdit* field(const QWidget* dialog, const QString& label, size_t nth = 0) {
    std::vector<QLineEdit*> found;
    for (auto* input : test::widgetsOf<ui::TextInput>(dialog)) {
      for (const QLabel* caption : input->findChildren<QLabel*>()) {
        if (caption->text().compare(label, Qt::CaseInsensitive) == 0) found.push_back(input->edit());
      }
    }
    // Null past the last match. Asking for index 1 and getting null is how a test proves that only
    // one row exists.
    return nth < found.size() ? found[nth] : nullptr;
  }
  // Clears the field and types with key events. Unlike setText these also emit textEdited, which
  // lets a field tell typed text from text filled in by code. An empty `text` just clears the
  // field.
  static void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  // The text must match in full and the label must be visible; a hidden label with the right text
  // does not count.
  static bool shows(const QWidget* dialog, const QString& text) {
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text() == text && label->isVisible()) return true;
    }
    return false;
  }

  /// A bill of 3 chargers at 500 for Bilal, 1,200 of its 1,500 paid at the sale.
  Shared<Invoice> chargerBill(Rupees paid = 1'200) {
    // The movement and the invoice carry the same bill key, which ties the goods to the invoice.
    // The amounts have to agree: 3 × 500 is the total of 1,500, and the default payment of 1,200
    // leaves 300 owed.
    charger = records.product(u"charger"_s, u"Charger"_s, 500);
    records.movement({.product = u"charger"_s, .quantity = 3, .unitPrice = 500, .bill = u"bill-1"_s});
    return records.invoice({.id = u"invoice-1"_s,
                            .number = u"INV-2026-0001"_s,
                            .customer = u"Bilal"_s,
                            .customerPhone = u"0300-1234567"_s,
                            .total = 1'500,
                            .paid = {paid},
                            .bill = u"bill-1"_s,
                            .accessoriesTotal = 1'500});
  }

  ui::DialogFrame* openReturn(const Invoice& invoice) {
    // A recorded return adds true to `answers`, a cancelled one false.
    return showReturnItemsDialog(
        &host, {.stock = stock, .dovra = shop.dovra, .invoices = invoices, .prompts = shop.prompts, .accounts = {}},
        invoice, [this](bool recorded) { answers.push_back(recorded); });
  }

  Shared<Account> account(const QString& id, const QString& name) {
    Account account;
    account.clientId = id;
    account.shopId = test::testShopId;
    account.name = name;
    shop.box(boxes::accounts).put(id, account);
    return shop.box(boxes::accounts).get(id);
  }

  // `owed` is passed on as given and need not match the invoice: one test hands in 2,500 for a
  // bill of 1,500. The document opener finishes at once, so no document is shown.
  CollectInvoiceDialog* openCollect(const Invoice& invoice, Rupees owed) {
    return CollectInvoiceDialog::open(&host,
                                      {.accounting = accounting,
                                       .prompts = shop.prompts,
                                       .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }},
                                      invoice, owed, [this](bool recorded) { answers.push_back(recorded); });
  }

  ShopFixture shop;
  // Members are built in the order they are declared, and those from here on take earlier ones as
  // arguments: the notifier needs the shop, the shop id, the sync and the invoice book to exist.
  // Keep that order when adding a member.
  test::ShopRecords records{shop};
  RecordingSync sync;
  StockBook stock{shop.dovra, shop.prompts, sync};
  InvoiceBook invoices{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, invoices};
  Shared<Product> charger;
  QWidget host;
  std::vector<bool> answers;
};

TEST_F(InvoiceDialogs, AReturnSuggestsTheGoodsValueAboveWhatIsStillOwed) {
  const auto bill = chargerBill();
  // One charger already came back, its money handed over: the 300 left unpaid still stands.
  ASSERT_TRUE(stock.returnFromBill(
      {.invoiceId = bill->clientId, .refundMethod = u"cash"_s, .quantities = {{u"charger"_s, 1}}, .refund = 500}));
  // The sale left 1,500 − 1,200 = 300 open. The returned charger was worth 500 and 500 was
  // refunded, so the debt is unchanged.
  ASSERT_EQ(invoices.dueAll(test::testShopId).value(bill->clientId), 300);

  auto* dialog = openReturn(*bill);
  EXPECT_TRUE(shows(dialog, u"INV-2026-0001 · Bilal"_s));
  EXPECT_TRUE(shows(dialog, u"2 left on this bill · "_s + PkrFormatter::formatNoPrefix(500) + u" each"_s));
  ASSERT_EQ(field(dialog, u"QTY"_s, 1), nullptr) << "one row: the charger";
  QLineEdit* quantity = field(dialog, u"QTY"_s);
  QLineEdit* refund = field(dialog, u"REFUND TO THE CUSTOMER (PKR)"_s);
  ASSERT_TRUE(quantity && refund);
  EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "nothing typed yet";

  retype(quantity, u"2"_s);
  EXPECT_TRUE(shows(dialog, u"Value of the goods: "_s + PkrFormatter::format(1'000)));
  EXPECT_EQ(refund->text(), u"700"_s) << "300 of the 1,000 pays off what is owed";
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());

  // Emptying the quantity also takes back the suggested 700, so a suggestion the user has not
  // touched keeps following the quantity.
  retype(quantity, u""_s);
  EXPECT_TRUE(refund->text().isEmpty());
  EXPECT_FALSE(dialog->confirmButton()->isEnabled());

  // More than the bill has left is refused with the book's own words; the fields keep what was typed.
  retype(quantity, u"5"_s);
  dialog->confirmButton()->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->error(), u"Only 2 of these are left on this bill, so 5 cannot be returned."_s);
  EXPECT_EQ(quantity->text(), u"5"_s);

  // One charger is worth 500 and two are worth 1,000, which would suggest 700 again. The 100 typed
  // in between has to survive that change.
  retype(quantity, u"1"_s);
  retype(refund, u"100"_s);
  retype(quantity, u"2"_s);
  EXPECT_EQ(refund->text(), u"100"_s) << "a refund typed by hand is never filled in again";
  dialog->confirmButton()->click();
  // Confirm was pressed twice, but the refused attempt with 5 gave no answer, so there is just one
  // entry.
  EXPECT_EQ(answers, std::vector{true});
  // The one returned before the dialog opened plus the two returned now.
  EXPECT_EQ(InvoiceBook::returnedAccessories(*bill, invoices.returns()).at(u"charger"_s), 3);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Return recorded"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"INV-2026-0001"_s);
}

TEST_F(InvoiceDialogs, ABillPaidOffSinceTheSaleGetsTheWholeValueBack) {
  // Nothing paid at the sale, all of it collected later: the bill owes nothing now.
  const auto bill = chargerBill(0);
  // Nothing here names the invoice; the voucher carries the same customer name and phone as the
  // bill, and its 1,500 covers the whole total.
  records.voucher({.amount = 1'500, .party = u"Bilal"_s, .partyPhone = u"0300-1234567"_s});
  // A settled bill is absent from the map instead of being listed with 0.
  ASSERT_FALSE(invoices.dueAll(test::testShopId).contains(bill->clientId));

  auto* dialog = openReturn(*bill);
  QLineEdit* refund = field(dialog, u"REFUND TO THE CUSTOMER (PKR)"_s);
  retype(field(dialog, u"QTY"_s), u"2"_s);
  // 2 × 500 with no debt to deduct, unlike the 700 suggested when 300 was still owed.
  EXPECT_EQ(refund->text(), u"1000"_s);
  EXPECT_TRUE(test::widgetsOf<ui::PaymentAccountField>(dialog).front()->isVisible());

  // A refund of 0 asks no account: the goods only come off what is owed.
  retype(refund, u"0"_s);
  EXPECT_FALSE(test::widgetsOf<ui::PaymentAccountField>(dialog).front()->isVisible());
  // Cancelling still calls back, with false, so the opener learns that nothing was recorded.
  dialog->cancelButton()->click();
  EXPECT_EQ(answers, std::vector{false});
}

TEST_F(InvoiceDialogs, OnlyABillWithSomethingLeftOffersAReturn) {
  const auto bill = chargerBill();
  EXPECT_TRUE(ReturnItemsForm::canReturnItems(*bill, invoices.returns()));
  // Has a total but no bill key, so there are no goods to return.
  const auto noBill = records.invoice({.number = u"INV-2026-0002"_s, .total = 900});
  // Shares the bill key of the returnable invoice, so being cancelled is what rules it out.
  const auto cancelled =
      records.invoice({.number = u"INV-2026-0003"_s, .total = 900, .bill = u"bill-1"_s, .cancelled = true});
  EXPECT_FALSE(ReturnItemsForm::canReturnItems(*noBill, invoices.returns()));
  EXPECT_FALSE(ReturnItemsForm::canReturnItems(*cancelled, invoices.returns()));
  // The refund is 0 on purpose: the quantities coming back decide whether anything is left to
  // return, not the money.
  ASSERT_TRUE(stock.returnFromBill(
      {.invoiceId = bill->clientId, .refundMethod = u"cash"_s, .quantities = {{u"charger"_s, 3}}, .refund = 0}));
  EXPECT_FALSE(ReturnItemsForm::canReturnItems(*bill, invoices.returns())) << "all three came back";
}

TEST_F(InvoiceDialogs, AProductGoneFromTheCatalogueIsListedAsAccessory) {
  const auto bill = chargerBill();
  // The stock movement still refers to the removed product by its id, so the row stays on the bill
  // and only its name has to be replaced.
  shop.box(boxes::products).remove(u"charger"_s);
  auto* dialog = openReturn(*bill);
  EXPECT_TRUE(shows(dialog, u"Accessory"_s));
  dialog->reject();
}

TEST_F(InvoiceDialogs, CollectingTakesTheFirstAccountByNameAndRecordsAReceiptFromTheCustomer) {
  const auto bill = chargerBill(0);
  // Added before the bank account, so finding Bank on top shows that the list is not in the order
  // of adding.
  account(u"a-cash"_s, u"cash"_s);
  account(u"a-bank"_s, u"Bank"_s);

  // The 2,500 is the figure the caller hands in. It fills both the sentence and the amount field,
  // although this bill alone comes to 1,500.
  auto* dialog = openCollect(*bill, 2'500);
  EXPECT_TRUE(shows(dialog, u"Collect for INV-2026-0001"_s));
  EXPECT_TRUE(shows(dialog, u"Bilal owes "_s + PkrFormatter::format(2'500)));
  QLineEdit* amount = dialog->amountInput()->edit();
  EXPECT_EQ(amount->text(), u"2500"_s);
  QComboBox* into = dialog->accountInput()->combo();
  ASSERT_EQ(into->count(), 2);
  EXPECT_EQ(into->itemText(0), u"Bank"_s) << "names compare in lower case";
  EXPECT_EQ(into->currentText(), u"Bank"_s);

  // An empty amount is refused with a message and the dialog stays open, so the same dialog is
  // used for the steps below.
  retype(amount, u""_s);
  dialog->confirmButton()->click();
  EXPECT_EQ(dialog->error(), u"Enter the amount received"_s);
  QTest::keyClicks(amount, u"1x2"_s);
  EXPECT_EQ(amount->text(), u"12"_s) << "digits only";

  retype(amount, u"1000"_s);
  // Index 1 is the cash account. Choosing it shows that the receipt follows the user's pick and
  // not the preselected Bank.
  into->setCurrentIndex(1);
  dialog->confirmButton()->click();
  EXPECT_EQ(answers, std::vector{true});
  const auto stored = shop.box(boxes::vouchers).records();
  // Exactly one voucher: the earlier press without an amount stored nothing.
  ASSERT_EQ(stored.size(), 1U);
  const Voucher& receipt = *stored.front();
  EXPECT_EQ(receipt.amount, 1'000);
  EXPECT_EQ(receipt.type, voucher_type::receive);
  EXPECT_EQ(receipt.accountClientId, u"a-cash"_s);
  EXPECT_EQ(receipt.partyName, u"Bilal"_s);
  EXPECT_EQ(receipt.partyPhone, u"0300-1234567"_s);
  EXPECT_EQ(receipt.description, u"Payment towards INV-2026-0001"_s);
  EXPECT_TRUE(InvoiceBook::isCollection(receipt));
  // The debt is worked out from the bill, 1,500 − 1,000 = 500, and not from the 2,500 the dialog
  // was opened with.
  EXPECT_EQ(invoices.dueAll(test::testShopId).value(bill->clientId), 500);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Payment recorded"_s);
}

TEST_F(InvoiceDialogs, CollectingWithoutAnAccountSaysWhatToDoFirst) {
  const auto bill = chargerBill(0);
  auto* dialog = openCollect(*bill, 1'500);
  // The amount is already filled in with 1,500, so the missing account is the only reason for the
  // refusal.
  dialog->confirmButton()->click();
  EXPECT_EQ(dialog->error(), u"Add a cash or bank account first (Accounts)"_s);
  EXPECT_TRUE(shop.box(boxes::vouchers).records().empty());

  // An account added while the dialog is open is offered at once.
  account(u"a-cash"_s, u"Cash drawer"_s);
  // The account reaches the open dialog through the event loop and becomes the selected one, so
  // the next press works without reopening anything.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->accountInput()->combo()->currentText() == u"Cash drawer"_s; }));
  dialog->confirmButton()->click();
  EXPECT_EQ(answers, std::vector{true});
}

TEST_F(InvoiceDialogs, ThePlanDialogShowsTheScheduleAndHandsOverToCollect) {
  const auto bill = records.invoice({.id = u"invoice-9"_s,
                                     .number = u"INV-2026-0009"_s,
                                     .customer = u"Sana"_s,
                                     .customerPhone = u"0311-7654321"_s,
                                     .total = 40'000,
                                     .paid = {10'000}});
  test::PlanRecords plans(shop);
  // Three instalments of 10,000 cover the 30,000 left after the 10,000 paid at the sale.
  Shared<InvoicePlan> plan =
      plans.invoicePlan({.invoice = bill->clientId, .start = ShopFixture::startTime(), .count = 3, .perMonth = 10'000});

  // The chip of the invoice says where the plan stands, and a tap opens the dialog.
  InvoicePlanChip chip(shop.dovra, *bill, 30'000);
  ASSERT_NE(chip.pill(), nullptr);
  EXPECT_EQ(chip.pill()->text(), u"Qist plan · next 09/04/2026"_s);
  // An invoice without a plan gets no pill, and the chip hides itself. Code that uses `pill()` has
  // to allow for null.
  InvoicePlanChip none(shop.dovra, *records.invoice({.number = u"INV-2026-0010"_s}), std::nullopt);
  EXPECT_EQ(none.pill(), nullptr);
  EXPECT_TRUE(none.isHidden());

  int collecting = 0;
  // With 15,000 of the plan's 30,000 still owed, 15,000 is paid, so both figures read the same.
  auto* dialog = showInvoicePlanDialog(&host, *bill, *plan, 15'000, [&] { ++collecting; });
  EXPECT_TRUE(shows(dialog, u"Qist plan · INV-2026-0009"_s));
  EXPECT_TRUE(shows(dialog, PkrFormatter::format(15'000))) << "paid so far and still owed";
  int rows = 0;
  // The comparison yields a bool that counts as 0 or 1, so the sum is the number of widgets named
  // "instalment".
  for (const QWidget* child : dialog->findChildren<QWidget*>()) rows += child->objectName() == u"instalment"_s;
  EXPECT_EQ(rows, 3);
  ASSERT_TRUE(dialog->confirmButton()->isVisible());
  EXPECT_EQ(dialog->confirmButton()->text(), u"Collect payment"_s);
  // Confirming does not collect by itself: it closes this dialog and calls the callback once,
  // leaving the payment to the caller.
  dialog->confirmButton()->click();
  EXPECT_EQ(collecting, 1);
  EXPECT_FALSE(dialog->isVisible());

  // Paid off, or shown where nothing can be collected: no "Collect payment".
  auto* paid = showInvoicePlanDialog(&host, *bill, *plan, 0, [&] { ++collecting; });
  EXPECT_FALSE(paid->confirmButton()->isVisible());
  paid->reject();
  // The opposite case: money is owed, but without a callback there is nothing to hand over to and
  // the button stays hidden.
  auto* elsewhere = showInvoicePlanDialog(&host, *bill, *plan, 15'000);
  EXPECT_FALSE(elsewhere->confirmButton()->isVisible());
  elsewhere->reject();
}

}  // namespace
}  // namespace kelvaro
