/*
 * Maps paths to the shell's branches and builds the router that uses this mapping. Branch numbers
 * are positions in NavItems::all(), both in the lookup and in the list of branch roots, so the two
 * must keep the same order.
 */
#include "desktop/app/desktop_router.h"

#include <array>

#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/routing/route_gates.h"
#include "core/services/auth_service.h"

namespace kelvaro {

int desktopBranchFor(const QString& path) {
  if (RouteGates::isPublic(path) || path == route::shopSetup) return Router::outside;
  // Pages of a phone that lie outside the Khata entry's paths open in its branch.
  static const std::array phonePages{route::installmentsDetail, route::khataEditSale, route::installmentsEdit,
                                     route::editPhone};
  QString root = route::dashboard;
  // Asked before the sidebar lookup, so these paths land in the Khata branch whatever that lookup
  // would give.
  if (std::ranges::find(phonePages, path) != phonePages.end()) {
    root = route::khata;
  } else if (const NavLeaf* leaf = NavItems::leafForLocation(path)) {
    root = leaf->path;
  }
  const auto leaves = NavItems::all();
  const auto found = std::ranges::find(leaves, root, &NavLeaf::path);
  // A root at the fourth place gives branch 3; a root that is not in the list falls back to branch
  // 0.
  return found == leaves.end() ? 0 : static_cast<int>(found - leaves.begin());
}

std::unique_ptr<Router> buildDesktopRouter(AuthService& session) {
  Router::Options options;
  for (const NavLeaf& leaf : NavItems::all()) options.branchRoots.push_back(leaf.path);
  options.branchOf = desktopBranchFor;
  options.redirect = [&session](const QString& path) {
    return RouteGates::redirect(path, session.hasShop(), session.isLoggedIn().value());
  };
  options.start = route::splash;
  auto router = std::make_unique<Router>(std::move(options));
  // The lambda holds the bare pointer because the unique_ptr is moved out to the caller; the
  // router itself stays where it is.
  router->keep(session.isLoggedIn().changed().connect([raw = router.get()] { raw->refresh(); }));
  return router;
}

}  // namespace kelvaro
