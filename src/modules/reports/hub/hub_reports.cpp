/*
 * Gives the report builders their shared steps: testing a record's moment against the query,
 * wording its cells, and sorting the finished lines into the parallel lists of a table. Nothing
 * here keeps state between calls. Zero amounts become empty cells, which `hubSum` passes over
 * without changing a total.
 */
#include "modules/reports/hub/hub_reports.h"

#include <algorithm>
#include <cmath>

#include "core/format/pkr_formatter.h"

namespace kelvaro {

HubSorted hubSorted(std::vector<HubLine> lines) {
  // The keys are sorted, not the lines, which carry their cells.
  std::vector<std::pair<DateTime, std::pair<int, std::size_t>>> keys;
  keys.reserve(lines.size());
  for (std::size_t at = 0; at < lines.size(); ++at) keys.push_back({lines[at].stamp, {lines[at].order, at}});
  // The index ends each key, so no two are equal and a plain sort keeps lines of the same stamp
  // and order as they came.
  std::ranges::sort(keys);
  HubSorted sorted;
  sorted.rows.reserve(lines.size());
  sorted.refs.reserve(lines.size());
  sorted.times.reserve(lines.size());
  for (const auto& [stamp, place] : keys) {
    // Each index occurs in one key, so no line is moved from twice.
    HubLine& line = lines[place.second];
    sorted.rows.push_back(std::move(line.row));
    sorted.refs.push_back(std::move(line.ref));
    sorted.times.emplace_back(stamp);
  }
  return sorted;
}

// From 1 to 3 March holds 1 March 00:00 up to, but not including, 4 March 00:00; a missing day
// leaves that end open.
HubRange::HubRange(const HubQuery& query)
    : from_(query.from ? std::optional(query.from->startOfDay()) : std::nullopt),
      until_(query.to ? std::optional(query.to->startOfDay().addDays(1)) : std::nullopt) {}

HubCell hubAmount(qint64 amount) {
  return amount == 0 ? HubCell() : HubCell(amount);
}

QString hubAccessoryDetails(const QHash<QString, Shared<Product>>& products, const StockMovement& movement) {
  // Made in one piece: a year's lists make one for each of tens of thousands of rows.
  const auto product = products.constFind(movement.productId);
  // The sign is dropped: a movement of -2 reads "× 2".
  const QString count = QString::number(std::abs(movement.quantity));
  const QStringView name = product != products.cend() && *product ? QStringView((*product)->name) : QStringView();
  QString text;
  text.reserve(name.size() + 3 + count.size());
  text.append(name).append(u" × ").append(count);
  return text;
}

HubRef hubProductRef(const QHash<QString, Shared<Product>>& products, const StockMovement& movement) {
  return products.contains(movement.productId) ? HubRef(HubProductRef{movement.productId}) : HubRef();
}

QString hubMoney(qint64 amount) {
  return PkrFormatter::formatFull(amount);
}

qint64 hubSum(const std::vector<HubRow>& rows, int column) {
  qint64 sum = 0;
  for (const auto& row : rows) {
    // A row may be shorter than the column asked for.
    if (column < static_cast<int>(row.size())) {
      if (const auto* value = std::get_if<qint64>(&row[column])) sum += *value;
    }
  }
  return sum;
}

QString hubSubtitle(const HubData& data, const HubQuery& query, bool withDates) {
  return withDates ? data.shopName() + u"  ·  "_s + query.rangeText() : data.shopName();
}

DateTime hubWhen(DateTime day, DateTime stamp) {
  // Midnight counts as a day without a time: 5 March 00:00 stamped 5 March 14:20 gives 14:20, but
  // stamped 6 March stays 5 March 00:00.
  if (day.secondOfDay() != 0) return day;
  return stamp.isSameDay(day) ? stamp : day;
}

QString hubPhoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

QString hubPhoneLabel(const PhoneRecord& phone) {
  // Made in one piece, trimmed in place: a year's lists make one for each of tens of thousands of rows.
  QString text;
  text.reserve(phone.brand.size() + 1 + phone.model.size() + 3 + phone.imei.size());
  text.append(phone.brand).append(u' ').append(phone.model);
  // Trimmed before the IMEI is added, so a missing brand or model leaves no stray blank.
  text = std::move(text).trimmed();
  text.append(u" · ").append(phone.imei);
  return text;
}

std::optional<qint64> hubPercent(qint64 part, qint64 whole) {
  if (whole == 0) return std::nullopt;
  // 1 of 8 is 12.5 and gives 13; -1 of 8 gives -13.
  return static_cast<qint64>(std::round(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

}  // namespace kelvaro
