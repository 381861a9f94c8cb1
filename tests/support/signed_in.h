#pragma once

#include <QString>
#include <memory>

#include "core/services/auth_service.h"
#include "data/models/user_model.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

/// A user of the test shop "shop1".
inline UserModel userOf(const QString& id, const QString& role) {
  UserModel user;
  user.id = id;
  user.shopId = QStringLiteral("shop1");
  user.name = id + QStringLiteral(" Khan");
  user.role = role;
  return user;
}

/// The session service of the shop, registered over its credential store on first use.
inline AuthService& sessionOf(ShopFixture& shop) {
  if (auto* session = Services::maybeFind<AuthService>()) return *session;
  return Services::put(std::make_unique<AuthService>(shop.credentials));
}

/// Signs `user` in to its shop, with its record in "users" as the session's current user.
inline AuthService& signIn(ShopFixture& shop, const UserModel& user) {
  shop.box(boxes::users).put(user.id, user);
  AuthService& session = sessionOf(shop);
  session.saveSession(
      {.token = QStringLiteral("token-") + user.id, .userId = user.id, .shopId = user.shopId, .role = user.role});
  session.updateCurrentUser(shop.box(boxes::users).get(user.id));
  return session;
}

}  // namespace kelvaro::test
