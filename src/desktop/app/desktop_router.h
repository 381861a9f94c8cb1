#pragma once

#include <QString>
#include <memory>

#include "core/routing/router.h"

namespace kelvaro {

class AuthService;

/// The shell branch that shows a path: the branch of its sidebar entry, "/khata" for the phone pages that lie
/// outside it, "/dashboard" for any other path inside the shell; `Router::outside` for the splash, the sign-in
/// pages and shop setup.
int desktopBranchFor(const QString& path);

/// The program's router, starting on the splash: one shell branch per sidebar entry, in sidebar order, and the
/// gates of `RouteGates` over the session, asked again whenever the signed-in state changes. The session must
/// outlive it.
std::unique_ptr<Router> buildDesktopRouter(AuthService& session);

}  // namespace kelvaro
