/*
 * Writes stock movements and works out from them what is on hand, what was sold net and the level
 * of each product. No running total is stored: the sums walk the movements of one product through
 * an index, and they rely on the sign that move gives each quantity. The list of levels is the one
 * cached result, kept in levels_ beside the shop, branch and box revisions it was worked out for.
 * levelOf has to go through levels first, because that call brings the position table in line with
 * the list.
 */
#include "modules/products/stock_book.h"

#include "data/record_id.h"
#include "data/record_indexes.h"
#include "modules/products/product_indexes.h"
#include "platform/clock.h"

namespace kelvaro {

StockBook::StockBook(DovraService& store, UserPrompts& prompts, SyncTrigger& sync)
    : store_(store), prompts_(prompts), sync_(sync) {}

const BoxIndex& StockBook::byProduct() {
  return movements().addIndex(u"product"_s, [](const StockMovement& movement) { return movement.productId; });
}

const BoxIndex& StockBook::byBill() {
  return record_index::movementsByBill(movements());
}

QString StockBook::newId(QStringView prefix) {
  return runtimeId(prefix);
}

StockMovement StockBook::move(const Product& product, const QString& kind, qint64 quantity, MovementDetails details) {
  StockMovement movement;
  movement.clientId = newId(u"sm");
  movement.shopId = product.shopId;
  movement.productId = product.clientId;
  movement.date = details.date.value_or(Clock::now());
  movement.kind = kind;
  // The caller's sign counts only for an adjustment: a sale of 3 or of -3 is stored as -3 and a
  // return_in of either as 3, while an adjust of -3 stays -3.
  const qint64 size = quantity < 0 ? -quantity : quantity;
  if (kind == movement_kind::sale || kind == movement_kind::returnOut) {
    movement.quantity = -size;
  } else if (kind == movement_kind::adjust) {
    movement.quantity = quantity;
  } else {
    movement.quantity = size;
  }
  movement.unitPrice = details.unitPrice;
  movement.unitCost = details.unitCost.value_or(product.costPrice);
  if (!details.branchId) {
    movement.branchId = Branches::stamp(store_);
  } else if (!details.branchId->isEmpty()) {
    movement.branchId = details.branchId;
  }
  movement.partyName = std::move(details.partyName);
  movement.partyPhone = std::move(details.partyPhone);
  movement.paymentMethod = std::move(details.paymentMethod);
  movement.creditAmount = details.creditAmount;
  movement.note = std::move(details.note);
  movement.billId = std::move(details.billId);
  movement.lineTotal = details.lineTotal;
  movements().put(movement.clientId, movement);
  return movement;
}

template <class Figure>
qint64 StockBook::sumHere(const QString& productId, Figure figure) {
  const OptionalText current = Branches::currentId(store_);
  Box<StockMovement>& box = movements();
  qint64 sum = 0;
  for (const BoxKey& key : byProduct().find(productId)) {
    const auto movement = box.get(key);
    // The index also holds deleted movements and those of other branches, so both are dropped
    // here.
    if (movement && !movement->isDeleted && Branches::matches(movement->branchId, current)) sum += figure(*movement);
  }
  return sum;
}

qint64 StockBook::stockOf(const QString& productId) {
  return sumHere(productId, [](const StockMovement& movement) { return movement.quantity; });
}

qint64 StockBook::netSold(const QString& productId) {
  return sumHere(productId, [](const StockMovement& movement) -> qint64 {
    // Sales are stored negative and returns positive, so the sign is turned: 5 sold (-5) and 2
    // brought back (+2) give 5 - 2 = 3. Adjustments and goods sent back to a supplier count as 0.
    const bool trade = movement.kind == movement_kind::sale || movement.kind == movement_kind::returnIn;
    return trade ? -movement.quantity : 0;
  });
}

std::shared_ptr<const Product> StockBook::byBarcode(const QString& shopId, QStringView code) {
  if (code.trimmed().isEmpty()) return nullptr;
  Box<Product>& box = products();
  for (const BoxKey& key : ProductIndexes::byBarcode(box).find(ProductIndexes::foldedKey(shopId, code))) {
    auto product = box.get(key);
    // A deleted product can share the barcode, so the search goes on to the next key instead of
    // giving up.
    if (product && !product->isDeleted) return product;
  }
  return nullptr;
}

const std::vector<StockLevel>& StockBook::levels(const QString& shopId) {
  const OptionalText branch = Branches::currentId(store_);
  Box<Product>& productBox = products();
  Box<StockMovement>& movementBox = movements();
  // The branch is compared too, because it decides which movements scoped lets through. `built`
  // keeps the initial empty state from passing for a result.
  if (levels_.built && levels_.shopId == shopId && levels_.branch == branch &&
      levels_.productsRevision == productBox.revision() && levels_.movementsRevision == movementBox.revision()) {
    return levels_.levels;
  }

  std::vector<std::shared_ptr<const Product>> shopProducts;
  for (const BoxKey& key : productBox.keys()) {
    auto product = productBox.get(key);
    if (product->shopId == shopId) shopProducts.push_back(std::move(product));
  }
  levels_.levels = stockLevelsOf(shopProducts, scoped());
  // Positions of the previous list would point at the wrong levels. Only one shop's list is kept,
  // so asking for another shop overwrites the list that earlier references and levelOf pointers
  // lead to.
  levels_.positions.clear();
  for (qsizetype i = 0; i < qsizetype(levels_.levels.size()); ++i) {
    levels_.positions.insert(levels_.levels[size_t(i)].product->clientId, i);
  }
  levels_.shopId = shopId;
  levels_.branch = branch;
  levels_.productsRevision = productBox.revision();
  levels_.movementsRevision = movementBox.revision();
  levels_.built = true;
  return levels_.levels;
}

const StockLevel* StockBook::levelOf(const QString& shopId, const QString& productId) {
  const std::vector<StockLevel>& all = levels(shopId);
  const auto found = levels_.positions.constFind(productId);
  return found == levels_.positions.constEnd() ? nullptr : &all[size_t(*found)];
}

std::vector<std::shared_ptr<const StockMovement>> StockBook::movementsOfBill(const QString& billId) {
  std::vector<std::shared_ptr<const StockMovement>> found;
  if (billId.isEmpty()) return found;
  Box<StockMovement>& box = movements();
  for (const BoxKey& key : byBill().find(billId)) {
    if (auto movement = box.get(key)) found.push_back(std::move(movement));
  }
  return found;
}

}  // namespace kelvaro
