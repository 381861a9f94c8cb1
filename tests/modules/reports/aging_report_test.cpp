/*
 * Checks how unpaid balances are gathered by party, sorted into buckets by age and measured in
 * days overdue, for buyers who owe the shop and suppliers it owes. Most tests build phones in
 * memory and pass in a function that gives each one's balance, so the rules are tried without
 * stored records. One test goes through a shop fixture, where the stored payments decide the
 * balance. The rest cover the order of the list and the reminder text that a row produces.
 */
#include "modules/reports/aging_report.h"

#include <gmock/gmock.h>

#include "core/format/pkr_formatter.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/reminder_messages.h"
#include "platform/clock.h"
#include "support/plan_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// What a test may vary about an instalment sale. With the monthly amount, count and day left unset
// the phone has no schedule, and with the default phone number, sales to different buyers land on
// one party.
struct Qist {
  QString buyer = u"Ali"_s;
  OptionalText phone = u"03001234567"_s;
  DateTime sold;
  Rupees price = 10'000;
  Rupees paid = 0;
  std::optional<Rupees> monthly;
  std::optional<qint64> count;
  std::optional<qint64> day;
};

Shared<PhoneRecord> qistPhone(const Qist& q) {
  auto phone = std::make_shared<PhoneRecord>();
  // Made of buyer and sale day, so two sales to one buyer on the same day share an id. Last
  // payments are looked up by this id.
  phone->clientId = u"p-"_s + q.buyer + QString::number(q.sold.dayNumber());
  phone->buyDate = q.sold.addDays(-5);
  phone->sellDate = q.sold;
  phone->sellPrice = q.price;
  phone->buyerName = q.buyer;
  phone->buyerPhone = q.phone;
  phone->isInstallment = true;
  phone->installmentPaid = q.paid;
  phone->installmentPerMonth = q.monthly;
  phone->installmentCount = q.count;
  phone->installmentDayOfMonth = q.day;
  return phone;
}

// The balance rule for the tests in memory: sale price less the instalments-paid field, such as
// 10,000 less 4,000.
Rupees owed(const PhoneRecord& phone) {
  return phone.installmentOutstanding();
}

// The extra debts are those that come from something other than a phone, such as an invoice; they
// join the same rows.
std::vector<AgingRow> receivables(const Records<PhoneRecord>& phones, const std::vector<AgingDebt>& extra = {},
                                  const LastPayments& last = {}) {
  return AgingReport::receivables(phones, extra, owed, last);
}

class AgingTest : public testing::Test {
protected:
  // Midnight, while the clock stands at 15:00. It must be declared before the clock, which is
  // built from it.
  DateTime today = DateTime::local(2025, 3, 20);
  ManualClock clock{today + std::chrono::hours(15)};
};

TEST_F(AgingTest, AgesEachItemIntoItsBucket) {
  // The days sit on both sides of the bucket limits: 30 and 31, 90 and 91. A date three days ahead
  // counts as age 0 and not as a negative one.
  const struct {
    qint64 daysAgo;
    AgingBucket bucket;
    qint64 oldest;
  } cases[] = {
      {0, AgingBucket::current, 0},      {-3, AgingBucket::current, 0},     {30, AgingBucket::days1to30, 30},
      {31, AgingBucket::days31to60, 31}, {90, AgingBucket::days61to90, 90}, {91, AgingBucket::days90plus, 91},
  };
  for (const auto& c : cases) {
    // Sold at 20:00 while the clock shows 15:00, so a sale 30 days back is a few hours short of 30
    // full days. It must still count as 30, which means calendar days are compared and not elapsed
    // hours.
    const auto rows =
        receivables({qistPhone({.sold = today.addDays(-c.daysAgo) + std::chrono::hours(20), .paid = 4'000})});
    ASSERT_EQ(rows.size(), 1u) << c.daysAgo;
    EXPECT_EQ(rows[0].amount(c.bucket), 6'000) << c.daysAgo;
    EXPECT_TRUE(rows[0].has(c.bucket));
    EXPECT_EQ(rows[0].total(), 6'000);
    EXPECT_EQ(rows[0].oldestDays, c.oldest) << c.daysAgo;
    EXPECT_EQ(rows[0].worstBucket(), c.bucket);
  }
}

TEST_F(AgingTest, GathersEachPartyIntoOneRowLargestFirst) {
  const DateTime sold = today.addDays(-40);
  // A party is known by its phone number reduced to digits, or by its trimmed, lower-case name
  // when the number is missing or blank. That joins "STAR" with " star ", and "Ali Raza" with
  // "ali" and the invoice.
  const auto rows = receivables(
      {
          qistPhone({.buyer = u"Ali Raza"_s, .sold = sold, .price = 2'000}),
          qistPhone({.buyer = u"ali"_s, .sold = today.addDays(-2), .price = 3'000}),  // same phone
          qistPhone({.buyer = u"STAR"_s, .phone = std::nullopt, .sold = sold, .price = 9'000}),
          qistPhone({.buyer = u" star "_s, .phone = u"  "_s, .sold = sold, .price = 1'000}),
          qistPhone({.buyer = u""_s, .phone = u"03219999999"_s, .sold = sold, .price = 500}),
          qistPhone({.buyer = u""_s, .phone = std::nullopt, .sold = sold, .price = 700}),  // nobody: left out
          qistPhone({.buyer = u"Paid Up"_s, .phone = u"0333"_s, .sold = sold, .price = 800, .paid = 800}),
      },
      {{u"03001234567"_s, u"Ali (invoice)"_s, u"0300-1234567"_s, today.addDays(-100), 4'000},
       {u"nil"_s, u"Nil"_s, std::nullopt, today, 0}});

  // Star owes 10,000, Ali 9,000 and the nameless buyer 500. The phone paid in full, the sale with
  // neither name nor number and the debt of zero give no rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].key, u"star"_s);
  EXPECT_EQ(rows[0].name, u"STAR"_s);
  EXPECT_EQ(rows[0].phone, std::nullopt);
  EXPECT_EQ(rows[0].count, 2);
  EXPECT_EQ(rows[1].key, u"03001234567"_s);
  // The invoice came first, so it names the row.
  EXPECT_EQ(rows[1].name, u"Ali (invoice)"_s);
  EXPECT_EQ(rows[1].phone, u"0300-1234567"_s);
  EXPECT_EQ(rows[1].count, 3);
  // The row takes the age of its oldest item, the invoice, though each amount stays in the bucket
  // of its own age.
  EXPECT_EQ(rows[1].oldestDays, 100);
  EXPECT_EQ(rows[1].amount(AgingBucket::days90plus), 4'000);
  EXPECT_EQ(rows[1].amount(AgingBucket::days31to60), 2'000);
  EXPECT_EQ(rows[1].amount(AgingBucket::days1to30), 3'000);
  EXPECT_FALSE(rows[1].has(AgingBucket::current));
  // A phone number is enough to keep a row; the missing name is filled in.
  EXPECT_EQ(rows[2].name, u"Unknown"_s);

  // The middle bucket adds up 10,000 from Star, 2,000 from Ali and 500 from the nameless buyer.
  EXPECT_EQ(AgingReport::totals(rows), (AgingAmounts{0, 3'000, 12'500, 0, 4'000}));
  EXPECT_EQ(AgingReport::totals({}), (AgingAmounts{0, 0, 0, 0, 0}));
}

TEST_F(AgingTest, AScheduledPlanIsOverdueFromItsOldestMissedInstalment) {
  // 1,000 a month for 3 months on the 5th, sold 15 January for 3,000 with 500 paid: 5 February and 5 March have
  // passed and the one instalment to come cannot cover the 2,500 left.
  const auto plan = qistPhone(
      {.sold = DateTime::local(2025, 1, 15), .price = 3'000, .paid = 500, .monthly = 1'000, .count = 3, .day = 5});
  // From 5 February to 20 March is 23 days in February and 20 in March.
  EXPECT_EQ(AgingReport::daysOverdue(*plan, today, {}), 43);
  const auto rows = receivables({plan});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].daysOverdue, 43);

  // Paid up to what the last instalment covers: only March's is missed.
  auto behindOne = std::make_shared<PhoneRecord>(*plan);
  // 2,000 is left and the April instalment covers 1,000 of it, so one instalment is missed, 15
  // days since 5 March. With 2,000 paid, April covers the whole rest and nothing is late.
  behindOne->installmentPaid = 1'000;
  EXPECT_EQ(AgingReport::daysOverdue(*behindOne, today, {}), 15);
  behindOne->installmentPaid = 2'000;
  EXPECT_EQ(AgingReport::daysOverdue(*behindOne, today, {}), 0);
}

TEST_F(AgingTest, APlanWithoutAScheduleIsLateOnlyWhenThisMonthsDueDayWentUnpaid) {
  // A monthly amount without a count of instalments gives no schedule to follow, so just the due
  // day of the current month is looked at.
  const auto plan = [](DateTime sold, std::optional<qint64> day) {
    return qistPhone({.sold = sold, .monthly = 1'000, .day = day});
  };
  const DateTime january = DateTime::local(2025, 1, 2);
  // The due day itself is not late: with day 10, the 10th gives 0 and the 25th gives 15.
  const struct {
    DateTime today;
    DateTime sold;
    std::optional<qint64> day;
    std::optional<DateTime> lastPaid;
    qint64 days;
  } cases[] = {
      {DateTime::local(2025, 3, 25), january, 10, std::nullopt, 15},
      {DateTime::local(2025, 3, 5), january, 10, std::nullopt, 0},
      {DateTime::local(2025, 3, 10), january, 10, std::nullopt, 0},
      // Sold after this month's due day: nothing has fallen due yet.
      {DateTime::local(2025, 3, 25), DateTime::local(2025, 3, 12), 10, std::nullopt, 0},
      // Paid 10 days before the due day, which settles it.
      {DateTime::local(2025, 3, 25), january, 10, DateTime::local(2025, 2, 28), 0},
      // Paid long before: still late.
      {DateTime::local(2025, 3, 25), january, 10, DateTime::local(2025, 1, 20), 15},
      // No instalment day: due on the day of the sale, the 2nd.
      {DateTime::local(2025, 3, 25), january, std::nullopt, std::nullopt, 23},
  };
  for (const auto& c : cases) {
    const auto phone = plan(c.sold, c.day);
    LastPayments last;
    // A phone missing from this map has no known payment; the entry is made just for the cases
    // that name a date.
    if (c.lastPaid) last[phone->clientId] = {1'000, *c.lastPaid};
    EXPECT_EQ(AgingReport::daysOverdue(*phone, c.today, last), c.days) << c.today.toIsoDate().toStdString();
  }
}

TEST_F(AgingTest, ASupplierIsOverdueFromTheDayAfterItsDueDate) {
  // Bought 45 days ago in each case, so the age bucket is the same and only the due date changes
  // the days overdue.
  const auto bought = [this](const QString& seller, std::optional<DateTime> due, Rupees credit) {
    auto phone = std::make_shared<PhoneRecord>();
    phone->clientId = seller;
    phone->buyDate = today.addDays(-45);
    phone->buyPrice = 20'000;
    phone->sellerName = seller;
    phone->purchaseCreditAmount = credit;
    phone->purchaseDueDate = due;
    return Shared<PhoneRecord>(phone);
  };
  // Due one minute after midnight, which the clock at 15:00 has long passed. It is still not
  // overdue, as whole days are compared.
  const Records<PhoneRecord> phones = {bought(u"Today"_s, today + std::chrono::minutes(1), 5'000),
                                       bought(u"Yesterday"_s, today.addDays(-1), 4'000),
                                       bought(u"Cash"_s, std::nullopt, 3'000)};
  // The balance function has the last word: it returns 0 for "Cash", so that phone is left out
  // despite its credit of 3,000.
  const auto rows = AgingReport::payables(
      phones, {{u"stock"_s, u"Stock Co"_s, std::nullopt, today.addDays(-61), 1'000}},
      [](const PhoneRecord& phone) { return phone.sellerName == u"Cash"_s ? 0 : *phone.purchaseCreditAmount; });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, u"Today"_s);
  EXPECT_EQ(rows[0].daysOverdue, 0);
  EXPECT_EQ(rows[0].amount(AgingBucket::days31to60), 5'000);
  EXPECT_EQ(rows[1].daysOverdue, 1);
  EXPECT_EQ(rows[2].amount(AgingBucket::days61to90), 1'000);
  // An extra debt can be 61 days old and not overdue, because it carries no due date.
  EXPECT_EQ(rows[2].daysOverdue, 0);
}

TEST_F(AgingTest, OrdersByAgeOrNameOrKeepsTheReportsOrder) {
  const std::vector<AgingRow> rows = {{.key = u"a"_s, .name = u"zafar"_s, .oldestDays = 10},
                                      {.key = u"b"_s, .name = u"Bilal"_s, .oldestDays = 70},
                                      {.key = u"c"_s, .name = u" asad"_s, .oldestDays = 3}};
  // Joins the keys into one word, so "cab" reads as c, then a, then b.
  const auto keys = [&](std::optional<ListSort> sort) {
    QStringList keys;
    for (const AgingRow& row : orderAging(rows, sort, Clock::now())) keys << row.key;
    return keys.join(u"");
  };
  EXPECT_EQ(keys(std::nullopt), u"abc"_s);
  // Newest means the smallest age: 3, 10 and 70 days.
  EXPECT_EQ(keys(ListSort::dateNewest), u"cab"_s);
  EXPECT_EQ(keys(ListSort::dateOldest), u"bac"_s);
  // Names are compared without regard to capitals or the space in front of "asad".
  EXPECT_EQ(keys(ListSort::nameAsc), u"cba"_s);
  EXPECT_EQ(keys(ListSort::nameDesc), u"abc"_s);
}

TEST(AgingOfTheShop, OwesWhatThePaymentsThatCountLeaveAndListsOnlyTheShopsPhones) {
  test::ShopFixture shop;
  test::PlanRecords plans(shop);
  const DateTime sold = test::ShopFixture::startTime().addDays(-20);
  // The instalments-paid field is not what counts: the payments are.
  plans.qistPhone({.id = u"p1"_s, .sold = sold, .price = 30'000, .paid = 9'999, .buyer = u"Ziv"_s});
  // Of the three payments to Ziv's plan this one counts. The next, with its flag set, and the one
  // naming a reversal are passed over, so 30,000 less 5,000 leaves 25,000.
  plans.payment(u"p1"_s, 5'000);
  plans.payment(u"p1"_s, 2'000, test::ShopFixture::startTime(), true);
  plans.payment(u"p1"_s, 1'000, test::ShopFixture::startTime(), false, u"reversal-1"_s);
  plans.qistPhone({.id = u"paid"_s, .sold = sold, .price = 8'000, .buyer = u"Khalid"_s, .buyerPhone = u"0321"_s});
  // Settled by the payment alone, as no paid amount is set on the phone, so Khalid gets no row.
  plans.payment(u"paid"_s, 8'000);
  plans.qistPhone({.id = u"other"_s,
                   .sold = sold,
                   .price = 9'000,
                   .buyer = u"Asad"_s,
                   .buyerPhone = u"0333"_s,
                   .shopId = u"shop-2"_s});
  // Of the 50,000 purchase price, the 15,000 taken on credit is what the shop still owes.
  test::ShopRecords(shop).phone({.buyPrice = 50'000,
                                 .buyDate = sold,
                                 .seller = u"Ali Traders"_s,
                                 .sellerPhone = u"03111111111"_s,
                                 .credit = 15'000});
  const Observable<QString> shopId{test::testShopId};
  const LedgerDirectoryNotifier directory(shop.dovra, shopId);
  const LedgerDirectory& people = *directory.directory();

  const std::vector<AgingRow> owed = AgingReport::receivablesOf(shop.dovra, test::testShopId, people);
  ASSERT_EQ(owed.size(), 1u);
  EXPECT_EQ(owed[0].name, u"Ziv"_s);
  EXPECT_EQ(owed[0].amount(AgingBucket::days1to30), 25'000);
  // The two rows are Ziv and Asad, whose phone belongs to shop-2.
  EXPECT_EQ(AgingReport::receivablesOf(shop.dovra, QString(), people).size(), 2u) << "every shop's phones";

  const std::vector<AgingRow> owing = AgingReport::payablesOf(shop.dovra, test::testShopId, people);
  ASSERT_EQ(owing.size(), 1u);
  EXPECT_EQ(owing[0].name, u"Ali Traders"_s);
  EXPECT_EQ(owing[0].total(), 15'000);
  EXPECT_TRUE(AgingReport::payablesOf(shop.dovra, u"shop-2"_s, people).empty());
}

TEST(AgingReminder, TellsTheDaysOnlyWhenLate) {
  test::ShopFixture shop;
  test::RecordingSync sync;
  const MessageTemplates templates(shop.dovra, sync, u"shop-1"_s);
  // Set here because the expected texts depend on it: 150,000 is written as 1.5 Lac. The setting
  // belongs to the formatter as a whole and not to this test's objects.
  PkrFormatter::setUsesLacCrore(true);
  AgingRow row{.key = u"0300"_s, .name = u"Ali"_s};
  // The amounts are indexed by bucket. The message states the row's balance, and being in an age
  // bucket does not by itself make the row late.
  row.amounts[size_t(AgingBucket::days1to30)] = 150'000;
  EXPECT_EQ(qistReminderMessage(templates, row, u"City Mobiles"_s),
            u"Assalam o Alaikum Ali, this is a friendly reminder from City Mobiles. Your outstanding balance is PKR "
            "1.5 Lac. Please pay at your earliest convenience. Thank you!"_s);
  // A single day overdue is enough to switch from the friendly text to the overdue one.
  row.daysOverdue = 1;
  EXPECT_EQ(qistReminderMessage(templates, row, u"City Mobiles"_s),
            u"Assalam o Alaikum Ali, this is a reminder from City Mobiles. Your instalment is 1 days overdue and the "
            "outstanding balance is PKR 1.5 Lac. Please pay as soon as possible. Thank you!"_s);
  // A saved text replaces the built-in one at the next message from the same templates object. The
  // amount is filled in with its currency, so the template does not add PKR.
  templates.save(MessageKind::qistOverdue, u"@name: @days days, @amount"_s);
  EXPECT_EQ(qistReminderMessage(templates, row, u"City Mobiles"_s), u"Ali: 1 days, PKR 1.5 Lac"_s);
}

}  // namespace
}  // namespace kelvaro
