/*
 * Settles one due amount in a fixed order: check the accounts, ask for one, post the voucher,
 * announce it. Each step before the posting can end it with false and nothing written.
 */
#include "ui/payables/settle_due.h"

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "documents/ledger/payment_announcements.h"
#include "modules/accounting/accounting_notifier.h"
#include "ui/fields/pick_account.h"

namespace kelvaro {

QCoro::Task<bool> settleDue(QPointer<QWidget> page, SettleSources sources, DueRow row) {
  const Records<Account> accounts = Payables::settleAccounts(sources.accounting.state().accounts());
  if (const Result<> usable = Payables::checkSettleAccounts(accounts); !usable) {
    sources.prompts.error(usable.error().message);
    co_return false;
  }
  const auto chosen =
      co_await ui::pickAccount(page, {accounts.begin(), accounts.end()}, row.settleQuestion(), row.settleTitle());
  // Both the answer and the account inside it must be present before it is used.
  if (!chosen || !*chosen) co_return false;
  const Result<Shared<Voucher>> voucher = refusingFailure(
      [&] { return Payables(sources.dovra, sources.sync, sources.shopId).settle(row, **chosen, sources.accounting); });
  if (!voucher) {
    // A failure without a message ends quietly instead of showing an empty error.
    if (!voucher.error().message.isEmpty()) sources.prompts.error(voucher.error().message);
    co_return false;
  }
  // The voucher is already saved here, so a page that has gone skips only the announcement and the
  // result is still true.
  if (page) documents::announceVoucher(sources.prompts, sources.openDocument, *voucher, row.settledTitle());
  co_return true;
}

}  // namespace kelvaro
