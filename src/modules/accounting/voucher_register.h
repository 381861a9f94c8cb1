#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

class AccountingNotifier;

struct VoucherRegisterView {
  /// The vouchers of the type filter, in the chosen order. Shared with the register, and never changed: a later
  /// state of the books makes a new list.
  std::shared_ptr<const Records<Voucher>> listed;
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
/// of the order; a key typed only narrows them. A new list takes over the texts of the vouchers that are still the
/// same records, so that a change of a few vouchers costs a copy of the texts rather than their making.
class VoucherRegister {
public:
  /// Must outlive the register.
  explicit VoucherRegister(const AccountingNotifier& accounting);

  /// A change of the books since the last call takes them anew.
  VoucherRegisterView compute(const QString& search) const;

private:
  void take() const;

  const AccountingNotifier& accounting_;
  /// The generation of the state taken, to tell a state built or changed since.
  mutable quint64 takenFrom_ = 0;
  mutable std::shared_ptr<const Records<Voucher>> listed_;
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
