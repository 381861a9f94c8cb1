/*
 * Works out one day's instalment figures for a shop: what falls due, what is late and what came
 * in. The tests put phones, invoices, plans and payments into the fixture's boxes, and QistDay
 * reads them back for the clock's present day. What an invoice plan owes comes from the invoice
 * book, so a customer's voucher changes it. The last test covers the lines that a plan adds to an
 * invoice document.
 */
#include "modules/installments/qist_day.h"

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "modules/installments/invoice_plans.h"
#include "modules/sales/invoice_book.h"
#include "support/plan_records.h"

namespace kelvaro {
namespace {

using test::ShopFixture;
using test::testShopId;

DateTime day(int year, int month, int dayOfMonth, int hour = 0) {
  return DateTime::local(year, month, dayOfMonth, hour);
}

// Today is Monday 9 March 2026.
class QistDayOfTheShop : public testing::Test {
protected:
  Records<PhoneRecord> phones() const { return recordsOf(shop.box(boxes::phones)); }
  QistDay today() { return QistDay::of(shop.dovra, invoices, testShopId, Clock::now()); }

  // Has to be declared before the two members below, which are built from it.
  ShopFixture shop;
  test::PlanRecords records{shop};
  InvoiceBook invoices{shop.dovra};
};

TEST_F(QistDayOfTheShop, PhonePlansGiveWhatIsDueAndLateAndWhatCameInToday) {
  // Due on 9 March, 9 April, ...: 10,000 falls due today.
  records.qistPhone({.id = u"a"_s, .sold = day(2026, 2, 9, 15), .price = 60'000, .perMonth = 10'000, .count = 6});
  // Due on the 1st since January: three instalments passed, two still to come for 20,000 owed: 10,000 late.
  records.qistPhone(
      {.id = u"b"_s, .sold = day(2025, 12, 1), .price = 25'000, .perMonth = 5'000, .count = 5, .paid = 5'000});
  // Paid off with today's payment.
  records.qistPhone(
      {.id = u"c"_s, .sold = day(2026, 1, 5), .price = 9'000, .perMonth = 3'000, .count = 3, .paid = 9'000});
  records.qistPhone({.id = u"elsewhere"_s,
                     .sold = day(2026, 2, 9),
                     .price = 60'000,
                     .perMonth = 10'000,
                     .count = 6,
                     .shopId = u"shop-2"_s});
  // Only the 2,000 and the 3,000 of 9 March count: 5,000 in 2 payments. Yesterday's payment, the
  // 500 marked `true`, the 700 with a reversal id and the other shop's 900 stay out.
  records.payment(u"a"_s, 2'000, day(2026, 3, 9, 11));
  records.payment(u"c"_s, 3'000, day(2026, 3, 9, 9));
  records.payment(u"c"_s, 3'000, day(2026, 3, 8, 9));
  records.payment(u"a"_s, 500, day(2026, 3, 9, 12), true);
  records.payment(u"a"_s, 700, day(2026, 3, 9, 12), false, u"reversal-1"_s);
  records.payment(u"elsewhere"_s, 900, day(2026, 3, 9, 12));

  // plansDue counts "a" for today's instalment and "b" for its late amount; "c" owes nothing.
  EXPECT_EQ(today(),
            (QistDay{.dueToday = 10'000, .overdue = 10'000, .collected = 5'000, .plansDue = 2, .payments = 2}));
  // phones() hands over the whole box without regard to shop, so the phone of "shop-2" adds its
  // 10,000 due today and a third plan.
  EXPECT_EQ(QistFigures::of(phones(), day(2026, 3, 9)),
            (QistFigures{.dueToday = 20'000, .overdue = 10'000, .plansDue = 3}));
}

TEST_F(QistDayOfTheShop, InvoicePlansOweWhatTheInvoiceBookShowsDue) {
  // 24,000 financed on 9 January, 6,000 due on the 9th of February to May; then 10,000 due on 20 March and April.
  records.shop().invoice({.id = u"i1"_s,
                          .date = day(2026, 1, 9),
                          .customer = u"Bilal"_s,
                          .customerPhone = u"0311"_s,
                          .total = 30'000,
                          .paid = {6'000},
                          .branch = u"b2"_s});
  records.invoicePlan({.invoice = u"i1"_s, .start = day(2026, 1, 9), .count = 4, .perMonth = 6'000});
  records.shop().invoice(
      {.id = u"i2"_s, .date = day(2026, 2, 20), .customer = u"Bilal"_s, .customerPhone = u"0311"_s, .total = 10'000});
  records.invoicePlan({.invoice = u"i2"_s, .start = day(2026, 2, 20), .count = 2, .perMonth = 5'000});
  // A cancelled invoice drops out of the balances, which is why two plans are expected below, but
  // forInvoice still finds its plan.
  records.shop().invoice({.id = u"i3"_s, .customer = u"Bilal"_s, .total = 5'000, .cancelled = true});
  records.invoicePlan({.invoice = u"i3"_s, .count = 1, .perMonth = 5'000});
  // The voucher names only the party and is set against the earlier invoice: 30,000 - 6,000 -
  // 4,000 = 20,000 owed on "i1", while "i2" keeps its 10,000.
  records.shop().voucher({.amount = 4'000, .date = day(2026, 3, 9, 11), .party = u"Bilal"_s, .partyPhone = u"0311"_s});

  // Of the 20,000 still owed on the first, 18,000 is to come: 2,000 late and 6,000 due today.
  std::vector<PlanBalance> plans = InvoicePlans::withBalances(shop.dovra, invoices, testShopId);
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].owed, 20'000);
  EXPECT_EQ(plans[1].owed, 10'000);
  EXPECT_EQ(today(), (QistDay{.dueToday = 6'000, .overdue = 2'000, .collected = 4'000, .plansDue = 1, .payments = 1}));

  // One voucher that pays both invoices today is one payment.
  records.shop().voucher({.amount = 22'000, .date = day(2026, 3, 9, 12), .party = u"Bilal"_s, .partyPhone = u"0311"_s});
  // The 22,000 clears the 20,000 of "i1" and takes 2,000 off "i2", whose first date is still
  // ahead, so nothing is due or late. Collected is 4,000 + 22,000.
  EXPECT_EQ(today(), (QistDay{.collected = 26'000, .payments = 2}));

  // The dues are worked out once and passed in, so both branch lists below rest on the same
  // amounts.
  const DueMap owed = invoices.dueAll(testShopId);
  plans = InvoicePlans::withBalances(shop.dovra, testShopId, owed, branch_id::main);
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].plan->invoiceId, u"i2"_s);
  EXPECT_EQ(plans[0].owed, 8'000);
  // "i1" stays listed in its branch although it is paid in full.
  EXPECT_EQ(InvoicePlans::withBalances(shop.dovra, testShopId, owed, u"b2"_s).size(), 1u);
  EXPECT_EQ(InvoicePlans::forInvoice(shop.dovra, u"i3"_s)->invoiceId, u"i3"_s);
  EXPECT_EQ(InvoicePlans::forInvoice(shop.dovra, u"i9"_s), nullptr);
}

TEST_F(QistDayOfTheShop, InvoiceDocumentsPrintThePlan) {
  const auto invoice = records.shop().invoice({.id = u"i1"_s, .total = 30'000});
  EXPECT_TRUE(InvoicePlans::summaryLines(shop.dovra, *invoice).isEmpty());
  records.invoicePlan({.invoice = u"i1"_s, .count = 3, .perMonth = 10'000, .dayOfMonth = 5});
  EXPECT_EQ(InvoicePlans::summaryLines(shop.dovra, *invoice),
            QStringList{u"Qist plan: 3 instalments of PKR 10K, due on day 5 of each month"_s});
  // The plan is copied, changed and put back under the invoice's id, which is its key in this box.
  InvoicePlan withGuarantor = *shop.box(boxes::invoicePlans).get(u"i1"_s);
  withGuarantor.guarantorName = u"Hamid"_s;
  shop.box(boxes::invoicePlans).put(u"i1"_s, withGuarantor);
  // value(1) gives an empty string when there is no second line, so a missing guarantor fails the
  // check instead of reading out of range.
  EXPECT_EQ(InvoicePlans::summaryLines(shop.dovra, *invoice).value(1), u"Guarantor: Hamid"_s);
}

}  // namespace
}  // namespace kelvaro
