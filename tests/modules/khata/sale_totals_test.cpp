/*
 * Checks how a sale's discount, tax and shipping become whole-rupee line amounts, and how typed
 * figures are read. Discount and tax pass through parseDecimal into compute as exact decimals, so
 * 2.3 arrives as 23 with one decimal place. Wherever a case in the table has lines, its expected
 * line amounts add up to its expected total.
 */
#include "modules/khata/sale_totals.h"

#include <gmock/gmock.h>

#include "modules/khata/till_numbers.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using testing::ElementsAreArray;

// Throws std::bad_optional_access on text that parseDecimal refuses, so a mistyped figure in a
// case cannot pass for zero.
TypedDecimal decimal(const QString& text) {
  return parseDecimal(text).value();
}

struct TotalsCase {
  const char* name;
  QString type;
  std::vector<Rupees> lines;
  Rupees shipping;
  QString discount;
  QString tax;
  Rupees expectedDiscount;
  Rupees expectedTax;
  Rupees expectedTotal;
  std::vector<Rupees> expectedLines;
};

// The discount is capped at the subtotal, tax is worked out on what remains, and shipping goes on
// untaxed. With 150% off 1,000, the discount is 1,000, the tax is 10% of 0 and the total is the 70
// of shipping. Halves go up: 5% of 1,010 is 50.5, charged as 51.
TEST(SaleTotals, DiscountTaxAndShippingAreSpreadOverTheLinesToTheRupee) {
  const std::vector<TotalsCase> cases = {
      {"ten percent off", discount_type::percentage, {1'000, 2'000}, 0, u"10"_s, u"0"_s, 300, 0, 2'700, {900, 1'800}},
      {"a fixed discount split unevenly",
       discount_type::fixed,
       {100, 100, 100},
       0,
       u"100"_s,
       u"0"_s,
       100,
       0,
       200,
       {67, 67, 66}},
      {"a tax half rounds up", discount_type::fixed, {1'010}, 0, u"0"_s, u"5"_s, 0, 51, 1'061, {1'061}},
      {"a typed half rupee of discount", discount_type::fixed, {1'000}, 0, u"99.5"_s, u"0"_s, 100, 0, 900, {900}},
      {"a discount above the subtotal", discount_type::fixed, {500}, 0, u"800"_s, u"0"_s, 500, 0, 0, {0}},
      {"a percentage above a hundred", discount_type::percentage, {1'000}, 70, u"150"_s, u"10"_s, 1'000, 0, 70, {70}},
      {"unpriced lines share the shipping", discount_type::fixed, {0, 0}, 100, u"0"_s, u"0"_s, 0, 0, 100, {50, 50}},
      {"percentages are exact", discount_type::percentage, {1'500}, 0, u"2.3"_s, u"0"_s, 35, 0, 1'465, {1'465}},
      {"an empty bill is its shipping", discount_type::fixed, {}, 250, u"0"_s, u"0"_s, 0, 0, 250, {}},
      // Rounding the earlier lines up would leave the last one at -1.
      {"no line goes below zero",
       discount_type::fixed,
       {1'000, 1'000, 1'000, 1},
       0,
       u"2999"_s,
       u"0"_s,
       2'999,
       0,
       2,
       {1, 1, 0, 0}},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SaleTotalsResult result =
        SaleTotals::compute(c.type, c.lines, c.shipping, decimal(c.discount), decimal(c.tax));
    EXPECT_EQ(result.discount, c.expectedDiscount);
    EXPECT_EQ(result.tax, c.expectedTax);
    EXPECT_EQ(result.total, c.expectedTotal);
    EXPECT_THAT(result.lineAmounts, ElementsAreArray(c.expectedLines));
  }
}

TEST(SaleTotals, ASingleLineTakesTheWholeTotal) {
  const SaleTotalsResult result = SaleTotals::compute(discount_type::percentage, std::vector<Rupees>{4'999}, 120,
                                                      decimal(u"7.5"_s), decimal(u"16"_s));
  // Asserted first because front() on an empty vector is undefined. The sum is 4,999 less 375,
  // plus 740 tax and 120 shipping: 5,484.
  ASSERT_EQ(result.lineAmounts.size(), 1u);
  EXPECT_EQ(result.lineAmounts.front(), result.total);
}

TEST(TillNumbers, AmountsAreTheirDigitsAndDecimalsAreReadExactly) {
  EXPECT_EQ(digitsValue(u"Rs. 1,500/-"), 1'500);
  EXPECT_EQ(digitsValue(u"-300"), 300);
  EXPECT_EQ(digitsValue(u"none"), 0);
  EXPECT_EQ(digitsValue(u"99999999999999999999"), 0);  // beyond 64 bits

  // The digits as one integer, then the number of decimal places: 2.30 keeps its trailing zero as
  // 230 with 2.
  EXPECT_EQ(parseDecimal(u" 2.30 "), (TypedDecimal{230, 2}));
  EXPECT_EQ(parseDecimal(u".5"), (TypedDecimal{5, 1}));
  EXPECT_EQ(parseDecimal(u"-4"), (TypedDecimal{-4, 0}));
  for (const QString& text : {u""_s, u"."_s, u"1.2.3"_s, u"1e5"_s, u"12 000"_s, u"1234567890123456"_s}) {
    EXPECT_EQ(parseDecimal(text), std::nullopt) << text.toStdString();
  }

  // The shipping is a decimal to the rupee, not its digits run together.
  EXPECT_EQ(shippingValue(u"150.50"), 151);
  EXPECT_EQ(shippingValue(u"150.49"), 150);
  // Unlike digitsValue, the whole text must be a decimal, so a currency prefix gives 0.
  EXPECT_EQ(shippingValue(u"Rs 150"), 0);
  EXPECT_EQ(shippingValue(u"-20"), 0);
}

}  // namespace
}  // namespace kelvaro
