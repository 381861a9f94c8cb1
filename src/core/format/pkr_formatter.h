#pragma once

#include <QString>
#include <optional>

#include "data/money.h"

namespace kelvaro {

/// Money as the shop reads it: whole rupees after "PKR", digits grouped in threes, or the short form in K, Lac and Cr.
class PkrFormatter {
public:
  /// "PKR " and `formatNoPrefix`.
  static QString format(Rupees amount);
  static QString formatCompact(Rupees amount) { return format(amount); }
  /// `lacCrore` while the short form is on, else `grouped`.
  static QString formatNoPrefix(Rupees amount);

  /// "PKR " and `grouped`, whatever the amount format: for what must read to the rupee.
  static QString formatFull(Rupees amount);
  /// "1,250,000", "-500".
  static QString grouped(Rupees amount);
  /// Below 1,000 as it is; then thousands with one decimal and "K" ("2.3K"), lacs with one decimal and " Lac"
  /// ("12.5 Lac"), crores with two decimals and " Cr" ("1.25 Cr"), trailing zeros dropped. The quotient is a double
  /// and rounds as the value that double holds, a tie away from zero: 2,250 gives 2.3K and 2,650 gives 2.6K.
  static QString lacCrore(Rupees amount);

  /// The short form is on unless the amount format preference says "full"; on at start.
  static bool usesLacCrore();
  static void setUsesLacCrore(bool on);

  /// The digits of the text up to its decimal point (the first "." right after a digit) as one whole amount,
  /// everything else ignored, so "PKR -1,250.50" gives 1250 and "Rs. 1,500/-" 1500. 0 for a text without digits and
  /// for more digits than an amount can hold.
  static Rupees parse(QStringView text);
  /// As `parse`, but none for a text without digits or with more than an amount can hold: a field left empty.
  static std::optional<Rupees> parseTyped(QStringView text);
};

}  // namespace kelvaro
