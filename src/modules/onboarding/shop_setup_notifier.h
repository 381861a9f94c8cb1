#pragma once

#include <QString>
#include <memory>

#include <QCoro/QCoroTask>

#include "platform/observable.h"

namespace kelvaro {

struct ShopSetupOutcome {
  enum class Kind {
    /// The shop is stored and is the session's.
    created,
    /// Nothing was written and the session is as it was; `message` says why, translated.
    failed,
    /// Another creation was still running.
    ignored,
  };
  Kind kind = Kind::created;
  QString message;
};

/// Creates the first shop of a signed-in owner on the server, keeps the server's record in the "shops" box and
/// makes it the session's shop. An account that has a shop already adopts it. No sync is started here.
class ShopSetupNotifier {
public:
  /// The city every new shop starts with.
  static inline const QString firstCity = QStringLiteral("Quetta");

  ShopSetupNotifier();

  /// True while a creation runs.
  const Observable<bool>& busy() const { return *busy_; }

  QCoro::Task<ShopSetupOutcome> createShop(QString area, QString shopName, QString ownerName);

private:
  /// Shared with a creation in flight, which may outlive the page.
  std::shared_ptr<Observable<bool>> busy_ = std::make_shared<Observable<bool>>(false);
};

}  // namespace kelvaro
