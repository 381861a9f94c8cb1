#pragma once

#include <QString>
#include <optional>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "modules/payables/voucher_posting.h"
#include "platform/clock.h"
#include "support/recording_prompts.h"

namespace kelvaro::test {

/// Posts and cancels vouchers as the cash book's writer does, as far as the books that call it can tell: refused
/// without the right, or on a day the test has locked, after a toast; stored under a new id; cancelled by a flag.
class TestVouchers final : public VoucherPosting {
public:
  TestVouchers(DovraService& dovra, RecordingPrompts& prompts) : dovra_(dovra), prompts_(prompts) {}

  /// Days on or before this one are locked.
  std::optional<DateTime> lockedThrough;
  int posted = 0;
  int cancelled = 0;

  Shared<Voucher> addVoucher(const VoucherDraft& draft) override {
    if (Access::deny(permission::accountingCreate, prompts_) || isLocked(draft.date)) return nullptr;
    Voucher voucher;
    voucher.clientId = newUuid();
    voucher.shopId = draft.account->shopId;
    voucher.accountClientId = draft.account->clientId;
    voucher.accountName = draft.account->name;
    voucher.number = (draft.type == voucher_type::receive ? u"CRV-"_s : u"CPV-"_s) +
                     QString::number(++posted).rightJustified(6, u'0');
    voucher.type = draft.type;
    voucher.amount = draft.amount;
    voucher.date = draft.date;
    voucher.description = trimmedOrNone(draft.description);
    voucher.partyName = trimmedOrNone(draft.partyName);
    voucher.partyPhone = trimmedOrNone(draft.partyPhone);
    voucher.partyType = draft.partyType;
    voucher.phoneClientId = draft.phoneClientId;
    voucher.createdAt = voucher.updatedAt = Clock::now();
    const QString id = voucher.clientId;
    dovra_.box(boxes::vouchers).put(id, std::move(voucher));
    return dovra_.box(boxes::vouchers).get(id);
  }

  bool cancelVoucher(const QString& voucherId, const QString& /*reason*/) override {
    const Shared<Voucher> voucher = dovra_.box(boxes::vouchers).get(voucherId);
    if (!voucher || voucher->isDeleted) return false;
    if (Access::deny(permission::accountingDelete, prompts_) || isLocked(voucher->date)) return false;
    ++cancelled;
    return dovra_.box(boxes::vouchers).update(voucherId, [](Voucher& changed) { changed.isDeleted = true; });
  }

  /// A cash account of the test shop, stored.
  Shared<Account> cashAccount(const QString& shopId, const QString& id = u"cash-1"_s) {
    Account account;
    account.clientId = id;
    account.shopId = shopId;
    account.name = u"Cash Drawer"_s;
    account.type = account_type::cash;
    dovra_.box(boxes::accounts).put(id, account);
    return dovra_.box(boxes::accounts).get(id);
  }

private:
  bool isLocked(DateTime date) {
    if (!lockedThrough || date.dayNumber() > lockedThrough->dayNumber()) return false;
    prompts_.error(u"Books locked"_s, u"Locked through "_s + lockedThrough->toIsoDate());
    return true;
  }

  DovraService& dovra_;
  RecordingPrompts& prompts_;
};

}  // namespace kelvaro::test
