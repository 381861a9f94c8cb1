#include "core/util/list_sort.h"

#include <algorithm>
#include <numeric>

#include "platform/stable_sort.h"
#include "platform/text.h"

namespace kelvaro {

namespace {

/// Sorts the positions stably by `before`, skipping the sort when they are in order already, which a list that
/// is refreshed in the order it was shown often is.
template <class Before>
std::vector<qsizetype> stableOrder(qsizetype count, Before before) {
  std::vector<qsizetype> positions(static_cast<size_t>(count));
  std::iota(positions.begin(), positions.end(), 0);
  if (!std::ranges::is_sorted(positions, before)) stableSort(positions, before);
  return positions;
}

}  // namespace

AppTrans ListSort::label() const {
  switch (order_) {
    case dateNewest:
      return "Newest first"_tr;
    case dateOldest:
      return "Oldest first"_tr;
    case nameAsc:
      return "Name A to Z"_tr;
    case nameDesc:
      return "Name Z to A"_tr;
  }
  return "Newest first"_tr;
}

QString ListSort::toString() const {
  switch (order_) {
    case dateNewest:
      return u"ListSort.dateNewest"_s;
    case dateOldest:
      return u"ListSort.dateOldest"_s;
    case nameAsc:
      return u"ListSort.nameAsc"_s;
    case nameDesc:
      return u"ListSort.nameDesc"_s;
  }
  return u"ListSort.dateNewest"_s;
}

QString ListSort::nameKey(QString name) {
  // Both steps hand back the text itself, without a copy, when they have nothing to change.
  return std::move(name).trimmed().toLower();
}

std::vector<qsizetype> ListSort::orderOfNames(const std::vector<QString>& keys) const {
  const auto count = qsizetype(keys.size());
  // QString's operator< compares UTF-16 code units.
  if (order_ == nameDesc)
    return stableOrder(count, [&](qsizetype a, qsizetype b) { return keys[size_t(b)] < keys[size_t(a)]; });
  return stableOrder(count, [&](qsizetype a, qsizetype b) { return keys[size_t(a)] < keys[size_t(b)]; });
}

std::vector<qsizetype> ListSort::orderOfDates(const std::vector<std::optional<DateTime>>& keys) const {
  const auto count = qsizetype(keys.size());
  const bool newestFirst = order_ == dateNewest;
  return stableOrder(count, [&](qsizetype a, qsizetype b) {
    const auto& first = keys[size_t(a)];
    const auto& second = keys[size_t(b)];
    if (!first || !second) return first.has_value() && !second.has_value();
    return newestFirst ? *second < *first : *first < *second;
  });
}

}  // namespace kelvaro
