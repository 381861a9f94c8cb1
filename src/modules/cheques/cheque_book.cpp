/*
 * Takes cheques through their statuses and keeps each in step with the voucher that clearing
 * creates. add passes through validate, which compares the draft with what all returns; clear
 * stores the id of its voucher in the cheque, and bounce and cancel share reverse, which uses that
 * id to take the voucher back. Voucher and cheque change inside the same commit, whose refusal
 * goes back to the caller, and clear and reverse trigger a sync only once it has succeeded.
 */
#include "modules/cheques/cheque_book.h"

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/branches/record_branch.h"
#include "modules/payables/voucher_posting.h"
#include "platform/clock.h"

namespace kelvaro {

namespace {

/// A voucher that is still there and not cancelled after an attempt to cancel it: why it stayed.
Refusal whyVoucherStayed() {
  // The reason is inferred from the permission alone: a user who may delete in accounting is told
  // of the locked date, anyone else gets the denied message.
  return Refusal{.message = Access::can(permission::accountingDelete)
                                ? "This date is locked, so it cannot be cancelled."_tr.tr()
                                : Access::deniedMessage()};
}

}  // namespace

ChequeBook::ChequeBook(DovraService& dovra, SyncTrigger& sync, QString shopId)
    : dovra_(dovra), sync_(sync), shopId_(std::move(shopId)) {}

Records<Cheque> ChequeBook::all() const {
  Records<Cheque> mine;
  for (Shared<Cheque> cheque : dovra_.box(boxes::cheques).records()) {
    if (!cheque->isDeleted && (shopId_.isEmpty() || cheque->shopId == shopId_)) mine.push_back(std::move(cheque));
  }
  // The id given here must be the one that add stamps, the clientId. With any other id a tagged
  // cheque would look untagged and count as the main branch's.
  return RecordBranch::cheques.scoped(dovra_, mine, [](const auto& cheque) { return cheque->clientId; });
}

Result<> ChequeBook::validate(Rupees amount, const OptionalText& bank, const QString& direction,
                              const QString& number) const {
  const QString wantedNumber = number.trimmed();
  if (wantedNumber.isEmpty()) return refuse("Enter the cheque number."_tr);
  if (amount < 1) return refuse("Enter the amount."_tr);
  // A missing bank counts as an empty one, so two cheques without a bank clash when direction and
  // number agree. The stored bank is only lower-cased below, as add trims it before storing.
  // Numbers are compared with their case, and a cleared or bounced cheque still holds its number.
  const QString wantedBank = orEmpty(bank).trimmed().toLower();
  for (const Shared<Cheque>& cheque : all()) {
    if (cheque->direction == direction && cheque->number.trimmed() == wantedNumber &&
        orEmpty(cheque->bank).toLower() == wantedBank && cheque->status != cheque_status::cancelled) {
      return refuse("This cheque number is already in the register."_tr);
    }
  }
  return {};
}

Result<Shared<Cheque>> ChequeBook::add(const ChequeDraft& draft) const {
  if (Result<> allowed = validate(draft.amount, draft.bank, draft.direction, draft.number); !allowed) {
    return std::unexpected(allowed.error());
  }
  const DateTime now = Clock::now();
  Cheque cheque;
  cheque.clientId = newUuid();
  cheque.shopId = shopId_;
  cheque.direction = draft.direction;
  cheque.number = draft.number.trimmed();
  cheque.bank = trimmedOrNone(draft.bank);
  cheque.partyName = trimmedOrNone(draft.partyName);
  cheque.partyPhone = trimmedOrNone(draft.partyPhone);
  cheque.partyType = draft.partyType;
  cheque.amount = draft.amount;
  cheque.chequeDate = draft.chequeDate;
  cheque.note = trimmedOrNone(draft.note);
  cheque.createdAt = cheque.updatedAt = now;

  // Kept apart because the cheque is moved into the box, while the read at the end still needs its
  // id.
  const QString id = cheque.clientId;
  Box<Cheque>& box = dovra_.box(boxes::cheques);
  // The tag belongs in the same commit as the cheque, since a cheque without one is taken for the
  // main branch's.
  dovra_.dovra().commit([&] {
    RecordBranch::cheques.stamp(dovra_, sync_, shopId_, id);
    box.put(id, std::move(cheque));
  });
  sync_.triggerSync();
  return box.get(id);
}

Result<> ChequeBook::clear(const QString& chequeId, const Account& account, VoucherPosting& vouchers) const {
  const Shared<Cheque> cheque = dovra_.box(boxes::cheques).get(chequeId);
  if (!cheque || !cheque->isPending()) return refuse("Only a pending cheque can be cleared."_tr);

  // One instant serves as the voucher's date and as the cheque's clearedAt, so the two agree.
  const DateTime clearedAt = Clock::now();
  QString description = "Cheque"_tr.tr() + u' ' + cheque->number;
  if (cheque->bank) description += u" · "_s + *cheque->bank;
  // The voucher is posted first: without one the refusal returns before the cheque is touched, and
  // with one its id is at hand for voucherClientId, which reverse needs later.
  const Result<> cleared = dovra_.dovra().commit([&]() -> Result<> {
    const Shared<Voucher> voucher =
        vouchers.addVoucher({.account = std::make_shared<Account>(account),
                             .amount = cheque->amount,
                             .date = clearedAt,
                             .description = description,
                             .partyType = cheque->partyType,
                             .type = cheque->isReceived() ? voucher_type::receive : voucher_type::payment,
                             .partyName = cheque->partyName,
                             .partyPhone = cheque->partyPhone});
    if (!voucher) return refuse("The cheque could not be cleared."_tr);
    dovra_.box(boxes::cheques).update(chequeId, [&](Cheque& stored) {
      stored.status = cheque_status::cleared;
      stored.clearedAt = clearedAt;
      stored.accountClientId = account.clientId;
      stored.voucherClientId = voucher->clientId;
      stored.updatedAt = Clock::now();
    });
    return {};
  });
  if (cleared) sync_.triggerSync();
  return cleared;
}

// No status is tested, so this serves pending and cleared cheques alike: one without a voucher id
// skips the cancelling and is only marked.
Result<> ChequeBook::reverse(const QString& chequeId, VoucherPosting& vouchers, void (*mark)(Cheque&, DateTime)) const {
  const Shared<Cheque> cheque = dovra_.box(boxes::cheques).get(chequeId);
  if (!cheque || cheque->isDeleted || (!shopId_.isEmpty() && cheque->shopId != shopId_)) {
    return refuse("This cheque is not in the register."_tr);
  }
  const Result<> reversed = dovra_.dovra().commit([&]() -> Result<> {
    if (cheque->voucherClientId) {
      const Box<Voucher>& stored = dovra_.box(boxes::vouchers);
      // A voucher that is missing or already deleted counts as taken back, and the cheque is
      // marked all the same.
      if (const auto voucher = stored.get(*cheque->voucherClientId); voucher && !voucher->isDeleted) {
        vouchers.cancelVoucher(voucher->clientId);
        // Whether the cancelling worked is read from the store again. If the voucher is still
        // live, returning the error here skips the update below, so the cheque keeps its status
        // and its link to the voucher.
        const auto after = stored.get(voucher->clientId);
        if (after && !after->isDeleted) return std::unexpected(whyVoucherStayed());
      }
    }
    dovra_.box(boxes::cheques).update(chequeId, [&](Cheque& changed) {
      // Both links are dropped whichever status follows, so a cheque that is reversed no longer
      // points to a cancelled voucher.
      changed.voucherClientId.reset();
      changed.accountClientId.reset();
      mark(changed, Clock::now());
    });
    return {};
  });
  if (reversed) sync_.triggerSync();
  return reversed;
}

Result<> ChequeBook::bounce(const QString& chequeId, VoucherPosting& vouchers) const {
  // The lambda must capture nothing, because mark is a plain function pointer.
  return reverse(chequeId, vouchers, [](Cheque& cheque, DateTime now) {
    cheque.status = cheque_status::bounced;
    cheque.clearedAt.reset();
    cheque.updatedAt = now;
  });
}

Result<> ChequeBook::cancel(const QString& chequeId, VoucherPosting& vouchers) const {
  return reverse(chequeId, vouchers, [](Cheque& cheque, DateTime now) {
    cheque.status = cheque_status::cancelled;
    cheque.updatedAt = now;
  });
}

Rupees ChequeBook::pendingTotal(const QString& direction, std::optional<DateTime> until) const {
  Rupees total = 0;
  for (const Shared<Cheque>& cheque : all()) {
    // Compares whole instants, not days: with until at noon on 5 March, a cheque dated 15:00 that
    // day is left out. Pass the end of a day to take in all of it.
    if (cheque->direction == direction && cheque->isPending() && (!until || cheque->chequeDate <= *until)) {
      total += cheque->amount;
    }
  }
  return total;
}

}  // namespace kelvaro
