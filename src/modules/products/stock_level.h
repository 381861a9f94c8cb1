#pragma once

#include <QHash>
#include <memory>
#include <optional>
#include <ranges>
#include <vector>

#include "data/models/product.h"
#include "data/models/stock_movement.h"

namespace kelvaro {

/// One live "sale" or "return_in" movement seen as trade: a sale has a positive quantity, a return a negative one.
struct SaleLine {
  DateTime date;
  qint64 quantity = 0;
  Rupees amount = 0;  ///< The movement's total; negative for a return.
  Rupees cost = 0;    ///< The movement's unit cost times `quantity`.

  friend bool operator==(const SaleLine&, const SaleLine&) = default;
};

/// What one product's live movements add up to. Never stored: it is folded from the movements whenever they
/// change, so it cannot drift from them.
struct StockLevel {
  std::shared_ptr<const Product> product;
  qint64 quantity = 0;          ///< On hand.
  qint64 soldQuantity = 0;      ///< Sold less taken back.
  qint64 returnedQuantity = 0;  ///< Taken back from customers.
  Rupees revenue = 0;           ///< What the sales came to, less what the returns came to.
  /// Revenue less the cost of the units sold, plus the cost of the units taken back, each at the unit cost stored
  /// on its movement, so a later change of the cost price changes no past profit.
  Rupees profit = 0;
  std::vector<SaleLine> lines;  ///< In the order of the movements.

  /// The bounds compare by calendar day and may be absent; both end days count whole.
  qint64 soldBetween(std::optional<DateTime> from, std::optional<DateTime> to) const;
  Rupees revenueBetween(std::optional<DateTime> from, std::optional<DateTime> to) const;
  Rupees profitBetween(std::optional<DateTime> from, std::optional<DateTime> to) const;
  /// The latest sale, returns not counted; none when never sold.
  std::optional<DateTime> lastSoldAt() const;

  /// Folds in one movement of this product; a deleted one changes nothing.
  void add(const StockMovement& movement);
};

/// Sorts by the lower-cased product name, by UTF-16 code unit; equal names keep their order.
void sortByProductName(std::vector<StockLevel>& levels);

/// The level of each product that is not deleted, sorted by name, from the movements of those products (the
/// others are ignored) in the order given.
template <std::ranges::input_range Movements>
std::vector<StockLevel> stockLevelsOf(const std::vector<std::shared_ptr<const Product>>& products,
                                      Movements&& movements) {
  std::vector<StockLevel> levels;
  QHash<QString, qsizetype> positions;
  for (const auto& product : products) {
    if (!product || product->isDeleted) continue;
    positions.insert(product->clientId, qsizetype(levels.size()));
    levels.push_back({.product = product});
  }
  for (const StockMovement& movement : movements) {
    const auto found = positions.constFind(movement.productId);
    if (found != positions.constEnd()) levels[size_t(*found)].add(movement);
  }
  sortByProductName(levels);
  return levels;
}

}  // namespace kelvaro
