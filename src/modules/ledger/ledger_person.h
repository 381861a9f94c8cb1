#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/ledger/supplier_account.h"
#include "modules/sales/invoice_book.h"
#include "platform/text.h"

namespace kelvaro {

enum class LedgerPersonType { customer, supplier };

/// "LedgerPersonType.customer" or "LedgerPersonType.supplier".
QString toString(LedgerPersonType type);

/// The records that concern one customer or supplier, as the ledger directory gathers them. The lists keep the
/// order in which the records were met.
struct LedgerPersonRecords {
  /// The party key: the trimmed phone, else the trimmed name in lower case.
  QString key;
  QString name;
  OptionalText phone;
  OptionalText cnic;
  LedgerPersonType type = LedgerPersonType::customer;
  /// A customer's phones sold to them, and those whose sale to them was reversed; a supplier's phones bought from
  /// it, live ones only.
  Records<PhoneRecord> phones;
  /// A supplier's deleted phones (returned to it, or removed) to which payments were tied: only so that the money
  /// paid for them still counts as paid to the supplier.
  Records<PhoneRecord> removedPhones;
  OptionalText contactClientId;
  OptionalText address;
  OptionalText notes;
  Records<SaleReversal> reversals;
  Records<RepairTicket> repairs;
  /// A supplier's payment vouchers, tied to one of its phones or to none; never the cash book's own for purchases.
  Records<Voucher> payments;
  /// A supplier's accessory purchases ("purchase" movements) and returns to it ("return_out" movements).
  Records<StockMovement> stockPurchases;
  Records<StockMovement> stockReturns;
  /// The products of those movements, by client id.
  QHash<QString, Shared<Product>> productsById;
  /// A customer's live invoices, their collections, and the money paid out to them, none of them tied to a phone.
  Records<Invoice> invoices;
  Records<Voucher> collections;
  Records<Voucher> customerPayments;
};

/// One accessory purchase on credit and what of it is still owed after return credit and payments.
struct StockDebt {
  Shared<StockMovement> purchase;
  Rupees owed = 0;
};

/// A customer or supplier of the shop with every figure of their account, worked out once when the person is made
/// from their records. Balances are signed as the shop reads them: a positive balance is owed to the shop (a
/// customer's debt, a supplier's advance), a negative one is owed by the shop (a supplier's unpaid credit, a
/// customer's credit and advance).
///
/// A supplier's return credit clears its oldest accessory purchases on credit first; its payments that no phone
/// took then pay what is left of them, oldest first; and return credit beyond all of them counts as paid ahead. So
/// the balance is always minus the last line of the supplier's statement.
class LedgerPerson {
public:
  /// What is worked out of a person's records.
  struct Figures {
    Rupees totalAmount = 0;
    Rupees outstanding = 0;
    Rupees invoiceDue = 0;
    Rupees invoiceAdvance = 0;
    Rupees creditAvailable = 0;
    Rupees stockOutstanding = 0;
    Rupees stockReturnCredit = 0;
    Rupees advance = 0;
    Records<PhoneRecord> activePlans;
    QHash<QString, Rupees> stockPaid;
    std::vector<StockDebt> stockDebts;
    PaymentAllocation allocation;
    Records<PhoneRecord> unpaidPurchases;
    DueMap invoiceDues;
    std::optional<DateTime> lastActivity;
  };

  /// `returns` tells what came back from the customer's invoices; it is read only here.
  LedgerPerson(LedgerPersonRecords records, const SalesReturns& returns);
  /// The person of `figures` worked out before from the same records: so that a book can order its people by their
  /// figures before it moves each into place.
  LedgerPerson(LedgerPersonRecords&& records, Figures&& figures);
  static Figures figuresOf(const LedgerPersonRecords& records, const SalesReturns& returns);

  const LedgerPersonRecords& records() const { return records_; }
  const QString& key() const { return records_.key; }
  const QString& name() const { return records_.name; }
  const OptionalText& phone() const { return records_.phone; }
  LedgerPersonType type() const { return records_.type; }
  bool isCustomer() const { return records_.type == LedgerPersonType::customer; }
  bool isSupplier() const { return records_.type == LedgerPersonType::supplier; }

  /// The business done: a supplier's phones and accessories bought, less accessories returned; a customer's phones
  /// sold and the accessories of their invoices, less those returned.
  Rupees totalAmount() const { return figures_.totalAmount; }
  /// What is still owed: by the shop to a supplier, on phones and accessories; to the shop by a customer, on
  /// invoices and qist.
  Rupees outstanding() const { return figures_.outstanding; }
  /// `totalAmount` less `outstanding`; may be below 0.
  Rupees totalPaid() const { return figures_.totalAmount - figures_.outstanding; }
  /// A customer's invoice dues after collections and returns; 0 for a supplier.
  Rupees invoiceDue() const { return figures_.invoiceDue; }
  /// A customer's collections beyond their invoice dues and what was paid back to them; 0 for a supplier.
  Rupees invoiceAdvance() const { return figures_.invoiceAdvance; }
  /// What the shop holds for a customer to spend: store credit and invoice advance; 0 for a supplier.
  Rupees creditAvailable() const { return figures_.creditAvailable; }
  /// A supplier's accessory credit still owed, and the credit its returns gave.
  Rupees stockOutstanding() const { return figures_.stockOutstanding; }
  Rupees stockReturnCredit() const { return figures_.stockReturnCredit; }
  /// What a supplier holds of the shop's money beyond what it is owed; 0 for a customer.
  Rupees advance() const { return figures_.advance; }
  /// Owed by the shop: a supplier's `outstanding`, a customer's `creditAvailable`.
  Rupees credit() const { return isSupplier() ? figures_.outstanding : figures_.creditAvailable; }
  /// Owed to the shop: a supplier's `advance`, a customer's `outstanding`.
  Rupees debit() const { return isSupplier() ? figures_.advance : figures_.outstanding; }
  Rupees balance() const { return debit() - credit(); }

  /// The phones sold on qist that are not yet paid off, in list order.
  const Records<PhoneRecord>& activePlans() const { return figures_.activePlans; }
  /// Stock movement client id → the part of the supplier's payments that went to that purchase on credit; every
  /// purchase on credit has an entry.
  const QHash<QString, Rupees>& stockPaid() const { return figures_.stockPaid; }
  /// A supplier's accessory purchases that still owe something, oldest first.
  const std::vector<StockDebt>& stockDebts() const { return figures_.stockDebts; }
  /// A supplier's payments applied to each phone bought on credit.
  const PaymentAllocation& allocation() const { return figures_.allocation; }
  /// A supplier's phones bought on credit and not yet paid off, newest first; empty for a customer.
  const Records<PhoneRecord>& unpaidPurchases() const { return figures_.unpaidPurchases; }
  /// A customer's invoices that still owe, with what they owe.
  const DueMap& invoiceDues() const { return figures_.invoiceDues; }

  /// A customer's next instalment day, counted from today; none for a supplier.
  std::optional<DateTime> nextDueDate() const;
  /// The latest purchase, sale, invoice or payment; none when there is none.
  std::optional<DateTime> lastActivity() const { return figures_.lastActivity; }

  /// The part of a movement left on credit: its credit amount up to its total; 0 when below 1.
  static Rupees stockCreditOf(const StockMovement& movement);

private:
  friend class LedgerDirectory;

  /// Puts `after` in the place of `before` among a supplier's phones, where `before` stands, when the two were
  /// bought alike (price, credit and day): what was paid and is owed on the purchases then stays as it was, and
  /// only the figures that read a sale are worked out again. False, with the person as it was, otherwise.
  bool placeSoldPhone(const Shared<PhoneRecord>& before, const Shared<PhoneRecord>& after);

  /// Lets go of the records and figures, so that a book may drop its people on several threads at once.
  void release() {
    records_ = {};
    figures_ = {};
  }

  LedgerPersonRecords records_;
  Figures figures_;
};

}  // namespace kelvaro
