/*
 * Computes a bill's subtotal, discount, tax and total in one pass, then spreads the total over the
 * lines so that the amounts add up to it exactly.
 */
#include "modules/khata/sale_totals.h"

#include <algorithm>
#include <limits>

namespace kelvaro {

namespace {

Rupees saturated(__int128 value) {
  return Rupees(std::clamp<__int128>(value, std::numeric_limits<Rupees>::min(), std::numeric_limits<Rupees>::max()));
}

}  // namespace

SaleTotalsResult SaleTotals::compute(const QString& type, std::span<const Rupees> lines, Rupees shipping,
                                     TypedDecimal discountValue, TypedDecimal taxPercent) {
  SaleTotalsResult result;
  __int128 sum = 0;
  for (const Rupees line : lines) sum += line;
  result.subtotal = saturated(sum);
  result.shipping = shipping;

  const Rupees rawDiscount =
      type == discount_type::percentage ? discountValue.timesRounded(result.subtotal, 100) : discountValue.rounded();
  // The upper bound is raised to at least 0 because std::clamp needs ordered bounds, and a
  // negative subtotal would break that.
  result.discount = std::clamp<Rupees>(rawDiscount, 0, std::max<Rupees>(result.subtotal, 0));
  result.tax = taxPercent.timesRounded(result.subtotal - result.discount, 100);
  result.total = saturated(__int128(result.subtotal) + result.tax + shipping - result.discount);

  if (lines.empty()) return result;
  const qsizetype count = qsizetype(lines.size());
  result.lineAmounts.reserve(lines.size());
  Rupees left = result.total;
  for (qsizetype i = 0; i + 1 < count; ++i) {
    // With lines of 1, 1, 1, 1 and a total of 2, each share of a half rounds up to 1. The first
    // two lines take 1 each, nothing is left, and the last two get 0.
    const Rupees share = result.subtotal >= 1 ? shareOf(result.total, lines[size_t(i)], result.subtotal)
                                              : shareOf(result.total, 1, count);
    // Rounding the earlier lines up must not leave the last one below zero.
    const Rupees given = std::min(share, std::max<Rupees>(left, 0));
    result.lineAmounts.push_back(given);
    left -= given;
  }
  result.lineAmounts.push_back(left);
  return result;
}

}  // namespace kelvaro
