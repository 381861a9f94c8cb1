#pragma once

#include <QString>

#include "data/models/account.h"

namespace kelvaro {

class CashBookCache;
class DovraService;
class ExpenseList;
class InvoiceReturns;
class SyncTrigger;

/// What one pass changed.
struct CashBookResult {
  int created = 0;
  int cancelled = 0;
  int restored = 0;
  int redated = 0;  ///< Moved to the day their source moved to.

  int changes() const { return created + cancelled + restored + redated; }
  friend bool operator==(const CashBookResult&, const CashBookResult&) = default;
};

/// Makes a shop's automatic vouchers follow the plan of `CashBook`: creates what is missing, restores what was
/// cancelled but is planned again, moves a voucher whose source moved to another day, and cancels what is no longer
/// planned. Vouchers typed by hand are never touched, and the date lock is not consulted: automatic vouchers follow
/// their sources also in a locked period. Automatic vouchers are never deleted or renumbered.
class CashBookReconciler {
public:
  /// `shopId` empty works over every shop's records. With a `cache` kept from pass to pass, a pass works out again
  /// only what changed since the one before; without, it works out the whole plan. Both write the same.
  CashBookReconciler(DovraService& dovra, const ExpenseList& expenses, const InvoiceReturns& invoiceReturns,
                     QString shopId, CashBookCache* cache = nullptr)
      : dovra_(dovra),
        expenses_(expenses),
        invoiceReturns_(invoiceReturns),
        shopId_(std::move(shopId)),
        cache_(cache) {}

  /// One pass, in one commit: all of it is written or, when the store fails, nothing (and the error is thrown).
  /// Nothing at all while the cash book of the shop is off. Asks `sync` for a sync when something changed; a pass
  /// that changes nothing writes nothing.
  ///
  /// Of the automatic vouchers no longer planned, those dated before the start day stay as they are, and so does,
  /// for each return of a phone sold outside an invoice and not on qist, one receipt of that sale: the undone sale
  /// was paid, and the refund is a voucher of its own.
  CashBookResult reconcile(SyncTrigger* sync = nullptr);

  /// Makes the shop's "Cash Drawer" and "Bank" accounts, each when the shop has no live account of its type.
  /// Nothing for an empty shop id.
  static void ensureDefaultAccounts(DovraService& dovra, const QString& shopId);

  /// A default account never used: its id begins "auto-", its opening balance is 0 and no live voucher names it.
  static bool isUntouchedDefault(DovraService& dovra, const Account& account);

private:
  DovraService& dovra_;
  const ExpenseList& expenses_;
  const InvoiceReturns& invoiceReturns_;
  QString shopId_;
  CashBookCache* cache_;
};

}  // namespace kelvaro
