/*
 * Takes a payment voucher back behind a chain of gates. `change` awaits `authorised`, then the
 * reason, and calls the books last, so a refusal or a cancelled question ends the coroutine before
 * the write. Who is signed in is read anew on each call rather than kept in the object.
 */
#include "modules/accounting/payment_changes.h"

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/owner_approval.h"
#include "core/services/services.h"
#include "data/models/user_model.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// False when no auth service is registered, so the owner's shortcut needs a real session.
bool signedInAsOwner() {
  const auto* session = Services::maybeFind<AuthService>();
  return session && session->isOwner();
}

}  // namespace

PaymentChanges::PaymentChanges(DovraService& dovra, AccountingNotifier& accounting, UserPrompts& prompts)
    : dovra_(dovra), accounting_(accounting), prompts_(prompts) {}

bool PaymentChanges::mayChange() {
  if (signedInAsOwner()) return true;
  const auto staff = currentStaffRecord();
  return staff && staff->canAccessExpenses();
}

QString PaymentChanges::summaryOf(const Voucher& voucher, PaymentChange kind) {
  const auto& text =
      kind == PaymentChange::correct ? "Correct payment @v1 (PKR @v2)"_tr : "Reverse payment @v1 (PKR @v2)"_tr;
  return text.trParams({{"v1", voucher.number}, {"v2", QString::number(voucher.amount)}});
}

QCoro::Task<bool> PaymentChanges::authorised(QString summary) {
  if (signedInAsOwner()) co_return true;
  if (!mayChange()) {
    prompts_.error("Not allowed"_tr,
                   "Only the owner, or someone the owner trusts with the shop's money, can change a payment."_tr);
    co_return false;
  }
  // The prompt lets everyone through while no PIN is set; changing money needs one.
  if (!OwnerApproval(dovra_).isEnabled()) {
    prompts_.error("Owner PIN needed"_tr,
                   "Ask the owner to set an Owner PIN (Settings › General), or to make this change."_tr);
    co_return false;
  }
  co_return co_await prompts_.askOwnerApproval(std::move(summary));
}

// The voucher and both callbacks are taken by value, so the coroutine frame keeps them alive while
// it waits for the user.
QCoro::Task<bool> PaymentChanges::change(Shared<Voucher> voucher, PaymentChange kind, AskReason askReason,
                                         StillShown stillShown) {
  // An empty `stillShown` counts as shown; it is tested first because calling an empty
  // `std::function` throws.
  const auto shown = [&] { return !stillShown || stillShown(); };
  if (!co_await authorised(summaryOf(*voucher, kind)) || !shown()) co_return false;
  const std::optional<QString> reason = co_await askReason();
  // Trimmed again here, so a reason of blanks alone stops the change whatever `askReason` passes
  // on.
  if (!reason || reason->trimmed().isEmpty() || !shown()) co_return false;
  const QString why = (kind == PaymentChange::correct ? u"corrected: "_s : u"reversed: "_s) + reason->trimmed();
  // The books tell their own refusal: the role, or a locked date.
  bool cancelled = false;
  // `cancelled` turns true only when the books report success, so both a failed write and a
  // refusal leave here before the success toast.
  if (!tellingFailure(prompts_, [&] { cancelled = accounting_.cancelVoucher(voucher->clientId, why); }) || !cancelled)
    co_return false;
  prompts_.success("Payment reversed"_tr, voucher->number + u" · "_s + PkrFormatter::format(voucher->amount));
  co_return true;
}

}  // namespace kelvaro
