/*
 * Keeps the salesman of a sale and the rate of a salesman as side rows, and joins them with sold
 * phones and invoices into the commission report. The row ids are built from the sale id, or from
 * the shop id and name key, so a second write meets the same row as the first. Both writers ask
 * for a sync once their row is written.
 */
#include "modules/sales/salesmen.h"

#include <QHash>
#include <QSet>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/record_indexes.h"
#include "data/records.h"
#include "modules/branches/side_rows.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

// Compares local day numbers, so the time of day in any of the three has no effect: a sale late in
// the evening of the last day still counts.
bool inRange(DateTime date, DateTime from, DateTime to) {
  const qint64 day = date.toLocal().dayNumber();
  return day >= from.toLocal().dayNumber() && day <= to.toLocal().dayNumber();
}

}  // namespace

Rupees SalesmanRow::commission() const {
  // 10,000 basis points are the whole, so a profit of 20,000 at a rate of 250 earns 500.
  return profit > 0 ? shareOf(profit, rateBps, 10'000) : 0;
}

Salesmen::Salesmen(DovraService& dovra, QString shopId, SyncTrigger& sync)
    : dovra_(dovra), shopId_(std::move(shopId)), sync_(sync) {}

QString Salesmen::assignmentId(const QString& saleId) {
  return u"sm:"_s + saleId;
}

QString Salesmen::keyOf(const QString& name) {
  return name.trimmed().toLower();
}

QString Salesmen::rateId(const QString& name) const {
  return u"com:"_s + shopId_ + u':' + keyOf(name);
}

OptionalText Salesmen::salesmanOf(const QString& saleId) const {
  const auto row = SideRows::live(dovra_, assignmentId(saleId));
  return row ? row->text : std::nullopt;
}

void Salesmen::assign(const QString& saleId, const OptionalText& name) {
  const QString trimmed = orEmpty(name).trimmed();
  if (trimmed.isEmpty()) return;
  // The id depends on the sale alone, so the salesman's key and name are set in the edit below,
  // where a reassignment replaces them.
  SideRows::write(dovra_, SideRows::row(assignmentId(saleId), shop_extra_kind::salesman, shopId_, {}, saleId),
                  [&](ShopExtra& row) {
                    row.key = keyOf(trimmed);
                    row.text = trimmed;
                  });
  sync_.triggerSync();
}

qint64 Salesmen::rateBps(const QString& name) const {
  const auto row = SideRows::live(dovra_, rateId(name));
  return row ? row->number : 0;
}

void Salesmen::setRate(const QString& name, qint64 bps) {
  SideRows::write(dovra_, SideRows::row(rateId(name), shop_extra_kind::commission, shopId_, keyOf(name), {}),
                  [&](ShopExtra& row) {
                    row.text = name.trimmed();
                    row.number = std::max<qint64>(bps, 0);
                  });
  sync_.triggerSync();
}

QStringList Salesmen::candidates(const OptionalText& current) const {
  QStringList names;
  QSet<QString> taken;
  // The first spelling offered for a key wins and later ones are dropped, so the order of the
  // calls below decides both the order of the list and the form shown.
  const auto offer = [&](const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || taken.contains(keyOf(trimmed))) return;
    taken.insert(keyOf(trimmed));
    names.append(trimmed);
  };
  offer(orEmpty(current));

  std::vector<Shared<UserModel>> users;
  for (Shared<UserModel>& user : recordsOf(dovra_.box(boxes::users))) {
    if (user->isActive && (shopId_.isEmpty() || user->shopId == shopId_)) users.push_back(std::move(user));
  }
  stableSort(users, [](const Shared<UserModel>& a, const Shared<UserModel>& b) {
    if (a->isOwner() != b->isOwner()) return a->isOwner();
    return a->name < b->name;
  });
  for (const Shared<UserModel>& user : users) offer(user->name);
  for (const auto& row : SideRows::ofKind(dovra_, shop_extra_kind::salesman, shopId_)) offer(orEmpty(row->text));
  return names;
}

std::vector<SalesmanRow> Salesmen::report(DateTime from, DateTime to) const {
  std::vector<SalesmanRow> rows;
  QHash<QString, size_t> rowOf;
  // Finds or starts the row of the sale's salesman; null when nobody was assigned. The hash holds
  // places, not pointers, because `rows` may move its elements as it grows. For the same reason
  // the pointer returned is good only until the next call.
  const auto rowFor = [&](const QString& saleId) -> SalesmanRow* {
    const QString name = orEmpty(salesmanOf(saleId));
    if (name.isEmpty()) return nullptr;
    const QString key = keyOf(name);
    if (!rowOf.contains(key)) {
      rowOf.insert(key, rows.size());
      rows.push_back({.name = name, .rateBps = rateBps(name)});
    }
    return &rows[rowOf.value(key)];
  };
  const auto inShop = [&](const QString& shopId) { return shopId_.isEmpty() || shopId == shopId_; };

  for (const PhoneRecord& phone : dovra_.box(boxes::phones).values()) {
    if (phone.isDeleted || !phone.sellDate || !inShop(phone.shopId) || !inRange(*phone.sellDate, from, to)) continue;
    if (SalesmanRow* row = rowFor(phone.clientId)) {
      row->phones += 1;
      row->sales += phone.sellPrice.value_or(0);
      row->profit += phone.sellPrice.value_or(0) - phone.buyPrice;
    }
  }

  Box<StockMovement>& movements = dovra_.box(boxes::stockMovements);
  const BoxIndex& byBill = record_index::movementsByBill(movements);
  for (const Invoice& invoice : dovra_.box(boxes::invoices).values()) {
    if (invoice.isCancelled || !invoice.stockBillId || !inShop(invoice.shopId) || !inRange(invoice.date, from, to)) {
      continue;
    }
    // The row is started before the movements are read, so a salesman whose bill has no live sale
    // lines is still listed, with zeros.
    SalesmanRow* row = rowFor(invoice.clientId);
    if (!row) continue;
    for (const Shared<StockMovement>& movement : recordsAt(movements, byBill.find(*invoice.stockBillId))) {
      if (movement->isDeleted || movement->kind != movement_kind::sale) continue;
      const Rupees amount = movement->total();
      row->sales += amount;
      // The cost takes the quantity without its sign: a movement of −3 pieces at a unit cost of
      // 200 with a total of 900 adds 300.
      row->profit += amount - std::abs(movement->quantity) * movement->unitCost;
    }
  }

  stableSort(rows, [](const SalesmanRow& a, const SalesmanRow& b) { return a.profit > b.profit; });
  return rows;
}

}  // namespace kelvaro
