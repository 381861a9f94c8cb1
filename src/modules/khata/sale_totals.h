#pragma once

#include <QString>
#include <span>
#include <vector>

#include "data/money.h"
#include "modules/khata/till_numbers.h"
#include "platform/text.h"

namespace kelvaro {

/// How a bill's discount is typed.
namespace discount_type {
inline const QString fixed = u"fixed"_s;
inline const QString percentage = u"percentage"_s;
}  // namespace discount_type

/// A bill's figures, in whole rupees.
struct SaleTotalsResult {
  Rupees subtotal = 0;
  Rupees discount = 0;
  Rupees tax = 0;
  Rupees shipping = 0;
  Rupees total = 0;
  /// The total spread over the lines, one amount per line in the order given; they add up to `total`.
  std::vector<Rupees> lineAmounts;
};

/// The arithmetic of a bill.
class SaleTotals {
public:
  /// Subtotal = the lines' sum; discount = the value (or that percentage of the subtotal) to the nearest rupee,
  /// within 0 and the subtotal; tax = that percentage of what is left after the discount, to the nearest rupee;
  /// total = subtotal − discount + tax + shipping. Halves round away from zero. The total is spread over the lines
  /// by their share of the subtotal (evenly when the subtotal is 0): each line but the last gets its share rounded,
  /// but never more than is left of the total; the last gets the rest. Any `type` other than "percentage" is fixed.
  static SaleTotalsResult compute(const QString& type, std::span<const Rupees> lines, Rupees shipping,
                                  TypedDecimal discountValue, TypedDecimal taxPercent);
};

}  // namespace kelvaro
