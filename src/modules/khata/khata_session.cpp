/*
 * Answers who is signed in and for which shop by looking AuthService up on each call, so nothing
 * is held here and a missing service gives an empty result.
 */
#include "modules/khata/khata_session.h"

#include "core/services/auth_service.h"
#include "data/models/user_model.h"

namespace kelvaro {

QString sessionShopId() {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

std::shared_ptr<const UserModel> sessionUser() {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->currentUser().value() : nullptr;
}

OptionalText sessionUserName() {
  const auto user = sessionUser();
  if (!user || user->name.isEmpty()) return std::nullopt;
  return user->name;
}

}  // namespace kelvaro
