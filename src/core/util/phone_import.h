#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

/// One data line of a stock file, read and checked.
struct ImportRow {
  int row = 0;  ///< The line's record in the file, the header being 1; blank records count.
  QString brand;
  QString model;
  QString imei;       ///< Digits only; may be empty.
  QString condition;  ///< Lower case; "good" for an empty cell.
  Rupees buyPrice = 0;
  DateTime buyDate;
  QString sellerName;
  QString sellerPhone;
  QString color;
  QString warranty;
  QString ram;
  QString storage;
  /// Translation keys of what is wrong, in the order checked; "importErrImeiRepeated|" and the earlier row's number
  /// for a repeated IMEI. Empty for a line that can be imported.
  QStringList errors;
};

/// A stock file sorted into the lines that can be imported and those that cannot, each in file order.
struct ImportResult {
  std::vector<ImportRow> ready;
  std::vector<ImportRow> rejected;
  /// Non-blank records after the most that one file may bring, which were not read.
  qsizetype leftUnread = 0;

  bool isEmpty() const { return ready.empty() && rejected.empty(); }
};

/// Reads a CSV stock list, one phone a line, under a header row whose cells name the columns in any case and
/// spelling ("Purchase Price", "buy_price", "PRICE"). Never fails: what cannot be read becomes an error of its line,
/// and an unreadable date is now.
class PhoneImport {
public:
  /// Records after the header that one file may bring.
  static constexpr int maxRows = 2000;

  /// Checks the lines against each other and against the IMEIs in stock among `phones` (live, unsold ones).
  static ImportResult parse(const QString& text, std::span<const Shared<PhoneRecord>> phones);

  /// Records of cells: commas separate, double quotes enclose (doubled inside), CR is dropped and LF ends a record
  /// outside quotes. A leading byte-order mark is dropped; a final line break adds no record.
  static std::vector<QStringList> splitRows(const QString& text);
  /// From field name to the first column whose header, lower-cased and stripped of all but a-z and 0-9, is one of
  /// its aliases.
  static QHash<QString, int> mapHeaders(const QStringList& header);
  /// A spreadsheet day number (1001 to 2958465), a day/month/year with / - or . between (a two-digit year is
  /// 20yy), or ISO 8601; anything else, and an empty text, is now.
  static DateTime parseDate(const QString& text);
  /// The whole rupees of a price cell: an optional label without digits, one run of digits with an optional point
  /// and one or two decimals, an optional label without digits, once commas and blanks are gone; halves round away
  /// from zero. None for any other shape, a minus before the digits, or more than 64 bits.
  static std::optional<Rupees> parsePrice(const QString& cell);
};

}  // namespace kelvaro
