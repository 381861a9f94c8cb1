#pragma once

#include <QString>
#include <set>

#include "data/models/voucher.h"
#include "store/box/box.h"

namespace kelvaro {

/// The live vouchers of each account, by an index that the "vouchers" box keeps.
class AccountVouchers {
public:
  /// The keys of the vouchers of the account that are not cancelled, in key order.
  static const std::set<BoxKey>& liveOf(Box<Voucher>& vouchers, const QString& accountId);
};

}  // namespace kelvaro
