/*
 * Decides when the dashboard's statistics are gathered again, and keeps the list of quick links in
 * the settings box. A change in a watched box marks the figures stale and, while the page is
 * shown, restarts the debounce timer; both timers, a new range or branch, and the page's return
 * lead to `refresh`. That renews the range, gathers the figures and then notifies the listeners. A
 * hidden page only collects the stale mark, which `setShown` acts on later.
 */
#include "modules/dashboard/dashboard_notifier.h"

#include <QDateTime>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "platform/clock.h"

namespace kelvaro {

DashboardStatsNotifier::DashboardStatsNotifier(DovraService& dovra, const Observable<QString>& shopId,
                                               const Observable<BranchState>& branches,
                                               std::function<const InvoiceBook&()> invoices)
    : dovra_(dovra),
      shopId_(shopId),
      sharedInvoices_(std::move(invoices)),
      range_(DashboardRange::preset(DashboardRangePreset::last30Days)) {
  debounce_.setSingleShot(true);
  debounce_.setInterval(delay);
  QObject::connect(&debounce_, &QTimer::timeout, [this] { refresh(); });
  midnight_.setSingleShot(true);
  QObject::connect(&midnight_, &QTimer::timeout, [this] { refresh(); });

  const auto later = [this](const auto&) { schedule(); };
  connections_.push_back(dovra.box(boxes::phones).changed().connect(later));
  connections_.push_back(dovra.box(boxes::expenses).changed().connect(later));
  connections_.push_back(dovra.box(boxes::stockMovements).changed().connect(later));
  connections_.push_back(dovra.box(boxes::invoicePlans).changed().connect(later));
  connections_.push_back(dovra.box(boxes::invoices).changed().connect(later));
  connections_.push_back(dovra.box(boxes::vouchers).changed().connect(later));
  // Goes through `setRange`, so a change of shop marks the figures stale even while the page is
  // hidden.
  connections_.push_back(shopId.changed().connect([this] { resetRange(); }));
  connections_.push_back(branches.changed().connect([this] {
    stale_ = true;
    if (shown_) refresh();
  }));
}

DashboardStatsNotifier::~DashboardStatsNotifier() {
  // The handlers capture `this` while the signals belong to objects that may live longer, so none
  // may stay connected.
  for (Connection& connection : connections_) connection.disconnect();
}

void DashboardStatsNotifier::setRange(const DashboardRange& range) {
  range_ = range;
  stale_ = true;
  if (shown_) refresh();
}

void DashboardStatsNotifier::resetRange() {
  setRange(DashboardRange::preset(DashboardRangePreset::last30Days));
}

void DashboardStatsNotifier::setShown(bool shown) {
  shown_ = shown;
  if (!shown) {
    debounce_.stop();
    midnight_.stop();
    return;
  }
  const DateTime now = Clock::now();
  // The midnight timer is stopped while hidden, so a preset range left from an earlier day is
  // noticed here: its renewed copy differs from it.
  if (stale_ || range_.renewedFor(now) != range_) refresh();
}

const DashboardStats& DashboardStatsNotifier::refresh() {
  // A pending recomputation would only repeat this one, perhaps for a range no longer shown.
  debounce_.stop();
  const DateTime now = Clock::now();
  // Renewed before gathering, so that the figures and `range()` agree. The listeners are told last
  // and find the new figures in `stats()`.
  range_ = range_.renewedFor(now);
  stats_ = DashboardStats::gather(dovra_, invoices(), shopId_.value(), range_, now);
  stale_ = false;
  computations_ += 1;
  if (shown_) armMidnight();
  changed_.notify();
  return stats_;
}

const InvoiceBook& DashboardStatsNotifier::invoices() {
  if (sharedInvoices_) return sharedInvoices_();
  // Made at the first need and kept for later computations.
  if (!ownInvoices_) ownInvoices_.emplace(dovra_);
  return *ownInvoices_;
}

void DashboardStatsNotifier::schedule() {
  stale_ = true;
  // Starting a running timer begins its wait again: changes at 0, 100 and 300 ms give one refresh,
  // at about 700 ms.
  if (shown_) debounce_.start();
}

void DashboardStatsNotifier::armMidnight() {
  const DateTime now = Clock::now();
  // At 23:59:30 this is 30 s, and the timer below waits 31 s. It fires once; the refresh it causes
  // sets it for the next midnight.
  const auto untilMidnight = std::chrono::duration_cast<std::chrono::milliseconds>(now.startOfDay().addDays(1) - now);
  // A second past midnight, so that the new day has surely begun by the clock's reading.
  midnight_.start(untilMidnight + std::chrono::seconds(1));
}

const QStringList DashboardLayout::defaultLinks = {u"/pos"_s,      u"/khata/add"_s, u"/quotation"_s,
                                                   u"/expenses"_s, u"/reports"_s,   u"/reports/ledger/customers"_s};

DashboardLayout::DashboardLayout(DovraService& dovra) : dovra_(dovra), quickLinks_(defaultLinks) {
  const std::optional<Value> stored = dovra.box(boxes::settings).get(settingName);
  const auto* list = stored ? stored->getIf<ValueList>() : nullptr;
  // An absent setting, or one that is not a list, keeps the default links; a stored empty list
  // leaves none.
  if (!list) return;
  quickLinks_.clear();
  for (const Value& element : *list) {
    if (const auto* route = element.getIf<QString>()) quickLinks_.push_back(*route);
  }
}

void DashboardLayout::toggleQuickLink(const QString& route) {
  QStringList links = quickLinks_;
  if (!links.removeOne(route)) links.push_back(route);
  ValueList stored;
  stored.reserve(size_t(links.size()));
  for (const QString& link : links) stored.emplace_back(link);
  // Stored first, so that a write that throws leaves the list shown as it is kept.
  dovra_.box(boxes::settings).put(settingName, Value(std::move(stored)));
  quickLinks_ = std::move(links);
}

}  // namespace kelvaro
