/*
 * Works out each alert in two steps: lowStock and deadStock gather rows from the store, and the
 * matching alert function turns such rows into a title and a message without reading the store.
 * The second step relies on the order given by the first, as it takes names and the greatest age
 * from the front. Closing an alert is separate: dismiss and dismissedToday meet only in the day
 * text kept in the settings under the caller's key.
 */
#include "modules/dashboard/dashboard_alerts.h"

#include <QStringList>
#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/records.h"
#include "l10n/app_trans.h"
#include "modules/products/stock_book.h"

namespace kelvaro {

namespace {

constexpr qsizetype namesShown = 3;

bool ofShop(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

}  // namespace

std::vector<StockLevel> DashboardAlerts::lowStock(DovraService& dovra, const QString& shopId) {
  std::vector<std::shared_ptr<const Product>> products = dovra.box(boxes::products).records();
  std::erase_if(products, [&](const auto& product) { return !ofShop(product->shopId, shopId); });
  std::vector<StockLevel> levels =
      StockBook::levels(products, Branches::inCurrent(dovra, dovra.box(boxes::stockMovements).values(),
                                                      [](const StockMovement& m) { return m.branchId; }));
  std::erase_if(levels, [](const StockLevel& level) { return !isLow(level); });
  // Puts the products that are out of stock in front, where the alert takes its names from.
  // Products with equal quantities come in no set order.
  std::ranges::sort(levels, {}, &StockLevel::quantity);
  return levels;
}

bool DashboardAlerts::isLow(const StockLevel& level) {
  const qint64 reorder = level.product->reorderLevel;
  // With a reorder level of 5, a quantity of 5 is low and 6 is not; with a level of 0, only a
  // quantity below 1 is low.
  return level.quantity < 1 || (reorder > 0 && level.quantity <= reorder);
}

std::optional<DashboardAlert> DashboardAlerts::lowStockAlert(const std::vector<StockLevel>& low) {
  if (low.empty()) return std::nullopt;
  const auto count = qint64(low.size());
  const auto out = qint64(std::ranges::count_if(low, [](const StockLevel& level) { return level.quantity < 1; }));
  DashboardAlert alert;
  alert.title = (count == 1 ? "@n item is low on stock"_tr : "@n items are low on stock"_tr).trParams({{"n", count}});
  if (out >= 1) alert.message = "@n are out of stock"_tr.trParams({{"n", out}}) + u" · "_s;
  QStringList names;
  for (const StockLevel& level : low) {
    // Four low products, one of them out of stock, read as "1 are out of stock · " followed by
    // three names and "…"; with exactly three there is no "…".
    if (names.size() == namesShown) break;
    names << level.product->name;
  }
  alert.message += names.join(u", "_s);
  if (count > namesShown) alert.message += u"…"_s;
  return alert;
}

std::vector<SlowMoverRow> DashboardAlerts::deadStock(DovraService& dovra, const QString& shopId, DateTime now) {
  std::vector<Shared<PhoneRecord>> phones = dovra.box(boxes::phones).records();
  std::erase_if(phones, [&](const auto& phone) { return phone->isReturned || !ofShop(phone->shopId, shopId); });
  return StockInsightsReport::slowMoving(phones, deadStockDays, now);
}

std::optional<DashboardAlert> DashboardAlerts::deadStockAlert(const std::vector<SlowMoverRow>& dead, bool showsCost) {
  if (dead.empty()) return std::nullopt;
  const auto count = qint64(dead.size());
  Rupees tiedUp = 0;
  // Summed whether or not costs may be seen; showsCost decides below what reaches the text.
  for (const SlowMoverRow& row : dead) tiedUp += row.phone->buyPrice;
  DashboardAlert alert;
  alert.title = (count == 1 ? "@n phone unsold for @d+ days"_tr : "@n phones unsold for @d+ days"_tr)
                    .trParams({{"n", count}, {"d", deadStockDays}});
  // The front row gives the oldest age only if the rows come oldest first; the early return for an
  // empty list makes reading it valid.
  alert.message =
      "PKR @a tied up at cost · oldest @d days. Consider a discount or returning them to the supplier."_tr.trParams(
          {{"a", showsCost ? PkrFormatter::formatNoPrefix(tiedUp) : u"—"_s}, {"d", dead.front().days}});
  return alert;
}

QString DashboardAlerts::dayText(DateTime now) {
  // Converted to local time before the day is taken: five hours ahead of UTC, 20:00 UTC on 4 March
  // already gives 5 March.
  return now.toLocal().toIsoDate();
}

bool DashboardAlerts::dismissedToday(DovraService& dovra, const QString& key, DateTime now) {
  const std::optional<Value> stored = dovra.box(boxes::settings).get(key);
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  // Tests for equality, so any other day, earlier or later, leaves the alert open. A missing value
  // or one that is not a string gives a null text and also means no.
  return text && *text == dayText(now);
}

void DashboardAlerts::dismiss(DovraService& dovra, const QString& key, DateTime now) {
  // Replaces the day stored under the key, so only the last closing is remembered.
  dovra.box(boxes::settings).put(key, Value(dayText(now)));
}

}  // namespace kelvaro
