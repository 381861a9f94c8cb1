#include "modules/warranty/warranty_book.h"

#include <cstdlib>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

QString customerOf(const OptionalText& name) {
  const QString trimmed = orEmpty(name).trimmed();
  return trimmed.isEmpty() ? "Walk-in"_tr.tr() : trimmed;
}

bool belongsTo(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

QString searchTextOf(const WarrantyItem& item) {
  return (item.item + u'\n' + orEmpty(item.imei) + u'\n' + item.customer + u'\n' + orEmpty(item.customerPhone))
      .toLower();
}

}  // namespace

WarrantyBook::WarrantyBook(const DovraService& dovra, QString shopId) : dovra_(dovra), shopId_(std::move(shopId)) {}

const std::vector<WarrantyItem>& WarrantyBook::items() const {
  BoxRevisions sources{&dovra_.box(boxes::phones), &dovra_.box(boxes::stockMovements), &dovra_.box(boxes::products)};
  if (madeFrom_ != sources) {
    items_ = build(dovra_, shopId_);
    madeFrom_ = std::move(sources);
  }
  return items_;
}

WarrantyState WarrantyItem::stateAt(DateTime day) const {
  const qint64 left = daysLeft(day);
  if (left < 0) return WarrantyState::expired;
  return left <= 30 ? WarrantyState::expiringSoon : WarrantyState::active;
}

std::vector<WarrantyItem> WarrantyBook::build(const DovraService& dovra, const QString& shopId) {
  std::vector<WarrantyItem> items;
  for (const PhoneRecord& phone : dovra.box(boxes::phones).values()) {
    const qint64 days = phone.warrantyDays.value_or(0);
    if (days <= 0 || phone.isDeleted || !phone.sellDate || !belongsTo(phone.shopId, shopId)) continue;
    items.push_back({.item = (phone.brand + u' ' + phone.model).trimmed(),
                     .imei = phone.imei.isEmpty() ? std::nullopt : std::optional(phone.imei),
                     .customer = customerOf(phone.buyerName),
                     .customerPhone = phone.buyerPhone,
                     .soldAt = *phone.sellDate,
                     .days = days});
  }

  const Box<Product>& products = dovra.box(boxes::products);
  for (const StockMovement& movement : dovra.box(boxes::stockMovements).values()) {
    if (movement.kind != movement_kind::sale || movement.isDeleted || !belongsTo(movement.shopId, shopId)) continue;
    const auto product = products.get(movement.productId);
    const qint64 days = product ? product->warrantyDays.value_or(0) : 0;
    if (days < 1) continue;
    items.push_back({.item = QString::number(std::abs(movement.quantity)) + u" × "_s + product->name,
                     .customer = customerOf(movement.partyName),
                     .customerPhone = movement.partyPhone,
                     .soldAt = movement.date,
                     .days = days});
  }
  for (WarrantyItem& item : items) item.searchText = searchTextOf(item);
  stableSort(items, [](const WarrantyItem& a, const WarrantyItem& b) { return a.expiresAt() < b.expiresAt(); });
  return items;
}

}  // namespace kelvaro
