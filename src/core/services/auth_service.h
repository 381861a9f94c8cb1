#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/services/services.h"
#include "platform/observable.h"

namespace kelvaro {

class CredentialStore;
struct UserModel;

/// What a sign-in hands to the session.
struct SessionCredentials {
  QString token;
  QString userId;
  /// Empty while the user has no shop yet.
  QString shopId;
  QString role;
};

/// The signed-in session: token, user, shop and role, kept in the operating system's credential store across
/// restarts and published as observable values. Every record the program writes is scoped by its shop id.
///
/// The values are published together: when `isLoggedIn` tells its listeners that a session began, the others
/// already hold it; when it tells them that the session ended, the others still hold the old one.
class AuthService final : public AppService {
public:
  /// The credential store must outlive the service.
  explicit AuthService(CredentialStore& credentials);
  ~AuthService() override;

  const Observable<bool>& isLoggedIn() const { return isLoggedIn_; }
  /// Empty when the user has no shop yet.
  const Observable<QString>& shopId() const { return shopId_; }
  const Observable<QString>& userId() const { return userId_; }
  /// "owner" for the shop's owner, else a staff role.
  const Observable<QString>& role() const { return role_; }
  /// The signed-in user's record of the "users" box, or null.
  const Observable<std::shared_ptr<const UserModel>>& currentUser() const { return currentUser_; }
  /// Opened without the server (a token beginning "local_"); nothing is synced in it.
  const Observable<bool>& isOfflineSession() const { return isOfflineSession_; }

  /// The role is exactly "owner".
  bool isOwner() const;
  bool hasShop() const { return !shopId_.value().isEmpty(); }

  /// Restores the session from the credential store: signed in when a token is kept, with the role "cashier" when
  /// none is kept, and the user's record from the "users" box when the store is registered. Nothing is kept: the
  /// values stay as they are. The store cannot be read: signed out, and nothing else changes. Never throws.
  void loadSession();

  /// Keeps the session in the credential store, then publishes it. The current user is left to
  /// `updateCurrentUser`. Throws `CredentialError` with nothing published and the token cache as it was; the store
  /// may then hold part of the new session.
  void saveSession(const SessionCredentials& session);

  /// Forgets the token, removes the session from the credential store, then publishes the signed-out state. Throws
  /// `CredentialError` when the store cannot be changed, with the values as they were.
  void clearSession();

  /// The token, read from the credential store once and then kept in memory; none while signed out. Throws
  /// `CredentialError` when it has to be read and cannot be.
  std::optional<QString> getToken();

  void updateCurrentUser(std::shared_ptr<const UserModel> user);

protected:
  /// Loads the session a second time, as start-up loaded it before registering the service.
  void onInit() override;

private:
  CredentialStore& credentials_;
  std::optional<QString> cachedToken_;

  Observable<bool> isLoggedIn_{false};
  Observable<QString> shopId_;
  Observable<QString> userId_;
  Observable<QString> role_;
  Observable<std::shared_ptr<const UserModel>> currentUser_;
  Observable<bool> isOfflineSession_{false};
};

}  // namespace kelvaro
