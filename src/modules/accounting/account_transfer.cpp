/*
 * Records a transfer as two vouchers and finds transfers again by their wording. `transfer` checks
 * the draft, then posts the payment and the receipt through `AccountingNotifier::addVoucher`
 * within one commit. `recent` and `summaryOf` read the payment's description back, so its shape
 * (two words, a space, the other account's name) must stay in step with them.
 */
#include "modules/accounting/account_transfer.h"

#include <stdexcept>

#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/date_lock.h"

namespace kelvaro {

Result<> AccountTransfer::transfer(DovraService& dovra, AccountingNotifier& accounting, const TransferDraft& draft) {
  if (draft.fromAccountId == draft.toAccountId) return refuse("Choose two different accounts."_tr);
  if (draft.amount < 1) return refuse("Enter an amount."_tr);
  const auto from = dovra.box(boxes::accounts).get(draft.fromAccountId);
  const auto to = dovra.box(boxes::accounts).get(draft.toAccountId);
  // What a user can enter wrongly is refused with a text; an unknown account id is a caller's
  // error and throws.
  if (!from || !to) throw std::invalid_argument("a transfer names an account that does not exist");
  if (const Result<> open = DateLock(dovra).check(from->shopId, draft.date); !open) return open;

  const QString note = draft.note.trimmed();
  const QString suffix = note.isEmpty() ? QString() : u" — "_s + note;
  // The words go in the language shown; the names and the note as typed.
  const auto post = [&](const Shared<Account>& account, const QString& type, const QString& description) {
    return accounting.addVoucher({.account = account,
                                  .amount = draft.amount,
                                  .date = draft.date,
                                  .description = description + suffix,
                                  .partyType = party_type::other,
                                  .type = type});
  };
  return dovra.dovra().commit([&]() -> Result<> {
    // `addVoucher` returns null when it refuses; the || then skips the receipt, so the reason is
    // shown once.
    if (!post(from, voucher_type::payment, QString("Transfer to"_tr) + u' ' + to->name) ||
        !post(to, voucher_type::receive, QString("Transfer from"_tr) + u' ' + from->name)) {
      return refuse("The transfer could not be recorded."_tr);
    }
    return {};
  });
}

Records<Voucher> AccountTransfer::recent(const Records<Voucher>& vouchers, size_t count) {
  const QString english = u"Transfer to"_s;
  const QString shown = "Transfer to"_tr;
  Records<Voucher> found;
  for (const Shared<Voucher>& voucher : vouchers) {
    // Stopping early gives the newest transfers only because the list comes newest first.
    if (found.size() >= count) break;
    if (voucher->type != voucher_type::payment) continue;
    const QString description = voucher->description.value_or(QString());
    if (description.startsWith(english) || description.startsWith(shown)) found.push_back(voucher);
  }
  return found;
}

QString AccountTransfer::summaryOf(const Voucher& payment) {
  QString rest = payment.description.value_or(QString());
  // "Transfer to Bank — deposit" loses "Transfer", then "to", and leaves "Bank — deposit"; with
  // fewer than two spaces nothing is left.
  for (int word = 0; word < 2; ++word) {
    const qsizetype space = rest.indexOf(u' ');
    rest = space < 0 ? QString() : rest.mid(space + 1);
  }
  return payment.accountName.value_or(QString()) + u" → "_s + rest;
}

}  // namespace kelvaro
