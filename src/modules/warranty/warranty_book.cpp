#include "modules/warranty/warranty_book.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/lower_cased.h"
#include "platform/parallel.h"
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

/// The item's search text and end day, which the list keeps with it.
WarrantyItem finished(WarrantyItem item) {
  item.searchText = searchTextOf(item);
  item.endDay = item.expiresAt().dayNumber();
  return item;
}

/// The warranty days of a phone that the shop's list holds; 0 for one it leaves out.
qint64 listedDays(const PhoneRecord& phone, const QString& shopId) {
  const qint64 days = phone.warrantyDays.value_or(0);
  if (days <= 0 || phone.isDeleted || !phone.sellDate || !belongsTo(phone.shopId, shopId)) return 0;
  return days;
}

/// The warranted product sold by a movement that the shop's list holds; null for one it leaves out.
template <class Warranted>
const typename Warranted::mapped_type* listedProduct(const StockMovement& movement, const QString& shopId,
                                                     const Warranted& warranted) {
  if (movement.kind != movement_kind::sale || movement.isDeleted || !belongsTo(movement.shopId, shopId)) return nullptr;
  const auto product = warranted.constFind(BoxKey(movement.productId));
  return product == warranted.cend() ? nullptr : &*product;
}

WarrantyState stateOf(qint64 endDay, qint64 today) {
  const qint64 left = endDay - today;
  if (left < 0) return WarrantyState::expired;
  return left <= 30 ? WarrantyState::expiringSoon : WarrantyState::active;
}

void count(WarrantyCounts& counts, WarrantyState state) {
  switch (state) {
    case WarrantyState::active:
      ++counts.active;
      break;
    case WarrantyState::expiringSoon:
      ++counts.endingSoon;
      break;
    case WarrantyState::expired:
      ++counts.expired;
      break;
  }
}

std::optional<WarrantyItem> itemOf(const PhoneRecord& phone, const BoxKey& key, const QString& shopId) {
  const qint64 days = listedDays(phone, shopId);
  if (days == 0) return std::nullopt;
  return finished({.item = (phone.brand + u' ' + phone.model).trimmed(),
                   .imei = phone.imei.isEmpty() ? std::nullopt : std::optional(phone.imei),
                   .customer = customerOf(phone.buyerName),
                   .customerPhone = phone.buyerPhone,
                   .soldAt = *phone.sellDate,
                   .days = days,
                   .source = key,
                   .fromPhone = true});
}

template <class Warranted>
std::optional<WarrantyItem> itemOf(const StockMovement& movement, const BoxKey& key, const QString& shopId,
                                   const Warranted& warranted) {
  const auto* product = listedProduct(movement, shopId, warranted);
  if (!product) return std::nullopt;
  return finished({.item = QString::number(std::abs(movement.quantity)) + u" × "_s + product->name,
                   .customer = customerOf(movement.partyName),
                   .customerPhone = movement.partyPhone,
                   .soldAt = movement.date,
                   .days = product->days,
                   .source = key});
}

/// The list's order: the earliest expiry first; of one moment, phones before accessories, each in key order, as a
/// walk of the boxes meets them.
bool comesBefore(const WarrantyItem& a, qint64 aExpiry, const WarrantyItem& b, qint64 bExpiry) {
  if (aExpiry != bExpiry) return aExpiry < bExpiry;
  if (a.fromPhone != b.fromPhone) return a.fromPhone;
  return a.source < b.source;
}

bool comesBefore(const WarrantyItem& a, const WarrantyItem& b) {
  return comesBefore(a, a.expiresAt().microsecondsSinceEpoch(), b, b.expiresAt().microsecondsSinceEpoch());
}

/// The key a record is stored under; a record type may name a field `key` too.
const BoxKey& keyOf(const DovraObject& record) {
  return *record.key();
}

/// The calendar day the warranty of a phone ends; none for one the shop's list leaves out.
std::optional<qint64> endOf(const PhoneRecord& phone, const QString& shopId) {
  const qint64 days = listedDays(phone, shopId);
  if (days == 0) return std::nullopt;
  return phone.sellDate->addDays(days).dayNumber();
}

template <class Warranted>
std::optional<qint64> endOf(const StockMovement& movement, const QString& shopId, const Warranted& warranted) {
  const auto* product = listedProduct(movement, shopId, warranted);
  if (!product) return std::nullopt;
  return movement.date.addDays(product->days).dayNumber();
}

std::vector<BoxKey> uniqueKeys(std::span<const BoxKey> keys) {
  std::vector<BoxKey> unique(keys.begin(), keys.end());
  std::ranges::sort(unique);
  const auto [last, end] = std::ranges::unique(unique);
  unique.erase(last, end);
  return unique;
}

}  // namespace

WarrantyBook::WarrantyBook(const DovraService& dovra, QString shopId) : dovra_(dovra), shopId_(std::move(shopId)) {}

WarrantyState WarrantyItem::stateAt(DateTime day) const {
  const qint64 left = daysLeft(day);
  if (left < 0) return WarrantyState::expired;
  return left <= 30 ? WarrantyState::expiringSoon : WarrantyState::active;
}

WarrantyState WarrantyItem::stateOn(qint64 today) const {
  return stateOf(endDay, today);
}

template <class Patch, class Make>
void WarrantyBook::follow(Followed& followed, Patch&& patch, Make&& make) const {
  Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
  Box<StockMovement>& movements = dovra_.box(boxes::stockMovements);
  const Box<Product>& products = dovra_.box(boxes::products);
  BoxRevisions sources{&phones, &movements, &products};
  if (followed.madeFrom == sources) return;

  const ChangeJournal& phoneJournal = phones.changeJournal();
  const ChangeJournal& movementJournal = movements.changeJournal();
  const BoxRevisions productsNow{&products};
  std::optional<std::span<const BoxKey>> phonesChanged;
  std::optional<std::span<const BoxKey>> movementsChanged;
  if (followed.productsFrom == productsNow && followed.phonesBox == &phones && followed.movementsBox == &movements) {
    phonesChanged = phoneJournal.since(followed.phonesAt);
    movementsChanged = movementJournal.since(followed.movementsAt);
  }
  if (phonesChanged && movementsChanged) {
    patch(uniqueKeys(*phonesChanged), uniqueKeys(*movementsChanged));
  } else {
    make();
    followed.productsFrom = productsNow;
    followed.phonesBox = &phones;
    followed.movementsBox = &movements;
  }
  followed.phonesAt = phoneJournal.end();
  followed.movementsAt = movementJournal.end();
  followed.madeFrom = std::move(sources);
}

const std::vector<WarrantyItem>& WarrantyBook::items() const {
  follow(
      list_,
      [this](const std::vector<BoxKey>& phones, const std::vector<BoxKey>& movements) { patch(phones, movements); },
      [this] {
        warranted_ = warrantedOf(dovra_);
        items_ = build(dovra_, shopId_, warranted_);
      });
  return items_;
}

void WarrantyBook::patch(const std::vector<BoxKey>& phoneKeys, const std::vector<BoxKey>& movementKeys) const {
  if (phoneKeys.empty() && movementKeys.empty()) return;
  std::erase_if(items_, [&](const WarrantyItem& item) {
    return std::ranges::binary_search(item.fromPhone ? phoneKeys : movementKeys, item.source);
  });

  std::vector<WarrantyItem> added;
  const Box<PhoneRecord>& phoneBox = dovra_.box(boxes::phones);
  for (const BoxKey& key : phoneKeys) {
    if (const auto phone = phoneBox.get(key)) {
      if (auto item = itemOf(*phone, key, shopId_)) added.push_back(std::move(*item));
    }
  }
  if (!warranted_.isEmpty()) {
    const Box<StockMovement>& movementBox = dovra_.box(boxes::stockMovements);
    for (const BoxKey& key : movementKeys) {
      if (const auto movement = movementBox.get(key)) {
        if (auto item = itemOf(*movement, key, shopId_, warranted_)) added.push_back(std::move(*item));
      }
    }
  }
  if (added.empty()) return;
  const auto before = [](const WarrantyItem& a, const WarrantyItem& b) { return comesBefore(a, b); };
  std::ranges::sort(added, before);
  // A sale or two is put in its place; a sync's many are merged in one walk.
  if (added.size() <= 8) {
    for (WarrantyItem& item : added) items_.insert(std::ranges::upper_bound(items_, item, before), std::move(item));
    return;
  }
  std::vector<WarrantyItem> merged;
  merged.reserve(items_.size() + added.size());
  std::ranges::merge(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()),
                     std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
                     std::back_inserter(merged), before);
  items_ = std::move(merged);
}

WarrantyCounts WarrantyBook::counts(DateTime day) const {
  const qint64 today = day.dayNumber();
  WarrantyCounts counts;
  if (list_.madeFrom) {
    for (const WarrantyItem& item : items()) count(counts, item.stateOn(today));
    return counts;
  }
  // Until the list is first asked for, a count alone does not make it: only each item's end day is kept.
  follow(
      ends_,
      [this](const std::vector<BoxKey>& phones, const std::vector<BoxKey>& movements) { patchEnds(phones, movements); },
      [this] {
        endsWarranted_ = warrantedOf(dovra_);
        const Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
        const Box<StockMovement>& movements = dovra_.box(boxes::stockMovements);
        // The two boxes are walked at once, each in key order, so that its ends come out in that order.
        bothInParallel(
            [&] {
              phoneEnds_.clear();
              for (const PhoneRecord& phone : phones.values()) {
                if (const auto day = endOf(phone, shopId_)) phoneEnds_.push_back({keyOf(phone), *day});
              }
            },
            [&] {
              movementEnds_.clear();
              if (endsWarranted_.isEmpty()) return;
              for (const StockMovement& movement : movements.values()) {
                if (const auto day = endOf(movement, shopId_, endsWarranted_))
                  movementEnds_.push_back({keyOf(movement), *day});
              }
            });
      });
  for (const KeptEnd& end : phoneEnds_) count(counts, stateOf(end.day, today));
  for (const KeptEnd& end : movementEnds_) count(counts, stateOf(end.day, today));
  return counts;
}

void WarrantyBook::patchEnds(const std::vector<BoxKey>& phones, const std::vector<BoxKey>& movements) const {
  const Box<PhoneRecord>& phoneBox = dovra_.box(boxes::phones);
  std::vector<KeptEnd> fresh;
  for (const BoxKey& key : phones) {
    const auto phone = phoneBox.get(key);
    if (const auto day = phone ? endOf(*phone, shopId_) : std::nullopt) fresh.push_back({key, *day});
  }
  replaceEnds(phoneEnds_, phones, std::move(fresh));
  if (endsWarranted_.isEmpty()) return;
  const Box<StockMovement>& movementBox = dovra_.box(boxes::stockMovements);
  fresh.clear();
  for (const BoxKey& key : movements) {
    const auto movement = movementBox.get(key);
    if (const auto day = movement ? endOf(*movement, shopId_, endsWarranted_) : std::nullopt)
      fresh.push_back({key, *day});
  }
  replaceEnds(movementEnds_, movements, std::move(fresh));
}

void WarrantyBook::replaceEnds(std::vector<KeptEnd>& ends, std::span<const BoxKey> changed,
                               std::vector<KeptEnd> fresh) {
  const auto byKey = [](const KeptEnd& end) -> const BoxKey& { return end.key; };
  // A sale or two is put in its place; a sync's many are merged in one walk.
  if (changed.size() <= 8) {
    for (const BoxKey& key : changed) {
      const auto at = std::ranges::lower_bound(ends, key, {}, byKey);
      if (at != ends.end() && at->key == key) ends.erase(at);
    }
    for (KeptEnd& end : fresh) ends.insert(std::ranges::lower_bound(ends, end.key, {}, byKey), std::move(end));
    return;
  }
  std::vector<KeptEnd> merged;
  merged.reserve(ends.size() + fresh.size());
  auto next = fresh.begin();
  for (KeptEnd& end : ends) {
    while (next != fresh.end() && next->key < end.key) merged.push_back(std::move(*next++));
    if (!std::ranges::binary_search(changed, end.key)) merged.push_back(std::move(end));
  }
  std::move(next, fresh.end(), std::back_inserter(merged));
  ends = std::move(merged);
}

WarrantyBook::WarrantedProducts WarrantyBook::warrantedOf(const DovraService& dovra) {
  // Each product is looked up once rather than at every sale of it.
  const Box<Product>& products = dovra.box(boxes::products);
  WarrantedProducts warranted;
  for (const BoxKey& key : products.keys()) {
    const auto product = products.get(key);
    const qint64 days = product ? product->warrantyDays.value_or(0) : 0;
    if (days >= 1) warranted.insert(key, {product->name, days});
  }
  return warranted;
}

std::vector<WarrantyItem> WarrantyBook::build(const DovraService& dovra, const QString& shopId) {
  return build(dovra, shopId, warrantedOf(dovra));
}

std::vector<WarrantyItem> WarrantyBook::build(const DovraService& dovra, const QString& shopId,
                                              const WarrantedProducts& warranted) {
  const Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  const Box<StockMovement>& movements = dovra.box(boxes::stockMovements);
  std::vector<WarrantyItem> items;
  items.reserve(size_t(phones.length() + (warranted.isEmpty() ? 0 : movements.length())));
  for (const PhoneRecord& phone : phones.values()) {
    if (auto item = itemOf(phone, keyOf(phone), shopId)) items.push_back(std::move(*item));
  }
  if (!warranted.isEmpty()) {
    for (const StockMovement& movement : movements.values()) {
      if (auto item = itemOf(movement, keyOf(movement), shopId, warranted)) items.push_back(std::move(*item));
    }
  }

  // Each expiry is worked out once, not at every comparison of the sort; the walk above already gives the order
  // among items of one moment.
  std::vector<std::pair<qint64, qsizetype>> order;
  order.reserve(items.size());
  for (qsizetype i = 0; i < qsizetype(items.size()); ++i)
    order.emplace_back(items[size_t(i)].expiresAt().microsecondsSinceEpoch(), i);
  stableSort(order, [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<WarrantyItem> sorted;
  sorted.reserve(items.size());
  for (const auto& [expiry, i] : order) sorted.push_back(std::move(items[size_t(i)]));
  return sorted;
}

}  // namespace kelvaro
