/*
 * Checks how DashboardRange turns a preset or two chosen dates into whole days, a bucket width and
 * a label. Start and end both belong to the range, so a single day counts as 1. Presets are worked
 * out from a given moment and can be renewed for a later one, while custom ranges stay as chosen.
 */
#include "modules/dashboard/dashboard_range.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace kelvaro {
namespace {

DateTime day(int year, int month, int dayOfMonth) {
  return DateTime::local(year, month, dayOfMonth);
}

TEST(DashboardRange, PresetsCountBackOnTheCalendar) {
  struct Case {
    DashboardRangePreset preset;
    DateTime now;
    DateTime start;
    DashboardRangePreset made;
  };
  // Seven days include today, so the start lies six days back: from 3 March 2024 over the leap day
  // to 26 February, and from 3 January into the old year. Thirty days go back 29, from 9 March to
  // 8 February. The custom preset has no dates of its own and becomes the last 30 days.
  const Case cases[] = {
      {DashboardRangePreset::today, DateTime::local(2026, 3, 9, 23, 59), day(2026, 3, 9), DashboardRangePreset::today},
      {DashboardRangePreset::last7Days, DateTime::local(2024, 3, 3, 8), day(2024, 2, 26),
       DashboardRangePreset::last7Days},
      {DashboardRangePreset::last7Days, DateTime::local(2026, 1, 3, 8), day(2025, 12, 28),
       DashboardRangePreset::last7Days},
      {DashboardRangePreset::last30Days, DateTime::local(2026, 3, 9, 8), day(2026, 2, 8),
       DashboardRangePreset::last30Days},
      {DashboardRangePreset::thisMonth, DateTime::local(2026, 3, 1, 8), day(2026, 3, 1),
       DashboardRangePreset::thisMonth},
      {DashboardRangePreset::custom, DateTime::local(2026, 3, 9, 8), day(2026, 2, 8), DashboardRangePreset::last30Days},
  };
  for (const Case& c : cases) {
    const DashboardRange range = DashboardRange::preset(c.preset, c.now);
    EXPECT_EQ(range.start(), c.start) << c.now.toIso8601String().toStdString();
    // The end is the start of the last day, whatever the hour of now.
    EXPECT_EQ(range.end(), c.now.startOfDay());
    EXPECT_EQ(range.kind(), c.made);
  }
  EXPECT_EQ(DashboardRange::preset(DashboardRangePreset::thisMonth, day(2026, 3, 1)).bucketDays(), 1);
  EXPECT_EQ(DashboardRange::preset(DashboardRangePreset::custom, day(2026, 3, 9)).label(), u"Last 30 days"_s);
}

TEST(DashboardRange, BucketsWidenWithTheDays) {
  // Both sides of each limit: up to 31 days one point per day, up to 210 one per 7 days, beyond
  // that one per 30.
  const std::pair<int, qint64> cases[] = {{1, 1}, {31, 1}, {32, 7}, {210, 7}, {211, 30}};
  for (const auto& [days, width] : cases) {
    // The last day is included, so a range of 32 days ends 31 days after its start.
    const DashboardRange range = DashboardRange::custom(day(2025, 1, 1), day(2025, 1, 1).addDays(days - 1));
    EXPECT_EQ(range.dayCount(), days);
    EXPECT_EQ(range.bucketDays(), width) << days;
  }
}

TEST(DashboardRange, CustomTakesTheDaysInEitherOrder) {
  // The later date comes first and both carry a time. The range swaps them and cuts them to whole
  // days, so it equals one made from plain dates in order.
  const DashboardRange range =
      DashboardRange::custom(DateTime::local(2026, 2, 11, 18, 30), DateTime::local(2026, 1, 5, 9));
  EXPECT_EQ(range, DashboardRange::custom(day(2026, 1, 5), day(2026, 2, 11)));
  EXPECT_EQ(range.start(), day(2026, 1, 5));
  EXPECT_EQ(range.end(), day(2026, 2, 11));
  EXPECT_EQ(range.label(), u"5 Jan \u2013 11 Feb"_s);
  // Dates keep their capitals, so the lower-case label is the same.
  EXPECT_EQ(range.lowerLabel(), range.label());
}

TEST(DashboardRange, APresetMovesOnAtMidnightAndACustomRangeStays) {
  const DashboardRange week = DashboardRange::preset(DashboardRangePreset::last7Days, DateTime::local(2026, 3, 9, 23));
  const DateTime afterMidnight = DateTime::local(2026, 3, 10, 0, 5);
  // Within the same day renewing changes nothing; five minutes past midnight the whole week shifts
  // by one day.
  EXPECT_EQ(week.renewedFor(DateTime::local(2026, 3, 9, 23, 59)), week);
  EXPECT_EQ(week.renewedFor(afterMidnight), DashboardRange::preset(DashboardRangePreset::last7Days, afterMidnight));

  const DashboardRange custom = DashboardRange::custom(day(2026, 3, 1), day(2026, 3, 9));
  EXPECT_EQ(custom.renewedFor(afterMidnight), custom);
}

}  // namespace
}  // namespace kelvaro
