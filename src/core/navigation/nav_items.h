#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <QLatin1StringView>

#include "l10n/app_trans.h"
#include "platform/text.h"

namespace kelvaro {

struct ShopModel;
struct UserModel;

/// Who may see a leaf, beyond the shop's module choices and the route's permission.
enum class NavRule : quint8 {
  always,
  shopHasBranches,  ///< More than one branch exists; the user is not consulted.
  reportsTab,       ///< The owner, or a user who may view reports.
  expenses,         ///< The owner, or a user who manages expenses.
  staffManagement,  ///< The owner, or a user who manages staff.
  ownerOnly,
};

/// What decides, besides the shop, which leaves the sidebar lists: the signed-in user (none while nobody is),
/// whether the shop has branches, and whether the user may open a route.
struct NavAudience {
  std::shared_ptr<const UserModel> user;
  bool shopHasBranches = false;
  std::function<bool(const QString& path)> canOpen;

  /// As things stand: the session's current user, `Branches::isEnabled` (false before the storage service is
  /// registered) and `Access::canOpen`.
  static NavAudience current();
};

/// An entry of the sidebar, identified by its path.
struct NavLeaf {
  QString path;
  QLatin1StringView icon;  ///< A ligature of the icon font.
  AppTrans labelKey;
  OptionalText moduleKey;  ///< None for the pages every shop has.
  OptionalText pageKey;    ///< None for a module that is one page.
  NavRule rule = NavRule::always;

  /// Whether the shop has this leaf's module and page switched on; true without a shop.
  bool enabledFor(const ShopModel* shop) const;
  /// Whether the leaf's rule lets the user see it. Without a user only the branch rule can pass.
  bool visibleFor(const UserModel* user, bool shopHasBranches) const;
};

/// A heading of the sidebar with its leaves, in sidebar order.
struct NavGroup {
  AppTrans labelKey;
  QLatin1StringView icon;
  std::span<const NavLeaf> leaves;
};

/// The sidebar's entries and the rules that name and place every page: the top bar's title, the breadcrumb and
/// the back action. All of it is built once and never changes.
class NavItems {
public:
  /// The eight groups, in sidebar order.
  static std::span<const NavGroup> groups();
  /// The 35 leaves: "/dashboard", "/today", "/khata", the leaves of the groups in order, "/settings".
  static std::span<const NavLeaf> all();

  /// The leaves the sidebar lists for the audience in this shop (none: every module on): "/khata" and the group
  /// leaves that the shop has on, whose rule passes and whose route the user may open. "/dashboard", "/today" and
  /// "/settings" are never among them; the sidebar shows those itself. `canOpen` must be set.
  static std::vector<const NavLeaf*> visibleLeaves(const NavAudience& audience, const ShopModel* shop);

  /// False for "/dashboard"; otherwise whether no leaf has this very path.
  static bool isSubPage(const QString& path);
  /// The leaf with the longest path that is the location or begins it followed by "/"; null when none.
  static const NavLeaf* leafForLocation(const QString& location);
  /// Where the back action leads: "/khata" from the phone pages outside it, else the leaf of the path, else
  /// "/dashboard".
  static QString parentRouteFor(const QString& path);
  /// The title of a route: its sub-page label, else its leaf's label, else "navDashboard".
  static AppTrans labelKeyForRoute(const QString& route);
  /// The breadcrumb: a group leaf gives its group and itself; a fixed leaf itself alone; any other page its
  /// parent leaf and its own title.
  static std::vector<AppTrans> breadcrumbKeysFor(const QString& route);
};

}  // namespace kelvaro
