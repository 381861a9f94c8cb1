#include "modules/warranty/warranty_book.h"

#include <QHash>
#include <cstdlib>
#include <utility>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/lower_cased.h"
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
  const QString imei = orEmpty(item.imei);
  const QString phone = orEmpty(item.customerPhone);
  QString text;
  text.reserve(item.item.size() + imei.size() + item.customer.size() + phone.size() + 3);
  text.append(item.item).append(u'\n').append(imei).append(u'\n').append(item.customer).append(u'\n').append(phone);
  return lowerCased(std::move(text));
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
  const Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  const Box<StockMovement>& movements = dovra.box(boxes::stockMovements);
  std::vector<WarrantyItem> items;
  items.reserve(size_t(phones.length() + movements.length()));
  for (const PhoneRecord& phone : phones.values()) {
    const qint64 days = phone.warrantyDays.value_or(0);
    if (days <= 0 || phone.isDeleted || !phone.sellDate || !belongsTo(phone.shopId, shopId)) continue;
    items.push_back({.item = (phone.brand + u' ' + phone.model).trimmed(),
                     .imei = phone.imei.isEmpty() ? std::nullopt : std::optional(phone.imei),
                     .customer = customerOf(phone.buyerName),
                     .customerPhone = phone.buyerPhone,
                     .soldAt = *phone.sellDate,
                     .days = days});
  }

  // The products that carry warranty days, each looked up once rather than at every sale of it.
  struct Warranted {
    QString name;
    qint64 days = 0;
  };
  const Box<Product>& products = dovra.box(boxes::products);
  QHash<BoxKey, Warranted> warranted;
  for (const BoxKey& key : products.keys()) {
    const auto product = products.get(key);
    const qint64 days = product ? product->warrantyDays.value_or(0) : 0;
    if (days >= 1) warranted.insert(key, {product->name, days});
  }
  if (!warranted.isEmpty()) {
    for (const StockMovement& movement : movements.values()) {
      if (movement.kind != movement_kind::sale || movement.isDeleted || !belongsTo(movement.shopId, shopId)) continue;
      const auto product = warranted.constFind(BoxKey(movement.productId));
      if (product == warranted.cend()) continue;
      items.push_back({.item = QString::number(std::abs(movement.quantity)) + u" × "_s + product->name,
                       .customer = customerOf(movement.partyName),
                       .customerPhone = movement.partyPhone,
                       .soldAt = movement.date,
                       .days = product->days});
    }
  }

  // Each expiry is worked out once, not at every comparison of the sort.
  std::vector<std::pair<qint64, qsizetype>> order;
  order.reserve(items.size());
  for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
    WarrantyItem& item = items[size_t(i)];
    item.searchText = searchTextOf(item);
    order.emplace_back(item.expiresAt().microsecondsSinceEpoch(), i);
  }
  stableSort(order, [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<WarrantyItem> sorted;
  sorted.reserve(items.size());
  for (const auto& [expiry, i] : order) sorted.push_back(std::move(items[size_t(i)]));
  return sorted;
}

}  // namespace kelvaro
