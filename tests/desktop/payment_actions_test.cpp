/*
 * Follows the correction of a wrong payment from the sheet of actions through the question for a
 * reason to a new, prefilled voucher form. The stored payment is marked deleted once a reason is
 * given, and its party, amount and description carry over into the form. Each step opens its
 * dialog through posted events, so settle() runs before the next one is looked for.
 */
#include "ui/accounting/payment_actions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/interaction/loan_offer.h"
#include "data/models/party_type.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/ledger_person.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// The one open dialog of that kind over the window, or null.
template <class Dialog>
Dialog* openDialog(const QWidget& window) {
  // Dialogs that are already closed can still be children of the window, so only a visible one
  // counts.
  for (Dialog* dialog : test::widgetsOf<Dialog>(&window)) {
    if (dialog->isVisible()) return dialog;
  }
  return nullptr;
}

TEST(PaymentActions, CorrectingTakesThePaymentBackForAReasonAndBeginsTheRightOneFromIt) {
  test::ShopFixture shop;
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  NoLoanOffer loans;
  // Declared after the notifiers, the prompts and the loan offer, so it goes first at the end and
  // takes its dialogs with it while those still exist.
  QWidget host;
  host.resize(1300, 800);
  host.show();

  const QString drawer = records.account(u"Cash Drawer"_s);
  const QString paid = records.voucher(drawer, voucher_type::payment, 1'250, u"CPV-000004"_s);
  // The voucher helper is given only the account, type, amount and number; the rest is filled in
  // here so that the form has something to carry over.
  shop.box(boxes::vouchers).update(paid, [](Voucher& voucher) {
    voucher.partyName = u"Ali Traders"_s;
    voucher.partyPhone = u"03001234567"_s;
    voucher.partyType = party_type::supplier;
    voucher.description = u"Charger stock"_s;
  });
  LedgerPerson supplier(LedgerPersonRecords{.key = u"03001234567"_s,
                                            .name = u"Ali Traders"_s,
                                            .phone = u"03001234567"_s,
                                            .type = LedgerPersonType::supplier},
                        LedgerPerson::Figures{});

  ui::showPaymentActions(
      &host,
      {.dovra = shop.dovra,
       .form = {.parts = {.accounting = accounting, .ledgers = ledgers, .prompts = shop.prompts, .loans = loans}}},
      shop.box(boxes::vouchers).get(paid), supplier);
  settle();
  auto* sheet = openDialog<ui::PaymentSheet>(host);
  ASSERT_NE(sheet, nullptr);
  sheet->actionButton(ui::PaymentSheet::correct)->click();
  settle();

  ui::DialogFrame* reason = nullptr;
  for (auto* dialog : test::widgetsOf<ui::DialogFrame>(&host)) {
    // There is no break, so if several frames are visible the last one found is kept.
    if (dialog->isVisible()) reason = dialog;
  }
  ASSERT_NE(reason, nullptr);
  QLineEdit* field = test::visibleLineEdit(reason);
  ASSERT_NE(field, nullptr);
  // Confirmed while still blank: the dialog must stay open and the payment must stay as it was.
  reason->confirmButton()->click();
  settle();
  EXPECT_TRUE(reason->isVisible()) << "a blank reason is no reason";
  EXPECT_FALSE(shop.box(boxes::vouchers).get(paid)->isDeleted);
  QTest::keyClicks(field, u"wrong amount"_s);
  reason->confirmButton()->click();
  settle();

  // The record is still in the box after the reversal and is only marked as deleted.
  EXPECT_TRUE(shop.box(boxes::vouchers).get(paid)->isDeleted);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Payment reversed"_s);
  auto* form = openDialog<ui::VoucherFormDialog>(host);
  ASSERT_NE(form, nullptr) << "correcting opens the form";
  EXPECT_EQ(form->nameEdit()->text(), u"Ali Traders"_s);
  EXPECT_EQ(form->phoneEdit()->text(), u"03001234567"_s);
  // The amount is filled in as bare digits, without the comma of 1,250.
  EXPECT_EQ(form->amountEdit()->text(), u"1250"_s);
  EXPECT_EQ(form->descriptionEdit()->toPlainText(), u"Charger stock"_s);
  // With no existing voucher behind it, saving the form would add a record and leave the reversed
  // one alone.
  EXPECT_EQ(form->form().existing(), nullptr) << "the right payment is a new voucher";
  form->reject();
  settle();
}

}  // namespace
}  // namespace kelvaro
