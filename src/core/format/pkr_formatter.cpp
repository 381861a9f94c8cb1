/*
 * Turns rupee amounts into text and typed text back into amounts. Formatting splits an amount into
 * an unsigned magnitude and a sign and writes the digits backwards from the end of a fixed buffer;
 * the short form first divides by its unit and rounds in integer arithmetic. One switch for the
 * whole process decides which form the preference-dependent methods give.
 */
#include "core/format/pkr_formatter.h"

#include <QStringBuilder>
#include <array>
#include <atomic>
#include <cmath>
#include <string_view>

#include "platform/text.h"

namespace kelvaro {
namespace {

// No other data is published through this flag, so relaxed loads and stores are enough.
std::atomic<bool> lacCroreOn = true;

constexpr std::array<quint64, 3> powersOfTen = {1, 10, 100};

// Negates after the cast to unsigned, which is defined even for the lowest amount, where negating
// the signed value would overflow.
quint64 magnitudeOf(Rupees amount) {
  return amount < 0 ? 0 - quint64(amount) : quint64(amount);
}

QString groupedMagnitude(quint64 magnitude, bool negative) {
  // At most 20 digits, 6 commas and a sign, 27 characters in all, so the buffer cannot overrun.
  std::array<char16_t, 32> text;
  auto at = text.size();
  for (int digits = 0; digits == 0 || magnitude > 0; ++digits, magnitude /= 10) {
    if (digits > 0 && digits % 3 == 0) text[--at] = u',';
    text[--at] = char16_t(u'0' + magnitude % 10);
  }
  if (negative) text[--at] = u'-';
  return QStringView(text.data() + at, qsizetype(text.size() - at)).toString();
}

/// `value` × 10^decimals, rounded as the exact binary value of `value`, a tie going up. `value` is at least 1.
quint64 scaledAndRounded(double value, int decimals) {
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  const auto mantissa = quint64(std::ldexp(fraction, 53));  // value = mantissa × 2^(exponent - 53), exactly
  const unsigned __int128 scaled = (unsigned __int128)mantissa * powersOfTen[std::size_t(decimals)];
  // 2.25 with one decimal: the exponent is 2 and the shift 51, `scaled` stands for 22.5, and
  // adding half a unit before the shift gives 23.
  const int shift = 53 - exponent;
  if (shift <= 0) return quint64(scaled << -shift);
  return quint64((scaled + ((unsigned __int128)1 << (shift - 1))) >> shift);
}

/// `magnitude` ÷ `unit` with the given decimals, trailing zeros and a bare point dropped, then the suffix.
QString shortened(quint64 magnitude, bool negative, double unit, int decimals, std::u16string_view suffix) {
  quint64 rounded = scaledAndRounded(double(magnitude) / unit, decimals);
  int shownDecimals = decimals;
  // 1,000,000 in lacs arrives as 100 with one decimal and becomes 10 with none: "10 Lac".
  for (; shownDecimals > 0 && rounded % 10 == 0; --shownDecimals) rounded /= 10;

  std::array<char16_t, 32> text;
  auto at = text.size() - suffix.size();
  std::ranges::copy(suffix, text.begin() + qsizetype(at));
  for (int digits = 0; digits <= shownDecimals || rounded > 0; ++digits, rounded /= 10) {
    if (digits == shownDecimals && digits > 0) text[--at] = u'.';
    text[--at] = char16_t(u'0' + rounded % 10);
  }
  if (negative) text[--at] = u'-';
  return QStringView(text.data() + at, qsizetype(text.size() - at)).toString();
}

}  // namespace

QString PkrFormatter::format(Rupees amount) {
  return u"PKR " % formatNoPrefix(amount);
}

QString PkrFormatter::formatNoPrefix(Rupees amount) {
  return usesLacCrore() ? lacCrore(amount) : grouped(amount);
}

QString PkrFormatter::formatFull(Rupees amount) {
  return u"PKR " % grouped(amount);
}

QString PkrFormatter::grouped(Rupees amount) {
  return groupedMagnitude(magnitudeOf(amount), amount < 0);
}

QString PkrFormatter::lacCrore(Rupees amount) {
  const quint64 magnitude = magnitudeOf(amount);
  // Also keeps the quotient at 1 or more, as `scaledAndRounded` requires.
  if (magnitude < 1'000) return grouped(amount);
  const bool negative = amount < 0;
  if (magnitude >= 10'000'000) return shortened(magnitude, negative, 1e7, 2, u" Cr");
  if (magnitude >= 100'000) return shortened(magnitude, negative, 1e5, 1, u" Lac");
  return shortened(magnitude, negative, 1e3, 1, u"K");
}

bool PkrFormatter::usesLacCrore() {
  return lacCroreOn.load(std::memory_order_relaxed);
}

void PkrFormatter::setUsesLacCrore(bool on) {
  lacCroreOn.store(on, std::memory_order_relaxed);
}

Rupees PkrFormatter::parse(QStringView text) {
  // An empty field and a typed 0 look the same here; only `parseTyped` tells them apart.
  return parseTyped(text).value_or(0);
}

std::optional<Rupees> PkrFormatter::parseTyped(QStringView text) {
  // Paisa are dropped, not read as more rupees; a "." that follows no digit ("Rs. 1,500") is no decimal point.
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (text[i] == u'.' && text[i - 1].isDigit()) {
      text = text.first(i);
      break;
    }
  }
  const QString digits = digitsOf(text);
  if (digits.isEmpty()) return std::nullopt;
  return parseInteger(digits);
}

}  // namespace kelvaro
