/*
 * Derives a fixed id from the shop and the type and writes the account under that id, so a
 * repeated call overwrites the same record instead of adding a second one.
 */
#include "modules/accounting/default_account.h"

#include "core/services/dovra_service.h"
#include "data/box_names.h"

namespace kelvaro {

QString DefaultAccount::idFor(const QString& shopId, const QString& type) {
  return u"auto-"_s + shopId + (type == account_type::cash ? u"-cash"_s : u"-bank"_s);
}

Account DefaultAccount::put(DovraService& dovra, const QString& shopId, const QString& type, DateTime now) {
  Box<Account>& accounts = dovra.box(boxes::accounts);
  const QString id = idFor(shopId, type);
  Account account;
  if (const auto existing = accounts.get(id)) {
    account = *existing;
  } else {
    account.clientId = id;
    account.shopId = shopId;
    account.name = type == account_type::cash ? u"Cash Drawer"_s : u"Bank"_s;
    account.createdAt = now;
  }
  account.type = type;
  account.isDeleted = false;
  // Cleared on an existing record too, since its type, deletion mark and update time may now
  // differ from what was last synced.
  account.isSynced = false;
  account.updatedAt = now;
  accounts.put(id, account);
  return account;
}

}  // namespace kelvaro
