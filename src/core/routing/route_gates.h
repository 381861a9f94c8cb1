#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace kelvaro {

/// Where a visitor may go: the checks that run before every navigation and whenever the sign-in state changes.
class RouteGates {
public:
  /// The sign-in pages and the splash: open to everybody.
  static bool isPublic(QStringView path);

  /// The path to go to instead of `path` (without its query), or none to stay: "/login" when nobody is signed in,
  /// "/shop-setup" while the user has no shop, "/no-access" when the user may not open the path. A public path always
  /// stays; "/shop-setup" needs no shop and "/no-access" no permission.
  static std::optional<QString> redirect(QStringView path, bool hasShop, bool signedIn);
};

}  // namespace kelvaro
