#pragma once

#include <QString>

#include "core/result.h"
#include "data/money.h"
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
};

}  // namespace kelvaro
