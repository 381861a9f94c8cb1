/*
 * Copies the session's user and shop ids into a scope, then compares that copy with the live
 * session whenever asked.
 */
#include "core/sync/session_scope.h"

#include "core/services/auth_service.h"

namespace kelvaro {

SessionScope SessionScope::current() {
  const AuthService* session = Services::maybeFind<AuthService>();
  if (!session) return fixed(QString());
  if (!session->isLoggedIn().value()) return {QString(), QString(), true};
  return {session->userId().value(), session->shopId().value(), true};
}

SessionScope SessionScope::fixed(QString shopId) {
  return {QString(), std::move(shopId), false};
}

// A scope taken while signed out fails here until someone signs in; one whose user signs out and
// returns to the same shop holds again, since only ids are compared.
bool SessionScope::holds() const {
  if (!followsSession_) return true;
  const AuthService* session = Services::maybeFind<AuthService>();
  return session && session->isLoggedIn().value() && session->userId().value() == userId_ &&
         session->shopId().value() == shopId_;
}

}  // namespace kelvaro
