/*
 * Builds empty slots of days, weeks, months or years and adds records to them by date. The
 * builders go through local calendar dates, so that neighbouring slots share a midnight and leave
 * neither gap nor overlap. `Filler` then finds the slot of each record's date and adds to its
 * sums. A phone can touch two slots, one for its buying and one for its sale.
 */
#include "modules/reports/profit_series.h"

#include <algorithm>
#include <cstdlib>

#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

ProfitBucket slot(QString label, DateTime start, DateTime end) {
  return {.label = std::move(label), .start = start, .end = end};
}

// The 1st of the month `months` after that of (year, month), at midnight.
DateTime firstOfMonth(int year, int month, int months = 0) {
  // Relies on `DateTime::local` carrying a month past 12 into the next year: December plus one
  // asks for month 13.
  return DateTime::local(year, month + months, 1);
}

// The midnight of the calendar day `days` after that of `day`.
DateTime midnightAfter(DateTime day, qint64 days) {
  const DateTime start = day.toLocal().startOfDay();
  // Counts calendar days, not spans of 24 hours, so a day shortened or lengthened by a clock
  // change still ends at midnight. The day number may fall below 1 or pass the month's end, which
  // `DateTime::local` has to carry.
  return DateTime::local(start.year(), start.month(), start.day() + static_cast<int>(days));
}

}  // namespace

std::vector<ProfitBucket> ProfitSeries::slotsForRange(DateTime from, DateTime to) {
  const DateTime first = from.toLocal().startOfDay();
  const DateTime last = to.toLocal().startOfDay();
  const qint64 days = last.dayNumber() - first.dayNumber();
  std::vector<ProfitBucket> slots;
  if (days < 0) return slots;
  // Both end days get a slot, so days 44 apart give 45 slots.
  if (days <= 44) {
    for (qint64 i = 0; i <= days; ++i) {
      const DateTime start = midnightAfter(first, i);
      slots.push_back(slot(QString::number(start.day()) + u' ' + AppLocalizer::monthShort(start.month()), start,
                           midnightAfter(first, i + 1)));
    }
    return slots;
  }
  // Counts both end months: November to the next February is 12 + 2 - 11 + 1 = 4.
  const int months = (last.year() - first.year()) * 12 + last.month() - first.month() + 1;
  if (months > 24) return slotsForYears(first.year(), last.year());
  for (int i = 0; i < months; ++i) {
    const DateTime start = firstOfMonth(first.year(), first.month(), i);
    QString label = AppLocalizer::monthShort(start.month());
    // Past twelve months a month's name comes up twice, so the year tells them apart, as in "Jan
    // '26"; 2005 is padded to '05.
    if (months > 12) label += u" '"_s + QString::number(start.year() % 100).rightJustified(2, u'0');
    slots.push_back(slot(std::move(label), start, firstOfMonth(first.year(), first.month(), i + 1)));
  }
  return slots;
}

std::vector<ProfitBucket> ProfitSeries::slotsForYears(int first, int last) {
  std::vector<ProfitBucket> slots;
  for (int year = first; year <= last; ++year) {
    slots.push_back(slot(QString::number(year), DateTime::local(year), DateTime::local(year + 1)));
  }
  return slots;
}

std::vector<ProfitBucket> ProfitSeries::slotsForYear(int year) {
  std::vector<ProfitBucket> slots;
  for (int month = 1; month <= 12; ++month) {
    slots.push_back(slot(AppLocalizer::monthShort(month), firstOfMonth(year, month), firstOfMonth(year, month, 1)));
  }
  return slots;
}

std::vector<ProfitBucket> ProfitSeries::slotsForMonth(DateTime day) {
  const DateTime local = day.toLocal();
  const int year = local.year();
  const int month = local.month();
  // The fourth slot takes the rest of the month, so it has 7 to 10 days.
  return {slot("Week 1"_tr, DateTime::local(year, month, 1), DateTime::local(year, month, 8)),
          slot("Week 2"_tr, DateTime::local(year, month, 8), DateTime::local(year, month, 15)),
          slot("Week 3"_tr, DateTime::local(year, month, 15), DateTime::local(year, month, 22)),
          slot("Week 4"_tr, DateTime::local(year, month, 22), firstOfMonth(year, month, 1))};
}

std::vector<ProfitBucket> ProfitSeries::slotsForWeek(DateTime day) {
  static const char16_t* const names[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
  // Counts on `weekday` giving 1 for Monday: a Wednesday, 3, goes back two days.
  const DateTime monday = midnightAfter(day, -(day.toLocal().weekday() - 1));
  std::vector<ProfitBucket> slots;
  for (int i = 0; i < 7; ++i) {
    slots.push_back(slot(QString::fromUtf16(names[i]), midnightAfter(monday, i), midnightAfter(monday, i + 1)));
  }
  return slots;
}

ProfitSeries::Filler::Filler(std::vector<ProfitBucket> slots) : slots_(std::move(slots)) {
  // Reads `slots_`, since the parameter has been moved from. Gaps between slots are allowed; an
  // overlap or a step back in time turns the binary search off.
  for (std::size_t i = 1; i < slots_.size(); ++i) ordered_ = ordered_ && slots_[i - 1].end <= slots_[i].start;
}

// The pointer leads into `slots_` and stays good while records are added, as no slot is added or
// removed then.
ProfitBucket* ProfitSeries::Filler::slotOf(DateTime time) {
  if (ordered_) {
    // The first slot that ends after the time; it holds the time unless the time lies in a gap before it.
    const auto found = std::ranges::upper_bound(slots_, time, {}, &ProfitBucket::end);
    // A time equal to a slot's end belongs to the next one: a sale at 00:00 on the 8th falls in
    // "Week 2".
    return found != slots_.end() && found->start <= time ? &*found : nullptr;
  }
  // Without that order each slot is tried in turn, and where slots overlap the first one wins.
  const auto found =
      std::ranges::find_if(slots_, [time](const ProfitBucket& one) { return one.start <= time && time < one.end; });
  return found != slots_.end() ? &*found : nullptr;
}

void ProfitSeries::Filler::add(const PhoneRecord& phone) {
  if (phone.isDeleted) return;
  // A phone taken in trade is no purchase, yet its buy price still counts as cost once it is sold.
  if (!phone.tradeInInvoiceId) {
    if (ProfitBucket* bought = slotOf(phone.buyDate)) {
      bought->purchases += phone.buyPrice;
      bought->unitsBought += 1;
    }
  }
  // Looked up separately from the buying: a phone bought in March and sold in May adds to both
  // months, or to one if the other lies outside the slots.
  if (phone.sellDate) {
    if (ProfitBucket* sold = slotOf(*phone.sellDate)) {
      sold->sales += phone.sellPrice.value_or(0);
      sold->costOfSales += phone.buyPrice;
      sold->unitsSold += 1;
    }
  }
}

void ProfitSeries::Filler::add(const StockMovement& movement) {
  if (movement.isDeleted) return;
  const bool purchase = movement.kind == movement_kind::purchase;
  const bool returnOut = movement.kind == movement_kind::returnOut;
  const bool sale = movement.kind == movement_kind::sale;
  const bool returnIn = movement.kind == movement_kind::returnIn;
  if (!purchase && !returnOut && !sale && !returnIn) return;
  ProfitBucket* into = slotOf(movement.date);
  if (!into) return;
  const qint64 amount = movement.total();
  // The direction comes from the kind, so the sign of the quantity is dropped here.
  const qint64 units = std::abs(movement.quantity);
  if (purchase || returnOut) {
    const qint64 sign = purchase ? 1 : -1;
    into->purchases += sign * amount;
    into->unitsBought += sign * units;
  } else {
    // A return counts in the slot of its own date, not that of the sale, so a slot can go below 0.
    // Two units returned for 1,000 at a unit cost of 300 take 1,000 from sales, 2 from the units
    // and 600 from the cost.
    const qint64 sign = sale ? 1 : -1;
    into->sales += sign * amount;
    into->unitsSold += sign * units;
    into->costOfSales += sign * units * movement.unitCost;
  }
}

void ProfitSeries::Filler::add(const ExpenseEntry& expense) {
  // Expenses lower the slot's `profit`; purchases do not enter it, as goods count there through
  // the cost of what was sold.
  if (ProfitBucket* into = slotOf(expense.date)) into->expenses += expense.amount;
}

}  // namespace kelvaro
