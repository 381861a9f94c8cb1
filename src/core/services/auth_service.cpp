/*
 * Moves a session between the credential store and the observables that the rest of the program
 * listens to. loadSession and saveSession both finish their work on the store before they publish,
 * so a failure there cannot leave a half-changed session in memory. The token decides whether a
 * session exists at all; the user id, shop id and role only accompany it.
 */
#include "core/services/auth_service.h"

#include "core/services/dovra_service.h"
#include "data/models/user_model.h"
#include "platform/credential_store.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

namespace credential_key {
const QString token = u"kvr_jwt_token"_s;
const QString userId = u"kvr_user_id"_s;
const QString shopId = u"kvr_shop_id"_s;
const QString role = u"kvr_role"_s;
}  // namespace credential_key

bool isOfflineToken(const QString& token) {
  return token.startsWith(u"local_");
}

/// The user's record, when the store is up and holds one. Whatever goes wrong, none: the session stands without it.
std::shared_ptr<const UserModel> storedUser(const QString& userId) {
  if (userId.isEmpty()) return nullptr;
  try {
    if (auto* store = Services::maybeFind<DovraService>()) return store->box(boxes::users).get(userId);
  } catch (const std::exception&) {
  }
  return nullptr;
}

}  // namespace

AuthService::AuthService(CredentialStore& credentials) : credentials_(credentials) {}

AuthService::~AuthService() = default;

void AuthService::onInit() {
  AppService::onInit();
  loadSession();
}

bool AuthService::isOwner() const {
  return role_.value() == user_role::owner;
}

void AuthService::loadSession() {
  // The four reads go into a local first: if the third one throws, no observable has yet taken the
  // new token or user id.
  SessionCredentials session;
  try {
    const std::optional<QString> token = credentials_.read(credential_key::token);
    if (!token) return;
    session = {.token = *token,
               .userId = credentials_.read(credential_key::userId).value_or(QString()),
               .shopId = credentials_.read(credential_key::shopId).value_or(QString()),
               .role = credentials_.read(credential_key::role).value_or(user_role::cashier)};
  } catch (const std::exception&) {
    isLoggedIn_.set(false);
    return;
  }

  cachedToken_ = session.token;
  isOfflineSession_.set(isOfflineToken(session.token));
  shopId_.set(session.shopId);
  userId_.set(session.userId);
  role_.set(session.role);
  currentUser_.set(storedUser(session.userId));
  // Set last, because a listener that reacts to the sign-in by reading shopId would otherwise get
  // the previous value.
  isLoggedIn_.set(true);
}

void AuthService::saveSession(const SessionCredentials& session) {
  credentials_.write(credential_key::token, session.token);
  credentials_.write(credential_key::userId, session.userId);
  credentials_.write(credential_key::shopId, session.shopId);
  credentials_.write(credential_key::role, session.role);

  cachedToken_ = session.token;
  isOfflineSession_.set(isOfflineToken(session.token));
  userId_.set(session.userId);
  shopId_.set(session.shopId);
  role_.set(session.role);
  isLoggedIn_.set(true);
}

void AuthService::clearSession() {
  cachedToken_.reset();
  // The token is removed first. If a later removal throws, the next loadSession finds no token and
  // stops, whatever ids are still in the store.
  for (const QString& key :
       {credential_key::token, credential_key::userId, credential_key::shopId, credential_key::role}) {
    credentials_.remove(key);
  }

  isLoggedIn_.set(false);
  isOfflineSession_.set(false);
  shopId_.set({});
  userId_.set({});
  role_.set({});
  currentUser_.set(nullptr);
}

std::optional<QString> AuthService::getToken() {
  // An absent token is not remembered, so while signed out each call reads the credential store
  // again.
  if (!cachedToken_) cachedToken_ = credentials_.read(credential_key::token);
  return cachedToken_;
}

void AuthService::updateCurrentUser(std::shared_ptr<const UserModel> user) {
  currentUser_.set(std::move(user));
}

}  // namespace kelvaro
