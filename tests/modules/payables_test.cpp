/*
 * Checks how a debt is cut into dated parts, listed by due date and settled with a voucher. The
 * first tests use static functions that need no storage; the PayablesBook tests write plans and
 * credit terms to the payPlans box. The due list joins open plan rows with unpaid credit
 * purchases, whose balances come from a ledger directory built out of the stored phones and
 * vouchers. Settling a plan row posts a voucher and records its id on the row, which then leaves
 * the list.
 */
#include "modules/payables/payables.h"

#include <gtest/gtest.h>

#include "data/models/party_type.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/shop_vouchers.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

// Midnight at the start of the day. Due dates are compared with this value, so the comparisons
// also show that the time of day was dropped.
DateTime day(int year, int month, int dayOfMonth) {
  return DateTime::local(year, month, dayOfMonth);
}

TEST(Payables, SplitsPutTheRemainderOnTheLastPart) {
  using Parts = std::vector<Rupees>;
  // 1000 / 3 is 333 with 1 left over, which goes to the last part, so the parts add up to the
  // total.
  EXPECT_EQ(Payables::split(1000, 3), (Parts{333, 333, 334}));
  // With fewer rupees than parts the early parts are zero and the last holds everything.
  EXPECT_EQ(Payables::split(2, 3), (Parts{0, 0, 2}));
  // No parts, or nothing to split, gives an empty list; the zero count must be caught before the
  // division.
  EXPECT_EQ(Payables::split(100, 0), Parts{});
  EXPECT_EQ(Payables::split(0, 3), Parts{});
  // Here the part size is fixed and the last part is what remains: 2500 makes two of 1000 and one
  // of 500. An exact multiple adds no zero part at the end.
  EXPECT_EQ(Payables::splitBy(2500, 1000), (Parts{1000, 1000, 500}));
  EXPECT_EQ(Payables::splitBy(1000, 1000), Parts{1000});
  EXPECT_EQ(Payables::splitBy(0, 5), Parts{});
  // Counts the parts from the figures alone: 2500 in parts of 1000 rounds up to 3. This lets a
  // huge plan be refused before a list is built.
  EXPECT_EQ(Payables::partCount(2500, 0, 1000), 3);
  EXPECT_EQ(Payables::partCount(1'000'000, 0, 1), 1'000'000);
}

TEST(Payables, DueDatesFollowTheCalendar) {
  const auto dates = [](DateTime first, bool monthly, qint64 every, int count) {
    std::vector<DateTime> made;
    for (int index = 0; index < count; ++index) made.push_back(Payables::dateFor(first, index, every, monthly));
    return made;
  };
  // Each date is counted from the first one and not from the one before. February shortens the
  // 31st to the 28th, but March is the 31st again; stepping from February would have stayed on the
  // 28th.
  EXPECT_EQ(dates(day(2025, 1, 31), true, 0, 5),
            (std::vector{day(2025, 1, 31), day(2025, 2, 28), day(2025, 3, 31), day(2025, 4, 30), day(2025, 5, 31)}));
  EXPECT_EQ(Payables::dateFor(day(2025, 11, 15), 2, 0, true), day(2026, 1, 15));
  // Every 30 days from 15 January gives 14 February and 16 March, and the 17:30 of the first date
  // is dropped.
  EXPECT_EQ(dates(DateTime::local(2025, 1, 15, 17, 30), false, 30, 3),
            (std::vector{day(2025, 1, 15), day(2025, 2, 14), day(2025, 3, 16)}));
}

// A phone is only trimmed and keeps its dash, while a name is also put in lower case. A blank
// phone counts as none, and with neither there is no key at all, not an empty one that unrelated
// people would share.
TEST(Payables, KeyIsTheTrimmedPhoneElseTheName) {
  EXPECT_EQ(Payables::keyOf(u"  Ali Traders "_s, u" 0300-1234567 "_s), u"0300-1234567"_s);
  EXPECT_EQ(Payables::keyOf(u"  Ali Traders "_s, u"   "_s), u"ali traders"_s);
  EXPECT_EQ(Payables::keyOf(u""_s, std::nullopt), std::nullopt);
  EXPECT_EQ(Payables::keyOf(std::nullopt, std::nullopt), std::nullopt);
}

class PayablesBook : public testing::Test {
protected:
  // Plans start on 31 March and run monthly, so the second payment has to be shortened to 30
  // April. Passing zero payments together with an amount for each splits by amount instead of by
  // count.
  PlanRequest request(Rupees total, qint64 payments, std::optional<Rupees> each = std::nullopt) const {
    return {.partyKey = u"0300"_s,
            .partyName = u"Ali Traders"_s,
            .partyPhone = u"0300"_s,
            .partyType = party_type::supplier,
            .total = total,
            .payments = payments,
            .amountEach = each,
            .firstDate = day(2026, 3, 31),
            .monthly = true};
  }

  ShopFixture shop;
  test::RecordingSync sync;
  Payables payables{shop.dovra, sync, test::testShopId};
};

TEST_F(PayablesBook, APlanIsWrittenWholeInDateOrder) {
  const auto rows = payables.createPlan(request(10'000, 3));
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0]->amount, 3'333);
  EXPECT_EQ((*rows)[2]->amount, 3'334);
  EXPECT_EQ((*rows)[1]->dueDate, day(2026, 4, 30));
  // seq counts from 1, so the third row has 3. The rows of one plan share a planId.
  EXPECT_EQ((*rows)[2]->seq, 3);
  EXPECT_EQ((*rows)[0]->planId, (*rows)[2]->planId);
  EXPECT_EQ(payables.instalmentsFor(u"0300"_s).size(), 3u);
  EXPECT_TRUE(payables.instalmentsFor(u"0311"_s).empty());
}

// The limit is 5,000 parts: 5,001 is refused and 5,000 accepted. It holds whether the count is
// given directly or follows from the amount, as with 1,000,000 at 1 each.
TEST_F(PayablesBook, TooManyPartsAreRefusedBeforeAnyIsMade) {
  const quint64 before = shop.box(boxes::payPlans).revision();
  const auto tooMany = payables.createPlan(request(1'000'000, 0, 1));
  ASSERT_FALSE(tooMany.has_value());
  EXPECT_EQ(tooMany.error().message, u"That makes too many payments. Enter a larger amount or fewer payments."_s);
  EXPECT_FALSE(payables.createPlan(request(1'000'000, 5'001)).has_value());
  // An unchanged revision and no sync request show that the refusal came before the first row was
  // written.
  EXPECT_EQ(shop.box(boxes::payPlans).revision(), before);
  EXPECT_EQ(sync.requests, 0);

  EXPECT_TRUE(Payables::checkPartCount(5'000, 0, 1).has_value());
  // A total of zero is not an error: the call succeeds with an empty plan and writes nothing.
  const auto nothing = payables.createPlan(request(0, 3));
  ASSERT_TRUE(nothing.has_value());
  EXPECT_TRUE(nothing->empty());
  EXPECT_EQ(shop.box(boxes::payPlans).revision(), before);
}

TEST_F(PayablesBook, CreditTermsComeAndGoOnOneRow) {
  payables.setCreditDays(u"0300"_s, 45, u"Ali"_s, u"0300"_s);
  EXPECT_EQ(payables.creditDays(u"0300"_s), 45);
  // Zero days turns the terms off, and they then read as nullopt and not as 0.
  payables.setCreditDays(u"0300"_s, 0, u"Ali"_s, std::nullopt);
  EXPECT_EQ(payables.creditDays(u"0300"_s), std::nullopt);
  payables.setCreditDays(u"0300"_s, 30, u"Ali"_s, std::nullopt);
  EXPECT_EQ(payables.creditDays(u"0300"_s), 30);
  // The row's id is made of the shop and the party key. That is why all three calls end up on one
  // row and why another shop sees no terms.
  const auto row = shop.box(boxes::payPlans).get(u"terms:shop-1:0300"_s);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->partyPhone, u"0300"_s);  // kept when no phone is given
  EXPECT_EQ(shop.box(boxes::payPlans).length(), 1);
  EXPECT_EQ(Payables(shop.dovra, sync, u"s2"_s).creditDays(u"0300"_s), std::nullopt);
}

/// The shop's suppliers as the ledger directory sees them now.
std::vector<LedgerPerson> suppliersOf(ShopFixture& shop) {
  // The directory is built anew at each call, so it includes phones and vouchers written just
  // before. The list is taken while the temporary notifier still exists, and shopId outlives that
  // notifier.
  const Observable<QString> shopId{test::testShopId};
  return LedgerDirectoryNotifier(shop.dovra, shopId).directory()->suppliers();
}

TEST_F(PayablesBook, DueListShowsWhatTheLedgerLeavesUnpaid) {
  test::ShopRecords records(shop);
  // price is what the phone cost and owed the part bought on credit. The due date is set
  // afterwards on the stored record.
  const auto credit = [&](QString id, Rupees price, Rupees owed, DateTime due, QString seller = u"Ali Traders"_s) {
    const auto phone = records.phone({.id = std::move(id),
                                      .buyPrice = price,
                                      .seller = std::move(seller),
                                      .sellerPhone = u"0300"_s,
                                      .credit = owed});
    shop.box(boxes::phones).update(phone->clientId, [&](PhoneRecord& p) { p.purchaseDueDate = due; });
  };
  // The 50,000 of credit is held to the 40,000 price, and the 15,000 paid below leaves 25,000.
  credit(u"a"_s, 40'000, 50'000, day(2026, 4, 1));
  // The seller is blank, so the list shows a dash, but the phone number still ties the purchase to
  // the same supplier.
  credit(u"b"_s, 100'000, 40'000, day(2026, 3, 20), u"  "_s);
  credit(u"c"_s, 30'000, 30'000, day(2026, 3, 25));
  records.supplierPayment(15'000, u"Ali Traders"_s, u"a"_s);
  // Pays phone c in full, so it is missing from the list.
  records.supplierPayment(30'000, u"Ali Traders"_s, u"c"_s);
  // What the counter took for phone b, as the cash book posts it: it pays none of the credit.
  records.voucher({.id = u"cb:purchase:b:60000:cash"_s,
                   .type = voucher_type::payment,
                   .amount = 60'000,
                   .party = u"Ali Traders"_s,
                   .partyPhone = u"0300"_s,
                   .partyType = party_type::supplier,
                   .phone = u"b"_s});

  const std::vector<DueRow> rows = payables.dueList(suppliersOf(shop));
  ASSERT_EQ(rows.size(), 2u);
  // Due on 20 March, ahead of phone a on 1 April. The full 40,000 is still owed; had the 60,000
  // from the counter been counted against the credit, this row would be gone.
  EXPECT_EQ(rows[0].amount, 40'000);
  EXPECT_EQ(rows[0].name, u"—"_s);
  EXPECT_EQ(rows[1].amount, 25'000);  // what is owed is held to the buy price
  EXPECT_EQ(rows[1].purchase->clientId, u"a"_s);

  // An open plan row takes the supplier's place in the list until it is paid.
  PlanRequest plan = request(9'000, 1);
  plan.partyKey = u"0300"_s;
  const auto planned = payables.createPlan(plan);
  ASSERT_TRUE(planned && planned->size() == 1);
  const std::vector<DueRow> withPlan = payables.dueList(suppliersOf(shop));
  // Both purchase rows give way to the single plan row, because it has the same party key.
  ASSERT_EQ(withPlan.size(), 1u);
  EXPECT_EQ(withPlan[0].plan->clientId, planned->front()->clientId);
  Voucher paid;
  // The voucher is made by hand and not stored, since only the marking of the row is tested here.
  // Once the row is paid, the two purchases show again.
  paid.clientId = u"v1"_s;
  paid.date = day(2026, 3, 10);
  ASSERT_TRUE(payables.markPaid(planned->front()->clientId, paid));
  EXPECT_EQ(payables.dueList(suppliersOf(shop)).size(), 2u);
}

TEST_F(PayablesBook, UnscheduledBalancesAreDueToday) {
  test::ShopRecords records(shop);
  records.phone({.buyPrice = 100'000, .seller = u"Ali"_s, .sellerPhone = u"0300"_s, .credit = 100'000});
  records.phone({.buyPrice = 50'000, .seller = u"Bilal"_s, .sellerPhone = u"0311"_s, .credit = 50'000});
  // The first supplier is owed 100,000 with 60,000 scheduled, so 40,000 is added for today. The
  // second is scheduled in full and adds nothing. The customer row has the first supplier's key
  // but must not reduce the supplier's balance, or only 20,000 would be left.
  const std::vector<DueRow> rows{
      {.partyKey = u"0300"_s, .partyType = party_type::supplier, .amount = 60'000, .dueDate = day(2026, 4, 1)},
      {.partyKey = u"0311"_s, .partyType = party_type::supplier, .amount = 50'000, .dueDate = day(2026, 4, 1)},
      {.partyKey = u"0300"_s, .partyType = party_type::customer, .amount = 20'000, .dueDate = day(2026, 4, 2)}};
  const std::vector<DueRow> all = Payables::withUnscheduled(rows, suppliersOf(shop), DateTime::local(2026, 3, 9, 15));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].amount, 40'000);
  EXPECT_EQ(all[0].name, u"Ali"_s);
  // The time passed in was 15:00, and the new row is dated to the start of that day. It has no
  // plan or purchase behind it.
  EXPECT_EQ(all[0].dueDate, day(2026, 3, 9));
  EXPECT_FALSE(all[0].plan || all[0].purchase);
  // A row due on 1 April is overdue from 2 April, and not yet at 23:59 on the day itself.
  EXPECT_TRUE(all[1].isOverdue(day(2026, 4, 2)));
  EXPECT_FALSE(all[1].isOverdue(DateTime::local(2026, 4, 1, 23, 59)));
}

TEST_F(PayablesBook, SettlingARowPostsItsVoucherAndMarksThePlanRowPaid) {
  test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  test::ShopVouchers vouchers(shop, test::sessionOf(shop).shopId(), sync);
  const Shared<Account> cash = vouchers.cashAccount(test::testShopId);
  EXPECT_EQ(Payables::checkSettleAccounts({}).error().title, u"Add a cash or bank account first"_s);
  EXPECT_TRUE(Payables::checkSettleAccounts({cash}).has_value());

  PlanRequest owedByCustomer = request(6'000, 2);
  owedByCustomer.partyType = party_type::customer;
  const auto plan = payables.createPlan(owedByCustomer);
  ASSERT_TRUE(plan.has_value());
  // Plan rows are listed even when no suppliers are passed. The earliest of the two 3,000
  // instalments comes first.
  const DueRow instalment = payables.dueList({}).front();
  EXPECT_EQ(instalment.settleTitle(), u"Collect PKR 3K · Ali Traders"_s);

  // Locks up to the fixture's present time, so the voucher for a settlement made now is refused.
  // The plan row must then stay unpaid, which the unchanged revisions show.
  vouchers.lockThrough(test::ShopFixture::startTime());
  const quint64 before = shop.box(boxes::payPlans).revision() + shop.box(boxes::vouchers).revision();
  EXPECT_FALSE(payables.settle(instalment, *cash, vouchers).has_value());
  EXPECT_EQ(shop.box(boxes::payPlans).revision() + shop.box(boxes::vouchers).revision(), before);
  vouchers.lockThrough(std::nullopt);

  const auto received = payables.settle(instalment, *cash, vouchers);
  ASSERT_TRUE(received.has_value());
  // Money collected from a customer is a receive voucher, while paying a supplier further down
  // gives a payment.
  EXPECT_EQ((*received)->type, voucher_type::receive);
  EXPECT_EQ((*received)->description, u"Instalment 1"_s);
  // The voucher's id on the plan row is what links the two, and only the second instalment stays
  // due.
  EXPECT_EQ(shop.box(boxes::payPlans).get(instalment.plan->clientId)->voucherClientId, (*received)->clientId);
  EXPECT_EQ(payables.dueList({}).size(), 1u);

  test::ShopRecords records(shop);
  const auto phone = records.phone({.id = u"p1"_s, .buyPrice = 40'000, .seller = u"Ali"_s, .credit = 40'000});
  // A row without a plan, as a credit purchase gives. Settling it marks no plan row; the voucher
  // is tied to the phone instead, which lets the ledger count it against that purchase.
  const DueRow purchase{
      .partyKey = u"ali"_s, .name = u"Ali"_s, .partyType = party_type::supplier, .amount = 40'000, .purchase = phone};
  const auto paid = payables.settle(purchase, *cash, vouchers);
  ASSERT_TRUE(paid.has_value());
  EXPECT_EQ((*paid)->type, voucher_type::payment);
  EXPECT_EQ((*paid)->description, u"Credit purchase payment"_s);
  EXPECT_EQ((*paid)->phoneClientId, u"p1"_s);
  EXPECT_EQ(purchase.settledTitle(), u"Payment recorded"_s);
}

}  // namespace
}  // namespace kelvaro
