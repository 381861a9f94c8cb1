#pragma once

#include <QString>
#include <optional>

#include "data/models/account.h"
#include "data/models/invoice.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/payables/voucher_posting.h"

namespace kelvaro {

/// A payment taken from the customer of an invoice that still owes: a receipt voucher from that customer into one
/// of the shop's accounts. It writes nothing on the invoice; the invoice book pays the customer's collections into
/// their invoices, oldest first, so the money may settle an older bill first. An amount above what is owed is
/// recorded as typed and stays with the customer as advance.
class InvoiceCollection {
public:
  /// `owed` is what the invoice still owes; `vouchers` must outlive the collection.
  InvoiceCollection(VoucherPosting& vouchers, Invoice invoice, Rupees owed);

  const Invoice& invoice() const { return invoice_; }
  Rupees owed() const { return owed_; }
  /// "Collect for" and the invoice number.
  QString title() const;
  /// The customer's name and "owes" with what is owed.
  QString owesLine() const;
  /// What the amount field starts with: the owed amount in plain digits.
  QString amountText() const { return QString::number(owed_); }

  /// Records `amountText` into `account`, or into the first of `accounts` when none is chosen. Null, with `error`
  /// set, for no amount above 0 or no account; null with no error when the cash book refused, which has said why.
  Shared<Voucher> record(const QString& amountText, const Shared<Account>& account, const Records<Account>& accounts,
                         DateTime now);
  const std::optional<QString>& error() const { return error_; }

private:
  VoucherPosting& vouchers_;
  Invoice invoice_;
  Rupees owed_;
  std::optional<QString> error_;
};

}  // namespace kelvaro
