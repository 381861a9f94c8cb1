/*
 * Folds a product's stock movements into running figures and answers questions about its sales by
 * date. Each live movement changes the quantity on hand, while sales and returns also leave a
 * dated line with the quantity's sign turned round. The running totals grow by the same amounts as
 * the lines, so a sum without bounds equals its total.
 */
#include "modules/products/stock_level.h"

#include <algorithm>

namespace kelvaro {
namespace {

bool isTrade(const StockMovement& movement) {
  return movement.kind == movement_kind::sale || movement.kind == movement_kind::returnIn;
}

/// Whether the line's calendar day lies within the bounds, each of which may be absent.
bool within(const SaleLine& line, const std::optional<DateTime>& from, const std::optional<DateTime>& to) {
  const qint64 day = line.date.dayNumber();
  return (!from || day >= from->dayNumber()) && (!to || day <= to->dayNumber());
}

template <class Figure>
qint64 sumWithin(const std::vector<SaleLine>& lines, const std::optional<DateTime>& from,
                 const std::optional<DateTime>& to, Figure figure) {
  qint64 sum = 0;
  for (const SaleLine& line : lines) {
    if (within(line, from, to)) sum += figure(line);
  }
  return sum;
}

}  // namespace

// The movement's product is not checked here: the caller picks the level, as stockLevelsOf does by
// product id.
void StockLevel::add(const StockMovement& movement) {
  if (movement.isDeleted) return;
  quantity += movement.quantity;
  if (!isTrade(movement)) return;

  if (movement.quantity > 0) returnedQuantity += movement.quantity;
  // A sale of 3 arrives as quantity -3; with a total of 300 and a unit cost of 40 its line holds
  // 3, 300 and 120, and profit grows by 180. Taking one back for 100 gives -1, -100 and -40, and
  // profit falls by 60.
  const Rupees amount = movement.quantity > 0 ? -movement.total() : movement.total();
  // Products of a quantity and a price are taken in 128 bits and capped, as every line total is.
  const Rupees cost = shareOf(movement.unitCost, -movement.quantity, 1);
  lines.push_back({.date = movement.date, .quantity = -movement.quantity, .amount = amount, .cost = cost});
  soldQuantity -= movement.quantity;
  revenue += amount;
  profit += amount - cost;
}

qint64 StockLevel::soldBetween(std::optional<DateTime> from, std::optional<DateTime> to) const {
  return sumWithin(lines, from, to, [](const SaleLine& line) { return line.quantity; });
}

Rupees StockLevel::revenueBetween(std::optional<DateTime> from, std::optional<DateTime> to) const {
  return sumWithin(lines, from, to, [](const SaleLine& line) { return line.amount; });
}

Rupees StockLevel::profitBetween(std::optional<DateTime> from, std::optional<DateTime> to) const {
  return sumWithin(lines, from, to, [](const SaleLine& line) { return line.amount - line.cost; });
}

std::optional<DateTime> StockLevel::lastSoldAt() const {
  std::optional<DateTime> last;
  // Lines follow the order of the movements, which need not be that of their dates, so the search
  // cannot stop early.
  for (const SaleLine& line : lines) {
    if (line.quantity > 0 && (!last || line.date > *last)) last = line.date;
  }
  return last;
}

void sortByProductName(std::vector<StockLevel>& levels) {
  struct Keyed {
    QString name;
    size_t position;
  };
  std::vector<Keyed> keys;
  keys.reserve(levels.size());
  // Names are lower-cased once per level, not in each comparison. Every level must have its
  // product, as the pointer is followed unchecked.
  for (size_t i = 0; i < levels.size(); ++i) keys.push_back({levels[i].product->name.toLower(), i});
  // The position breaks ties, which keeps the sort stable.
  std::ranges::sort(keys, [](const Keyed& a, const Keyed& b) {
    return a.name != b.name ? a.name < b.name : a.position < b.position;
  });
  std::vector<StockLevel> sorted;
  sorted.reserve(levels.size());
  for (const Keyed& key : keys) sorted.push_back(std::move(levels[key.position]));
  levels = std::move(sorted);
}

}  // namespace kelvaro
