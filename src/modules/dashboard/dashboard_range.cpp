/*
 * Builds the dashboard's day ranges and derives their length, trend bucket width and labels. The
 * factory functions bring their times to the start of a local day, which the inclusive day count
 * and the comparisons rely on. A range does not change after it is made: `renewedFor` returns a
 * copy or a new range built by `preset`.
 */
#include "modules/dashboard/dashboard_range.h"

#include <algorithm>

#include "l10n/app_localizer.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro {

DashboardRange DashboardRange::preset(DashboardRangePreset preset, DateTime now) {
  const DateTime today = now.toLocal().startOfDay();
  switch (preset) {
    case DashboardRangePreset::today:
      return {preset, today, today};
    case DashboardRangePreset::last7Days:
      // Six days back and today make seven: on 10 March the range runs from 4 to 10 March.
      return {preset, today.addDays(-6).startOfDay(), today};
    case DashboardRangePreset::thisMonth:
      return {preset, DateTime::local(today.year(), today.month(), 1), today};
    case DashboardRangePreset::last30Days:
    // The result carries the kind `last30Days`, so `isCustom` is false for it and it is renewed on
    // a later day like other presets.
    case DashboardRangePreset::custom:
      break;
  }
  return {DashboardRangePreset::last30Days, today.addDays(-29).startOfDay(), today};
}

DashboardRange DashboardRange::preset(DashboardRangePreset preset) {
  return DashboardRange::preset(preset, Clock::now());
}

DashboardRange DashboardRange::custom(DateTime a, DateTime b) {
  const DateTime first = a.toLocal().startOfDay();
  const DateTime second = b.toLocal().startOfDay();
  return {DashboardRangePreset::custom, std::min(first, second), std::max(first, second)};
}

qint64 DashboardRange::dayCount() const {
  // Adding 1 counts both ends: the 1st to the 7th is 6 + 1 = 7 days, and a range with equal ends
  // has 1.
  return end_.dayNumber() - start_.dayNumber() + 1;
}

qint64 DashboardRange::bucketDays() const {
  const qint64 days = dayCount();
  // Wider buckets keep the trend short: 210 days make 30 buckets of 7 days, and 211 days make 8 of
  // up to 30.
  if (days <= 31) return 1;
  if (days <= 210) return 7;
  return 30;
}

QString DashboardRange::label() const {
  switch (preset_) {
    case DashboardRangePreset::today:
      return "Today"_tr;
    case DashboardRangePreset::last7Days:
      return "last7Days"_tr;
    case DashboardRangePreset::last30Days:
      return "Last 30 days"_tr;
    case DashboardRangePreset::thisMonth:
      return "This month"_tr;
    case DashboardRangePreset::custom:
      break;
  }
  return formatDay(start_) + u" \u2013 "_s + formatDay(end_);
}

QString DashboardRange::lowerLabel() const {
  switch (preset_) {
    case DashboardRangePreset::today:
      return "today"_tr;
    case DashboardRangePreset::last7Days:
      return "the last 7 days"_tr;
    case DashboardRangePreset::last30Days:
      return "the last 30 days"_tr;
    case DashboardRangePreset::thisMonth:
      return "this month"_tr;
    case DashboardRangePreset::custom:
      break;
  }
  // Only a custom range gets here, and its two dates read the same inside a sentence.
  return label();
}

QString DashboardRange::formatDay(DateTime day) {
  return QString::number(day.day()) + u' ' + AppLocalizer::monthShort(day.month());
}

DashboardRange DashboardRange::renewedFor(DateTime now) const {
  // A range that already ends today comes back equal, which `DashboardStatsNotifier::setShown`
  // takes as nothing to renew.
  if (isCustom() || end_.isSameDay(now.toLocal())) return *this;
  return preset(preset_, now);
}

}  // namespace kelvaro
