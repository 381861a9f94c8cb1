#pragma once

#include <QString>
#include <optional>

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

// What every builder of the report hub shares. A builder is a pure function of a snapshot and a query that returns
// one table; it translates each fixed word once and sorts once, stably.

/// A row before the sort, with the moment it is sorted and clocked by and, where rows of one moment need an order,
/// its place among them.
struct HubLine {
  DateTime stamp;
  HubRow row;
  HubRef ref;
  int order = 0;
};

/// A row of these cells, each moved or copied in once: a list of cells in braces would copy every one.
template <class... Cells>
HubRow hubRow(Cells&&... cells) {
  HubRow row;
  row.reserve(sizeof...(Cells));
  (row.emplace_back(std::forward<Cells>(cells)), ...);
  return row;
}

/// Lines sorted once, stably, by moment and then order: the table's rows, references and times.
struct HubSorted {
  std::vector<HubRow> rows;
  std::vector<HubRef> refs;
  std::vector<std::optional<DateTime>> times;
};
HubSorted hubSorted(std::vector<HubLine> lines);

/// The query's range as two moments, for a builder that tests many records: the same answer as
/// `HubQuery::inRange` without working out each record's calendar day.
class HubRange {
public:
  explicit HubRange(const HubQuery& query);
  bool holds(DateTime time) const { return (!from_ || time >= *from_) && (!until_ || time < *until_); }
  const std::optional<DateTime>& from() const { return from_; }
  const std::optional<DateTime>& until() const { return until_; }

private:
  /// The first moment of the first day, and the first moment after the last day.
  std::optional<DateTime> from_;
  std::optional<DateTime> until_;
};

/// An amount as a money cell: none for 0.
HubCell hubAmount(qint64 amount);
/// The product's name, " × " and the size of the quantity; no name for a product not in `products`.
QString hubAccessoryDetails(const QHash<QString, Shared<Product>>& products, const StockMovement& movement);
/// The product of the movement as a reference, or none when it is not in `products`.
HubRef hubProductRef(const QHash<QString, Shared<Product>>& products, const StockMovement& movement);

/// A summary's amount: "PKR " and `hubNumber`, to the rupee whatever the amount format ("PKR -1,500").
QString hubMoney(qint64 amount);
/// The sum of the integer cells at `column`; other cells add nothing.
qint64 hubSum(const std::vector<HubRow>& rows, int column);
/// The shop's name, then "  ·  " and the query's range unless `withDates` is false.
QString hubSubtitle(const HubData& data, const HubQuery& query, bool withDates = true);
/// The moment of a record dated by `day`: the day itself when it carries a time of day; else `stamp` (the record's
/// last change, or its making for a purchase) when that falls on the same calendar day; else the day.
DateTime hubWhen(DateTime day, DateTime stamp);
/// Brand and model, joined by a blank and trimmed.
QString hubPhoneName(const PhoneRecord& phone);
/// `hubPhoneName`, " · " and the IMEI: a phone's reference in the lists of money.
QString hubPhoneLabel(const PhoneRecord& phone);
/// `part` as a whole percentage of `whole`, a half away from zero; none when `whole` is 0. The one rounding of
/// every margin and share.
std::optional<qint64> hubPercent(qint64 part, qint64 whole);

}  // namespace kelvaro
