#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "core/result.h"
#include "data/box_revisions.h"
#include "data/models/invoice.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/sales/sales_returns.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class UserPrompts;

/// Invoice client id → what the invoice still owes after the customer's collections and returns; only amounts
/// above 0.
using DueMap = QHash<QString, Rupees>;

/// The part of one collection voucher that went to one invoice.
struct Collected {
  Rupees amount = 0;
  Shared<Voucher> voucher;
};
/// Invoice client id → the collections that paid it, in the order they were applied.
using CollectionsMap = QHash<QString, std::vector<Collected>>;

/// Product id → a whole quantity.
using QuantityMap = std::map<QString, qint64>;

/// What a product's units came to on one bill: the amounts and quantities of its sale lines. Kept as the two sums,
/// so that a part of them is worked out exactly.
struct BillPrice {
  Rupees amount = 0;
  qint64 quantity = 0;

  /// The price of one unit; 0 without a quantity.
  double unitPrice() const { return quantity == 0 ? 0.0 : double(amount) / double(quantity); }
  /// So many units at that price, to the nearest rupee, halves away from zero; 0 without a quantity.
  Rupees valueOf(qint64 units) const { return quantity == 0 ? 0 : shareOf(amount, units, quantity); }
};
/// Product id → its price on the bill.
using BillPrices = std::map<QString, BillPrice>;

/// What came back from one invoice.
struct InvoiceReturn {
  /// The reversals that count for it: for each of its phones, the earliest live one dated at or after the sale.
  Records<SaleReversal> reversals;
  /// Their sale prices.
  Rupees phoneValue = 0;
  /// The returned accessories at the bill's prices, to the nearest rupee.
  Rupees accessoryValue = 0;
  /// What the customer was handed or credited for all of it: the settlements of the reversals settled by refund or
  /// credit, and the refunded part of each accessory return. A return "adjust"ed gives nothing back.
  Rupees givenBack = 0;

  Rupees value() const { return phoneValue + accessoryValue; }
  QSet<QString> phoneIds() const;
};

/// The invoices of the shop: their numbers, what each customer still owes on each after collections and returns,
/// what came back from them, and the cancelling of today's invoices. The one rule, for the whole program, of what is
/// still owed on an invoice.
///
/// A customer's collections are tied to the customer, not to an invoice: they pay the customer's invoices oldest
/// first. What an invoice owes is its `due` less what came back from it, net of what the customer was given back for
/// that: goods returned for cash or store credit leave the debt as it was, goods returned to be set against the debt
/// lower it.
///
/// The static functions work on the records given; the members read the store. The book keeps the due and
/// collection maps of the last shop asked for and works them out again only after a change of the boxes they come
/// from, so the program holds one book and every page asks it.
class InvoiceBook final : public InvoiceReturns {
public:
  /// Throws `DovraError` when a box it reads is not open. Must not outlive the store.
  explicit InvoiceBook(DovraService& dovra);

  /// The party key that ties invoices and collections to one customer: the trimmed phone, else the trimmed name in
  /// lower case, else none (a walk-in sale, never owed). Phones compare as typed.
  static OptionalText customerKey(const OptionalText& name, const OptionalText& phone);
  /// A live receipt from a customer that is not tied to one phone and was typed, not posted by the cash book.
  static bool isCollection(const Voucher& voucher);

  /// What the invoice's bill sold and what came back to it, by product, from its live movements of the kinds
  /// "sale" and "return_in"; empty for an invoice without a bill.
  static QuantityMap soldAccessories(const Invoice& invoice, const SalesReturns& returns);
  static QuantityMap returnedAccessories(const Invoice& invoice, const SalesReturns& returns);
  /// The price of each product sold on the bill.
  static BillPrices accessoryUnitPrices(const Invoice& invoice, const SalesReturns& returns);
  /// The returned accessories at the bill's prices, summed exactly and then taken to the nearest rupee.
  static Rupees returnedAccessoryValue(const Invoice& invoice, const SalesReturns& returns);

  static InvoiceReturn returnOf(const Invoice& invoice, const SalesReturns& returns);
  /// The phones of the invoice that came back from it.
  static QSet<QString> returnedPhoneIds(const Invoice& invoice, const SalesReturns& returns);
  /// The sale prices of the phones that came back, and the value of the accessories.
  static Rupees returnedValue(const Invoice& invoice, const SalesReturns& returns);
  /// What collections are applied to: `due`, less what came back net of what was given back for it. May be 0 or
  /// below when the returns cover the balance.
  static Rupees owed(const Invoice& invoice, const SalesReturns& returns);
  /// Every phone came back and every accessory sold on the bill came back in full. Never for an invoice that sold
  /// nothing traceable, nor for one whose accessories are not on a bill.
  static bool isFullyReturned(const Invoice& invoice, const SalesReturns& returns);
  /// The total less what came back, at least 0; 0 once fully returned. The trade-in is not taken off.
  static Rupees netTotal(const Invoice& invoice, const SalesReturns& returns);

  /// One customer's collections applied to that customer's live invoices, oldest invoice first: what each still
  /// owes, and which voucher paid what. What the collections leave over is the customer's advance. Invoices of equal
  /// date, and vouchers of equal date, are taken in the order given.
  static DueMap dueByInvoice(const Records<Invoice>& invoices, const Records<Voucher>& collections,
                             const SalesReturns& returns);
  static CollectionsMap collectionsByInvoice(const Records<Invoice>& invoices, const Records<Voucher>& collections,
                                             const SalesReturns& returns);
  /// What the customer's collections come to beyond the dues of the live invoices and `used` (what was paid back to
  /// the customer), at least 0. Returns are not counted here.
  static Rupees advance(const Records<Invoice>& invoices, const Records<Voucher>& collections, Rupees used);

  /// Why the invoice may not be cancelled, or none: only a live invoice of today may be.
  static OptionalText whyNotVoid(const Invoice& invoice);

  /// "INV-", the year of `date`, "-" and one more than the highest sequence of that year among the shop's invoices
  /// (every shop's when `shopId` is empty; cancelled ones count), at least four digits: INV-2026-0001. A number
  /// whose tail is not a whole number counts as 0.
  QString nextNumber(const QString& shopId, DateTime date) const;

  /// The live invoices of the shop (every shop's when `shopId` is empty) in the branch shown, newest first; an
  /// invoice without a branch is the main branch's.
  Records<Invoice> live(const QString& shopId) const;
  /// The same in the branch given; none is every branch.
  Records<Invoice> live(const QString& shopId, const OptionalText& branchId) const;

  /// Where the boxes that the live invoices and the due map come from stand now, and the branch shown: what is
  /// worked out from `live` and `dueAll` holds while both stay the same.
  std::pair<BoxRevisions, OptionalText> sources() const;

  /// The due and collection maps of every customer of the shop (every shop when `shopId` is empty); walk-in sales
  /// are in neither. Worked out once per change of the boxes they come from.
  DueMap dueAll(const QString& shopId) const;
  CollectionsMap collectionsAll(const QString& shopId) const;
  /// What `dueAll` and `collectionsAll` hold for the customers of the invoices named, and perhaps for others: the
  /// maps already kept while they are current, else worked out for those customers alone, found through the index
  /// by customer, so that a shop of many customers and few plans is not gone through for a handful of invoices.
  DueMap dueOf(const QString& shopId, const QStringList& invoiceIds) const;
  CollectionsMap collectionsOf(const QString& shopId, const QStringList& invoiceIds) const;
  /// The same over the records given, as their boxes hold them (other shops' and cancelled or deleted ones are
  /// passed over), with the returns found in them; reads no store.
  static DueMap dueAll(const Records<Invoice>& invoices, const Records<Voucher>& vouchers, const SalesReturns& returns,
                       const QString& shopId);
  static CollectionsMap collectionsAll(const Records<Invoice>& invoices, const Records<Voucher>& vouchers,
                                       const SalesReturns& returns, const QString& shopId);
  /// Both at once, of one grouping of the records by customer.
  static std::pair<DueMap, CollectionsMap> dueAndCollectionsAll(const Records<Invoice>& invoices,
                                                                const Records<Voucher>& vouchers,
                                                                const SalesReturns& returns, const QString& shopId);

  /// The collections applied to this invoice, among those of its customer in its shop; empty for a walk-in sale.
  std::vector<Collected> collectedOn(const Invoice& invoice) const;

  /// The invoice that the phone is sold on now: live, listing the phone, and the phone has not come back from it.
  /// Null when it has none.
  Shared<Invoice> currentInvoiceOf(const QString& phoneId) const;
  /// The live invoice for which the reversal counts, the latest when it counts for several; null for none.
  Shared<Invoice> invoiceOf(const SaleReversal& reversal) const override;
  /// `returnedPhoneIds` as the store holds it now.
  QSet<QString> returnedPhoneIds(const Invoice& invoice) const override { return returnedPhoneIds(invoice, returns_); }

  /// What came back, as the store holds it now.
  const SalesReturns& returns() const { return returns_; }

  /// Cancels an invoice of today: its phones go back to stock with their sale cleared, its accessory lines are
  /// deleted, so the goods are back on the shelf, and an unsold trade-in phone is deleted, all in one commit; then
  /// the activity log records it. Its collections, plans and salesman stay as they are. Refused, with nothing
  /// written, without the right "sales.reverse" (after the "No access" toast), when `whyNotVoid` gives a reason, and
  /// once a phone of it has been returned: a sale return then undoes the rest. Throws `std::invalid_argument` for
  /// an id that names no invoice.
  Result<> voidInvoice(const QString& invoiceId, UserPrompts& prompts);

private:
  struct Figures {
    QString shopId;
    BoxRevisions revisions;
    std::optional<DueMap> due;
    std::optional<CollectionsMap> collections;
  };
  struct CustomerGroup {
    Records<Invoice> invoices;
    Records<Voucher> collections;
  };

  /// The figures of the shop as they stand, emptied when the boxes moved on.
  Figures& figuresOf(const QString& shopId) const;
  /// The groups of the customers of the invoices named, as `customerGroups` makes them.
  QHash<QString, CustomerGroup> groupsOf(const QString& shopId, const QStringList& invoiceIds) const;
  /// `dueByInvoice` or `collectionsByInvoice` of each customer's group, worked out on several threads, each
  /// customer being independent of the others, and joined.
  template <class Map>
  static Map byCustomer(const QHash<QString, CustomerGroup>& groups,
                        Map (*ofCustomer)(const Records<Invoice>&, const Records<Voucher>&, const SalesReturns&),
                        const SalesReturns& returns);
  static QHash<QString, CustomerGroup> customerGroups(const Records<Invoice>& invoices,
                                                      const Records<Voucher>& vouchers, const QString& shopId);
  /// Every reversal and stock movement, grouped once, for the figures of every invoice at once.
  ReturnsInRecords everyReturn() const;

  DovraService& dovra_;
  ReturnsInStore returns_;
  mutable Figures figures_;
};

}  // namespace kelvaro
