/*
 * Keeps one shop's cash book in step with its records. Changes in the watched boxes restart a
 * single-shot timer, and its timeout starts a pass whose disk write is finished aside, while
 * enabling and `runNow` run their pass directly. Both kinds of pass share one cache, which must be
 * forgotten whenever the shop or the source lists change or a pass is taken back. `setShop` has to
 * name a shop before a timed pass does anything.
 */
#include "modules/accounting/cash_book_runner.h"

#include <QLoggingCategory>
#include <array>
#include <exception>
#include <memory>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/voucher.h"
#include "modules/accounting/account_vouchers.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/default_account.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

Q_LOGGING_CATEGORY(cashBookLog, "kelvaro.cashbook")

/// The boxes whose records the plan is made from.
std::array<const BoxBase*, 9> watchedBoxes(const DovraService& dovra) {
  // The array's size must match this list: with fewer entries the rest would be null pointers,
  // which `setShop` dereferences.
  return {&dovra.box(boxes::phones),        &dovra.box(boxes::installments),    &dovra.box(boxes::expenses),
          &dovra.box(boxes::repairTickets), &dovra.box(boxes::saleReversals),   &dovra.box(boxes::stockMovements),
          &dovra.box(boxes::invoices),      &dovra.box(boxes::purchaseReturns), &dovra.box(boxes::shopExtras)};
}

}  // namespace

CashBookRunner::CashBookRunner(DovraService& dovra, const ExpenseList& expenses, const InvoiceReturns& invoiceReturns,
                               SyncTrigger* sync, std::chrono::milliseconds quiet)
    : dovra_(dovra), expenses_(&expenses), invoiceReturns_(&invoiceReturns), sync_(sync) {
  timer_.setSingleShot(true);
  timer_.setInterval(quiet);
  QObject::connect(&timer_, &QTimer::timeout, [this] { pass(); });
}

void CashBookRunner::setBooks(const ExpenseList& expenses, const InvoiceReturns& invoiceReturns) {
  expenses_ = &expenses;
  invoiceReturns_ = &invoiceReturns;
  // The cached results were worked out from the former lists, so they cannot serve a pass over the
  // new ones.
  cache_.forget();
}

void CashBookRunner::setShop(const QString& shopId) {
  // Naming the same shop again keeps the cache, the revision and a pending pass.
  if (shopId == shopId_) return;
  // A pass still waiting for the former shop is dropped before the id changes, so it cannot run
  // under the new one.
  timer_.stop();
  watching_.clear();
  cache_.forget();
  shopId_ = shopId;
  revision_.set(0);
  if (shopId_.isEmpty()) return;
  for (const BoxBase* box : watchedBoxes(dovra_)) {
    watching_.push_back(box->changed().connect([this](std::span<const BoxEvent>) { schedule(); }));
  }
  schedule();
}

bool CashBookRunner::isEnabled() const {
  return !shopId_.isEmpty() && CashBookSettings(dovra_).isEnabled(shopId_);
}

std::optional<DateTime> CashBookRunner::since() const {
  if (shopId_.isEmpty()) return std::nullopt;
  return CashBookSettings(dovra_).since(shopId_);
}

CashBookRunner::Drawer CashBookRunner::drawer() const {
  Drawer drawer;
  for (const Account& account : dovra_.box(boxes::accounts).values()) {
    if (account.isDeleted || account.type != account_type::cash) continue;
    // With no shop set, the first live cash account of any shop is taken.
    if (shopId_.isEmpty() || account.shopId == shopId_) {
      drawer.first = account;
      break;
    }
  }
  if (!drawer.first) {
    drawer.takesOpeningCash = DefaultAccount::idFor(shopId_, account_type::cash);
  } else if (CashBookReconciler::isUntouchedDefault(dovra_, *drawer.first)) {
    drawer.takesOpeningCash = drawer.first->clientId;
  }
  return drawer;
}

CashBookResult CashBookRunner::enable(Rupees openingCash) {
  Box<Account>& accounts = dovra_.box(boxes::accounts);
  const DateTime now = Clock::now();
  const CashBookResult result = dovra_.dovra().commit([&] {
    // The amount typed is what the drawer holds now, the day's sales already in it.
    const Drawer found = drawer();
    // Read before the default account is put below: afterwards `drawer` would find an account, and
    // this id must come from the state before the change.
    const OptionalText counted = found.takesOpeningCash;
    if (!found.first) DefaultAccount::put(dovra_, shopId_, account_type::cash, now);
    CashBookSettings(dovra_).enable(shopId_, now);
    const CashBookResult passed = runNow();
    if (counted && openingCash > 0) {
      Box<Voucher>& vouchers = dovra_.box(boxes::vouchers);
      Rupees posted = 0;
      // Runs after the pass, so the vouchers it has just made count too. With 5000 typed and live
      // vouchers of +3200 and -700, `posted` is 2500 and the opening balance becomes 2500, which
      // brings the balance to 5000. The opening balance may go below zero: 1000 typed against the
      // same vouchers gives -1500.
      for (const BoxKey& key : AccountVouchers::liveOf(vouchers, *counted)) posted += vouchers.get(key)->signedAmount();
      accounts.update(*counted, [&](Account& account) {
        account.openingBalance = openingCash - posted;
        account.isSynced = false;
        account.updatedAt = now;
      });
    }
    return passed;
  });
  // Raised even when the pass changed no voucher, because the on state itself has changed; a
  // commit that throws does not get here.
  bump();
  return result;
}

void CashBookRunner::disable() {
  CashBookSettings(dovra_).disable(shopId_);
  bump();
}

CashBookResult CashBookRunner::runNow() {
  // This pass covers the changes a pending one was waiting for.
  timer_.stop();
  const CashBookResult result =
      CashBookReconciler(dovra_, *expenses_, *invoiceReturns_, shopId_, &cache_).reconcile(sync_);
  if (result.changes() > 0) bump();
  return result;
}

void CashBookRunner::schedule() {
  // Starting a running timer begins its wait again: with 800 ms of quiet, changes at 0, 300 and
  // 700 ms lead to one pass at 1500 ms.
  timer_.start();
}

void CashBookRunner::pass() {
  if (shopId_.isEmpty()) return;
  // The disk's part goes aside, as a download's does: a busy disk would otherwise stop the window for as long as its
  // flush takes. One already on its way is not waited for here; the pass comes again.
  if (dovra_.dovra().isSaving()) {
    schedule();
    return;
  }
  // Shared with the completion callback, which may run after this method has returned.
  auto result = std::make_shared<CashBookResult>();
  try {
    dovra_.dovra().commitAside(
        [&] {
          timer_.stop();
          *result = CashBookReconciler(dovra_, *expenses_, *invoiceReturns_, shopId_, &cache_).reconcile();
        },
        [this, alive = std::weak_ptr(alive_), result](std::exception_ptr error) {
          // Tested before any member is touched, since the captured `this` does not keep the
          // runner alive.
          if (alive.expired()) return;
          if (error) {
            // Taken back: what the pass worked out no longer holds, and the next change tries again.
            cache_.forget();
            try {
              // Rethrowing is how the message is got out of an `exception_ptr`.
              std::rethrow_exception(error);
            } catch (const std::exception& failure) {
              qCWarning(cashBookLog, "The cash book pass failed and wrote nothing: %s", failure.what());
            } catch (...) {
            }
            return;
          }
          // The sync follows once the vouchers are on the disk.
          if (result->changes() == 0) return;
          bump();
          if (sync_) sync_->triggerSync();
        });
  } catch (const std::exception& failure) {
    qCWarning(cashBookLog, "The cash book pass failed and wrote nothing: %s", failure.what());
  }
}

}  // namespace kelvaro
