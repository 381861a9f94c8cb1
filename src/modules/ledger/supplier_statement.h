#pragma once

#include <QString>
#include <vector>

#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

/// One line of a supplier's statement.
struct StatementLine {
  DateTime date;
  /// What happened, and further facts joined by " · " (possibly none).
  QString title;
  QString detail;
  /// The value received from the supplier (purchases).
  Rupees debit = 0;
  /// The value given back or paid: paid at purchase, credit notes, payments.
  Rupees credit = 0;
  /// What the shop owes the supplier after this line.
  Rupees balance = 0;
  /// The phone of a phone purchase, the voucher of a payment.
  Shared<PhoneRecord> phone;
  Shared<Voucher> voucher;
};

/// A supplier's purchases, returns and payments as dated lines with a running balance of what the shop owes. It
/// starts from nothing and covers all dates, so its last balance is minus the supplier's ledger balance.
class SupplierStatement {
public:
  /// Oldest first; on one date purchases come before returns and payments, each in the order of the lists.
  static std::vector<StatementLine> build(const LedgerPerson& supplier);
};

}  // namespace kelvaro
