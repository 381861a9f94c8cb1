/*
 * Keeps one shop's customer demands in memory, in the settings cache and on the server. Each
 * change goes through the outbox, then a new state replaces the old one, listeners are told, and
 * the cache is written from that state. Operations are coroutines that may overlap, so most read
 * the state again after their wait instead of keeping an earlier copy. A demand the server has not
 * answered for is listed from the local data.
 */
#include "modules/demands/demands_notifier.h"

#include <QTimer>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/offline_outbox.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString demandKind = u"demand"_s;
const QString demandsPath = u"/demands"_s;

QString pathOf(qint64 id) {
  return demandsPath + u'/' + QString::number(id);
}

/// The demand of an answer's "demand" member, when the answer holds one.
std::optional<CustomerDemand> answered(const std::optional<Json>& answer) {
  if (!answer) return std::nullopt;
  const Json& demand = json::member(*answer, "demand");
  // An answer without a demand object counts as none, and the callers then use their own version.
  if (!demand.is_object()) return std::nullopt;
  return CustomerDemand::fromJson(demand);
}

std::vector<CustomerDemand> readList(const Json& list) {
  std::vector<CustomerDemand> demands;
  demands.reserve(list.size());
  for (const Json& each : list) {
    // One wrong entry rejects the whole list: `readCache` then starts empty, and `refresh` keeps
    // the list it had.
    if (!each.is_object()) throw JsonTypeError("a demand should be an object");
    demands.push_back(CustomerDemand::fromJson(each));
  }
  return DemandsNotifier::inStoredOrder(std::move(demands));
}

/// Clears a flag when the work around it ends, however it ends.
class Clearing {
public:
  explicit Clearing(std::function<void()> clear) : clear_(std::move(clear)) {}
  // A copy would clear the flag a second time.
  Clearing(const Clearing&) = delete;
  Clearing& operator=(const Clearing&) = delete;
  // Runs as well when the awaited send throws. The function must not throw itself, since an
  // exception leaving a destructor ends the program.
  ~Clearing() { clear_(); }

private:
  std::function<void()> clear_;
};

}  // namespace

std::vector<CustomerDemand> DemandsState::visibleDemands() const {
  std::vector<CustomerDemand> shown;
  for (const CustomerDemand& demand : demands) {
    if (demand.type == activeTab) shown.push_back(demand);
  }
  // The stored order is already newest first with open demands on top; sorting by date alone would
  // mix done ones in.
  if (sort == ListSort::dateNewest) return shown;
  return sort.apply(
      shown,
      [](const CustomerDemand& demand) {
        // A name of blanks only counts as missing, so the title takes its place in the sort.
        const QString name = orEmpty(demand.customerName).trimmed();
        return name.isEmpty() ? demand.title : name;
      },
      [](const CustomerDemand& demand) { return demand.createdAt; });
}

int DemandsState::countForType(const QString& type) const {
  return int(std::ranges::count(demands, type, &CustomerDemand::type));
}

DemandsNotifier::DemandsNotifier(QString shopId, Box<Value>& settings, UserPrompts& prompts)
    : shopId_(std::move(shopId)), settings_(settings), prompts_(prompts) {
  // Set directly, without a signal, as nobody can be listening yet. The first refresh cannot start
  // here either, because `shared_from_this` needs a finished shared pointer.
  state_.demands = readCache();
}

std::shared_ptr<DemandsNotifier> DemandsNotifier::shared(UserPrompts& prompts) {
  static std::shared_ptr<DemandsNotifier> current;
  const auto* session = Services::maybeFind<AuthService>();
  const QString shopId = session ? session->shopId().value() : QString();
  // Without a session the id is empty, and that too gets a notifier of its own. Holders of an
  // earlier shop's notifier keep it alive, but new callers get the new one.
  if (!current || current->shopId_ != shopId) {
    current = std::make_shared<DemandsNotifier>(shopId, Services::find<DovraService>().box(boxes::settings), prompts);
    // Waits for the event loop, so the caller gets the cached list first. The weak pointer lets a
    // notifier that has been dropped meanwhile go without a refresh.
    QTimer::singleShot(0, [weak = std::weak_ptr(current)] {
      if (const auto notifier = weak.lock()) notifier->refresh();
    });
  }
  return current;
}

std::vector<CustomerDemand> DemandsNotifier::inStoredOrder(std::vector<CustomerDemand> demands) {
  stableSort(demands, [](const CustomerDemand& a, const CustomerDemand& b) {
    if (a.isCompleted() != b.isCompleted()) return !a.isCompleted();
    // Reached only when both are open or both done. A dated demand goes before an undated one, and
    // two undated ones count as equal, which the sort needs to stay consistent.
    if (!a.createdAt || !b.createdAt) return a.createdAt.has_value() && !b.createdAt;
    return *a.createdAt > *b.createdAt;
  });
  return demands;
}

void DemandsNotifier::setState(DemandsState state) {
  // Replaced before the signal, so listeners that read `state()` see the new one.
  state_ = std::move(state);
  changed_.notify();
}

void DemandsNotifier::setFlag(bool DemandsState::* flag, bool on) {
  DemandsState next = state_;
  next.*flag = on;
  setState(std::move(next));
}

void DemandsNotifier::setDemands(std::vector<CustomerDemand> demands) {
  DemandsState next = state_;
  next.demands = inStoredOrder(std::move(demands));
  setState(std::move(next));
}

std::vector<CustomerDemand> DemandsNotifier::readCache() const {
  try {
    const Json cached = Settings(settings_).get(setting::demandsCache(shopId_));
    if (cached.is_null()) return {};
    if (!cached.is_array()) return {};
    return readList(cached);
  } catch (const std::exception&) {
    // A cache that cannot be read is written afresh by the next refresh or change.
    return {};
  }
}

void DemandsNotifier::writeCache() const {
  Json list = Json::array();
  // Writes what the state holds, so it has to follow `setDemands`. Demands under temporary ids are
  // written too and show again after a restart.
  for (const CustomerDemand& demand : state_.demands) list.push_back(demand.toJson());
  Settings(settings_).put(setting::demandsCache(shopId_), list);
}

void DemandsNotifier::setTab(const QString& type) {
  // Choosing the same tab again sends no signal.
  if (state_.activeTab == type) return;
  DemandsState next = state_;
  next.activeTab = type;
  setState(std::move(next));
}

void DemandsNotifier::setSort(ListSort sort) {
  if (state_.sort == sort) return;
  DemandsState next = state_;
  next.sort = sort;
  setState(std::move(next));
}

QCoro::Task<> DemandsNotifier::refresh() {
  // Keeps the notifier alive through the wait, even if its last other holder lets go.
  const auto self = shared_from_this();
  setFlag(&DemandsState::isLoading, true);
  try {
    const std::optional<Json> answer = co_await OfflineOutbox::fetch(demandsPath, u"demands"_s);
    // The conditional yields a value of its own, whose life the reference extends, so it does not
    // point into a temporary.
    const Json& list = answer ? json::member(*answer, "demands") : Json();
    // Copied after the wait, so a tab or order chosen meanwhile is not undone.
    DemandsState next = state_;
    if (list.is_array()) {
      next.demands = readList(list);
      next.isOffline = false;
      setState(std::move(next));
      writeCache();
    } else {
      // No list came, yet nothing failed: the old demands stay, and only the connection decides
      // the flag.
      next.isOffline = !OfflineOutbox::isOnline();
      setState(std::move(next));
    }
  } catch (const std::exception&) {
    DemandsState next = state_;
    next.isOffline = true;
    setState(std::move(next));
  }
  setFlag(&DemandsState::isLoading, false);
}

QCoro::Task<bool> DemandsNotifier::addDemand(CustomerDemand demand) {
  // Asked before the flag and the send, so a refusal leaves no trace in the state.
  if (Access::deny(permission::followupsCreate, prompts_)) co_return false;
  const auto self = shared_from_this();
  setFlag(&DemandsState::isSaving, true);
  // Declared after `self` and so destroyed before it: the notifier still exists when the flag is
  // cleared.
  const Clearing saved([this] { setFlag(&DemandsState::isSaving, false); });
  const qint64 tempId = OfflineOutbox::newTempId();
  const std::optional<Json> answer = co_await OfflineOutbox::send(
      u"post"_s, demandsPath, demandKind, {.data = demand.toRequestBody(), .tempId = tempId, .idPath = u"demand.id"_s});
  // The server's version wins, with its real id. Otherwise the demand is listed under the same
  // temporary id that was sent along.
  const CustomerDemand added = answered(answer).value_or(demand.withCreation(Clock::now(), tempId));
  // Read after the wait, so demands that landed meanwhile stay in the list.
  std::vector<CustomerDemand> demands = state_.demands;
  demands.push_back(added);
  setDemands(std::move(demands));
  writeCache();
  co_return true;
}

QCoro::Task<> DemandsNotifier::updateDemand(CustomerDemand demand, Json changes) {
  if (!demand.id) co_return;
  if (Access::deny(permission::followupsEdit, prompts_)) co_return;
  const auto self = shared_from_this();
  setFlag(&DemandsState::isSaving, true);
  const Clearing saved([this] { setFlag(&DemandsState::isSaving, false); });
  Json body = demand.toRequestBody();
  // Laid on last, so a change wins over the demand's own value and may add keys the body lacks,
  // such as the status.
  for (const auto& [key, value] : changes.items()) body[key] = value;
  const std::optional<Json> answer =
      co_await OfflineOutbox::send(u"patch"_s, pathOf(*demand.id), demandKind, {.data = body});
  CustomerDemand changed;
  if (const std::optional<CustomerDemand> fromServer = answered(answer)) {
    changed = *fromServer;
  } else {
    // Starts from the full form, because the body has no id or dates. For demand 17 marked done,
    // the id stays 17 while status and completion time come from the changes.
    Json laid = demand.toJson();
    for (const auto& [key, value] : body.items()) laid[key] = value;
    changed = CustomerDemand::fromJson(laid);
  }
  std::vector<CustomerDemand> demands = state_.demands;
  for (CustomerDemand& each : demands) {
    // If the demand was deleted during the wait nothing matches, and it is not brought back.
    if (each.id == demand.id) each = changed;
  }
  setDemands(std::move(demands));
  writeCache();
}

QCoro::Task<> DemandsNotifier::toggleStatus(CustomerDemand demand) {
  Json changes = Json::object();
  // Goes by the demand passed in, not by the one now in the list. The permission is asked in
  // `updateDemand`.
  if (demand.isCompleted()) {
    changes["status"] = demand_status::pending.toStdString();
  } else {
    changes["status"] = demand_status::completed.toStdString();
    changes["completed_at"] = Clock::now().toLocal().toIso8601String().toStdString();
  }
  co_await updateDemand(std::move(demand), std::move(changes));
}

QCoro::Task<> DemandsNotifier::deleteDemand(CustomerDemand demand) {
  if (Access::deny(permission::followupsDelete, prompts_)) co_return;
  // Needed for the erase below too: two absent ids compare equal, so without an id every demand
  // lacking one would go.
  if (!demand.id) co_return;
  const auto self = shared_from_this();
  const std::vector<CustomerDemand> before = state_.demands;
  std::vector<CustomerDemand> without = before;
  std::erase_if(without, [&](const CustomerDemand& each) { return each.id == demand.id; });
  // Shown before the send, so the row disappears without waiting for the server.
  setDemands(std::move(without));
  try {
    co_await OfflineOutbox::send(u"delete"_s, pathOf(*demand.id), demandKind);
  } catch (...) {
    // The list as it stood before.
    setDemands(before);
    throw;
  }
  // Only reached when the send did not throw; until then the cache still holds the demand.
  writeCache();
}

}  // namespace kelvaro
