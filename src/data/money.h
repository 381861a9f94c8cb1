#pragma once

#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace kelvaro {

/// Money is whole rupees.
using Rupees = qint64;

/// The most digits that a typed amount and a typed quantity may have.
inline constexpr int maxAmountDigits = 12;
inline constexpr int maxQuantityDigits = 6;

/// `amount` × `numerator` ÷ `denominator`, exactly, with a half rounded away from zero. A result beyond 64 bits is
/// capped. The denominator must not be 0.
constexpr Rupees shareOf(Rupees amount, qint64 numerator, qint64 denominator) {
  const __int128 product = __int128(amount) * numerator * (denominator < 0 ? -1 : 1);
  const __int128 divisor = denominator < 0 ? -__int128(denominator) : denominator;
  const __int128 rounded = (product + (product < 0 ? -divisor : divisor) / 2) / divisor;
  return Rupees(std::clamp<__int128>(rounded, std::numeric_limits<Rupees>::min(), std::numeric_limits<Rupees>::max()));
}

constexpr Rupees divideRounded(Rupees amount, qint64 divisor) {
  return shareOf(amount, 1, divisor);
}

}  // namespace kelvaro
