/*
 * Decides by a chain of checks, where the first that applies settles the answer.
 */
#include "core/routing/route_gates.h"

#include "core/access/access.h"
#include "core/navigation/routes.h"

namespace kelvaro {

bool RouteGates::isPublic(QStringView path) {
  return path == route::splash || path == route::login || path == route::registration || path == route::verifyEmail;
}

std::optional<QString> RouteGates::redirect(QStringView path, bool hasShop, bool signedIn) {
  if (isPublic(path)) return std::nullopt;
  if (!signedIn) return route::login;
  // Must precede the shop check, which would otherwise answer "/shop-setup" with itself. Signed in
  // without a shop, "/pos" leads to "/shop-setup", which then stays.
  if (path == route::shopSetup) return std::nullopt;
  if (!hasShop) return route::shopSetup;
  if (path != route::noAccess && !Access::canOpen(path)) return route::noAccess;
  return std::nullopt;
}

}  // namespace kelvaro
