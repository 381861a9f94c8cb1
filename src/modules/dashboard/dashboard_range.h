#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include "platform/date_time.h"

namespace kelvaro {

enum class DashboardRangePreset : quint8 { today, last7Days, last30Days, thisMonth, custom };

/// The days over which the dashboard shows its range figures and trend: both ends are local midnights, `end`
/// included and never before `start`.
class DashboardRange {
public:
  /// The range of a preset on the day of `now`; it always ends today. `custom` is no preset of its own and gives the
  /// last 30 days.
  static DashboardRange preset(DashboardRangePreset preset, DateTime now);
  static DashboardRange preset(DashboardRangePreset preset);
  /// From the earlier to the later day of the two times, in either order.
  static DashboardRange custom(DateTime a, DateTime b);

  DashboardRangePreset kind() const { return preset_; }
  DateTime start() const { return start_; }
  DateTime end() const { return end_; }
  bool isCustom() const { return preset_ == DashboardRangePreset::custom; }

  /// Whole days from start to end, both included.
  qint64 dayCount() const;
  /// The width of one trend bucket: 1 up to 31 days, 7 up to 210, else 30.
  qint64 bucketDays() const;
  bool contains(DateTime day) const { return day >= start_ && day <= end_; }

  /// "Last 7 days", or the two days joined by an en dash for a custom range; translated.
  QString label() const;
  /// As `label`, to stand inside a sentence.
  QString lowerLabel() const;
  /// "5 Jan": the day without a leading zero and the short month.
  static QString formatDay(DateTime day);

  /// A preset range made on an earlier day is made anew for `now`; a custom range stays as it is.
  DashboardRange renewedFor(DateTime now) const;

  friend bool operator==(const DashboardRange&, const DashboardRange&) = default;
  friend size_t qHash(const DashboardRange& range, size_t seed = 0) {
    return qHashMulti(seed, quint8(range.preset_), range.start_.microsecondsSinceEpoch(),
                      range.end_.microsecondsSinceEpoch());
  }

private:
  DashboardRange(DashboardRangePreset preset, DateTime start, DateTime end)
      : preset_(preset), start_(start), end_(end) {}

  DashboardRangePreset preset_;
  DateTime start_;
  DateTime end_;
};

}  // namespace kelvaro
