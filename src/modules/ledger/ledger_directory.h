#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/contact_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/ledger/ledger_person.h"
#include "modules/sales/sales_returns.h"

namespace kelvaro {

/// What the ledger directory is built from: the whole contents of the boxes, of every branch, and the shop.
struct LedgerSources {
  Records<ContactEntry> contacts;
  Records<Invoice> invoices;
  Records<PhoneRecord> phones;
  Records<Product> products;
  Records<RepairTicket> repairTickets;
  Records<SaleReversal> reversals;
  Records<StockMovement> stockMovements;
  Records<Voucher> vouchers;
  /// Empty: every shop's records.
  QString shopId;
};

/// One open item of a person for the aging report: an invoice still owing, or an accessory purchase on credit.
struct AgingDebt {
  QString key;
  QString name;
  OptionalText phone;
  DateTime date;
  Rupees amount = 0;
};

/// The shop's book of people: every customer and every supplier, each one `LedgerPerson` with the records that
/// concern them and the figures worked out from those. Customers and suppliers are filed apart, by party key: the
/// trimmed phone, else the trimmed name in lower case; one party may be on both sides. Branches play no part.
///
/// Where the records come from:
/// - suppliers: the sellers of the live phones, the parties of accessory purchases and returns to suppliers, and of
///   payment vouchers to suppliers; a payment tied to a phone goes to that phone's seller, also when the phone has
///   since been deleted;
/// - customers: the buyers of sold phones and of returned ones (by their last reversal), reversals, repair tickets,
///   live invoices with a name or phone, collections and payments to customers;
/// - both: saved contacts, which also make a person of their own.
/// The cash book's own vouchers of phone and accessory purchases never count: the purchases count themselves.
class LedgerDirectory {
public:
  LedgerDirectory() = default;
  LedgerDirectory(const LedgerDirectory&) = default;
  LedgerDirectory(LedgerDirectory&&) = default;
  LedgerDirectory& operator=(const LedgerDirectory&) = default;
  LedgerDirectory& operator=(LedgerDirectory&&) = default;
  ~LedgerDirectory() = default;

  /// The work is shared out among the processor's cores, which only read `sources`; the book is whole on return.
  static LedgerDirectory build(const LedgerSources& sources);
  /// The same, then lets go of `sources` on several cores: each record is touched again as it is let go.
  static LedgerDirectory build(LedgerSources&& sources);

  /// The directory with one more voucher filed, as a build from the same records and the voucher would file it;
  /// the customers and every other supplier are shared with this one. None where only a build can tell: the
  /// voucher must be new to the directory and a supplier's payment, for a live phone of a known seller (`phone`,
  /// that phone as the directory was built from it) or without a phone to a supplier known from the phones.
  std::optional<LedgerDirectory> withPayment(const Shared<Voucher>& voucher, const Shared<PhoneRecord>& phone) const;
  /// Puts one changed phone in place, as a build from the same records with `after` in place of `before` would
  /// have it. A side shared with another directory is copied before it changes, so that one stays as it was.
  /// `at` is the phone's place among the phones the directory was built from, where `before` stood. False, with
  /// the directory as it was, where only a build can tell: the phone must keep its shop and seller, be live and
  /// not a returned one, before and after; and a buyer it leaves must keep a record met before it.
  bool placePhone(const Shared<PhoneRecord>& before, const Shared<PhoneRecord>& after, size_t at);
  /// Files one contact new to the directory, as a build from the same records and the contact would file it. `at`
  /// is its place among the contacts the directory was built from and those filed since. False, with the directory
  /// as it was, where only a build can tell: the contact must not be a supplier's, nor be for a customer who has a
  /// contact already.
  bool fileContact(const ContactEntry& contact, size_t at);

  /// Largest `totalAmount` first; of equal ones, the person met first.
  const std::vector<LedgerPerson>& customers() const { return customers_->people; }
  const std::vector<LedgerPerson>& suppliers() const { return suppliers_->people; }
  /// Null when there is none.
  const LedgerPerson* customer(const QString& key) const;
  const LedgerPerson* supplier(const QString& key) const;

  /// "customer", "supplier" or none: which side knows the party, `customerFirst` telling which side is asked first.
  /// A phone given decides alone against a person who has one; otherwise the trimmed name in any case does.
  std::optional<QString> partyTypeFor(bool customerFirst, const OptionalText& name, const OptionalText& phone) const;
  /// The one phone that the people of this name (in any case) have; none when they have none or several.
  OptionalText uniquePhoneFor(const QString& name) const;
  /// The first 8 suppliers, in directory order, whose name in any case or stored phone holds the text; the first 8
  /// for an empty text.
  std::vector<const LedgerPerson*> suppliersMatching(const QString& text) const;
  /// The same of the customers.
  std::vector<const LedgerPerson*> customersMatching(const QString& text) const;

  /// False only for a voucher that no book would file under anyone, whatever the other records say: a deleted one,
  /// one of another shop than `shopId` (empty: every shop), or one tied to no phone and to no customer or supplier.
  /// Such a voucher, new or changed, leaves a book as it was.
  static bool mayFile(const Voucher& voucher, const QString& shopId);
  /// The client ids of the vouchers filed under someone.
  QSet<QString> filedVouchers() const;

private:
  /// One side of the book, in its order, which directories made from one another share.
  struct Side {
    Side() = default;
    Side(const Side&) = default;
    Side& operator=(const Side&) = delete;
    /// Letting go of the people is another pass over all their records, shared out as working them out was.
    ~Side();

    /// Moves the person at `at` to where its figures now place it, and files every key again.
    void reorder(size_t at);
    /// Puts a new person, met as the `personMet`th record, where its figures place it.
    void insert(LedgerPerson person, size_t personMet);

    std::vector<LedgerPerson> people;
    QHash<QString, size_t> index;
    /// For each person, how many records the build met before the first of theirs: equal totals go by it.
    std::vector<size_t> met;
  };

  static std::shared_ptr<const Side> noSide();
  /// The side to change: `side` itself where no other directory shares it, else a copy of it.
  static std::shared_ptr<Side> own(std::shared_ptr<const Side>& side);

  std::shared_ptr<const Side> customers_ = noSide();
  std::shared_ptr<const Side> suppliers_ = noSide();
  /// The records the build met of the phones: a person met before them came from the phones, and is there
  /// whatever the records met later.
  size_t phonesMet_ = 0;
  /// The records the build met on the customers' side before the first contact.
  size_t contactsMet_ = 0;
  QString shopId_;
  /// What came back from invoices, as the build read it: a customer's figures are worked out again from it.
  std::shared_ptr<const ReturnsInRecords> returns_;
};

/// Lets go of the records on several cores: each record is touched again as it is let go.
void releaseInParallel(LedgerSources&& sources);

/// Phone client id → what is still owed on each phone bought on credit: what the phone owes (its credit amount, up
/// to its buy price) less what the supplier's payments paid of it; a phone paid off gives 0.
QHash<QString, Rupees> purchaseOutstandingOf(const std::vector<LedgerPerson>& suppliers);
/// The invoices of the customers still owing, in order of the customers and of their invoices.
std::vector<AgingDebt> invoiceDebtsOf(const std::vector<LedgerPerson>& customers);
/// The accessory purchases of the suppliers still owing after return credit and payments, oldest first per supplier.
std::vector<AgingDebt> stockDebtsOf(const std::vector<LedgerPerson>& suppliers);

}  // namespace kelvaro
