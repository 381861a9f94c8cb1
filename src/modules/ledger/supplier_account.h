#pragma once

#include <QHash>
#include <QString>

#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

/// Phone client id → the part of a supplier's payments applied to that phone's credit purchase.
using PaymentAllocation = QHash<QString, Rupees>;

/// Which of a supplier's phone purchases on credit its payments have paid, and what is left owing or paid ahead.
/// Works on the supplier's phones and payment vouchers as the ledger directory gathers them.
///
/// A phone owes the smaller of its credit amount and its buy price, nothing when that is below 1 or the phone is
/// deleted. A live payment (not deleted, of the type "payment") tied to an owing phone pays that phone first and
/// the rest goes to a pool; an untied payment goes to the pool whole, and so does one tied to a deleted phone of the
/// list, whose money was paid all the same; one tied to any other phone is passed over. The pool then pays the owing
/// phones oldest purchase first. Payments are taken in the order given; phones bought at the same time, too.
class SupplierAccount {
public:
  /// What a phone owes its seller before any payment.
  static Rupees owedOn(const PhoneRecord& phone);

  /// Every owing phone has an entry, 0 when nothing was applied.
  static PaymentAllocation allocate(const Records<PhoneRecord>& phones, const Records<Voucher>& payments);
  /// The live payments untied or tied to a phone of the list, less all that `allocate` applied: paid in advance.
  static Rupees unappliedPayments(const Records<PhoneRecord>& phones, const Records<Voucher>& payments);
  /// What the phones still owe.
  static Rupees payablesOutstanding(const Records<PhoneRecord>& phones, const Records<Voucher>& payments);
  /// The phones that still owe something, newest purchase first.
  static Records<PhoneRecord> unpaidPurchases(const Records<PhoneRecord>& phones, const Records<Voucher>& payments);

  /// The same three figures from an allocation already made of these phones and payments.
  static Rupees unappliedPayments(const Records<PhoneRecord>& phones, const Records<Voucher>& payments,
                                  const PaymentAllocation& allocation);
  static Rupees payablesOutstanding(const Records<PhoneRecord>& phones, const PaymentAllocation& allocation);
  static Records<PhoneRecord> unpaidPurchases(const Records<PhoneRecord>& phones, const PaymentAllocation& allocation);
};

}  // namespace kelvaro
