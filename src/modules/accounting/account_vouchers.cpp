/*
 * Finds an account's vouchers through a named index of the box; a cancelled voucher gives nullopt
 * instead of an account.
 */
#include "modules/accounting/account_vouchers.h"

namespace kelvaro {

const std::set<BoxKey>& AccountVouchers::liveOf(Box<Voucher>& vouchers, const QString& accountId) {
  const BoxIndex& index = vouchers.addIndex(u"vouchers.account"_s, [](const Voucher& voucher) -> OptionalText {
    if (voucher.isDeleted) return std::nullopt;
    return voucher.accountClientId;
  });
  return index.find(accountId);
}

}  // namespace kelvaro
