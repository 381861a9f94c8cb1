/*
 * Pins the exact text given for a date, a date range and the printed stamp. Dates are built in
 * local time or UTC and shown in the shop's time, month names follow the language set in
 * AppLocalizer, and the stamp takes the present time from a clock the test sets by hand.
 */
#include "core/format/date_formatter.h"

#include <gtest/gtest.h>

#include "l10n/app_localizer.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class DateFormat : public testing::Test {
protected:
  // The language is static state that outlives a test, so it is put back to English for the next
  // one.
  ~DateFormat() override { AppLocalizer::setLanguage(Language::english); }

  const DateTime afternoon = DateTime::local(2025, 3, 5, 16, 7);
};

TEST_F(DateFormat, WritesTheDayFirst) {
  EXPECT_EQ(DateFormatter::toDisplay(afternoon), u"05/03/2025"_s);
  EXPECT_EQ(DateFormatter::toShort(afternoon), u"05/03/25"_s);
  EXPECT_EQ(DateFormatter::toFull(afternoon), u"05 Mar 2025"_s);
  EXPECT_EQ(DateFormatter::toDayMonth(afternoon), u"5 Mar"_s);
  // 20:00 in UTC is already the next day in the shop.
  EXPECT_EQ(DateFormatter::toDisplay(DateTime::utc(2025, 12, 31, 20)), u"01/01/2026"_s);
}

TEST_F(DateFormat, NamesTheMonthInTheShownLanguage) {
  AppLocalizer::setLanguage(Language::romanUrdu);
  EXPECT_EQ(DateFormatter::toFull(afternoon), u"05 March 2025"_s);
  AppLocalizer::setLanguage(Language::urdu);
  EXPECT_EQ(DateFormatter::toFull(afternoon), u"05 مارچ 2025"_s);
  EXPECT_EQ(DateFormatter::toDayMonth(afternoon), u"5 مارچ"_s);
  // Urdu is still set, so the English month can only come from inEnglish.
  EXPECT_EQ(AppLocalizer::inEnglish([&] { return DateFormatter::toFull(afternoon); }), u"05 Mar 2025"_s);
}

TEST_F(DateFormat, RangeOfOneDayIsOneDate) {
  EXPECT_EQ(DateFormatter::range(DateTime::local(2025, 3, 1, 9), DateTime::local(2025, 3, 1, 18)), u"01 Mar 2025"_s);
  // One hour apart but on two calendar days: dates decide, not elapsed time.
  EXPECT_EQ(DateFormatter::range(DateTime::local(2025, 3, 1, 23), DateTime::local(2025, 3, 2)),
            u"01 Mar 2025 to 02 Mar 2025"_s);
}

TEST_F(DateFormat, PrintedStampUsesATwelveHourClock) {
  const std::pair<DateTime, QString> cases[] = {
      {DateTime::local(2025, 3, 5, 16, 7), u"Printed 05 Mar 2025, 04:07 PM"_s},
      {DateTime::local(2025, 3, 5, 0, 5), u"Printed 05 Mar 2025, 12:05 AM"_s},
      {DateTime::local(2025, 3, 5, 12, 30), u"Printed 05 Mar 2025, 12:30 PM"_s},
  };
  for (const auto& [now, text] : cases) {
    const ManualClock clock(now);
    EXPECT_EQ(DateFormatter::printed(), text);
  }
}

}  // namespace
}  // namespace kelvaro
