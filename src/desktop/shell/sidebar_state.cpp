/*
 * Holds the open groups, the rail flag and the search text in one object, and signals its
 * listeners when they change. Toggling a group writes the open list to the settings box, from
 * which reload() takes it back, while the flag and the text stay in memory. A search gathers its
 * candidates first and then puts each through sidebarShows().
 */
#include "desktop/shell/sidebar_state.h"

#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "l10n/app_trans.h"

namespace kelvaro {

namespace {

// The pointer refers into the caller's holder, so it is good only while that holder lives. It is
// null when there is no service or its store is closed.
Settings* settingsOrNull(std::optional<Settings>& holder) {
  auto* dovra = Services::maybeFind<DovraService>();
  if (!dovra || !dovra->isOpen()) return nullptr;
  holder.emplace(dovra->box(boxes::settings));
  return &*holder;
}

}  // namespace

SidebarState& SidebarState::instance() {
  static SidebarState state;
  return state;
}

SidebarState::SidebarState() {
  reload();
}

void SidebarState::reload() {
  std::optional<Settings> holder;
  const Settings* settings = settingsOrNull(holder);
  expanded_ = settings ? settings->get(setting::sidebarExpandedGroups) : QStringList();
  changed_.notify();
}

void SidebarState::toggleGroup(const QString& groupKey) {
  // removeOne() is false for a key that was not there, so one call both tests and closes. With a
  // and b open, toggling a twice leaves b, a.
  if (!expanded_.removeOne(groupKey)) expanded_.append(groupKey);
  // Listeners hear of it before the write, so they follow even when the write throws.
  changed_.notify();
  std::optional<Settings> holder;
  if (Settings* settings = settingsOrNull(holder)) {
    try {
      settings->put(setting::sidebarExpandedGroups, expanded_);
    } catch (const std::exception& error) {
      qWarning("The open sidebar groups were not kept: %s", error.what());
    }
  }
}

void SidebarState::toggleCollapsed() {
  collapsed_ = !collapsed_;
  changed_.notify();
}

void SidebarState::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  changed_.notify();
}

bool sidebarShows(const NavLeaf& leaf, const NavAudience& audience, const ShopModel* shop) {
  return leaf.enabledFor(shop) && leaf.visibleFor(audience.user.get(), audience.shopHasBranches) &&
         audience.canOpen(leaf.path);
}

std::vector<const NavLeaf*> sidebarSearch(const QString& text, const NavAudience& audience, const ShopModel* shop) {
  const QString wanted = text.trimmed().toLower();
  std::vector<const NavLeaf*> found;
  // Every label contains the empty string, so blank text has to stop here.
  if (wanted.isEmpty()) return found;
  std::vector<const NavLeaf*> candidates;
  for (const NavLeaf& leaf : NavItems::all()) {
    if (leaf.path == route::dashboard || leaf.path == route::today || leaf.path == route::khata) {
      candidates.push_back(&leaf);
    }
  }
  for (const NavGroup& group : NavItems::groups()) {
    for (const NavLeaf& leaf : group.leaves) candidates.push_back(&leaf);
  }
  for (const NavLeaf* leaf : candidates) {
    if (sidebarShows(*leaf, audience, shop) && leaf->labelKey.tr().toLower().contains(wanted)) found.push_back(leaf);
  }
  return found;
}

QString relativeTime(const DateTime& moment, const DateTime& now) {
  // The divisions drop the remainder: 3599 seconds give 59 min, 7199 give 1 h.
  const qint64 seconds = (now.microsecondsSinceEpoch() - moment.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 60) return "just now"_tr;
  if (seconds < 3600) return "@n min ago"_tr.trParams({{"n", seconds / 60}});
  if (seconds < 86400) return "@n h ago"_tr.trParams({{"n", seconds / 3600}});
  return "@n d ago"_tr.trParams({{"n", seconds / 86400}});
}

}  // namespace kelvaro
