#pragma once

#include <QString>
#include <optional>

#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/date_lock.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro::test {

/// The shop's own writer of vouchers, with its date lock, for the books that post through it; and a cash account
/// to post to.
class ShopVouchers final : public VoucherPosting {
public:
  ShopVouchers(ShopFixture& shop, const Observable<QString>& shopId, SyncTrigger& sync)
      : shop_(shop),
        shopId_(shopId),
        returns_(shop.dovra),
        notifier_(shop.dovra, shopId, shop.prompts, sync, returns_) {}

  /// Locks the books of the session's shop through that day, or opens them with none.
  void lockThrough(std::optional<DateTime> day) { DateLock(shop_.dovra).set(shopId_.value(), day); }

  Shared<Voucher> addVoucher(const VoucherDraft& draft) override { return notifier_.addVoucher(draft); }
  bool cancelVoucher(const QString& voucherId, const QString& reason = {}) override {
    return notifier_.cancelVoucher(voucherId, reason);
  }

  /// A cash account of the shop, stored.
  Shared<Account> cashAccount(const QString& shopId, const QString& id = u"cash-1"_s) {
    Account account;
    account.clientId = id;
    account.shopId = shopId;
    account.name = u"Cash Drawer"_s;
    account.type = account_type::cash;
    shop_.box(boxes::accounts).put(id, account);
    return shop_.box(boxes::accounts).get(id);
  }

private:
  ShopFixture& shop_;
  const Observable<QString>& shopId_;
  StoredInvoiceReturns returns_;
  AccountingNotifier notifier_;
};

}  // namespace kelvaro::test
