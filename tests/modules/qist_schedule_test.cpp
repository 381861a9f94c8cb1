/*
 * Tests the arithmetic of monthly due days and the instalment amounts that follow from it.
 * MonthlySchedule turns a start, a due day and a count into dates, and can count them without
 * listing them. QistSchedule and InvoicePlans answer what is due or late for a phone sale and for
 * an invoice's plan, held to what is still owed. A phone without a monthly amount has no dates and
 * takes a separate path, where the last payment stands for a month's amount.
 */
#include "modules/installments/qist_schedule.h"

#include <gtest/gtest.h>

#include "modules/installments/invoice_plans.h"
#include "modules/schedule/monthly_schedule.h"

namespace kelvaro {
namespace {

DateTime day(int year, int month, int dayOfMonth, int hour = 0) {
  return DateTime::local(year, month, dayOfMonth, hour);
}

/// A phone sold on qist: `price` over `count` months of `perMonth`.
PhoneRecord qistPhone(DateTime sold, Rupees price, Rupees perMonth, qint64 count, Rupees paid = 0,
                      std::optional<qint64> dayOfMonth = std::nullopt) {
  PhoneRecord phone;
  // The LastPayments maps in the tests below use this id as their key, so the two must stay the
  // same.
  phone.clientId = u"p1"_s;
  phone.isInstallment = true;
  phone.sellDate = sold;
  phone.sellPrice = price;
  phone.installmentPaid = paid;
  phone.installmentPerMonth = perMonth;
  phone.installmentCount = count;
  phone.installmentDayOfMonth = dayOfMonth;
  return phone;
}

TEST(MonthlySchedule, DueDatesHoldTheDayIntoEachMonthAndNeverFallOnTheStartDay) {
  struct Case {
    DateTime start;
    qint64 dueDay;
    std::vector<DateTime> dates;
  };
  // The day is cut to each month's length afresh: due day 31 gives 28 February and then 31 March,
  // not 28 March. A start on 10 March with due day 10 waits until 10 April, while a start on 5
  // March is first due on 10 March. The hour of the start does not carry over into the dates.
  const std::vector<Case> cases = {
      {day(2026, 1, 31, 15), 31, {day(2026, 2, 28), day(2026, 3, 31), day(2026, 4, 30)}},
      {day(2028, 1, 31), 31, {day(2028, 2, 29), day(2028, 3, 31), day(2028, 4, 30)}},
      {day(2026, 3, 5), 10, {day(2026, 3, 10), day(2026, 4, 10), day(2026, 5, 10)}},
      {day(2026, 3, 10, 9), 10, {day(2026, 4, 10), day(2026, 5, 10), day(2026, 6, 10)}},
      {day(2025, 11, 20), 5, {day(2025, 12, 5), day(2026, 1, 5), day(2026, 2, 5)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonthlySchedule(c.start, c.dueDay, 3).dates(), c.dates) << c.start.toIsoDate().toStdString();
  }
  // A due day of 0 or a count of 0 makes an empty schedule, not an error.
  EXPECT_TRUE(MonthlySchedule(day(2026, 3, 5), 0, 3).isEmpty());
  EXPECT_TRUE(MonthlySchedule(day(2026, 3, 5), 10, 0).isEmpty());
}

// The counts are arithmetic; walking the list of dates is the plain way to the same answer.
TEST(MonthlySchedule, CountsAgreeWithTheListOfDates) {
  // The starts cover a month's end, a mid-month day, the end of a year and a leap day, where
  // cutting the due day to the month is most likely to go wrong.
  for (const DateTime start : {day(2026, 1, 31), day(2026, 2, 14), day(2025, 12, 29), day(2028, 2, 29)}) {
    for (const qint64 dueDay : {1, 14, 28, 29, 30, 31}) {
      for (const qint64 count : {1, 2, 11}) {
        const MonthlySchedule schedule(start, dueDay, count);
        const std::vector<DateTime> dates = schedule.dates();
        // Runs from 40 days before the start to well past the last of at most 11 dates, so ranges
        // before, within and after the schedule all occur.
        for (qint64 offset = -40; offset < 420; offset += 3) {
          const DateTime from = start.addDays(offset);
          // The remainder keeps the sign of the offset: -40 % 50 is -40, so `to` then lies before
          // `from`. Such a reversed range must count 0.
          const DateTime to = from.addDays(offset % 50);
          qint64 before = 0, between = 0;
          for (const DateTime date : dates) {
            // Whole days are compared, so the hour plays no part; each comparison adds 0 or 1.
            before += date.dayNumber() < from.dayNumber();
            between += date.dayNumber() >= from.dayNumber() && date.dayNumber() <= to.dayNumber();
          }
          ASSERT_EQ(schedule.countBefore(from), before) << start.toIsoDate().toStdString() << " " << dueDay;
          ASSERT_EQ(schedule.countBetween(from, to), between) << from.toIsoDate().toStdString();
          const auto next = std::ranges::find_if(dates, [&](DateTime d) { return d.dayNumber() >= from.dayNumber(); });
          // Past the last date there is no next one, and the schedule must say so with an empty
          // value.
          ASSERT_EQ(schedule.firstOnOrAfter(from), next == dates.end() ? std::nullopt : std::optional(*next));
        }
      }
    }
  }
}

TEST(MonthlySchedule, OpenEndedDueDaysAreCountedInAnyRange) {
  // 28 February, 31 March and 30 April: the cut to the month's length applies here too.
  EXPECT_EQ(MonthlySchedule::occurrencesBetween(31, day(2026, 2, 1), day(2026, 4, 30)), 3);
  EXPECT_EQ(MonthlySchedule::occurrencesBetween(10, day(2026, 3, 11), day(2026, 4, 9)), 0);
  // Both ends belong to the range, so a single day can hold a due date. A range that runs
  // backwards, as in the next check, holds none.
  EXPECT_EQ(MonthlySchedule::occurrencesBetween(10, day(2026, 3, 10), day(2026, 3, 10)), 1);
  EXPECT_EQ(MonthlySchedule::occurrencesBetween(10, day(2026, 4, 10), day(2026, 3, 10)), 0);
  EXPECT_EQ(MonthlySchedule::occurrencesBetween(15, day(2000, 1, 1), day(2025, 12, 31)), 26 * 12);
  // At 18:00 on the 10th the due day is still today, and it comes back as midnight of that day.
  // Comparing times would skip to April.
  EXPECT_EQ(MonthlySchedule::nextOnOrAfter(10, day(2026, 3, 10, 18)), day(2026, 3, 10));
  EXPECT_EQ(MonthlySchedule::nextOnOrAfter(31, day(2026, 3, 31, 1)), day(2026, 3, 31));
  EXPECT_EQ(MonthlySchedule::nextOnOrAfter(10, day(2026, 12, 11)), day(2027, 1, 10));
  EXPECT_EQ(MonthlySchedule::nextOnOrAfter(0, day(2026, 12, 11)), std::nullopt);
}

TEST(QistSchedule, DueDayIsTheChosenDayElseTheDayOfTheSale) {
  PhoneRecord phone = qistPhone(day(2026, 3, 5, 16), 60'000, 10'000, 6);
  EXPECT_EQ(QistSchedule::dueDay(phone), 5);
  EXPECT_EQ(QistSchedule::dueDates(phone).front(), day(2026, 4, 5));
  // 0 counts as no chosen day, so the day of the sale applies again.
  phone.installmentDayOfMonth = 0;
  EXPECT_EQ(QistSchedule::dueDay(phone), 5);
  // The 20th still lies ahead of a sale on the 5th, so the first date falls in the month of the
  // sale itself.
  phone.installmentDayOfMonth = 20;
  EXPECT_EQ(QistSchedule::dueDates(phone).front(), day(2026, 3, 20));
  // Without a monthly amount there are no dates, so nothing is ever due or late by schedule.
  phone.installmentPerMonth.reset();
  EXPECT_TRUE(QistSchedule::dueDates(phone).empty());
  EXPECT_EQ(QistSchedule::dueBetween(phone, day(2026, 1, 1), day(2027, 1, 1)), 0);
  EXPECT_EQ(QistSchedule::overdue(phone, day(2027, 1, 1)), 0);
}

TEST(QistSchedule, OverdueIsMeasuredAgainstWhatIsStillOwed) {
  // Due on the 10th of April to September.
  struct Case {
    Rupees paid;
    DateTime on;
    Rupees overdue;
  };
  // Late is what is owed beyond the instalments still to come, today's included. With 15,000 paid,
  // 45,000 is owed on 11 June; July to September bring 30,000, so 15,000 is late. With 25,000
  // paid, the 35,000 owed on 11 May is less than the 40,000 to come, which gives 0 and not a
  // negative amount.
  const std::vector<Case> cases = {
      {0, day(2026, 5, 10), 10'000},  // the second instalment is due today, not late yet
      {0, day(2026, 5, 11), 20'000},  // the day after the second due date
      {25'000, day(2026, 5, 11), 0},  // paid ahead of the schedule
      {15'000, day(2026, 6, 11), 15'000}, {0, day(2027, 1, 1), 60'000}, {0, day(2026, 4, 10), 0},
      {59'999, day(2027, 1, 1), 1},       {60'000, day(2027, 1, 1), 0},  // fully paid
  };
  for (const Case& c : cases) {
    const PhoneRecord phone = qistPhone(day(2026, 3, 10), 60'000, 10'000, 6, c.paid);
    EXPECT_EQ(QistSchedule::overdue(phone, c.on), c.overdue) << c.paid << " on " << c.on.toIsoDate().toStdString();
  }
}

TEST(QistSchedule, DueInARangeIsHeldToTheRemainingAmount) {
  const PhoneRecord phone = qistPhone(day(2026, 3, 10), 60'000, 10'000, 6, 45'000);
  EXPECT_EQ(QistSchedule::dueBetween(phone, day(2026, 4, 10), day(2026, 4, 10)), 10'000);
  // Three dates would bring 30,000, but only 60,000 - 45,000 = 15,000 is left to pay.
  EXPECT_EQ(QistSchedule::dueBetween(phone, day(2026, 4, 1), day(2026, 6, 30)), 15'000);
  EXPECT_EQ(QistSchedule::dueBetween(phone, day(2026, 4, 11), day(2026, 5, 9)), 0);
  PhoneRecord notQist = phone;
  // The flag alone decides: the dates and amounts are still on the record, yet nothing is due.
  notQist.isInstallment = false;
  EXPECT_EQ(QistSchedule::dueBetween(notQist, day(2026, 4, 1), day(2026, 6, 30)), 0);
}

TEST(QistSchedule, APaymentUpToFifteenDaysBeforeADueDaySettlesIt) {
  // Fifteen days before 20 March is 5 March. A payment at 23:00 that day still counts and one on
  // the 4th does not. A phone with no entry in the map is not settled.
  const LastPayments fifth{{u"p1"_s, {5'000, day(2026, 3, 5, 23)}}};
  const LastPayments fourth{{u"p1"_s, {5'000, day(2026, 3, 4, 23)}}};
  EXPECT_TRUE(QistSchedule::settled(day(2026, 3, 20), fifth, u"p1"_s));
  EXPECT_FALSE(QistSchedule::settled(day(2026, 3, 20), fourth, u"p1"_s));
  EXPECT_FALSE(QistSchedule::settled(day(2026, 3, 20), fifth, u"p2"_s));
}

TEST(QistSchedule, AnUnscheduledPlanIsLateByOneMonthlyAmountAtMost) {
  // Sold in January on the 20th, no monthly amount: the last payment sets what a month brings.
  PhoneRecord phone = qistPhone(day(2026, 1, 20), 50'000, 0, 0, 8'000);
  phone.installmentPerMonth.reset();
  const LastPayments paid{{u"p1"_s, {4'000, day(2026, 1, 20)}}};
  EXPECT_EQ(QistSchedule::monthlyFor(phone, paid), 4'000);
  // The 20ths of February to June have all passed, yet only one month's 4,000 is late, not five.
  EXPECT_EQ(QistSchedule::unscheduledLate(phone, day(2026, 6, 21), paid), 4'000);
  EXPECT_EQ(QistSchedule::unscheduledLate(phone, day(2026, 6, 20), paid), 0);  // due today: not late yet
  EXPECT_EQ(QistSchedule::unscheduledLate(phone, day(2026, 1, 25), paid), 0);  // fell on the sale day
  // 6 June is 14 days before the 20th, so this payment settles that due day.
  const LastPayments recent{{u"p1"_s, {4'000, day(2026, 6, 6)}}};
  EXPECT_EQ(QistSchedule::unscheduledLate(phone, day(2026, 6, 21), recent), 0);

  // From today to the end of August: the 20ths of June, July and August, none settled yet.
  EXPECT_EQ(QistSchedule::unscheduledDue(phone, day(2026, 6, 1), day(2026, 8, 31), day(2026, 6, 10), paid), 12'000);
  // A payment on 10 June settles the 20th of June.
  const LastPayments june{{u"p1"_s, {4'000, day(2026, 6, 10)}}};
  EXPECT_EQ(QistSchedule::unscheduledDue(phone, day(2026, 6, 1), day(2026, 8, 31), day(2026, 6, 10), june), 8'000);
  // The months up to 2040 would come to far more, so the sum stops at what is owed: 50,000 - 8,000
  // = 42,000.
  EXPECT_EQ(QistSchedule::unscheduledDue(phone, day(2026, 1, 1), day(2040, 1, 1), day(2026, 6, 10), paid), 42'000);
  EXPECT_TRUE(QistSchedule::dayFallsIn(phone, day(2026, 6, 20), day(2026, 6, 20)));
  // The range starts the day after one 20th and ends the day before the next.
  EXPECT_FALSE(QistSchedule::dayFallsIn(phone, day(2026, 6, 21), day(2026, 7, 19)));
}

InvoicePlan plan(DateTime start, qint64 count, Rupees perMonth, std::optional<qint64> dayOfMonth = std::nullopt) {
  InvoicePlan made;
  // The plan carries its invoice's id as its own id too.
  made.clientId = made.invoiceId = u"inv1"_s;
  made.startDate = start;
  made.count = count;
  made.perMonth = perMonth;
  made.dayOfMonth = dayOfMonth;
  return made;
}

TEST(InvoicePlans, ScheduleStartsAfterTheSale) {
  EXPECT_EQ(InvoicePlans::dueDates(plan(day(2026, 1, 15, 12), 3, 10'000)),
            (std::vector{day(2026, 2, 15), day(2026, 3, 15), day(2026, 4, 15)}));
  // The chosen 25th comes after the start on the 10th, so the first date is in January; without a
  // chosen day the first one is a month after the sale.
  EXPECT_EQ(InvoicePlans::dueDates(plan(day(2026, 1, 10), 3, 10'000, 25)),
            (std::vector{day(2026, 1, 25), day(2026, 2, 25), day(2026, 3, 25)}));
  EXPECT_TRUE(InvoicePlans::dueDates(plan(day(2026, 1, 10), 3, 0)).empty());
}

TEST(InvoicePlans, OwedAmountDecidesWhatIsLateAndNext) {
  const InvoicePlan sixMonths = plan(day(2026, 1, 15), 6, 10'000);  // 15 February to 15 July
  const DateTime afterThird = day(2026, 4, 16);
  // On 16 April three instalments have passed and three are to come. Owing 30,000 is therefore on
  // time, and owing 45,000 is 15,000 late.
  EXPECT_EQ(InvoicePlans::overdue(sixMonths, 30'000, afterThird), 0);
  EXPECT_EQ(InvoicePlans::overdue(sixMonths, 45'000, afterThird), 15'000);
  EXPECT_EQ(InvoicePlans::overdue(sixMonths, 0, afterThird), 0);
  // 15 April and 15 May bring 20,000, which fits into 45,000; the next check owes only 5,000 and
  // is held to that.
  EXPECT_EQ(InvoicePlans::dueBetween(sixMonths, 45'000, day(2026, 4, 1), day(2026, 5, 31)), 20'000);
  EXPECT_EQ(InvoicePlans::dueBetween(sixMonths, 5'000, day(2026, 4, 1), day(2026, 5, 31)), 5'000);
  EXPECT_EQ(InvoicePlans::nextDue(sixMonths, 45'000, afterThird), day(2026, 5, 15));
  // After 15 July no date is left, so there is no next one even though 45,000 is still owed. With
  // nothing owed there is none either.
  EXPECT_EQ(InvoicePlans::nextDue(sixMonths, 45'000, day(2026, 7, 16)), std::nullopt);
  EXPECT_EQ(InvoicePlans::nextDue(sixMonths, 0, afterThird), std::nullopt);
}

}  // namespace
}  // namespace kelvaro
