#include "core/branches/branch_notifier.h"

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"

namespace kelvaro {

void BranchNotifier::onInit() {
  AppService::onInit();
  store_ = &Services::find<DovraService>();
  // Each user of each shop has their own limits, and so their own branches and current branch. A sign-in sets the
  // user, the shop and the role one after the other, in an order that differs between its ways, so each counts.
  if (const auto* session = Services::maybeFind<AuthService>()) {
    const auto follow = [this] { refresh(); };
    sessionChanged_.push_back(session->currentUser().changed().connect(follow));
    sessionChanged_.push_back(session->userId().changed().connect(follow));
    sessionChanged_.push_back(session->shopId().changed().connect(follow));
    sessionChanged_.push_back(session->role().changed().connect(follow));
    sessionChanged_.push_back(session->isLoggedIn().changed().connect(follow));
  }
  refresh();
}

void BranchNotifier::refresh() {
  state_.set({.branches = Branches::visible(*store_),
              .currentId = Branches::currentId(*store_),
              .canSeeAll = Branches::canSeeAll(*store_)});
}

void BranchNotifier::select(const OptionalText& id) {
  Branches::select(*store_, id);
  refresh();
}

Result<Branch> BranchNotifier::add(const QString& name) {
  Result<Branch> added = Branches::add(*store_, name);
  if (added) refresh();
  return added;
}

Result<> BranchNotifier::rename(const QString& id, const QString& name) {
  Result<> renamed = Branches::rename(*store_, id, name);
  if (renamed) refresh();
  return renamed;
}

}  // namespace kelvaro
