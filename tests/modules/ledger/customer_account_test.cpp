/*
 * Checks the sums behind a customer's account: when the next instalment falls due, how much store
 * credit is left, and whether a sale on qist fits the credit limit. The functions under test take
 * plain records, so no store is set up. Due dates also depend on today, which a manual clock sets
 * for the scope it lives in.
 */
#include "modules/ledger/customer_account.h"

#include <gmock/gmock.h>

#include "data/models/shop_model.h"
#include "modules/ledger/credit_limit.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Builds a phone sold on instalments that still owes price less paid. Without a due day it has no
// instalment date of its own.
Shared<PhoneRecord> qistPhone(Rupees price, Rupees paid, std::optional<qint64> dueDay = std::nullopt,
                              OptionalText buyerPhone = u"0300 1234567"_s) {
  auto phone = std::make_shared<PhoneRecord>();
  phone->sellDate = DateTime::local(2026, 1, 5);
  phone->sellPrice = price;
  phone->isInstallment = true;
  phone->installmentPaid = paid;
  phone->installmentDayOfMonth = dueDay;
  phone->buyerName = u"Ziv"_s;
  phone->buyerPhone = std::move(buyerPhone);
  return phone;
}

TEST(CustomerAccount, TheNextInstalmentDayStaysWithinTheMonth) {
  // Day 31 is cut to the last day of the month: 30 April, or 29 February in 2028. A day already
  // past moves to the next month, and from December into January of the next year. The due day
  // itself still counts at 18:00, since the time of day is ignored, and day 0 is taken as the 1st.
  const struct {
    DateTime today;
    qint64 day;
    DateTime due;
  } cases[] = {
      {DateTime::local(2026, 4, 20, 15), 31, DateTime::local(2026, 4, 30)},
      {DateTime::local(2028, 2, 3), 31, DateTime::local(2028, 2, 29)},
      {DateTime::local(2026, 4, 20), 15, DateTime::local(2026, 5, 15)},
      {DateTime::local(2026, 4, 15, 18), 15, DateTime::local(2026, 4, 15)},
      {DateTime::local(2026, 12, 20), 15, DateTime::local(2027, 1, 15)},
      {DateTime::local(2026, 4, 1, 9), 0, DateTime::local(2026, 4, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today.toIso8601String().toStdString());
    ManualClock clock(c.today);
    EXPECT_EQ(CustomerAccount::dueDateFor(*qistPhone(30'000, 10'000, c.day)), c.due);
  }
  ManualClock clock(DateTime::local(2026, 4, 1));
  EXPECT_EQ(CustomerAccount::dueDateFor(*qistPhone(30'000, 30'000, 5)), std::nullopt);  // paid off
  // The phone without a due day neither gives a date nor hides the others, so the earlier of the
  // 20th and the 9th is chosen.
  EXPECT_EQ(CustomerAccount::earliestDue({qistPhone(1, 0, 20), qistPhone(1, 0), qistPhone(1, 0, 9)}),
            DateTime::local(2026, 4, 9));
}

TEST(CustomerAccount, StoreCreditIsWhatReturnsGaveLessWhatWasUsed) {
  const auto reversal = [](Rupees credit, Rupees used, bool deleted = false) {
    auto made = std::make_shared<SaleReversal>();
    made->settlement = settlement_kind::credit;
    made->settlementAmount = credit;
    made->creditApplied = used;
    made->isDeleted = deleted;
    return Shared<SaleReversal>(made);
  };
  const auto sale = [](Rupees used, bool deleted = false) {
    auto made = std::make_shared<PhoneRecord>();
    made->creditApplied = used;
    made->isDeleted = deleted;
    return Shared<PhoneRecord>(made);
  };
  EXPECT_EQ(CustomerAccount::creditRemaining({sale(2'000)}, {reversal(5'000, 0)}), 3'000);
  // 5,000 given less 2,000 and 4,000 used would be -1,000; the remainder stops at 0.
  EXPECT_EQ(CustomerAccount::creditRemaining({sale(4'000)}, {reversal(5'000, 2'000)}), 0);
  // The deleted sale no longer uses its 4,000 and the deleted return no longer gives its 9,000,
  // which leaves 5,000.
  EXPECT_EQ(CustomerAccount::creditRemaining({sale(4'000, true)}, {reversal(5'000, 0), reversal(9'000, 0, true)}),
            5'000);
}

TEST(CreditLimit, AQistSaleMayReachTheLimitButNotPassIt) {
  auto profile = std::make_shared<CustomerProfile>();
  profile->customerKey = u"p:0300 1234567"_s;
  profile->creditLimit = 10'000;
  const Records<CustomerProfile> profiles = {profile};
  const Records<PhoneRecord> phones = {qistPhone(20'000, 13'000)};
  const auto owed = [](const PhoneRecord& phone) { return phone.sellPrice.value_or(0) - phone.installmentPaid; };
  // The spaces around the number are deliberate: it must still find the profile whose key holds
  // the trimmed number.
  const auto check = [&](Rupees amount, const QString& mode, OptionalText phone = u" 0300 1234567 "_s) {
    return CreditLimit::check(amount, u"Ziv"_s, phone, mode, owed, phones, profiles);
  };

  // The phone owes 20,000 - 13,000 = 7,000, so 3,000 more lands exactly on the limit of 10,000,
  // and 3,001 passes it by 1.
  const CreditCheck allowed = check(3'000, credit_limit_mode::block);
  EXPECT_FALSE(allowed.over);
  EXPECT_EQ(allowed.outstanding, 7'000);
  EXPECT_EQ(allowed.limit, 10'000);

  const CreditCheck over = check(3'001, credit_limit_mode::block);
  EXPECT_TRUE(over.blocks());
  EXPECT_EQ(over.excess, 1);
  EXPECT_TRUE(check(3'001, credit_limit_mode::warn).over);
  EXPECT_FALSE(check(3'001, credit_limit_mode::warn).blocks());

  EXPECT_EQ(check(50'000, credit_limit_mode::off).limit, std::nullopt);
  EXPECT_EQ(check(50'000, credit_limit_mode::block, std::nullopt).limit, std::nullopt);  // "n:ziv" has no profile
  // A limit of 0 is a real limit, not the absence of one, so even 1 rupee is over it. The list
  // shares this profile, so the check sees the change.
  profile->creditLimit = 0;
  EXPECT_TRUE(check(1, credit_limit_mode::warn).over);
}

}  // namespace
}  // namespace kelvaro
