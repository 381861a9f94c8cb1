#pragma once

#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "platform/observable.h"

namespace kelvaro {

/// Creates the first shop of a signed-in owner on the shop server and makes it the session's shop, with the role
/// "owner". An account that has a shop already takes that one. Finds the storage service, the session and the server
/// client in `Services`.
class ShopSetup {
public:
  ShopSetup();

  /// True while a creation runs.
  const Observable<bool>& busy() const { return *busy_; }

  /// None on success, else the translated message to show. While a creation runs, another call does nothing and
  /// reports nothing (none, with nothing changed). A failure leaves the store and the session as they were.
  QCoro::Task<std::optional<QString>> createShop(QString area, QString shopName, QString ownerName);

private:
  /// Shared with a call in flight, which outlives a page that was closed.
  std::shared_ptr<Observable<bool>> busy_;
};

}  // namespace kelvaro
