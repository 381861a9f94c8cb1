/*
 * Drives a shop's loan book through lending, repaying, cancelling and spending an advance, and
 * checks the records it leaves behind. Each loan or repayment points at a voucher by client id, so
 * the tests follow that id from the loans box into the vouchers box. The book and the voucher
 * helper share one fixture, which is why a date lock set on the helper also stops the book.
 * Refusals are checked by their message and, where a write could have slipped through, by
 * comparing the revisions of both boxes.
 */
#include "modules/loans/loan_book.h"

#include <gtest/gtest.h>

#include "data/models/party_type.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/shop_vouchers.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

const QString shop1 = u"shop1"_s;

DateTime day(int month, int dayOfMonth) {
  return DateTime::local(2026, month, dayOfMonth, 10);
}

// Members are built in the order they are declared: the cash account comes from vouchers, and
// vouchers and book need shop and sync. Moving one above what it uses would read an object that
// does not exist yet.
class Loans : public testing::Test {
protected:
  // The body runs after all members are built, so vouchers and book already exist when the owner
  // signs in.
  Loans() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }

  /// Adds a loan and gives back its summary.
  LoanSummary lend(Rupees amount, DateTime date, QString name = u"Ali"_s, OptionalText phone = u"0300"_s,
                   std::optional<DateTime> due = std::nullopt, QString direction = loan_direction::given) {
    // The note is padded with spaces on purpose, so that each loan also passes through the
    // trimming that the first test checks.
    const Result<> added = book.addLoan({.account = cash,
                                         .amount = amount,
                                         .date = date,
                                         .direction = direction,
                                         .dueDate = due,
                                         .note = u" cousin "_s,
                                         .partyName = std::move(name),
                                         .partyPhone = std::move(phone)},
                                        vouchers);
    EXPECT_TRUE(added.has_value()) << (added ? "" : added.error().message.toStdString());
    std::vector<LoanSummary> all = book.summaries();
    // addLoan returns only success or an error, so the new loan is picked out by its creation time
    // and not by its place in the list.
    auto newest = std::ranges::max_element(all, {}, [](const LoanSummary& s) { return s.loan->createdAt; });
    // Moves time on so that the next loan is created later. With equal times max_element returns
    // the first of the tied loans, which could be an earlier one.
    shop.clock.advance(std::chrono::seconds(1));
    return *newest;
  }
  // Looks the voucher up by id at each call, so an entry kept from before a cancellation still
  // leads to the voucher's present state. The entry must have a voucher id, as it is dereferenced
  // unchecked.
  Shared<Voucher> voucherOf(const Shared<LoanEntry>& entry) const {
    return shop.box(boxes::vouchers).get(*entry->voucherClientId);
  }
  // One figure for both boxes: if it is the same before and after a refused call, neither a loan
  // nor a voucher was written.
  quint64 revisions() const { return shop.box(boxes::loans).revision() + shop.box(boxes::vouchers).revision(); }
  // Success gives an empty string, so a call that should have been refused fails the comparison
  // with the expected message.
  static QString messageOf(const Result<>& result) { return result ? QString() : result.error().message; }

  ShopFixture shop;
  test::RecordingSync sync;
  test::ShopVouchers vouchers{shop, test::sessionOf(shop).shopId(), sync};
  Shared<Account> cash = vouchers.cashAccount(shop1);
  LoanBook book{shop.dovra, sync, shop.prompts, shop1, true};
};

TEST_F(Loans, ALoanPostsItsVoucherAndTakesTheNextNumber) {
  const LoanSummary given = lend(10'000, day(3, 1));
  EXPECT_EQ(given.loan->number, u"LN-0001"_s);
  EXPECT_EQ(given.loan->note, u"cousin"_s);
  // Lending takes money out of the account, hence a payment; a loan taken brings money in and
  // posts a receive voucher.
  EXPECT_EQ(voucherOf(given.loan)->type, voucher_type::payment);
  EXPECT_EQ(voucherOf(given.loan)->description, u"Loan given · cousin"_s);
  const LoanSummary taken = lend(5'000, day(3, 2), u"Bank"_s, {}, {}, loan_direction::taken);
  EXPECT_EQ(taken.loan->number, u"LN-0002"_s);
  EXPECT_EQ(voucherOf(taken.loan)->type, voucher_type::receive);

  const LoanSummary third = lend(1'000, day(3, 3));
  ASSERT_TRUE(book.cancel(third.loan->clientId, vouchers).has_value());
  EXPECT_TRUE(voucherOf(third.loan)->isDeleted);
  // The cancelled loan held LN-0003 and keeps it, so the next one is LN-0004. Numbers are not
  // handed out again.
  EXPECT_EQ(lend(1'000, day(3, 4)).loan->number, u"LN-0004"_s);

  const quint64 before = revisions();
  // Both the name and the amount are bad here, and the name is reported, so it is checked first. A
  // name of only spaces counts as missing.
  EXPECT_EQ(messageOf(book.addLoan({.account = cash, .amount = 0, .partyName = u" "_s}, vouchers)),
            u"Enter the name."_s);
  EXPECT_EQ(messageOf(book.addLoan({.account = cash, .amount = 0, .partyName = u"Ali"_s}, vouchers)),
            u"Enter the amount."_s);
  // The lock covers 5 March, so the voucher is refused and the loan must not be left behind
  // without one.
  vouchers.lockThrough(day(3, 31));
  EXPECT_EQ(messageOf(book.addLoan({.account = cash, .amount = 9, .date = day(3, 5), .partyName = u"Ali"_s}, vouchers)),
            u"The loan could not be saved."_s);
  EXPECT_EQ(revisions(), before);
}

// Loans of 10,000 and 8,000 make 18,000 owed. Repaying 15,000 closes the older with 10,000 and
// puts the remaining 5,000 on the newer, which leaves 3,000. One call therefore writes two
// repayments, and the second carries LR-0002.
TEST_F(Loans, RepaymentsSettleTheOldestLoanFirst) {
  const LoanSummary older = lend(10'000, day(2, 1));
  const LoanSummary newer = lend(8'000, day(3, 1));
  const QString ali = u"0300"_s;
  // One rupee above the 18,000 owed on all of this person's loans together; the person is named by
  // phone.
  EXPECT_EQ(messageOf(book.repayParty(loan_direction::given, ali, *cash, 18'001, day(3, 9), {}, vouchers)),
            u"That is more than is still owed."_s);
  ASSERT_TRUE(book.repayParty(loan_direction::given, ali, *cash, 15'000, day(3, 9), {}, vouchers).has_value());

  const std::vector<PartyLoans> people = book.parties(loan_direction::given);
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].outstanding(), 3'000);
  const std::vector<LoanSummary>& loans = people[0].loans;  // newest first
  ASSERT_EQ(loans.size(), 2u);
  EXPECT_TRUE(loans[1].isSettled());
  ASSERT_EQ(loans[0].repayments.size(), 1u);
  EXPECT_EQ(loans[0].repayments[0]->amount, 5'000);
  EXPECT_EQ(loans[0].repayments[0]->number, u"LR-0002"_s);
  EXPECT_EQ(voucherOf(loans[0].repayments[0])->type, voucher_type::receive);
  EXPECT_EQ(voucherOf(loans[0].repayments[0])->description, u"Loan repayment received"_s);

  // A repayment aimed at one loan is limited by that loan's own balance, now 3,000.
  EXPECT_EQ(messageOf(book.addRepayment(newer.loan->clientId, *cash, 3'001, day(3, 9), {}, vouchers)),
            u"That is more than is still owed."_s);
  ASSERT_TRUE(book.addRepayment(newer.loan->clientId, *cash, 3'000, day(3, 9), {}, vouchers).has_value());
  EXPECT_EQ(book.outstandingTotal(loan_direction::given), 0);
  (void)older;
}

TEST_F(Loans, ALoanWithLiveRepaymentsIsCancelledOnlyAfterThem) {
  const LoanSummary loan = lend(10'000, day(3, 1));
  ASSERT_TRUE(book.addRepayment(loan.loan->clientId, *cash, 4'000, day(3, 5), {}, vouchers).has_value());
  EXPECT_EQ(messageOf(book.cancel(loan.loan->clientId, vouchers)), u"Cancel its repayments first."_s);
  // cancel takes the id of a loan or of a repayment, and the repayment's id has to be read back
  // from the summary.
  const Shared<LoanEntry> repayment = book.summaries().front().repayments.front();

  // The lock includes its last day, and the repayment is dated 5 March.
  vouchers.lockThrough(day(3, 5));
  const quint64 before = revisions();
  EXPECT_EQ(messageOf(book.cancel(repayment->clientId, vouchers)),
            u"This date is locked, so it cannot be cancelled."_s);
  EXPECT_EQ(revisions(), before);
  vouchers.lockThrough(std::nullopt);

  ASSERT_TRUE(book.cancel(repayment->clientId, vouchers).has_value());
  // A cancelled repayment no longer counts, so the balance goes from 6,000 back to 10,000 and the
  // loan itself can be cancelled.
  EXPECT_EQ(book.summaries().front().outstanding(), 10'000);
  ASSERT_TRUE(book.cancel(loan.loan->clientId, vouchers).has_value());
  EXPECT_TRUE(book.summaries().empty());
}

// Only the calendar day of the due date matters: due on 9 March at 23:00, the loan is not overdue
// at 23:59 and is overdue at midnight. The second loan has no due date and is not counted.
TEST_F(Loans, OverdueFromTheDayAfterTheDueDateUntilSettled) {
  const LoanSummary due = lend(10'000, day(3, 1), u"Ali"_s, u"0300"_s, DateTime::local(2026, 3, 9, 23));
  lend(5'000, day(3, 1), u"Sara"_s, u"0311"_s);
  EXPECT_EQ(book.overdueCount(DateTime::local(2026, 3, 9, 23, 59)), 0);
  EXPECT_EQ(book.overdueCount(DateTime::local(2026, 3, 10)), 1);
  EXPECT_EQ(book.overdueTotal(loan_direction::given, DateTime::local(2026, 3, 10)), 10'000);
  ASSERT_TRUE(book.addRepayment(due.loan->clientId, *cash, 10'000, day(3, 9), {}, vouchers).has_value());
  EXPECT_EQ(book.overdueCount(DateTime::local(2026, 3, 10)), 0);
}

// The first two loans share a phone once it is trimmed, although the names differ. The other two
// have a missing and an empty phone, so they are joined by name, ignoring case and outer spaces.
// Each person is shown under the name on their latest loan.
TEST_F(Loans, PeopleAreKnownByPhoneElseByName) {
  lend(1'000, day(3, 1), u"Ali"_s, u" 0300 "_s);
  lend(2'000, day(3, 2), u"Ali Raza"_s, u"0300"_s);
  lend(3'000, day(3, 3), u" sara "_s, {});
  lend(4'000, day(3, 4), u"Sara"_s, u""_s);
  const std::vector<PartyLoans> people = book.parties(loan_direction::given);
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].name, u"Sara"_s);
  EXPECT_EQ(people[0].principal(), 7'000);
  EXPECT_EQ(people[1].name, u"Ali Raza"_s);
  EXPECT_EQ(people[1].phone, u"0300"_s);

  // The phone matches, so the different name does not matter.
  EXPECT_EQ(book.forPerson(u"Someone else"_s, u"0300"_s).size(), 2u);
  EXPECT_EQ(book.forPerson(u"Ali"_s, u"0399"_s).size(), 0u);  // two known phones decide alone
  EXPECT_EQ(book.forPerson(u"SARA"_s, {}).size(), 2u);
  // With neither name nor phone the answer is empty, and not the loans that lack a phone.
  EXPECT_EQ(book.forPerson({}, {}).size(), 0u);
}

// Receipts of 5,000 and 4,000 pay 7,000 of the loan: the older is used whole and the newer gives
// 2,000. Both are deleted, each leaves a repayment, and the unused 2,000 returns as a new customer
// receipt with the newer one's date.
TEST_F(Loans, AnAdvanceRepaysLoansOutOfTheCustomersReceipts) {
  lend(10'000, day(2, 1));
  test::ShopRecords records(shop);
  const auto older = records.voucher({.amount = 5'000, .date = day(3, 2), .party = u"Ali"_s, .partyPhone = u"0300"_s});
  const auto newer = records.voucher({.amount = 4'000, .date = day(3, 4), .party = u"Ali"_s, .partyPhone = u"0300"_s});
  for (const auto& receipt : {older, newer}) {
    shop.box(boxes::vouchers).update(receipt->clientId, [&](Voucher& v) { v.accountClientId = cash->clientId; });
  }
  // Read again after the update, so that the receipts passed on carry the cash account, which is
  // also the one in the accounts list.
  const Records<Voucher> receipts{shop.box(boxes::vouchers).get(older->clientId),
                                  shop.box(boxes::vouchers).get(newer->clientId)};
  const Records<Account> accounts{cash};
  // The receipts add up to 9,000, yet 7,000 is refused because the advance passed in is only
  // 6,000: that figure is a limit of its own.
  EXPECT_EQ(
      messageOf(book.repayFromAdvance(loan_direction::given, u"0300"_s, accounts, 7'000, 6'000, receipts, vouchers)),
      u"That is more than the advance they have given."_s);

  ASSERT_TRUE(
      book.repayFromAdvance(loan_direction::given, u"0300"_s, accounts, 7'000, 9'000, receipts, vouchers).has_value());
  EXPECT_TRUE(shop.box(boxes::vouchers).get(older->clientId)->isDeleted);
  EXPECT_TRUE(shop.box(boxes::vouchers).get(newer->clientId)->isDeleted);
  const LoanSummary loan = book.summaries().front();
  ASSERT_EQ(loan.repayments.size(), 2u);
  EXPECT_EQ(loan.repayments[0]->amount + loan.repayments[1]->amount, 7'000);
  EXPECT_EQ(loan.repayments[0]->note, u"Advance used"_s);
  const Records<Voucher> all = recordsOf(shop.box(boxes::vouchers));
  // The new receipt's id is not known here, so it is found by party type, amount and not being
  // deleted.
  const auto rest = std::ranges::find_if(all, [](const Shared<Voucher>& v) {
    return v->partyType == party_type::customer && v->amount == 2'000 && !v->isDeleted;
  });
  ASSERT_NE(rest, all.end());
  EXPECT_EQ((*rest)->date, day(3, 4));
  EXPECT_EQ(messageOf(book.cancel(loan.repayments[0]->clientId, vouchers)),
            u"This repayment was made from the customer's advance, so it cannot be cancelled."_s);
}

}  // namespace
}  // namespace kelvaro
