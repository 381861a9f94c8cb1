#pragma once

#include <QString>

#include "data/models/account.h"
#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

/// One manual voucher to post: money into (`voucher_type::receive`) or out of an account.
struct VoucherDraft {
  Shared<Account> account;
  Rupees amount = 0;
  DateTime date;
  QString description;
  OptionalText partyType;
  QString type;
  OptionalText partyName;
  OptionalText partyPhone;
  OptionalText phoneClientId;  ///< The credit purchase it pays, if any.
};

/// How the plans, loans and cheques move money: through the cash book's one writer of manual vouchers, which
/// checks the signed-in user's rights and the shop's date lock and shows its own toast when it refuses. Both calls
/// may run inside a commit, which then takes the voucher back with everything else when it fails.
class VoucherPosting {
public:
  virtual ~VoucherPosting() = default;

  /// The stored voucher, or null when refused.
  virtual Shared<Voucher> addVoucher(const VoucherDraft& draft) = 0;
  /// Cancels the live voucher; false when refused or when there is no live voucher of that id.
  virtual bool cancelVoucher(const QString& voucherId, const QString& reason = {}) = 0;
};

}  // namespace kelvaro
