#include "modules/accounting/buy_account.h"

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/shop_extra.h"
#include "modules/accounting/payment_token.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

bool isLiveRow(const ShopExtra& row, const QString& shopId) {
  return !row.isDeleted && row.kind == shop_extra_kind::buyAccount && row.refId && !row.key.isEmpty() &&
         (shopId.isEmpty() || row.shopId == shopId);
}

}  // namespace

void BuyAccount::set(const QString& shopId, const QString& phoneId, const QString& token, SyncTrigger* sync) {
  if (token.isEmpty() || token == payment_token::cash) return;
  const DateTime now = Clock::now();
  Box<ShopExtra>& rows = dovra_.box(boxes::shopExtras);
  const QString id = idFor(phoneId);
  const auto existing = rows.get(id);
  ShopExtra row;
  if (existing) {
    row = *existing;
  } else {
    row.clientId = id;
    row.shopId = shopId;
    row.kind = shop_extra_kind::buyAccount;
    row.refId = phoneId;
    row.createdAt = now;
  }
  row.key = token;
  row.isDeleted = false;
  row.updatedAt = now;
  rows.put(id, std::move(row));
  if (sync) sync->triggerSync();
}

OptionalText BuyAccount::tokenOf(const QString& phoneId, const QString& shopId) const {
  const auto row = dovra_.box(boxes::shopExtras).get(idFor(phoneId));
  if (!row || !isLiveRow(*row, shopId)) return std::nullopt;
  return row->key;
}

QHash<QString, QString> BuyAccount::map(const QString& shopId) const {
  QHash<QString, QString> tokens;
  for (const ShopExtra& row : dovra_.box(boxes::shopExtras).values()) {
    if (isLiveRow(row, shopId)) tokens.insert(*row.refId, row.key);
  }
  return tokens;
}

}  // namespace kelvaro
