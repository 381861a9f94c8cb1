#pragma once

#include <QString>

#include "data/models/voucher.h"
#include "store/box/box.h"

namespace kelvaro {

/// The two series of voucher numbers: "CRV-000001" for receipts and "CPV-000001" for payments, one pair per shop,
/// shared by manual and automatic vouchers. A number is one above the highest of its series, cancelled vouchers
/// and all branches included, so none is ever used twice on this machine.
class VoucherNumbers {
public:
  static inline const QString receiptPrefix = u"CRV"_s;
  static inline const QString paymentPrefix = u"CPV"_s;

  /// The prefix of a voucher of that type: any type but a receipt is a payment.
  static const QString& prefixFor(const QString& voucherType);

  /// The next number of the series in `shopId`, or over every shop when it is empty: the prefix, "-" and one above
  /// the highest number after that prefix and "-", at least six digits. A number whose rest is not all digits
  /// counts as 0. Looks the highest up in an index that the box keeps.
  static QString next(Box<Voucher>& vouchers, const QString& shopId, const QString& prefix);
  /// Has the box keep that index from now on. Filling it takes in the whole box, which a book does when it is made
  /// rather than inside the first action that numbers a voucher.
  static void follow(Box<Voucher>& vouchers);
};

}  // namespace kelvaro
