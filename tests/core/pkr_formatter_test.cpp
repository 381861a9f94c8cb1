/*
 * Checks how PkrFormatter turns rupee amounts into short and grouped text, and text back into
 * amounts. A static switch, setUsesLacCrore, decides which form format() and formatNoPrefix()
 * give, so the formatting tests share a fixture that puts it back. The two parsing tests do
 * without the fixture, since they do not touch the switch.
 */
#include "core/format/pkr_formatter.h"

#include <limits>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

constexpr Rupees most = std::numeric_limits<Rupees>::max();
// Has no positive counterpart in Rupees, so a formatter that simply negated it would overflow.
constexpr Rupees least = std::numeric_limits<Rupees>::min();

class PkrFormat : public testing::Test {
protected:
  // Without this, the tests that expect the short form would depend on which test ran before them.
  ~PkrFormat() override { PkrFormatter::setUsesLacCrore(true); }
};

TEST_F(PkrFormat, ShortFormRoundsTheQuotientAsTheDoubleHoldsIt) {
  // The unit is chosen before rounding: 99,950 is below one lac, so its 99.95 becomes 100K and not
  // 1 Lac. Thousands and lacs keep one decimal at most, crores two, and trailing zeros go.
  const std::pair<Rupees, QString> cases[] = {
      {0, u"0"_s},
      {999, u"999"_s},
      {1'000, u"1K"_s},
      {1'250, u"1.3K"_s},
      {2'250, u"2.3K"_s},  // 2.25 is exact: the tie goes away from zero
      {2'650, u"2.6K"_s},  // 2.65 is held as 2.6499...
      {15'000, u"15K"_s},
      {99'950, u"100K"_s},
      {99'999, u"100K"_s},
      {100'000, u"1 Lac"_s},
      {150'000, u"1.5 Lac"_s},
      {1'250'000, u"12.5 Lac"_s},
      {9'999'999, u"100 Lac"_s},
      {10'000'000, u"1 Cr"_s},
      {10'050'000, u"1 Cr"_s},  // 1.005 is held as 1.00499...
      {12'500'000, u"1.25 Cr"_s},
      {-999, u"-999"_s},
      {-2'500, u"-2.5K"_s},
      {-150'000, u"-1.5 Lac"_s},
      {most, u"922337203685.48 Cr"_s},
      {least, u"-922337203685.48 Cr"_s},
  };
  for (const auto& [amount, text] : cases) {
    EXPECT_EQ(PkrFormatter::lacCrore(amount), text) << amount;
    EXPECT_EQ(PkrFormatter::formatNoPrefix(amount), text) << amount;
  }
  EXPECT_EQ(PkrFormatter::format(150'000), u"PKR 1.5 Lac"_s);
}

TEST_F(PkrFormat, FullFormGroupsInThrees) {
  PkrFormatter::setUsesLacCrore(false);
  // The sign is no digit for the grouping: -500 gets no comma and -100,000 gets one.
  const std::pair<Rupees, QString> cases[] = {
      {0, u"0"_s},
      {999, u"999"_s},
      {1'000, u"1,000"_s},
      {-500, u"-500"_s},
      {-100'000, u"-100,000"_s},
      {1'234'567, u"1,234,567"_s},
      {least, u"-9,223,372,036,854,775,808"_s},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(PkrFormatter::formatNoPrefix(amount), text) << amount;
  EXPECT_EQ(PkrFormatter::format(1'234'567), u"PKR 1,234,567"_s);
  EXPECT_EQ(PkrFormatter::formatCompact(1'234'567), u"PKR 1,234,567"_s);
}

TEST_F(PkrFormat, FullFormatterIgnoresTheShortForm) {
  // The short form has to be on here, or the full text below would prove nothing.
  ASSERT_TRUE(PkrFormatter::usesLacCrore());
  EXPECT_EQ(PkrFormatter::formatFull(1'250'000), u"PKR 1,250,000"_s);
  EXPECT_EQ(PkrFormatter::grouped(-1'250'000), u"-1,250,000"_s);
}

TEST(PkrParse, TakesTheDigitsBeforeTheDecimalPoint) {
  // The sign is dropped and paisas are cut off, so -1,250.50 gives 1,250. The dot of "Rs." does
  // not count as a decimal point. Text without digits and a number past the largest Rupees both
  // give 0.
  const std::pair<QString, Rupees> cases[] = {
      {u"PKR 12,500"_s, 12'500},
      {u"-1,250.50"_s, 1'250},
      {u"1500.50"_s, 1'500},
      {u"Rs. 1,500/-"_s, 1'500},
      {u"Rs 1,500/-"_s, 1'500},
      {u""_s, 0},
      {u"PKR"_s, 0},
      {u"9223372036854775807"_s, most},
      {u"9223372036854775808"_s, 0},
      {u"PKR 123,456,789,012,345,678,901"_s, 0},
  };
  for (const auto& [text, amount] : cases) EXPECT_EQ(PkrFormatter::parse(text), amount) << text.toStdString();
}

TEST(PkrFormatter, ATypedAmountWithoutDigitsIsNoAmount) {
  // Here a typed 0 can be told from no amount, which parse() gives as 0 too.
  const std::pair<QString, std::optional<Rupees>> cases[] = {
      {u"25000.00"_s, 25'000},
      {u"12.5"_s, 12},
      {u"Rs. 1,500/-"_s, 1'500},
      {u"0"_s, 0},
      {u""_s, std::nullopt},
      {u"Rs."_s, std::nullopt},
      {u"9223372036854775808"_s, std::nullopt},
  };
  for (const auto& [text, amount] : cases) EXPECT_EQ(PkrFormatter::parseTyped(text), amount) << text.toStdString();
}

}  // namespace
}  // namespace kelvaro
