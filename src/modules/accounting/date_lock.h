#pragma once

#include <QString>
#include <optional>

#include "core/result.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// The owner's lock on a shop's books: no dated change of money or stock may be written on or before the
/// locked-through day. One side row per shop in "shop_extras", under "lock:" and the shop's id, of kind "datelock";
/// clearing the lock keeps the row, marked deleted and without a day, and setting it again revives it. The row
/// syncs, so a lock set on one machine holds on all.
class DateLock {
public:
  /// Reaches "shop_extras" through `dovra`, which must have it open.
  explicit DateLock(DovraService& dovra) : dovra_(dovra) {}

  static QString idFor(const QString& shopId) { return u"lock:"_s + shopId; }

  /// Local midnight of the last locked day; none while the books are open.
  std::optional<DateTime> lockedThrough(const QString& shopId) const;
  /// A change dated on the locked-through day, at any time of it, or earlier, is refused.
  bool isLocked(const QString& shopId, DateTime date) const;
  /// Refused, titled "Books locked", with a text that names the locked-through day, when the date is locked.
  Result<> check(const QString& shopId, DateTime date) const;

  /// Locks through the calendar day of `day`, or unlocks with none, and asks for a sync. A failed write throws and
  /// leaves the lock as it was.
  void set(const QString& shopId, std::optional<DateTime> day, SyncTrigger* sync = nullptr);

private:
  DovraService& dovra_;
};

}  // namespace kelvaro
