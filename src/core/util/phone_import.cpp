/*
 * Reads a CSV list of phones and checks each row against the stock and the rows before it. `parse`
 * drives the rest: `splitRows` cuts the text into records, `mapHeaders` ties fields to column
 * positions, and `parseDate` and `parsePrice` read the two cells that need more than trimming. A
 * row gathers all its errors and goes to `ready` if it has none, otherwise to `rejected`. Errors
 * are message keys, not wording. Nothing is written to the store here.
 */
#include "core/util/phone_import.h"

#include <QRegularExpression>
#include <QSet>
#include <limits>

#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

namespace field {
// These names link `aliases`, the result of `mapHeaders` and the cell lookup in `parse`; a field
// missing from `aliases` would read as empty in each row.
inline const QString brand = u"brand"_s;
inline const QString model = u"model"_s;
inline const QString imei = u"imei"_s;
inline const QString condition = u"condition"_s;
inline const QString buyPrice = u"buyPrice"_s;
inline const QString buyDate = u"buyDate"_s;
inline const QString sellerName = u"sellerName"_s;
inline const QString sellerPhone = u"sellerPhone"_s;
inline const QString color = u"color"_s;
inline const QString warranty = u"warranty"_s;
inline const QString ram = u"ram"_s;
inline const QString storage = u"storage"_s;
inline const QString quantity = u"quantity"_s;
}  // namespace field

// Keys must be in the form `strippedHeader` produces, lower-case letters and digits without
// spaces, or they match no header. Several spellings may lead to one field.
const QHash<QString, QString>& aliases() {
  static const QHash<QString, QString> table = {
      {u"brand"_s, field::brand},
      {u"model"_s, field::model},
      {u"imei"_s, field::imei},
      {u"condition"_s, field::condition},
      {u"purchaseprice"_s, field::buyPrice},
      {u"buyprice"_s, field::buyPrice},
      {u"price"_s, field::buyPrice},
      {u"purchasedate"_s, field::buyDate},
      {u"buydate"_s, field::buyDate},
      {u"date"_s, field::buyDate},
      {u"supplier"_s, field::sellerName},
      {u"sellername"_s, field::sellerName},
      {u"supplierphone"_s, field::sellerPhone},
      {u"sellerphone"_s, field::sellerPhone},
      {u"color"_s, field::color},
      {u"warranty"_s, field::warranty},
      {u"ram"_s, field::ram},
      {u"storage"_s, field::storage},
      {u"quantity"_s, field::quantity},
      {u"qty"_s, field::quantity},
  };
  return table;
}

// Keeps ASCII letters and digits alone, so "Purchase Price", "purchase_price" and "PurchasePrice"
// all become "purchaseprice". A header in another script becomes empty and matches no alias.
QString strippedHeader(const QString& cell) {
  QString stripped;
  for (const QChar c : cell.toLower()) {
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) stripped.append(c);
  }
  return stripped;
}

bool isBlank(const QStringList& record) {
  return std::ranges::all_of(record, [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

/// The first and last day numbers a spreadsheet gives: 1902 to the year 9999.
constexpr qint64 firstDayNumber = 1001;
constexpr qint64 lastDayNumber = 2'958'465;

}  // namespace

// Only the comma separates cells. Quotes may open in the middle of a cell, and within them commas
// and line breaks belong to the text.
std::vector<QStringList> PhoneImport::splitRows(const QString& text) {
  QStringView rest(text);
  if (rest.startsWith(QChar(0xFEFF))) rest = rest.mid(1);

  std::vector<QStringList> records;
  QStringList record;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QChar c = rest[i];
    if (quoted) {
      // Must be tested before the closing quote below, or the first of two doubled quotes would
      // end the quoting: "6"" screen" in quotes reads as 6" screen.
      if (c == u'"' && i + 1 < rest.size() && rest[i + 1] == u'"') {
        cell.append(u'"');
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        cell.append(c);
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      record.append(std::exchange(cell, QString()));
    } else if (c == u'\r') {
      // Dropped outside quotes, so CR LF ends a record once, at its line feed. A CR with no line
      // feed after it ends nothing.
      continue;
    } else if (c == u'\n') {
      record.append(std::exchange(cell, QString()));
      records.push_back(std::exchange(record, QStringList()));
    } else {
      cell.append(c);
    }
  }
  // Adds a last record that lacks a line feed; after a final line feed both are empty and nothing
  // is added.
  if (!cell.isEmpty() || !record.isEmpty()) {
    record.append(cell);
    records.push_back(std::move(record));
  }
  return records;
}

// Gives each recognised field its column, counted from 0. When two headers mean the same field,
// such as "Price" and "Buy Price", the leftmost is used. Unknown headers are passed over.
QHash<QString, int> PhoneImport::mapHeaders(const QStringList& header) {
  QHash<QString, int> columns;
  for (int column = 0; column < header.size(); ++column) {
    const auto found = aliases().constFind(strippedHeader(header[column]));
    if (found != aliases().cend() && !columns.contains(*found)) columns.insert(*found, column);
  }
  return columns;
}

// Tries a spreadsheet day number, then day-month-year, then whatever `DateTime::parse` accepts. It
// reports no failure: an empty or unreadable cell gives the current time, so a bad date does not
// reject a row.
DateTime PhoneImport::parseDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return Clock::now();

  if (const std::optional<qint64> days = parseInteger(trimmed);
      days && *days >= firstDayNumber && *days <= lastDayNumber) {
    // Spreadsheets count a 29 February 1900 that did not exist, so for later dates the count
    // starts at 30 December 1899: 45292 is 1 January 2024.
    return DateTime::local(1899, 12, 30).addDays(*days);
  }

  // The day comes first: 03/04/2024 is 3 April. An ISO date such as 2024-04-03 does not fit, since
  // the first group takes two digits at most, and goes on to `DateTime::parse`.
  static const QRegularExpression dayMonthYear(uR"(\A(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2,4})\z)"_s);
  if (const auto match = dayMonthYear.match(trimmed); match.hasMatch()) {
    const int day = match.capturedView(1).toInt();
    const int month = match.capturedView(2).toInt();
    int year = match.capturedView(3).toInt();
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31) {
      // Two-digit years belong to this century: 24 becomes 2024.
      if (year < 100) year += 2000;
      // A day past the month's end runs on into the next month: 31/04 is 1 May.
      return DateTime::local(year, month, 1).addDays(day - 1);
    }
  }
  return DateTime::parse(trimmed).value_or(Clock::now());
}

// Rounds to whole rupees, halves up, and allows text without digits around the number: "Rs.
// 12,500.50" gives 12501 and "45000/-" gives 45000. No digits, or more than two decimals, gives no
// price.
std::optional<Rupees> PhoneImport::parsePrice(const QString& cell) {
  static const QRegularExpression shape(uR"(\A([^0-9]*)([0-9]+)(?:\.([0-9]{1,2}))?([^0-9]*)\z)"_s);
  QString compact;
  // Commas are dropped wherever they stand, so both 125,000 and 1,25,000 read as 125000.
  for (const QChar c : cell) {
    if (c != u',' && !c.isSpace()) compact.append(c);
  }
  const auto match = shape.match(compact);
  // A hyphen right before the digits is a minus sign, and a negative price is refused.
  if (!match.hasMatch() || match.capturedView(1).endsWith(u'-')) return std::nullopt;
  const std::optional<qint64> whole = parseInteger(match.capturedView(2));
  if (!whole) return std::nullopt;
  // Padded on the right, so that ".5" counts as 50 hundredths and not 5; without decimals it is
  // "00".
  const QString decimals = match.captured(3).leftJustified(2, u'0');
  if (decimals.toInt() < 50) return *whole;
  // Rounding up from the largest value would overflow.
  if (*whole == std::numeric_limits<qint64>::max()) return std::nullopt;
  return *whole + 1;
}

ImportResult PhoneImport::parse(const QString& text, std::span<const Shared<PhoneRecord>> phones) {
  ImportResult result;
  const std::vector<QStringList> records = splitRows(text);
  if (records.size() < 2) return result;
  const QHash<QString, int> columns = mapHeaders(records.front());

  // IMEIs are compared by their digits, so spacing and hyphens make no difference. Sold and
  // deleted phones are left out, which lets a phone that was sold be bought in again.
  QSet<QString> inStock;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (phone->isDeleted || phone->sellDate) continue;
    const auto add = [&](const QString& imei) {
      if (QString digits = digitsOf(imei); !digits.isEmpty()) inStock.insert(std::move(digits));
    };
    add(phone->imei);
    for (const QString& imei : phone->imeis) add(imei);
  }

  // Digits of each accepted IMEI with its row number, which the error for a repeat carries after
  // the "|".
  QHash<QString, int> readyImeis;
  // The extra one is the header. Blank records within the limit use it up too, though they give no
  // row.
  const size_t last = std::min(records.size(), size_t(maxRows) + 1);
  for (size_t index = 1; index < last; ++index) {
    const QStringList& record = records[index];
    if (isBlank(record)) continue;
    const auto cellOf = [&](const QString& name) {
      const int column = columns.value(name, -1);
      return column >= 0 && column < record.size() ? record[column].trimmed() : QString();
    };

    ImportRow row{.row = int(index) + 1,
                  .brand = cellOf(field::brand),
                  .model = cellOf(field::model),
                  .imei = digitsOf(cellOf(field::imei)),
                  .condition = cellOf(field::condition).toLower(),
                  .buyDate = parseDate(cellOf(field::buyDate)),
                  .sellerName = cellOf(field::sellerName),
                  .sellerPhone = cellOf(field::sellerPhone),
                  .color = cellOf(field::color),
                  .warranty = cellOf(field::warranty),
                  .ram = cellOf(field::ram),
                  .storage = cellOf(field::storage)};
    if (row.condition.isEmpty()) row.condition = phone_condition::good;

    if (row.brand.isEmpty()) row.errors.append(u"importErrBrand"_s);
    if (row.model.isEmpty()) row.errors.append(u"importErrModel"_s);
    const std::optional<Rupees> price = parsePrice(cellOf(field::buyPrice));
    if (price) {
      row.buyPrice = *price;
    } else {
      row.errors.append(u"importErrPrice"_s);
    }
    if (!row.imei.isEmpty()) {
      if (inStock.contains(row.imei)) {
        row.errors.append(u"importErrImeiExists"_s);
      } else if (const auto earlier = readyImeis.constFind(row.imei); earlier != readyImeis.cend()) {
        row.errors.append(u"importErrImeiRepeated|"_s + QString::number(*earlier));
      }
    }
    if (const QString quantity = cellOf(field::quantity); !quantity.isEmpty()) {
      // A row stands for one phone, so a quantity above 1 is an error. Text that is no integer
      // counts as 1 and passes.
      if (parseInteger(quantity).value_or(1) > 1) row.errors.append(u"importErrQuantity"_s);
    }
    if (row.condition != phone_condition::good && row.condition != phone_condition::average &&
        row.condition != phone_condition::poor) {
      row.errors.append(u"importErrCondition"_s);
    }

    if (row.errors.isEmpty()) {
      // Rejected rows do not claim their IMEI, so a later row with the same one can still be
      // ready.
      if (!row.imei.isEmpty()) readyImeis.insert(row.imei, row.row);
      result.ready.push_back(std::move(row));
    } else {
      result.rejected.push_back(std::move(row));
    }
  }
  // Counts the records past the limit, leaving out blank ones, so the caller can tell how much was
  // not read.
  for (size_t index = last; index < records.size(); ++index) {
    if (!isBlank(records[index])) ++result.leftUnread;
  }
  return result;
}

}  // namespace kelvaro
