#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "core/format/labels.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/ledger/ledger_person.h"
#include "modules/sales/invoice_book.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;

enum class PaymentKind {
  atSale,           ///< In: paid at a sale, on an invoice's payment line or for a phone sold outside invoices.
  installment,      ///< In: a qist instalment.
  collection,       ///< In: a collection from a customer.
  refund,           ///< Out: paid back to a customer.
  atPurchase,       ///< Out: paid to a supplier when a phone or stock was bought.
  supplierPayment,  ///< Out: a payment voucher to a supplier.
  supplierRefund,   ///< In: paid back by a supplier for returned stock.
};

/// One movement of money between the shop and a customer or supplier.
struct PaymentEntry {
  /// Unique within one history, made from its source: "inv-", "inst-", "sale-", "col-", "out-", "ref-", "buy-",
  /// "stock-", "sref-" or "pay-" and the source's id.
  QString id;
  DateTime date;
  /// Always above 0; `isIn` tells the direction.
  Rupees amount = 0;
  bool isIn = true;
  PaymentKind kind = PaymentKind::atSale;
  QString title;
  OptionalText detail;
  /// How it was paid: an account's name or a payment method's label.
  OptionalText methodLabel;
  /// The invoice or voucher number, or "IMEI " and the phone's IMEI.
  OptionalText reference;
  Shared<PhoneRecord> phone;
  Shared<Invoice> invoice;
  Shared<Voucher> voucher;
  Shared<InstallmentEntry> installment;

  /// Receipted on its own; what was paid at a sale or purchase is receipted by its invoice or purchase.
  bool hasOwnReceipt() const { return kind != PaymentKind::atSale && kind != PaymentKind::atPurchase; }
};

/// What is still owed on one sold phone.
struct PhoneOwed {
  Rupees owed = 0;
  /// Something has been paid.
  bool partial = false;
};

/// The instalments of the phone that count, oldest payment first (`PaymentHistory::counting`).
using InstallmentsOf = std::function<Records<InstallmentEntry>(const PhoneRecord& phone)>;

/// Every movement of money with one customer or supplier of the ledger directory, and three narrower questions
/// for the invoice documents and the sales register. Reads the store as it is at each call.
class PaymentHistory {
public:
  /// Must outlive neither the store nor the book. Throws `DovraError` when a box it reads is not open.
  PaymentHistory(DovraService& dovra, const InvoiceBook& invoices);

  /// Newest first; of one date, by `id`.
  std::vector<PaymentEntry> forPerson(const LedgerPerson& person) const;
  /// A customer's, as `forPerson` gives it, with the instalments and the accounts' names looked up as given; reads
  /// no store.
  static std::vector<PaymentEntry> forCustomer(const LedgerPerson& customer, const InstallmentsOf& installmentsOf,
                                               const AccountNameOf& accountName);
  /// Those of the entries that count (not reversed, not deleted), oldest payment first; of one date, in the order
  /// given.
  static Records<InstallmentEntry> counting(Records<InstallmentEntry> entries);

  /// The phone's instalments that count (not reversed, not deleted), oldest payment first.
  Records<InstallmentEntry> installmentsOf(const PhoneRecord& phone) const;
  /// The collections applied to the invoice (`InvoiceBook::collectedOn`).
  std::vector<Collected> collectedOn(const Invoice& invoice) const { return invoices_.collectedOn(invoice); }
  /// Phone client id → what is owed on it, over every shop: a qist phone its own balance, a phone still on an
  /// invoice that owes (and has not come back from it) the invoice's whole due.
  QHash<QString, PhoneOwed> owedByPhone() const;

  static Rupees totalIn(const std::vector<PaymentEntry>& entries);
  static Rupees totalOut(const std::vector<PaymentEntry>& entries);

private:
  static std::vector<PaymentEntry> customerEntries(const LedgerPerson& customer, const InstallmentsOf& installmentsOf,
                                                   const AccountNameOf& accountName);
  std::vector<PaymentEntry> supplierEntries(const LedgerPerson& supplier) const;
  static OptionalText labelOf(const OptionalText& token, const AccountNameOf& accountName);
  OptionalText labelOf(const OptionalText& token) const;
  AccountNameOf accountNames() const;
  static void newestFirst(std::vector<PaymentEntry>& entries);

  DovraService& dovra_;
  const InvoiceBook& invoices_;
};

}  // namespace kelvaro
