#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/date_time.h"
#include "platform/signal.h"

namespace kelvaro {

struct NavAudience;
struct NavLeaf;
struct ShopModel;

/// What the sidebar remembers for the whole run: which groups are open, in the order they were opened (also kept
/// in the settings for the next start), whether the user collapsed it to a rail (never kept), and the search text.
class SidebarState {
public:
  /// The one state of the run, made on first use from the settings when the store is open.
  static SidebarState& instance();

  const QStringList& expanded() const { return expanded_; }
  bool isExpanded(const QString& groupKey) const { return expanded_.contains(groupKey); }
  bool collapsed() const { return collapsed_; }
  const QString& query() const { return query_; }

  /// Opens or closes the group, and keeps the open ones in the settings. A failed write loses only the preference.
  void toggleGroup(const QString& groupKey);
  void toggleCollapsed();
  void setQuery(const QString& query);

  const Signal<>& changed() const { return changed_; }

  /// Reads the open groups from the settings again; for a new store.
  void reload();

private:
  SidebarState();

  QStringList expanded_;
  bool collapsed_ = false;
  QString query_;
  Signal<> changed_;
};

/// The entries that a search of the sidebar lists: Dashboard, Today, Khata and every group's entries, in that order,
/// that the audience may see and whose translated label holds the text (trimmed, in any case). Settings is never
/// among them.
std::vector<const NavLeaf*> sidebarSearch(const QString& text, const NavAudience& audience, const ShopModel* shop);

/// Whether the audience sees the entry in this shop: its module is on, its rule passes and it may open its path.
bool sidebarShows(const NavLeaf& leaf, const NavAudience& audience, const ShopModel* shop);

/// "just now" under a minute (and for a moment ahead), then whole minutes, hours and days, cut toward zero.
QString relativeTime(const DateTime& moment, const DateTime& now);

}  // namespace kelvaro
