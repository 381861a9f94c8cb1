#pragma once

#include <QString>

#include "core/result.h"
#include "data/models/voucher.h"
#include "data/money.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

class AccountingNotifier;
class DovraService;

/// Money moved from one of the shop's accounts to another.
struct TransferDraft {
  QString fromAccountId;
  QString toAccountId;
  Rupees amount = 0;
  DateTime date;
  QString note;
};

/// A transfer is no record of its own: a payment out of one account and a receipt into the other, typed vouchers
/// of the same amount and date, so that each account's ledger shows its side and the total does not change.
class AccountTransfer {
public:
  /// Posts both vouchers, or neither. Refused, with a translated text to show, for one account on both sides, an
  /// amount below 1, a locked date, or when posting was refused (the role; its toast was shown already).
  static Result<> transfer(DovraService& dovra, AccountingNotifier& accounting, const TransferDraft& draft);

  /// The newest `count` transfers among `vouchers`, which are newest first: their payments out, known by the words
  /// a transfer writes, in English or in the language shown.
  static Records<Voucher> recent(const Records<Voucher>& vouchers, size_t count = 8);
  /// The account paid from, " → ", and the description after its first two words: "Cash Drawer → Bank — deposit".
  static QString summaryOf(const Voucher& payment);
};

}  // namespace kelvaro
