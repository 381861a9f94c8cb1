#pragma once

#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

/// Which vouchers the branch shown sees, in their order: the branch tags decide, a typed voucher by its own tag and
/// an automatic one by the branch of the record it comes from (`VoucherBranch::scoped` of the branch tags).
class VoucherScope {
public:
  virtual ~VoucherScope() = default;
  virtual Records<Voucher> scoped(Records<Voucher> vouchers) const = 0;
};

}  // namespace kelvaro
