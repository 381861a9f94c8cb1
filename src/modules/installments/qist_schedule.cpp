/*
 * Answers what a phone sold on qist has due or late, using the plan fields on the phone and, where
 * those fall short, its latest payment. For a scheduled plan the due dates are counted through
 * scheduleOf, multiplied by the monthly amount and held to what is outstanding. For an unscheduled
 * one the caller first builds the map with lastPayments and passes it to the unscheduled
 * operations. These do not check which kind of plan they are given, so the caller has to choose
 * between the two groups.
 */
#include "modules/installments/qist_schedule.h"

#include <algorithm>

#include "core/services/dovra_service.h"
#include "modules/schedule/schedule_amounts.h"

namespace kelvaro {

namespace {

DateTime dayWithNumber(qint64 dayNumber) {
  // Day number 0 is 1 January 1970. Later numbers rely on the date rolling over past the end of
  // the month: 31 asks for January 32, which is 1 February.
  return DateTime::local(1970, 1, int(1 + dayNumber));
}

}  // namespace

std::optional<qint64> QistSchedule::dueDay(const PhoneRecord& phone) {
  if (phone.installmentDayOfMonth && *phone.installmentDayOfMonth > 0) return *phone.installmentDayOfMonth;
  if (phone.sellDate) return phone.sellDate->day();
  return std::nullopt;
}

MonthlySchedule QistSchedule::scheduleOf(const PhoneRecord& phone) {
  const std::optional<qint64> day = dueDay(phone);
  // A missing monthly amount is treated as 0 and ends here; a missing count gives a schedule of no
  // dates below. Either way the plan counts as unscheduled.
  if (!day || !phone.sellDate || phone.installmentPerMonth.value_or(0) <= 0) return {{}, 0, 0};
  return {*phone.sellDate, *day, phone.installmentCount.value_or(0)};
}

std::vector<DateTime> QistSchedule::dueDates(const PhoneRecord& phone) {
  return scheduleOf(phone).dates();
}

Rupees QistSchedule::dueBetween(const PhoneRecord& phone, DateTime from, DateTime to) {
  if (!phone.isInstallment || !phone.sellDate || phone.isFullyPaid()) return 0;
  const qint64 dates = scheduleOf(phone).countBetween(from, to);
  return heldTimes(phone.installmentPerMonth.value_or(0), dates, phone.installmentOutstanding());
}

Rupees QistSchedule::overdue(const PhoneRecord& phone, DateTime day) {
  if (!phone.isInstallment || !phone.sellDate || phone.isFullyPaid()) return 0;
  const MonthlySchedule schedule = scheduleOf(phone);
  const qint64 passed = schedule.countBefore(day);
  if (passed == 0) return 0;
  // Paying ahead makes up for passed dates: with 12 instalments of 500 and 3 passed, the 9 to come
  // bring 4500, so 5000 outstanding is 500 late and 4000 is not late at all.
  return behindSchedule(phone.installmentOutstanding(), phone.installmentPerMonth.value_or(0),
                        schedule.size() - passed);
}

Rupees QistSchedule::monthlyFor(const PhoneRecord& phone, const LastPayments& lastPayments) {
  if (phone.installmentPerMonth.value_or(0) >= 1) return *phone.installmentPerMonth;
  const auto last = lastPayments.find(phone.clientId);
  return last == lastPayments.end() ? 0 : last->second.amount;
}

namespace {

void keepLatest(LastPayments& latest, const InstallmentEntry& entry) {
  // Reversed, deleted and non-positive entries must not become the last payment, as its amount can
  // stand in for the monthly one and its date can settle a due day.
  if (entry.reversalClientId || entry.isDeleted || entry.amount <= 0) return;
  const auto [kept, added] = latest.try_emplace(entry.phoneClientId, entry.amount, entry.paymentDate);
  // Only a strictly later date replaces the kept payment, so the order of the entries matters just
  // for ties.
  if (!added && entry.paymentDate > kept->second.date) kept->second = {entry.amount, entry.paymentDate};
}

}  // namespace

LastPayments QistSchedule::lastPayments(const DovraService& dovra) {
  LastPayments latest;
  for (const InstallmentEntry& entry : dovra.box(boxes::installments).values()) keepLatest(latest, entry);
  return latest;
}

LastPayments QistSchedule::lastPayments(const Records<InstallmentEntry>& entries) {
  LastPayments latest;
  latest.reserve(entries.size());
  for (const auto& entry : entries) keepLatest(latest, *entry);
  return latest;
}

std::optional<DateTime> QistSchedule::nextMonthly(std::optional<qint64> day, DateTime from) {
  return day ? MonthlySchedule::nextOnOrAfter(*day, from) : std::nullopt;
}

DateTime QistSchedule::occurrence(qint64 day, int year, int month) {
  return clampedDayIn(year, month, day);
}

bool QistSchedule::settled(DateTime occurrence, const LastPayments& lastPayments, const QString& phoneId) {
  const auto last = lastPayments.find(phoneId);
  // For a due day on 20 March, a payment on 5 March or later settles it, and one on 4 March does
  // not.
  return last != lastPayments.end() && last->second.date.dayNumber() >= occurrence.dayNumber() - 15;
}

Rupees QistSchedule::unscheduledLate(const PhoneRecord& phone, DateTime today, const LastPayments& lastPayments) {
  const std::optional<qint64> day = dueDay(phone);
  const Rupees monthly = monthlyFor(phone, lastPayments);
  if (!day || monthly <= 0 || !phone.sellDate) return 0;
  const DateTime due = occurrence(*day, today.year(), today.month());
  // A due day that is today is not late yet, and one on or before the day of sale was never owed:
  // sold on 10 June with due day 5, nothing is late on 12 June.
  if (due.dayNumber() >= today.dayNumber() || due.dayNumber() <= phone.sellDate->dayNumber()) return 0;
  if (settled(due, lastPayments, phone.clientId)) return 0;
  return heldTimes(monthly, 1, phone.installmentOutstanding());
}

Rupees QistSchedule::unscheduledDue(const PhoneRecord& phone, DateTime from, DateTime to, DateTime today,
                                    const LastPayments& lastPayments) {
  const std::optional<qint64> day = dueDay(phone);
  const Rupees monthly = monthlyFor(phone, lastPayments);
  if (!day || monthly < 1) return 0;
  // A due day counts from today on, and only once it lies more than 15 days after the last payment.
  qint64 first = std::max(from.dayNumber(), today.dayNumber());
  if (const auto last = lastPayments.find(phone.clientId); last != lastPayments.end()) {
    // The 16 goes with the 15 in settled and must change with it. A payment on 5 March settles due
    // days up to 20 March, so counting starts on 21 March.
    first = std::max(first, last->second.date.dayNumber() + 16);
  }
  const qint64 dates = MonthlySchedule::occurrencesBetween(*day, dayWithNumber(first), to);
  return heldTimes(monthly, dates, phone.installmentOutstanding());
}

bool QistSchedule::dayFallsIn(const PhoneRecord& phone, DateTime from, DateTime to) {
  // Looks at the day alone, so a fully paid phone can match too.
  const std::optional<qint64> day = dueDay(phone);
  return day && MonthlySchedule::occurrencesBetween(*day, from, to) > 0;
}

}  // namespace kelvaro
