#pragma once

#include <QString>
#include <optional>

#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;

/// Per shop, whether the automatic cash book is on, from which day it posts, and which account each way of paying
/// posts to: a map in the "settings" box under "cashbook_" and the shop's id, local to this machine. A missing value,
/// or one of the wrong shape, reads as off with no start day and no accounts; a write changes one entry and keeps
/// the others, also those this version does not know.
class CashBookSettings {
public:
  /// Reaches the "settings" box through `dovra`, which must have it open.
  explicit CashBookSettings(DovraService& dovra) : dovra_(dovra) {}

  static QString keyFor(const QString& shopId);

  bool isEnabled(const QString& shopId) const;
  /// The start day, local midnight; none when never set or unreadable.
  std::optional<DateTime> since(const QString& shopId) const;
  /// Turns it on from the calendar day of `since`.
  void enable(const QString& shopId, DateTime since);
  /// Turns it off; the start day and the accounts stay.
  void disable(const QString& shopId);

  /// The id of the account that a normalised payment method was last posted to.
  OptionalText accountFor(const QString& shopId, const QString& method) const;
  void setAccount(const QString& shopId, const QString& method, const QString& accountId);

private:
  DovraService& dovra_;
};

}  // namespace kelvaro
