/*
 * Checks how a shop's cash day is counted, closed and listed again. The fixture writes accounts
 * and vouchers into the boxes of one shop, and the summary tests pass the contents of those boxes
 * to summarize. The closing tests build their summaries by hand, so they need no vouchers, and
 * read the result back from the box, the audit log or the list of recent closes.
 */
#include "modules/accounting/day_closing.h"

#include <gtest/gtest.h>

#include "data/models/audit_event.h"
#include "modules/accounting/cash_book.h"
#include "support/cash_records.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

class DayClosingTest : public testing::Test {
protected:
  /// A voucher of an account at a time of 9 March 2026, automatic when a kind is given.
  void post(const QString& account, const QString& type, Rupees amount, DateTime at, const QString& kind = {}) {
    // The counter goes up before use, so the first voucher is number 1. The number is also part of
    // the source link, as in cb:sale:src-3:1:cash for the third voucher, which keeps two vouchers
    // of one kind apart.
    const QString number = QString::number(++posted_);
    records.voucher(
        account, type, amount, number, at,
        kind.isEmpty() ? OptionalText() : OptionalText(u"cb:"_s + kind + u":src-"_s + number + u":1:cash"_s));
  }

  Records<Account> accounts() { return recordsOf(shop.box(boxes::accounts)); }
  Records<Voucher> vouchers() { return recordsOf(shop.box(boxes::vouchers)); }

  static DateTime at(int day, int hour) { return DateTime::local(2026, 3, day, hour); }

  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  int posted_ = 0;
};

TEST_F(DayClosingTest, TheDayIsCountedFromTheCashAccountsBySource) {
  const QString drawer = records.account(u"Drawer"_s, account_type::cash, 1'000);
  const QString spare = records.account(u"Spare till"_s, account_type::cash, 200);
  const QString bank = records.account(u"HBL"_s, account_type::bank, 50'000);
  // Movements before the 9th belong to the opening: 1,000 + 200 from the accounts, + 500 received,
  // - 100 paid, gives 1,600. The deleted receipt of 999 must not count.
  post(drawer, voucher_type::receive, 500, at(8, 12));
  post(spare, voucher_type::payment, 100, at(7, 12));
  records.markDeleted(boxes::vouchers, records.voucher(drawer, voucher_type::receive, 999, u"x"_s, at(8, 9)));
  post(drawer, voucher_type::receive, 2'000, at(9, 10), cash_book_kind::sale);
  post(drawer, voucher_type::receive, 4'300, at(9, 11));
  // This is later than the 18:00 passed to summarize, yet it counts, because the whole calendar
  // day is taken. The receipt at midnight on the 10th falls outside.
  post(spare, voucher_type::receive, 3'000, at(9, 23), cash_book_kind::sale);
  post(drawer, voucher_type::receive, 9'000, at(9, 12), cash_book_kind::supplierReturn);
  // A receipt of this kind has no line of its own and joins the other receipts: 4,300 + 700 =
  // 5,000, level with the cash sales of 2,000 + 3,000.
  post(drawer, voucher_type::receive, 700, at(9, 13), cash_book_kind::expense);
  post(drawer, voucher_type::payment, 2'000, at(9, 14), cash_book_kind::refund);
  post(drawer, voucher_type::payment, 400, at(9, 15));
  post(bank, voucher_type::receive, 8'000, at(9, 12), cash_book_kind::sale);
  post(drawer, voucher_type::receive, 600, at(10, 0));

  const DayCloseSummary summary = DayClosing::summarize(accounts(), at(9, 18), vouchers());
  EXPECT_EQ(summary.day, DateTime::local(2026, 3, 9));
  EXPECT_EQ(summary.opening, 1'600);
  // Equal amounts keep the order in which their labels first came: the receipt of kind "expense" is the first.
  EXPECT_EQ(
      summary.inLines,
      (std::vector<DayLine>{{u"Supplier refunds"_s, 9'000}, {u"Other receipts"_s, 5'000}, {u"Cash sales"_s, 5'000}}));
  EXPECT_EQ(summary.outLines, (std::vector<DayLine>{{u"Refunds paid"_s, 2'000}, {u"Other payments"_s, 400}}));
  // 1,600 opening + 19,000 in - 2,400 out. The bank receipt of 8,000 is in none of these sums.
  EXPECT_EQ(summary.expected(), 18'200);
}

TEST_F(DayClosingTest, AShopWithoutACashAccountHasNothingToCount) {
  const QString bank = records.account(u"HBL"_s, account_type::bank, 50'000);
  post(bank, voucher_type::receive, 8'000, at(9, 12), cash_book_kind::sale);
  const DayCloseSummary summary = DayClosing::summarize(accounts(), at(9, 18), vouchers());
  EXPECT_EQ(summary.opening, 0);
  EXPECT_TRUE(summary.inLines.empty());
  EXPECT_TRUE(summary.outLines.empty());
}

TEST_F(DayClosingTest, ACountIsKeptOncePerDayAndLogged) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  // Expected cash is 10,000 + 6,000 - 800 = 15,200, so a count of 15,000 gives a negative
  // difference of 200.
  const DayCloseSummary summary{.day = DateTime::local(2025, 3, 7),
                                .opening = 10'000,
                                .inLines = {{u"Cash sales"_s, 6'000}},
                                .outLines = {{u"Expenses"_s, 800}}};
  const auto closed = DayClosing::close(shop.dovra, u"shop1"_s, summary, 15'000, u"  "_s, u"Usman"_s);
  EXPECT_EQ(closed->clientId, u"dc:shop1:20250307"_s);
  EXPECT_EQ(closed->expectedCash, 15'200);
  EXPECT_EQ(closed->difference, -200);
  EXPECT_EQ(closed->note, std::nullopt);

  // The id is made of shop and day, so a second count replaces the first record instead of adding
  // one. The audit log keeps both, and its text drops the difference when it is zero.
  DayClosing::close(shop.dovra, u"shop1"_s, summary, 15'200, u"recounted"_s, u"Usman"_s);
  EXPECT_EQ(shop.box(boxes::dayCloses).length(), 1);
  EXPECT_EQ(shop.box(boxes::dayCloses).get(u"dc:shop1:20250307"_s)->difference, 0);
  std::vector<QString> logged;
  for (const AuditEvent& event : shop.box(boxes::auditEvents).values()) logged.push_back(event.summary);
  EXPECT_EQ(logged, (std::vector<QString>{u"Closed 7/3/2025: expected 15200, counted 15000 (difference -200)"_s,
                                          u"Closed 7/3/2025: expected 15200, counted 15200"_s}));
}

TEST_F(DayClosingTest, TheRecentClosesAreTheFourteenLatestDays) {
  for (int day = 1; day <= 20; ++day) {
    DayClosing::close(shop.dovra, u"shop1"_s, {.day = DateTime::local(2026, 2, day)}, 0, {}, std::nullopt);
  }
  // A later day of another shop must not enter the list of shop1, which runs from the 20th back to
  // the 7th. With an empty shop id the shops are not told apart, so this close comes first.
  DayClosing::close(shop.dovra, u"shop2"_s, {.day = DateTime::local(2026, 2, 25)}, 0, {}, std::nullopt);
  const Records<DayClose> recent = DayClosing::recent(shop.dovra, u"shop1"_s);
  ASSERT_EQ(recent.size(), 14u);
  EXPECT_EQ(recent.front()->date, DateTime::local(2026, 2, 20));
  EXPECT_EQ(recent.back()->date, DateTime::local(2026, 2, 7));
  EXPECT_EQ(DayClosing::recent(shop.dovra, {}).front()->shopId, u"shop2"_s);
}

}  // namespace
}  // namespace kelvaro
