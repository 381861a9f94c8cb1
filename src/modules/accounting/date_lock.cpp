/*
 * Answers whether a date falls in a shop's locked period, and sets or clears that lock. The
 * queries go through `lockedThrough`, which reads the row afresh, so a changed lock applies from
 * the next call.
 */
#include "modules/accounting/date_lock.h"

#include "core/format/date_formatter.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/shop_extra.h"
#include "l10n/app_trans.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {

std::optional<DateTime> DateLock::lockedThrough(const QString& shopId) const {
  const auto row = SideRows::live(dovra_, idFor(shopId));
  if (!row || !row->date) return std::nullopt;
  return row->date->toLocal().startOfDay();
}

bool DateLock::isLocked(const QString& shopId, DateTime date) const {
  const auto through = lockedThrough(shopId);
  // Whole local days are compared: with a lock through 31 March, 23:59 on the 31st is locked and
  // 00:00 on 1 April is open.
  return through && date.toLocal().dayNumber() <= through->dayNumber();
}

Result<> DateLock::check(const QString& shopId, DateTime date) const {
  const auto through = lockedThrough(shopId);
  // Repeats the test of `isLocked` because the refusal needs the day itself; both must keep the
  // same boundary.
  if (!through || date.toLocal().dayNumber() > through->dayNumber()) return {};
  return refuse("Books locked"_tr, "booksLockedThrough"_tr.trParams({{"v1", DateFormatter::toDisplay(*through)}}));
}

void DateLock::set(const QString& shopId, std::optional<DateTime> day, SyncTrigger* sync) {
  SideRows::write(dovra_, SideRows::row(idFor(shopId), shop_extra_kind::dateLock, shopId, {}, std::nullopt),
                  [&](ShopExtra& row) {
                    row.date = day ? std::optional(day->toLocal().startOfDay()) : std::nullopt;
                    row.isDeleted = !day;
                  });
  // Comes after the write, so a write that throws asks for no sync.
  if (sync) sync->triggerSync();
}

}  // namespace kelvaro
