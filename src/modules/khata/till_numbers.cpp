/*
 * Turns text typed at the till into whole numbers with integer arithmetic alone, so no amount
 * passes through floating point. `parseDecimal` gathers units and scale, `timesRounded` applies
 * them to an amount with one rounded division, and `shippingValue` chains the two; `digitsValue`
 * stands apart and merely collects digits.
 */
#include "modules/khata/till_numbers.h"

#include <algorithm>
#include <limits>

namespace kelvaro {

namespace {

// Fits 64 bits up to exponent 18; a parsed scale stops at `maxDecimalDigits`.
constexpr qint64 powerOfTen(int exponent) {
  qint64 power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

}  // namespace

Rupees TypedDecimal::timesRounded(Rupees amount, qint64 divisor) const {
  // units and amount fit 64 bits each, and 10^scale × divisor stays below 2^127, so one 128-bit division is exact.
  const __int128 numerator = __int128(amount) * units;
  const __int128 denominator = __int128(powerOfTen(scale)) * divisor;
  const __int128 half = denominator / 2;
  // Division truncates towards zero, so half is added on the side of the sign: 2.5 is 25 / 10, (25
  // + 5) / 10 = 3, and -2.5 gives -3.
  const __int128 quotient = (numerator < 0 ? numerator - half : numerator + half) / denominator;
  return Rupees(std::clamp<__int128>(quotient, std::numeric_limits<Rupees>::min(), std::numeric_limits<Rupees>::max()));
}

qint64 digitsValue(QStringView text) {
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') continue;
    const int digit = c.unicode() - u'0';
    // Tested before the multiplication, because signed overflow is undefined.
    if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<TypedDecimal> parseDecimal(QStringView text) {
  text = text.trimmed();
  bool negative = false;
  if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text = text.mid(1);
  }
  TypedDecimal number;
  int digits = 0;
  bool point = false;
  for (const QChar c : text) {
    if (c == u'.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    // Leading zeros count too; the cap keeps `units` from overflowing.
    if (++digits > maxDecimalDigits) return std::nullopt;
    number.units = number.units * 10 + (c.unicode() - u'0');
    if (point) ++number.scale;
  }
  // Refuses "", "-" and "."; "5." and ".5" pass as {5, 0} and {5, 1}.
  if (digits == 0) return std::nullopt;
  if (negative) number.units = -number.units;
  return number;
}

Rupees shippingValue(QStringView text) {
  const std::optional<TypedDecimal> number = parseDecimal(text);
  return number ? std::max<Rupees>(number->rounded(), 0) : 0;
}

}  // namespace kelvaro
