#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "data/models/voucher.h"
#include "data/records.h"
#include "platform/signal.h"

namespace kelvaro {

class AccountingNotifier;

struct VoucherRegisterView {
  /// The vouchers of the type filter, in the chosen order: the register's own list, which stays as it is until the
  /// register is asked again.
  const Records<Voucher>* listed = nullptr;
  /// The places in `listed` of those that hold the search text, in its order.
  std::vector<std::uint32_t> shown;
  /// Over every voucher of the type filter, whatever is searched.
  Rupees received = 0;
  Rupees paid = 0;
};

/// The vouchers page's rows: the cash book's vouchers of the branch shown, under its type filter and order, narrowed
/// by a search of the number, account, party, phone and description in any case.
///
/// The list, its totals and its search texts are worked out once per new state of the books, of the type filter or
/// of the order; a key typed only narrows them.
class VoucherRegister {
public:
  /// Must outlive the register.
  explicit VoucherRegister(const AccountingNotifier& accounting);

  /// Valid until the next call: a change of the books since takes them anew then.
  VoucherRegisterView compute(const QString& search) const;

private:
  void take() const;

  const AccountingNotifier& accounting_;
  Connection following_;
  mutable bool stale_ = true;
  /// The generation of the state taken, to tell a state built or changed since.
  mutable quint64 takenFrom_ = 0;
  mutable Records<Voucher> listed_;
  /// The lower-cased search text of every voucher listed, one after the other, and where each begins, with the
  /// end of the last.
  mutable QString text_;
  mutable std::vector<qsizetype> starts_;
  /// The lower-case letters and digits each voucher's text holds, one bit each.
  mutable std::vector<quint64> letters_;
  mutable Rupees received_ = 0;
  mutable Rupees paid_ = 0;
};

}  // namespace kelvaro
