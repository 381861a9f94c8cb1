#pragma once

#include <QString>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/util/list_sort.h"
#include "data/json.h"
#include "modules/demands/customer_demand.h"
#include "platform/signal.h"
#include "store/box/box.h"

namespace kelvaro {

class UserPrompts;

/// What the demands page shows: every demand the device knows of the shop, open ones before done ones and the
/// later logged first, and the type and order chosen.
struct DemandsState {
  std::vector<CustomerDemand> demands;
  bool isLoading = false;
  bool isSaving = false;
  bool isOffline = false;
  QString activeTab = demand_type::demand;
  ListSort sort;

  /// The demands of the active type: in stored order under "Newest first", else in the chosen order (by created
  /// time, or by the customer's name, the title for a demand without one). Ties keep the stored order.
  std::vector<CustomerDemand> visibleDemands() const;
  /// How many demands of every status are of `type`.
  int countForType(const QString& type) const;
};

/// The customer demands of one shop. They live on the shop's server and every change goes through the offline
/// outbox, so that one made offline is queued and shows at once; the last list known is kept in the settings
/// ("demands_cache_" + shop id), which the notifier reads when it is made. Adds, changes and deletes ask their
/// permission first and, without it, show the no-access toast and change nothing. A change that the server refuses
/// leaves the list as it was and is thrown to the caller as the client's `ApiError`.
///
/// Held by a `std::shared_ptr`, which an operation keeps until it ends; UI thread only, and no call waits for
/// another: each change, when it lands, replaces only the demands of its own id.
class DemandsNotifier : public std::enable_shared_from_this<DemandsNotifier> {
public:
  /// Over the shop's cached list; `settings` and `prompts` must outlive it.
  DemandsNotifier(QString shopId, Box<Value>& settings, UserPrompts& prompts);

  /// The one of the program, for the session's shop: made, and refreshed once, when first asked for and again after
  /// a change of shop.
  static std::shared_ptr<DemandsNotifier> shared(UserPrompts& prompts);

  const DemandsState& state() const { return state_; }
  /// Once for each change of the state.
  const Signal<>& changed() const { return changed_; }

  /// Fetches the list through the outbox; offline it shows what the outbox cached of the last answer, and without
  /// any the list stays. Never throws.
  QCoro::Task<> refresh();
  void setTab(const QString& type);
  void setSort(ListSort sort);

  /// Sends, or queues, the demand, which has no id. True once it is listed; false when the permission was
  /// refused.
  QCoro::Task<bool> addDemand(CustomerDemand demand);
  /// Sends, or queues, the demand's request body with `changes` (JSON keys and values) laid over it; a demand
  /// without an id is left alone.
  QCoro::Task<> updateDemand(CustomerDemand demand, Json changes);
  /// Marks an open demand done now, or a done one open again.
  QCoro::Task<> toggleStatus(CustomerDemand demand);
  /// Takes the demand off the list at once and sends, or queues, its deletion; a refusal puts it back.
  QCoro::Task<> deleteDemand(CustomerDemand demand);

  /// Open before done; within each, the later created first, those without a created time last.
  static std::vector<CustomerDemand> inStoredOrder(std::vector<CustomerDemand> demands);

private:
  void setState(DemandsState state);
  void setFlag(bool DemandsState::* flag, bool on);
  void setDemands(std::vector<CustomerDemand> demands);
  std::vector<CustomerDemand> readCache() const;
  void writeCache() const;

  QString shopId_;
  Box<Value>& settings_;
  UserPrompts& prompts_;
  DemandsState state_;
  Signal<> changed_;
};

}  // namespace kelvaro
