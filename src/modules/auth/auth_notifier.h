#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include <QCoro/QCoroTask>

#include "platform/observable.h"

namespace kelvaro {

class ApiError;

/// A session was saved; `hasShop` tells whether it has a shop.
struct AuthSignedIn {
  bool hasShop = false;
};
/// Nothing was signed in. Both texts are English wordings (or the server's own message) that the page translates.
struct AuthFailed {
  QString title;
  QString message;
};
/// Refused because another sign-in or registration of the same notifier was still running.
struct AuthCancelled {};

using AuthResult = std::variant<AuthSignedIn, AuthFailed, AuthCancelled>;

/// Turns what the user typed on the sign-in and registration pages into a signed-in session, with the user and the
/// shop stored in the "users" and "shops" boxes. An owner signs in against the shop server; a refused owner sign-in
/// is tried as a cashier's PIN sign-in; without a connection the owner signs in from the record that the last
/// online sign-in left on this machine (a PBKDF2 digest of the password, never the password), and a cashier from
/// the device PIN's check value.
///
/// It finds the storage service, the session and the server client in `Services`. Every outcome is a result value;
/// nothing is thrown. No password, PIN or token is ever printed. All on the UI thread; the password digest is
/// computed off it.
class AuthNotifier {
public:
  /// PBKDF2-HMAC-SHA-256 rounds of the offline owner record.
  static constexpr int ownerHashRounds = 600'000;

  AuthNotifier();
  /// For tests, which cannot wait for the full count: records written with another count are checked with it too.
  explicit AuthNotifier(int rounds);
  ~AuthNotifier();
  AuthNotifier(const AuthNotifier&) = delete;
  AuthNotifier& operator=(const AuthNotifier&) = delete;

  /// True while a sign-in, a registration or a password reset runs.
  const Observable<bool>& busy() const { return state_->busy; }

  QCoro::Task<AuthResult> loginWithEmail(QString email, QString password);
  QCoro::Task<AuthResult> registerOwner(QString name, QString email, QString password, QString confirmation);
  /// Asks the server to e-mail a reset link: none on success, else why not.
  QCoro::Task<std::optional<AuthFailed>> forgotPassword(QString email);
  /// Asks for a new verification e-mail; whether the server accepted.
  QCoro::Task<bool> resendVerification(QString email);

  /// The "sync_queue" key of the offline owner record of `email`.
  static QString ownerKey(const QString& email);
  /// Whether `typed` passes a cashier's stored PIN check value: salt, ":" and the owner-PIN digest; or, as older
  /// versions kept it, the PIN itself in digits.
  static bool pinMatches(const QString& stored, const QString& typed);

  /// After a password change of `userId`: every offline owner record of that user gets a fresh salt and the digest
  /// of `password`, worked out off the UI thread. With `current`, a record is renewed only when `current` passes its
  /// check (a change still waiting for the server). Best effort; a record of a session that changed meanwhile is
  /// left alone.
  static QCoro::Task<> renewOwnerPassword(QString userId, std::optional<QString> current, QString password,
                                          int rounds = ownerHashRounds);
  /// Removes every offline owner record of `userId`: the account is gone.
  static void forgetOwner(const QString& userId);

private:
  /// Shared with the calls in flight, which outlive a notifier that its page dropped.
  struct State {
    Observable<bool> busy{false};
    int rounds = ownerHashRounds;
  };

  std::shared_ptr<State> state_;
};

}  // namespace kelvaro
