#pragma once

#include <optional>
#include <vector>

#include "core/branches/branches.h"
#include "core/result.h"
#include "core/services/services.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;

/// What the branch switcher and every branch-scoped page follow.
struct BranchState {
  /// The branches the signed-in user may see, the main branch first.
  std::vector<Branch> branches;
  /// None while branch mode is off or all branches are shown.
  OptionalText currentId;
  bool canSeeAll = true;

  bool operator==(const BranchState&) const = default;
};

/// Publishes the `BranchState`. It is worked out again after each of its own changes and each change of the session
/// (user, shop, role, signed in or out); a limit written straight through `BranchAccess::set` shows at the next of
/// these. Needs the storage
/// service, and the session when there is one, registered before it.
class BranchNotifier final : public AppService {
public:
  const Observable<BranchState>& state() const { return state_; }

  /// As `Branches::select`, then publishes.
  void select(const OptionalText& id);
  /// As `Branches::add`; publishes unless refused.
  Result<Branch> add(const QString& name);
  /// As `Branches::rename`; publishes unless refused.
  Result<> rename(const QString& id, const QString& name);

  /// Works the state out again.
  void refresh();

protected:
  void onInit() override;

private:
  DovraService* store_ = nullptr;
  Observable<BranchState> state_;
  std::vector<Connection> sessionChanged_;
};

}  // namespace kelvaro
