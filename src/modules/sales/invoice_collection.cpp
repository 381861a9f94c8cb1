/*
 * Turns an amount typed by the user into a receipt voucher for the customer of one invoice, and
 * makes the texts shown beside it. The invoice and the sum owed are kept as given at construction,
 * and a recording does not lower them. record checks the input itself and leaves the posting to
 * VoucherPosting, so its outcome is read from the returned voucher together with error.
 */
#include "modules/sales/invoice_collection.h"

#include "core/format/pkr_formatter.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

InvoiceCollection::InvoiceCollection(VoucherPosting& vouchers, Invoice invoice, Rupees owed)
    : vouchers_(vouchers), invoice_(std::move(invoice)), owed_(owed) {}

QString InvoiceCollection::title() const {
  return "Collect for @n"_tr.trParams({{"n", invoice_.number}});
}

QString InvoiceCollection::owesLine() const {
  return "@name owes @n"_tr.trParams(
      {{"name", invoice_.customerName.value_or(QString())}, {"n", PkrFormatter::format(owed_)}});
}

Shared<Voucher> InvoiceCollection::record(const QString& amountText, const Shared<Account>& account,
                                          const Records<Account>& accounts, DateTime now) {
  error_.reset();
  bool isNumber = false;
  // The text must be a whole number without separators: "2500 " gives 2500 once trimmed, while
  // "1,500", "12.5" or a number too large for 64 bits fails to parse and counts as 0, which is
  // refused below.
  const qint64 typed = amountText.trimmed().toLongLong(&isNumber, 10);
  const Rupees amount = isNumber ? typed : 0;
  const Shared<Account> into = account ? account : (accounts.empty() ? nullptr : accounts.front());
  if (amount <= 0) {
    error_ = "Enter the amount received"_tr;
    return nullptr;
  }
  if (!into) {
    error_ = "Add a cash or bank account first (Accounts)"_tr;
    return nullptr;
  }
  return vouchers_.addVoucher({.account = into,
                               .amount = amount,
                               .date = now,
                               .description = "Payment towards @v1"_tr.trParams({{"v1", invoice_.number}}),
                               .partyType = party_type::customer,
                               .type = voucher_type::receive,
                               .partyName = invoice_.customerName,
                               .partyPhone = invoice_.customerPhone});
}

}  // namespace kelvaro
