/*
 * Writes and reads the payment token kept for each phone, using one row id per phone built by
 * `idFor`. The single lookup and the whole map take separate routes through `SideRows`, so each
 * leaves out empty tokens in its own way.
 */
#include "modules/accounting/buy_account.h"

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/shop_extra.h"
#include "modules/accounting/payment_token.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {
namespace {

// An empty `shopId` accepts a row of any shop.
bool isLiveRow(const ShopExtra& row, const QString& shopId) {
  return !row.isDeleted && row.kind == shop_extra_kind::buyAccount && row.refId && !row.key.isEmpty() &&
         (shopId.isEmpty() || row.shopId == shopId);
}

}  // namespace

void BuyAccount::set(const QString& shopId, const QString& phoneId, const QString& token, SyncTrigger* sync) {
  if (token.isEmpty() || token == payment_token::cash) return;
  SideRows::write(dovra_, SideRows::row(idFor(phoneId), shop_extra_kind::buyAccount, shopId, token, phoneId),
                  [&](ShopExtra& row) { row.key = token; });
  // Comes after the write, so a write that throws asks for no sync.
  if (sync) sync->triggerSync();
}

OptionalText BuyAccount::tokenOf(const QString& phoneId, const QString& shopId) const {
  const auto row = SideRows::live(dovra_, idFor(phoneId));
  if (!row || !isLiveRow(*row, shopId)) return std::nullopt;
  return row->key;
}

QHash<QString, QString> BuyAccount::map(const QString& shopId) const {
  QHash<QString, QString> tokens = SideRows::map(dovra_, shop_extra_kind::buyAccount, shopId);
  // Keeps the map in step with `tokenOf`, which gives none for a row with an empty key.
  tokens.removeIf([](const auto& entry) { return entry.value().isEmpty(); });
  return tokens;
}

}  // namespace kelvaro
