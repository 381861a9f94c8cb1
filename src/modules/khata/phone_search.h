#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "data/models/phone_record.h"
#include "data/records.h"

namespace kelvaro {

/// The one search rule for phones: the khata list, the till's stock browser and scanner, and the registers. The
/// text is cut into words at blanks and at - . / , : ; and every word must match. A word of digits is also looked
/// for in the IMEIs and the seller's and buyer's numbers, digit groups typed apart still find an IMEI, and a word
/// with a digit only matches the names as a whole number (12 finds "12C" but not "128GB"). The words "imei",
/// "imei1" and "imei2" (with or without a colon) are passed over.
class PhoneSearch {
public:
  /// An empty search matches every phone.
  static bool matches(const PhoneRecord& phone, QStringView search);
  /// For a search that is a number of three digits or more: 0 when an IMEI is it, 1 when one ends with it, 2 when
  /// one holds it; 3 for anything else.
  static int rank(const PhoneRecord& phone, QStringView search);
  /// The matching phones, best rank first, in list order within a rank; the list as it is for an empty search.
  static Records<PhoneRecord> filter(const Records<PhoneRecord>& phones, QStringView search);
  /// The one phone a scanned code of four digits or more points to: the only one whose IMEI is it, else the only
  /// one whose IMEI ends with it, else the only one whose IMEI holds it. Null when none or several do.
  static Shared<PhoneRecord> single(const Records<PhoneRecord>& phones, QStringView code);
  /// The phone's IMEIs as digits, main first, without repeats or empty ones.
  static QStringList imeisOf(const PhoneRecord& phone);
  /// For a line of a register: every word is in the text (numbers as whole numbers), or a number of three digits
  /// or more is in one of `imeis`, or one of seven digits or more is in the text's digits.
  static bool textMatches(QStringView text, QStringView search, const QStringList& imeis = {});
};

}  // namespace kelvaro
