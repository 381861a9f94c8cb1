#pragma once

#include <QString>

namespace kelvaro {

/// The user and shop that a piece of server work began for. Work that spans several requests asks `holds` after
/// each of them: once the session is another one (a sign-out, another user, another shop), it sends nothing more
/// and writes nothing of a late answer, which belongs to a session that is over.
class SessionScope {
public:
  /// The session in force now: the signed-in user and shop, empty texts when signed out. Without a session service
  /// (in tests of the exchange alone) the scope has no user and always holds.
  static SessionScope current();

  /// A scope of the given shop that always holds.
  static SessionScope fixed(QString shopId);

  const QString& userId() const { return userId_; }
  const QString& shopId() const { return shopId_; }

  /// Signed in still, as the same user, in the same shop.
  bool holds() const;

private:
  SessionScope(QString userId, QString shopId, bool followsSession)
      : userId_(std::move(userId)), shopId_(std::move(shopId)), followsSession_(followsSession) {}

  QString userId_;
  QString shopId_;
  bool followsSession_ = false;
};

}  // namespace kelvaro
