/*
 * Keeps a limited member's branch ids as comma-separated text in one `ShopExtra` row, whose id is
 * made from the shop and the user. `set` writes that row and `allowedFor` turns it back into a
 * set, so both must agree on the id and the comma.
 */
#include "core/branches/branch_access.h"

#include "core/interaction/sync_trigger.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_extra.h"
#include "data/models/user_model.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

Box<ShopExtra>& rowsOf(DovraService& store) {
  return store.box(boxes::shopExtras);
}

}  // namespace

QString BranchAccess::rowId(const QString& shopId, const QString& userId) {
  return u"ba:"_s + shopId + u':' + userId;
}

std::optional<QSet<QString>> BranchAccess::forCurrentUser(DovraService& store) {
  const auto* session = Services::maybeFind<AuthService>();
  if (!session) return std::nullopt;
  const std::shared_ptr<const UserModel>& user = session->currentUser().value();
  // A session without a user record gets no limits, just like the owner.
  if (!user || user->isOwner()) return std::nullopt;
  return allowedFor(store, session->shopId().value(), user->id);
}

std::optional<QSet<QString>> BranchAccess::allowedFor(DovraService& store, const QString& shopId,
                                                      const QString& userId) {
  const std::shared_ptr<const ShopExtra> row = rowsOf(store).get(rowId(shopId, userId));
  if (!row || row->isDeleted) return std::nullopt;
  QSet<QString> ids;
  // Blank parts are skipped: "3, ,7" gives 3 and 7, while empty text gives an empty set, which
  // still limits the member.
  for (const QStringView part : QStringView(orEmpty(row->text)).split(u',')) {
    if (const QStringView id = part.trimmed(); !id.isEmpty()) ids.insert(id.toString());
  }
  return ids;
}

void BranchAccess::set(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& userId,
                       const std::optional<QStringList>& branchIds) {
  const QString id = rowId(shopId, userId);
  const DateTime now = Clock::now();
  auto& rows = rowsOf(store);
  const std::shared_ptr<const ShopExtra> stored = rows.get(id);
  ShopExtra row;
  if (stored) {
    // Starting from a copy keeps the creation time and the other stored fields.
    row = *stored;
  } else {
    row.clientId = id;
    row.shopId = shopId;
    row.kind = shop_extra_kind::branchAccess;
    row.key = userId;
    row.createdAt = now;
  }
  row.text = branchIds ? branchIds->join(u',') : QString();
  // An empty list is stored as empty text too, so this flag is what tells "main branch only" from
  // "no limits".
  row.isDeleted = !branchIds;
  row.updatedAt = now;
  rows.put(id, std::move(row));
  sync.triggerSync();
}

}  // namespace kelvaro
