#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/account.h"
#include "data/money.h"
#include "modules/accounting/cash_book_cache.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class ExpenseList;
class InvoiceReturns;
class SyncTrigger;

/// Runs the automatic cash book of the signed-in shop: a pass 800 ms after the last change of any box its plan reads
/// ("phones", "installments", "expenses", "repair_tickets", "sale_reversals", "stock_movements", "invoices",
/// "purchase_returns" and "shop_extras"), so that a burst of changes leads to one pass. Its own writes go to boxes it
/// does not watch. The program keeps one for its whole run; the session tells it the shop.
class CashBookRunner {
public:
  static constexpr std::chrono::milliseconds quietTime{800};

  /// The boxes must be open. `sync` may be null.
  CashBookRunner(DovraService& dovra, const ExpenseList& expenses, const InvoiceReturns& invoiceReturns,
                 SyncTrigger* sync, std::chrono::milliseconds quiet = quietTime);
  CashBookRunner(const CashBookRunner&) = delete;
  CashBookRunner& operator=(const CashBookRunner&) = delete;

  /// Reads the expenses and the invoices' returns from these from now on, as when the shop's books are made anew;
  /// what the last pass worked out is forgotten. Both must outlive the runner or the next call.
  void setBooks(const ExpenseList& expenses, const InvoiceReturns& invoiceReturns);

  /// The signed-in shop, or empty while nobody is: the runner is idle then. A new shop gets a pass soon.
  void setShop(const QString& shopId);
  const QString& shopId() const { return shopId_; }

  /// Raised by every pass that changed vouchers and by every turn on or off: what pages redraw from.
  const Observable<int>& revision() const { return revision_; }

  bool isEnabled() const;
  /// The start day of the shop's cash book, or none.
  std::optional<DateTime> since() const;

  /// The shop's first cash account, and which account `enable` gives the opening cash.
  struct Drawer {
    /// None while the shop has no cash account.
    std::optional<Account> first;
    /// The first when it is an untouched default, the default that `enable` makes when there is none; none when the
    /// first is the shop's own, which keeps its balance: then there is no amount to ask for.
    OptionalText takesOpeningCash;
  };
  Drawer drawer() const;

  /// Turns the cash book of the shop on from today and runs a pass, in one commit. When `openingCash` is above 0
  /// and `drawer` names an account that takes it, that account (made when it must be) is given the opening balance
  /// that makes its balance, over all branches and after the pass, equal `openingCash`: what the drawer holds now.
  /// Throws, with nothing written, when the store fails.
  CashBookResult enable(Rupees openingCash = 0);
  /// Turns it off; the vouchers made stay, and so do the start day and the accounts of the ways of paying.
  void disable();

  /// A pass now, for the shop. Throws when the store fails, with nothing written.
  CashBookResult runNow();

private:
  void schedule();
  /// A pass from the timer: a failure is logged, and the next change tries again.
  void pass();
  void bump() { revision_.set(revision_.value() + 1); }

  DovraService& dovra_;
  const ExpenseList* expenses_;
  const InvoiceReturns* invoiceReturns_;
  SyncTrigger* sync_;
  QString shopId_;
  /// What the last pass worked out, for the next: kept for one shop at a time.
  CashBookCache cache_;
  QTimer timer_;
  std::vector<Connection> watching_;
  Observable<int> revision_;
  /// Gone with the runner, for a pass still on its way to the disk.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvaro
