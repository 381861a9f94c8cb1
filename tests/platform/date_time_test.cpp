/*
 * Checks how date texts are read and written back, which fields one instant shows in UTC and in
 * local time, how calendar parts outside their range roll over, and how a clock moved by hand
 * announces midnight. The expected values hold where local time is five hours ahead of UTC.
 * Equality compares instants, so a local and a UTC value can be equal while their fields differ.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

TEST(DateTime, ReadsIso8601AndWritesItInFull) {
  const std::pair<QString, OptionalText> cases[] = {
      {"2024-05-01", "2024-05-01T00:00:00.000"},
      {"20240501 1030", "2024-05-01T10:30:00.000"},
      {"2024-05-01T10:00:00.1234567Z", "2024-05-01T10:00:00.123456Z"},
      {"2024-05-01T02:00:00.5+05:00", "2024-04-30T21:00:00.500Z"},
      {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
      {"2023-02-29", "2023-03-01T00:00:00.000"},
      {"+057000-01-01T00Z", "+057000-01-01T00:00:00.000Z"},
      {"999999-01-01", std::nullopt},
      {"01/05/2024", std::nullopt},
      {"2024-05-01\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(DateTime::parse(text).transform(&DateTime::toIso8601String), expected) << text.toStdString();
  }
}

TEST(DateTime, FieldsAreThoseOfTheZoneItIsHeldIn) {
  const auto night = DateTime::local(2026, 3, 9, 2, 30);
  EXPECT_EQ(night, DateTime::utc(2026, 3, 8, 21, 30));
  EXPECT_EQ(night.date(), QDate(2026, 3, 9));
  EXPECT_EQ(night.weekday(), 1);
  EXPECT_EQ(night.toUtc().day(), 8);
  // The day is taken in UTC, the 8th, but the midnight returned is the local one of that day.
  EXPECT_EQ(night.toUtc().startOfDay(), DateTime::local(2026, 3, 8));
  EXPECT_EQ(DateTime::local(2026, 3, 9, 2, 30, 15).secondOfDay(), 2 * 3600 + 30 * 60 + 15);
  EXPECT_EQ(night.toUtc().secondOfDay(), 21 * 3600 + 30 * 60);
  EXPECT_EQ(DateTime::fromMicroseconds(-1, true).secondOfDay(), 24 * 3600 - 1);
}

TEST(DateTime, CalendarStepsRollOver) {
  EXPECT_EQ(DateTime::local(2025, 14, 0), DateTime::local(2026, 1, 31));
  EXPECT_EQ(DateTime::local(2024, 2, 28, 17).addDays(2), DateTime::local(2024, 3, 1, 17));
  // Month 0 of 2025 is December 2024, so month -10 is February 2024, in a leap year.
  EXPECT_EQ(daysInMonth(2025, -10), 29);
  // Rounded down, not towards zero, which would give 0.
  EXPECT_EQ(DateTime::fromMicroseconds(-1).millisecondsSinceEpoch(), -1);
}

TEST(Clock, SaysOnceThatANewDayHasBegun) {
  ManualClock clock(DateTime::local(2026, 3, 9, 23, 58));
  int days = 0;
  const Connection listening = Clock::newDay().connect([&] { ++days; });
  // The second step reaches midnight; the three after it must stay silent.
  for (int minute = 0; minute < 5; ++minute) clock.advance(1min);
  EXPECT_EQ(days, 1);
  EXPECT_EQ(Clock::today(), DateTime::local(2026, 3, 10));
}

}  // namespace
}  // namespace kelvaro
