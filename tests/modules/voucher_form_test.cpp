#include "modules/accounting/voucher_form.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "core/interaction/loan_offer.h"
#include "data/models/party_type.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/date_lock.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/cash_records.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Loans that take what the test says of every amount offered to them.
class AnsweringLoans final : public LoanOffer {
public:
  // Keeps the request for the test to look at and takes the set amount, whatever was offered.
  QCoro::Task<Rupees> offer(LoanOfferRequest request) override {
    asked.push_back(std::move(request));
    co_return answer;
  }
  // How much the loans take. Zero leaves the whole amount to the voucher.
  Rupees answer = 0;
  std::vector<LoanOfferRequest> asked;
};

class VoucherFormTest : public testing::Test {
protected:
  VoucherFormTest() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  // The callback tells the form whether it is still open. Passing false plays a user who left
  // while the save was waiting.
  VoucherSave save(VoucherForm& form, VoucherFormFields fields, bool open = true) {
    return test::finish(form.save(std::move(fields), [open] { return open; }));
  }
  // Fields that are ready to save with a valid amount: the drawer account, today's date and no
  // party unless one is named.
  VoucherFormFields fields(const QString& amount, const QString& party = {}) const {
    return {.account = shop.box(boxes::accounts).get(drawer),
            .amountText = amount,
            .date = Clock::now(),
            .description = u"counter"_s,
            .partyName = party};
  }
  // Without an existing voucher the form makes a new one; with one it changes that voucher.
  VoucherForm form(const QString& type, Shared<Voucher> existing = nullptr) {
    return VoucherForm({.accounting = accounting, .ledgers = ledgers, .prompts = shop.prompts, .loans = loans}, type,
                       std::move(existing));
  }
  Records<Voucher> vouchers() const { return accounting.state().vouchers(); }

  // The order counts: the records need the shop, the notifiers need the shop id, the sync and the
  // returns, and the drawer comes last because the records create its account.
  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  Observable<QString> shopId{u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  AnsweringLoans loans;
  QString drawer = records.account(u"Drawer"_s);
};

TEST_F(VoucherFormTest, AnAmountThatIsNoWholeNumberAboveZeroKeepsTheFormAndWritesNothing) {
  VoucherForm receipt = form(voucher_type::receive);
  // Nothing, zero, letters, a minus sign, and a number of 13 digits, which is whole and above zero
  // yet still refused.
  for (const QString& amount : {u""_s, u"0"_s, u"12a"_s, u"-5"_s, u"1234567890123"_s}) {
    // Cleared on each round, so that the single toast counted below belongs to this amount.
    shop.prompts.toasts.clear();
    EXPECT_EQ(save(receipt, fields(amount)), VoucherSave::stays) << amount.toStdString();
    ASSERT_EQ(shop.prompts.toasts.size(), 1U);
    EXPECT_EQ(shop.prompts.toasts[0].message, u"Account and a valid amount are required."_s);
  }
  VoucherFormFields noAccount = fields(u"500"_s);
  // The amount is valid here, so the missing account alone keeps the form open.
  noAccount.account = nullptr;
  EXPECT_EQ(save(receipt, noAccount), VoucherSave::stays);
  EXPECT_TRUE(vouchers().empty());
  // The checks come before the loans, so a refused form never reaches them.
  EXPECT_TRUE(loans.asked.empty());
}

TEST_F(VoucherFormTest, PayingASupplierMoreThanIsOwedAsksAboutTheAdvance) {
  // Of the 30,000 price 10,000 is on credit, so the shop owes Zafar 10,000.
  records.buyPhone({.price = 30'000, .credit = 10'000, .seller = u"Zafar"_s});
  VoucherForm payment = form(voucher_type::payment);
  // Other case and extra spaces must still find Zafar's balance, or the question below could not
  // name the right sum.
  VoucherFormFields paid = fields(u"500"_s, u" zafar "_s);
  paid.partyType = party_type::supplier;
  EXPECT_EQ(save(payment, paid), VoucherSave::closes) << "within what is owed nothing is asked";
  EXPECT_TRUE(shop.prompts.confirmations.empty());

  // The first payment left 10,000 - 500 = 9,500 owed, so 12,000 is 2,500 too much.
  paid.amountText = u"12000"_s;
  shop.prompts.confirmAnswers = {false};
  EXPECT_EQ(save(payment, paid), VoucherSave::stays) << "declined: the form stays as typed";
  ASSERT_EQ(shop.prompts.confirmations.size(), 1U);
  EXPECT_EQ(shop.prompts.confirmations[0].message,
            u"This payment is PKR 2,500 more than what you owe this supplier. Save the extra as an advance?"_s);
  // Just the voucher of 500: declining wrote nothing.
  EXPECT_EQ(vouchers().size(), 1U);

  shop.prompts.confirmAnswers = {true};
  EXPECT_EQ(save(payment, paid), VoucherSave::closes);
  ASSERT_TRUE(payment.stored());
  // Once agreed to, the whole 12,000 goes into one voucher, with no separate one for the advance.
  EXPECT_EQ(payment.stored()->amount, 12'000);
  // The name is stored trimmed but in the case typed; it does not take over the supplier's
  // spelling.
  EXPECT_EQ(payment.stored()->partyName, u"zafar"_s);
}

TEST_F(VoucherFormTest, LinkingAPurchaseFillsOnlyTheEmptyFields) {
  const QString bought = records.buyPhone({.price = 30'000, .credit = 10'000, .seller = u"Zafar"_s});
  const Shared<PhoneRecord> phone = shop.box(boxes::phones).get(bought);

  // Party, party type and amount are all empty here, so linking may fill each of them from the
  // purchase.
  VoucherFormFields empty = fields({});
  VoucherForm::link(empty, phone, 10'000);
  EXPECT_EQ(empty.partyName, u"Zafar"_s);
  EXPECT_EQ(empty.partyType, OptionalText(party_type::supplier));
  EXPECT_EQ(empty.amountText, u"10000"_s);

  // All three are filled in here. Linking has to leave them alone and set just the purchase.
  VoucherFormFields typed = fields(u"4000"_s, u"Zafar Bhai"_s);
  typed.partyType = party_type::other;
  VoucherForm::link(typed, phone, 10'000);
  EXPECT_EQ(typed.partyName, u"Zafar Bhai"_s);
  EXPECT_EQ(typed.partyType, OptionalText(party_type::other));
  EXPECT_EQ(typed.amountText, u"4000"_s);
  EXPECT_EQ(typed.purchase, phone);

  // A linked purchase is paid for itself: no loan is offered, and the voucher carries the phone.
  VoucherForm payment = form(voucher_type::payment);
  EXPECT_EQ(save(payment, typed), VoucherSave::closes);
  EXPECT_TRUE(loans.asked.empty());
  ASSERT_TRUE(payment.stored());
  EXPECT_EQ(payment.stored()->phoneClientId, OptionalText(bought));
}

TEST_F(VoucherFormTest, WhatTheLoansTakeIsLeftOutOfTheVoucher) {
  VoucherForm receipt = form(voucher_type::receive);
  loans.answer = 4'000;
  EXPECT_EQ(save(receipt, fields(u"10000"_s, u"Bilal"_s)), VoucherSave::closes);
  ASSERT_EQ(loans.asked.size(), 1U);
  // The loans are offered the full amount; what they take, 4,000, comes off afterwards and leaves
  // 10,000 - 4,000 = 6,000 for the voucher.
  EXPECT_EQ(loans.asked[0].amount, 10'000);
  EXPECT_EQ(loans.asked[0].partyName, u"Bilal"_s);
  ASSERT_TRUE(receipt.stored());
  EXPECT_EQ(receipt.stored()->amount, 6'000);

  loans.answer = 10'000;
  EXPECT_EQ(save(receipt, fields(u"10000"_s, u"Bilal"_s)), VoucherSave::closes);
  // The same form has just stored the 6,000 voucher, so this also shows that a save does not keep
  // the result of the one before.
  EXPECT_FALSE(receipt.stored()) << "all of it went to the loans";

  // A form closed while the loans asked writes nothing.
  loans.answer = 0;
  EXPECT_EQ(save(receipt, fields(u"700"_s), false), VoucherSave::stays);
  // Still the 6,000 voucher alone: neither the save taken whole by the loans nor the one on the
  // closed form added another.
  EXPECT_EQ(vouchers().size(), 1U);
}

TEST_F(VoucherFormTest, AChangeIsSavedWithoutQuestionsAndARefusalKeepsTheForm) {
  VoucherForm receipt = form(voucher_type::receive);
  ASSERT_EQ(save(receipt, fields(u"1000"_s, u"Bilal"_s)), VoucherSave::closes);
  // Handed to the second form as the voucher to change, and kept for its number, which the toast
  // must show.
  const Shared<Voucher> stored = receipt.stored();

  VoucherForm change = form(voucher_type::receive, stored);
  EXPECT_EQ(save(change, fields(u"1500"_s, u"Bilal"_s)), VoucherSave::closes);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Voucher updated"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, stored->number);
  // The change replaces the amount of the same voucher, so the list's first entry shows it.
  EXPECT_EQ(vouchers().front()->amount, 1'500);
  EXPECT_TRUE(loans.asked.size() == 1U) << "only the new receipt was offered to the loans";

  // Books locked through today: the change is refused, the form stays, nothing moves.
  DateLock(shop.dovra).set(u"shop1"_s, Clock::now());
  EXPECT_EQ(save(change, fields(u"2000"_s, u"Bilal"_s)), VoucherSave::stays);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Books locked"_s);
  EXPECT_EQ(vouchers().front()->amount, 1'500);

  // A new voucher refused by the lock closes the form, its toast alone saying why.
  EXPECT_EQ(save(receipt, fields(u"300"_s)), VoucherSave::closes);
  EXPECT_FALSE(receipt.stored());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Books locked"_s);
  EXPECT_EQ(vouchers().size(), 1U);
}

}  // namespace
}  // namespace kelvaro
