/*
 * Derives two tables from the phone list in one pass each, then sorts them, so the input needs no
 * particular order. Deleted phones count in neither; a sell date puts a phone on the sold side,
 * its absence on the unsold side.
 */
#include "core/util/stock_insights_report.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

constexpr qint64 microsecondsPerDay = 86'400'000'000;

qint64 wholeDays(Duration elapsed) {
  return elapsed.count() / microsecondsPerDay;
}

}  // namespace

std::vector<BestSellerRow> StockInsightsReport::bestSellers(std::span<const std::shared_ptr<const PhoneRecord>> phones,
                                                            DateTime from, DateTime to) {
  struct Group {
    BestSellerRow row;
    qint64 days = 0;
  };
  // Groups stay in order of first appearance, and the map holds positions rather than pointers,
  // since the vector moves its elements as it grows.
  std::vector<Group> groups;
  std::unordered_map<QString, size_t> groupOf;
  for (const auto& phone : phones) {
    if (phone->isDeleted || !phone->sellDate || *phone->sellDate < from || *phone->sellDate > to) continue;
    const QString key = phone->brand.toLower() + u'|' + phone->model.toLower();
    const auto [found, added] = groupOf.try_emplace(key, groups.size());
    if (added) groups.push_back({.row = {.brand = phone->brand, .model = phone->model}});
    Group& group = groups[found->second];
    group.row.units += 1;
    group.row.revenue += phone->sellPrice.value_or(0);
    // A sale without a price still adds a unit and its days, but its cost is not taken off the
    // profit.
    if (phone->sellPrice) group.row.profit += *phone->sellPrice - phone->buyPrice;
    // The sign is dropped: bought on the 10th and sold on the 7th counts as 3 days.
    group.days += std::abs(wholeDays(phone->buyDate - *phone->sellDate));
  }

  std::vector<BestSellerRow> rows;
  rows.reserve(groups.size());
  for (Group& group : groups) {
    // Each group has at least one unit, so nothing divides by zero. Ten days over three units give
    // "3.3", read back as 3.3.
    group.row.avgDays = QString::number(double(group.days) / double(group.row.units), 'f', 1).toDouble();
    rows.push_back(std::move(group.row));
  }
  stableSort(rows, [](const BestSellerRow& a, const BestSellerRow& b) { return a.units > b.units; });
  if (rows.size() > 20) rows.resize(20);
  return rows;
}

std::vector<SlowMoverRow> StockInsightsReport::slowMoving(std::span<const std::shared_ptr<const PhoneRecord>> phones,
                                                          qint64 minDays, DateTime now) {
  std::vector<SlowMoverRow> rows;
  for (const auto& phone : phones) {
    if (phone->isDeleted || phone->sellDate) continue;
    if (const qint64 days = wholeDays(now - phone->buyDate); days >= minDays) rows.push_back({phone, days});
  }
  stableSort(rows, [](const SlowMoverRow& a, const SlowMoverRow& b) { return a.days > b.days; });
  return rows;
}

}  // namespace kelvaro
