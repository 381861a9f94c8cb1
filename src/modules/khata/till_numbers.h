#pragma once

#include <QStringView>
#include <optional>

#include "data/money.h"

namespace kelvaro {

/// A number as the till's inputs take it, kept exactly: `units` ÷ 10^`scale`. 2.3 is {23, 1}.
struct TypedDecimal {
  qint64 units = 0;
  int scale = 0;

  /// `amount` × this ÷ `divisor`, to the nearest whole number, halves away from zero. `divisor` must be above 0.
  Rupees timesRounded(Rupees amount, qint64 divisor = 1) const;
  /// This number to the nearest whole number, halves away from zero.
  Rupees rounded() const { return timesRounded(1); }

  bool operator==(const TypedDecimal&) const = default;
};

/// The most digits a typed decimal number may have, before and after its point together.
inline constexpr int maxDecimalDigits = 15;

/// A whole amount as typed: every character but 0 to 9 dropped, the rest read as a decimal integer. No digits, or a
/// number beyond 64 bits, reads as 0, so "Rs. 1,500/-" is 1500 and a minus sign is ignored.
qint64 digitsValue(QStringView text);

/// A decimal number: surrounding blanks, an optional sign, digits with at most one point and at least one digit.
/// None for anything else and for more than `maxDecimalDigits` digits.
std::optional<TypedDecimal> parseDecimal(QStringView text);

/// A typed shipping charge: a decimal number rounded to whole rupees, halves away from zero ("150.50" is 151);
/// 0 when the text is not a number or is below 0.
Rupees shippingValue(QStringView text);

}  // namespace kelvaro
