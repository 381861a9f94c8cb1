#pragma once

#include <QHash>
#include <QString>

#include "platform/text.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// Which payment token paid for each phone bought with anything but cash: the phone record has no field for it, so
/// it is a side row of "shop_extras" under "bm:" and the phone's id, of kind "buyacct", with the token as `key`. A
/// phone without a live row, or with an empty token, was paid in cash.
class BuyAccount {
public:
  /// Reaches "shop_extras" through `dovra`, which must have it open.
  explicit BuyAccount(DovraService& dovra) : dovra_(dovra) {}

  static QString idFor(const QString& phoneId) { return u"bm:"_s + phoneId; }

  /// Remembers the token of a purchase and asks for a sync. "cash" and an empty token write nothing: an earlier
  /// row stays as it was. A failed write throws with nothing changed.
  void set(const QString& shopId, const QString& phoneId, const QString& token, SyncTrigger* sync = nullptr);

  /// The token that paid for the phone, or none for cash; only a row of `shopId` counts unless it is empty.
  OptionalText tokenOf(const QString& phoneId, const QString& shopId = {}) const;

  /// Phone id to token, over every live row (of one shop when `shopId` is not empty).
  QHash<QString, QString> map(const QString& shopId = {}) const;

private:
  DovraService& dovra_;
};

}  // namespace kelvaro
