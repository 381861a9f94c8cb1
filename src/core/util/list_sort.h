#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <vector>

#include "l10n/app_trans.h"
#include "platform/date_time.h"

namespace kelvaro {

/// The four orders that every record list offers: by a date, newest or oldest first, or by name.
class ListSort {
public:
  enum Order : quint8 { dateNewest, dateOldest, nameAsc, nameDesc };
  static constexpr std::array<Order, 4> all = {dateNewest, dateOldest, nameAsc, nameDesc};

  /// Newest first, the order a list keeps until the user picks another.
  constexpr ListSort() = default;
  constexpr ListSort(Order order) : order_(order) {}
  constexpr operator Order() const { return order_; }

  /// What the sort control shows.
  AppTrans label() const;
  /// "ListSort.dateNewest", for logs.
  QString toString() const;

  /// The records in this order, as a new list; `records` is left as it is. Names compare trimmed and lower-cased,
  /// by UTF-16 code unit, so no locale decides. Dates compare as instants, and records without one come last in
  /// both directions. Records that compare equal keep their order. Each record's name or date is read once, and
  /// only the one the order needs: `nameOf` gives something a QString is made from, `dateOf` a
  /// `std::optional<DateTime>`.
  template <std::ranges::random_access_range Records, class NameOf, class DateOf>
  std::vector<std::ranges::range_value_t<Records>> apply(const Records& records, NameOf&& nameOf,
                                                         DateOf&& dateOf) const;

private:
  bool byName() const { return order_ == nameAsc || order_ == nameDesc; }
  /// The positions of the records in the order, from each one's name or date.
  std::vector<qsizetype> orderOfNames(const std::vector<QString>& names) const;
  std::vector<qsizetype> orderOfDates(const std::vector<std::optional<DateTime>>& dates) const;

  Order order_ = dateNewest;
};

/// The subtitle of a printed list: what the list shows, in `parts`, then "Sorted: @how" with `how`, the order's
/// label, joined by "  |  ".
QString printedListSubtitle(QStringList parts, const QString& how);

template <std::ranges::random_access_range Records, class NameOf, class DateOf>
std::vector<std::ranges::range_value_t<Records>> ListSort::apply(const Records& records, NameOf&& nameOf,
                                                                 DateOf&& dateOf) const {
  const auto count = qsizetype(std::ranges::size(records));
  std::vector<qsizetype> positions;
  if (byName()) {
    std::vector<QString> keys;
    keys.reserve(size_t(count));
    for (const auto& record : records) keys.emplace_back(std::invoke(nameOf, record));
    positions = orderOfNames(keys);
  } else {
    std::vector<std::optional<DateTime>> keys;
    keys.reserve(size_t(count));
    for (const auto& record : records) keys.emplace_back(std::invoke(dateOf, record));
    positions = orderOfDates(keys);
  }

  std::vector<std::ranges::range_value_t<Records>> sorted;
  sorted.reserve(size_t(count));
  const auto first = std::ranges::begin(records);
  for (const qsizetype position : positions) sorted.push_back(first[position]);
  return sorted;
}

}  // namespace kelvaro
