#include <gtest/gtest.h>

#include "data/models/account.h"
#include "data/models/cheque.h"
#include "data/models/day_close.h"
#include "data/models/expense_entry.h"
#include "data/models/loan_entry.h"
#include "data/models/voucher.h"
#include "platform/clock.h"
#include "store/binary/binary_reader.h"

namespace kelvaro {
namespace {

TEST(Account, JsonFromAnOlderServerFillsTheGaps) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const auto account = Account::fromJson(Json::parse(R"({"opening_balance":" 1500 "})"));
  EXPECT_EQ(account.clientId, "null");
  EXPECT_EQ(account.name, "");
  EXPECT_EQ(account.type, account_type::cash);
  EXPECT_EQ(account.openingBalance, 1'500);
  EXPECT_TRUE(account.isActive);
  EXPECT_EQ(account.createdAt, Clock::now());

  EXPECT_EQ(Account::fromJson(Json::parse(R"({"opening_balance":"15k"})")).openingBalance, 0);
  EXPECT_EQ(Account::fromJson(Json::parse(R"({"opening_balance":-99.9})")).openingBalance, -99);
  EXPECT_THROW(Account::fromJson(Json::parse(R"({"is_active":"true"})")), JsonTypeError);
  EXPECT_THROW(Account::fromJson(Json::parse(R"({"is_deleted":1})")), JsonTypeError);
}

TEST(Account, OnlyCashAndBankCountAsCashOnHand) {
  const std::pair<QString, bool> cases[] = {
      {u"cash"_s, true},     {u"bank"_s, true},    {u"Cash"_s, false},
      {u"expense"_s, false}, {u"income"_s, false}, {u"other"_s, false},
  };
  Account account;
  for (const auto& [type, cashLike] : cases) {
    account.type = type;
    EXPECT_EQ(account.isCashLike(), cashLike) << type.toStdString();
  }
}

TEST(Voucher, IsSentWithItsDateAloneAndReadBackAtMidnight) {
  Voucher voucher;
  voucher.type = voucher_type::receive;
  voucher.date = DateTime::local(2026, 3, 9, 23, 45);
  const Json json = voucher.toJson();
  EXPECT_EQ(json["date"], "2026-03-09");
  EXPECT_EQ(Voucher::fromJson(json).date, DateTime::local(2026, 3, 9));
}

TEST(Voucher, AmountsOfAnythingButAReceiptAreMoneyOut) {
  Voucher voucher;
  voucher.amount = 500;
  const std::pair<QString, Rupees> cases[] = {
      {voucher_type::receive, 500}, {voucher_type::payment, -500}, {u"Receive"_s, -500}, {u""_s, -500}};
  for (const auto& [type, signedAmount] : cases) {
    voucher.type = type;
    EXPECT_EQ(voucher.signedAmount(), signedAmount) << type.toStdString();
  }
}

TEST(Voucher, JsonAmountsAreLenient) {
  const auto voucher = Voucher::fromJson(Json::parse(R"({"amount":"2500","party_type":null})"));
  EXPECT_EQ(voucher.amount, 2'500);
  EXPECT_EQ(voucher.type, voucher_type::receive);
  EXPECT_FALSE(voucher.partyType);
  EXPECT_EQ(Voucher::fromJson(Json::parse(R"({"amount":"2,500"})")).amount, 0);
}

TEST(ExpenseEntry, MapRoundTripAndItsKeys) {
  const auto expense = ExpenseEntry::create(u"shop-1"_s, 1'200, u"Rent"_s, std::nullopt,
                                            DateTime::local(2026, 3, 9, 14, 5) + std::chrono::microseconds(7));
  EXPECT_EQ(expense.id.size(), 36);
  EXPECT_FALSE(expense.isSynced);

  const ValueMap map = expense.toMap();
  QStringList keys;
  for (const auto& [key, value] : map) keys.append(key.as<QString>());
  EXPECT_EQ(keys.join(u' '), "id shopId amount category description date isSynced");
  EXPECT_TRUE(map[4].second.isNull());
  EXPECT_EQ(map[5].second, Value(u"2026-03-09T14:05:00.000007"_s));
  EXPECT_EQ(ExpenseEntry::fromMap(map).toMap(), map);
}

ValueMap olderExpense() {
  return {{u"id"_s, u"e-1"_s},       {u"shop_id"_s, u"shop-1"_s},  {u"amount"_s, 99.99},
          {u"category"_s, u"Tea"_s}, {u"desc"_s, u"for guests"_s}, {u"created_at"_s, u"2026-03-09"_s}};
}

TEST(ExpenseEntry, ReadsTheOlderKeys) {
  const auto expense = ExpenseEntry::fromMap(olderExpense());
  EXPECT_EQ(expense.shopId, "shop-1");
  EXPECT_EQ(expense.amount, 99);
  EXPECT_EQ(expense.description, "for guests");
  EXPECT_EQ(expense.date, DateTime::local(2026, 3, 9));
  EXPECT_FALSE(expense.isSynced);

  ValueMap noShop = olderExpense();
  noShop.erase(noShop.begin() + 1);
  EXPECT_EQ(ExpenseEntry::fromMap(noShop).shopId, "null");
}

TEST(ExpenseEntry, ADamagedMapIsRefused) {
  const auto with = [](QString key, Value value) {
    ValueMap map = olderExpense();
    std::erase_if(map, [&](const auto& entry) { return entry.first == Value(key); });
    map.emplace_back(key, std::move(value));
    return map;
  };
  // The newer key wins even when only the older one holds a date.
  EXPECT_THROW(ExpenseEntry::fromMap(with(u"date"_s, u"yesterday"_s)), FormatError);
  EXPECT_THROW(ExpenseEntry::fromMap(with(u"created_at"_s, Value())), FormatError);
  EXPECT_THROW(ExpenseEntry::fromMap(with(u"id"_s, Value())), TypeError);
  EXPECT_THROW(ExpenseEntry::fromMap(with(u"amount"_s, u"500"_s)), TypeError);
  EXPECT_THROW(ExpenseEntry::fromMap(with(u"category"_s, qint64(3))), TypeError);
  EXPECT_THROW(ExpenseEntry::fromMap(with(u"isSynced"_s, u"true"_s)), TypeError);
  EXPECT_TRUE(ExpenseEntry::fromMap(with(u"isSynced"_s, true)).isSynced);
}

TEST(DayClose, OneKeyPerShopAndCalendarDay) {
  EXPECT_EQ(DayClose::idFor(u"shop-1"_s, DateTime::local(2026, 3, 9, 23, 59)), "dc:shop-1:20260309");
  EXPECT_EQ(DayClose::idFor(u"shop-1"_s, DateTime::local(2026, 3, 9)), "dc:shop-1:20260309");
  EXPECT_EQ(DayClose::idFor(u"shop-1"_s, DateTime::local(2026, 11, 10)), "dc:shop-1:20261110");
  EXPECT_EQ(DayClose::idFor(u"%1%2"_s, DateTime::local(2026, 3, 10)), "dc:%1%2:20260310");
}

TEST(DayClose, AmountsMustBeNumbersAndDatesFallBackToNow) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 21));
  const auto close =
      DayClose::fromJson(Json::parse(R"({"cash_out":12.9,"date":"9 March","is_deleted":"true","note":""})"));
  EXPECT_EQ(close.cashIn, 0);
  EXPECT_EQ(close.cashOut, 12);
  EXPECT_EQ(close.date, Clock::now());
  EXPECT_EQ(close.closedAt, Clock::now());
  EXPECT_FALSE(close.isDeleted);
  EXPECT_EQ(close.note, "");
  EXPECT_FALSE(DayClose::fromJson(Json::parse(R"({"is_deleted":1})")).isDeleted);
  EXPECT_THROW(DayClose::fromJson(Json::parse(R"({"cash_in":"500"})")), JsonTypeError);
}

Cheque pendingCheque(DateTime dated) {
  Cheque cheque;
  cheque.chequeDate = dated;
  return cheque;
}

TEST(Cheque, OverdueFromTheDayAfterItsDate) {
  const Cheque cheque = pendingCheque(DateTime::local(2026, 3, 9, 18));
  EXPECT_FALSE(cheque.isOverdue(DateTime::local(2026, 3, 9, 23, 59)));
  EXPECT_TRUE(cheque.isOverdue(DateTime::local(2026, 3, 10)));
  for (const QString& status : {cheque_status::cleared, cheque_status::bounced, cheque_status::cancelled}) {
    Cheque settled = cheque;
    settled.status = status;
    EXPECT_FALSE(settled.isOverdue(DateTime::local(2027, 1, 1))) << status.toStdString();
  }
}

TEST(Cheque, JsonDefaultsAndStrictAmount) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const auto cheque = Cheque::fromJson(Json::parse(R"({"amount":7500.9,"cleared_at":"","cheque_date":""})"));
  EXPECT_TRUE(cheque.isReceived());
  EXPECT_EQ(cheque.partyType, "other");
  EXPECT_TRUE(cheque.isPending());
  EXPECT_EQ(cheque.amount, 7'500);
  EXPECT_FALSE(cheque.clearedAt);
  EXPECT_EQ(cheque.chequeDate, Clock::now());
  EXPECT_EQ(Cheque::fromJson(Json::object()).amount, 0);
  EXPECT_THROW(Cheque::fromJson(Json::parse(R"({"amount":"7500"})")), JsonTypeError);
  EXPECT_FALSE(Cheque::fromJson(Json::parse(R"({"is_deleted":1})")).isDeleted);
}

TEST(LoanEntry, AnEntryWithoutALoanIsItsOwnPrincipal) {
  const auto entry = LoanEntry::fromJson(Json::parse(R"({"client_id":"ln-1","loan_id":null})"));
  EXPECT_EQ(entry.loanId, "ln-1");
  EXPECT_TRUE(entry.isPrincipal());
  EXPECT_TRUE(entry.isGiven());
  EXPECT_EQ(LoanEntry::fromJson(Json::parse(R"({"client_id":"ln-2","loan_id":"ln-1"})")).loanId, "ln-1");
  EXPECT_EQ(LoanEntry::fromJson(Json::object()).loanId, "null");

  LoanEntry taken;
  taken.direction = u"Given"_s;
  EXPECT_FALSE(taken.isGiven());
  EXPECT_THROW(LoanEntry::fromJson(Json::parse(R"({"amount":"100"})")), JsonTypeError);
}

}  // namespace
}  // namespace kelvaro
