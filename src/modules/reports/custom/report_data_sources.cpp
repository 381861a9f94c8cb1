/*
 * Gathers the stored records that a report source needs and turns them into rows of plain values.
 * The work has two halves: `records` picks boxes and books by source and puts what it finds into a
 * `ReportSourceRecords`, and `rows` picks the matching builder, which reads that bundle without
 * going back to the store. Both halves switch on the same source, so a list a builder reads must
 * have been filled in the first half. A builder lists its values by position, and the engine finds
 * them by the field's index in the catalogue, so the two orders have to agree.
 */
#include "modules/reports/custom/report_data_sources.h"

#include <QHash>
#include <ranges>

#include "core/branches/branches.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/products/stock_book.h"

namespace kelvaro {
namespace {

// An unset optional becomes the none value, which the engine keeps apart from 0 and from empty
// text when it filters, sorts and sums.
template <class T>
ReportValue valueOf(const std::optional<T>& optional) {
  if (!optional) return {};
  return ReportValue(*optional);
}

// The records of one shop, in the box's order; an empty `shopId` lets those of every shop through.
// Removed records are left out unless `withDeleted` is set.
template <class T>
Records<T> ofShop(const Box<T>& box, const QString& shopId, bool withDeleted = false) {
  Records<T> kept;
  for (Shared<T>& record : box.records()) {
    if (!shopId.isEmpty() && record->shopId != shopId) continue;
    // Decided at compile time: a record type without an `isDeleted` member skips this test, so the
    // one template serves both kinds and `withDeleted` means nothing for such a type.
    if constexpr (requires { record->isDeleted; }) {
      if (!withDeleted && record->isDeleted) continue;
    }
    kept.push_back(std::move(record));
  }
  return kept;
}

/// A record's branch by name: none or empty is the main branch; an id no branch has gives "".
QString branchOf(const ReportSourceRecords& records, const OptionalText& id) {
  return records.branchNames.value(id && !id->isEmpty() ? *id : branch_id::main);
}

// One row per level that the stock book works out from the products and their movements. Removed
// products and movements are in the bundle too and are handed on as they are; nothing is filtered
// here.
std::vector<ReportRowValues> stockRows(const ReportSourceRecords& records) {
  // The view hands out references to the movements without copying them, so `records` must stay
  // alive while the levels are worked out, and no pointer in it may be null.
  const auto each = records.movements |
                    std::views::transform([](const Shared<StockMovement>& m) -> const StockMovement& { return *m; });
  std::vector<ReportRowValues> rows;
  for (const StockLevel& level : StockBook::levels(records.products, each)) {
    const Product& product = *level.product;
    const qint64 quantity = level.quantity;
    QString state = u"ok"_s;
    // Out is tested before low, so an item with nothing left is never called low. With a reorder
    // level of 5, a quantity of 0 is out, 5 is low and 6 is ok. A reorder level of 0 turns the low
    // state off.
    if (quantity <= 0) {
      state = u"out"_s;
    } else if (product.reorderLevel > 0 && quantity <= product.reorderLevel) {
      state = u"low"_s;
    }
    // Stock value counts only what is on hand: 4 pieces at a cost of 500 are worth 2000, while a
    // quantity of -2 is worth 0 and does not pull the column's total down. A product whose active
    // flag was never set counts as active.
    rows.push_back({product.name, product.category, valueOf(product.brand), valueOf(product.sku),
                    valueOf(product.barcode), valueOf(product.supplierName), valueOf(product.location), quantity,
                    product.costPrice, product.retailPrice, quantity > 0 ? quantity * product.costPrice : qint64{0},
                    quantity > 0 ? quantity * product.retailPrice : qint64{0}, product.reorderLevel, state,
                    level.soldQuantity, level.revenue, level.profit, valueOf(product.warrantyDays),
                    product.isActive.value_or(true)});
  }
  return rows;
}

// Movements hold only a product id, so name and category are looked up in a map built once, not by
// searching the products for each movement. Of two products with one id, the later wins.
std::vector<ReportRowValues> movementRows(const ReportSourceRecords& records) {
  QHash<QString, Shared<Product>> products;
  for (const Shared<Product>& product : records.products) products.insert(product->clientId, product);
  std::vector<ReportRowValues> rows;
  rows.reserve(records.movements.size());
  for (const Shared<StockMovement>& movement : records.movements) {
    // The lookup gives a null pointer for an unknown product. The movement still gets its row
    // then, with an empty name and no category.
    const Shared<Product> product = products.value(movement->productId);
    // A stored line total wins over the worked-out one. Without it the size of the quantity counts
    // and not its sign: -3 pieces at 200 give 600.
    const Rupees total = movement->lineTotal.value_or(movement->unitPrice * std::abs(movement->quantity));
    rows.push_back({movement->date, product ? product->name : QString(),
                    product ? ReportValue(product->category) : ReportValue(), movement->kind, movement->quantity,
                    movement->unitPrice, movement->unitCost, total, valueOf(movement->partyName),
                    valueOf(movement->partyPhone), valueOf(movement->paymentMethod), valueOf(movement->creditAmount),
                    valueOf(movement->note), branchOf(records, movement->branchId)});
  }
  return rows;
}

// Cancelled invoices get a row like the others and carry the flag as a value, so a report's filter
// can tell them apart.
std::vector<ReportRowValues> invoiceRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  rows.reserve(records.invoices.size());
  for (const Shared<Invoice>& invoice : records.invoices) {
    Rupees paid = 0;
    // Paid is the sum of the invoice's own payments and of what was collected on it later:
    // payments of 10000 and 2000 with one collection of 5000 give 17000.
    for (const Rupees amount : invoice->payAmounts) paid += amount;
    for (const Collected& part : records.collected.value(invoice->clientId)) paid += part.amount;
    // The value after the trade-in is the total less the trade-in: 50000 with 12000 traded in
    // gives 38000. What is due comes from the book's map and not from total less paid; an invoice
    // the map lacks owes 0.
    rows.push_back({invoice->number, invoice->date, valueOf(invoice->customerName), valueOf(invoice->customerPhone),
                    static_cast<qint64>(invoice->phoneIds.size()), invoice->subTotal, invoice->discount, invoice->tax,
                    invoice->shipping, invoice->tradeInValue, invoice->total - invoice->tradeInValue, paid,
                    records.due.value(invoice->clientId, 0), invoice->payMethods.join(u", "_s), invoice->isCancelled,
                    valueOf(invoice->createdBy), branchOf(records, invoice->branchId)});
  }
  return rows;
}

// Removed vouchers keep their row, with the removal as the last value; `accountRows` reads the
// same list and passes over them.
std::vector<ReportRowValues> voucherRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  rows.reserve(records.vouchers.size());
  for (const Shared<Voucher>& voucher : records.vouchers) {
    rows.push_back({voucher->number, voucher->date, voucher->type, valueOf(voucher->accountName), voucher->amount,
                    valueOf(voucher->partyName), valueOf(voucher->partyPhone), valueOf(voucher->partyType),
                    valueOf(voucher->description), voucher->isDeleted});
  }
  return rows;
}

std::vector<ReportRowValues> accountRows(const ReportSourceRecords& records) {
  // One pass of the live vouchers, into a map by account.
  QHash<QString, Rupees> moved;
  // Sums the signed amounts by account; the map starts an account at 0 when it is first met. A
  // voucher without an account is skipped, which also guards the dereference of its id.
  for (const Shared<Voucher>& voucher : records.vouchers) {
    if (!voucher->isDeleted && voucher->accountClientId) moved[*voucher->accountClientId] += voucher->signedAmount();
  }
  std::vector<ReportRowValues> rows;
  // The balance is the opening balance plus what the vouchers moved: 10000 with +4000 and -1500
  // gives 12500. An account no voucher names keeps its opening balance.
  for (const Shared<Account>& account : records.accounts) {
    rows.push_back({account->name, account->type, account->openingBalance,
                    account->openingBalance + moved.value(account->clientId, 0), account->isActive,
                    valueOf(account->note)});
  }
  return rows;
}

std::vector<ReportRowValues> repairRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  for (const Shared<RepairTicket>& ticket : records.repairs) {
    QStringList device;
    // Empty parts are left out before joining, so a ticket with a model alone has no leading
    // blank.
    for (const OptionalText& part : {ticket->deviceBrand, ticket->deviceModel}) {
      if (part && !part->isEmpty()) device << *part;
    }
    rows.push_back({ticket->customerName, valueOf(ticket->customerPhone), device.join(u' '),
                    valueOf(ticket->deviceImei), ticket->issueDescription, ticket->status,
                    valueOf(ticket->estimatedCost), valueOf(ticket->finalCost), ticket->isPaid, ticket->receivedDate,
                    valueOf(ticket->promisedDate), valueOf(ticket->completedAt), valueOf(ticket->deliveredAt)});
  }
  return rows;
}

std::vector<ReportRowValues> purchaseReturnRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  for (const Shared<PurchaseReturnEntry>& entry : records.purchaseReturns) {
    rows.push_back({valueOf(entry->phoneLabel), entry->returnedAt, valueOf(entry->sellerName),
                    valueOf(entry->sellerPhone), entry->buyPrice, entry->wasOnCredit, entry->amountPaid,
                    entry->settlement, entry->settlementAmount, valueOf(entry->reason)});
  }
  return rows;
}

std::vector<ReportRowValues> warrantyRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  for (const WarrantyItem& item : records.warranties) {
    // Counted from the moment held in the bundle, not from the clock, so all rows of a run share
    // one "now" whenever and on whichever thread they are made.
    const qint64 left = item.daysLeft(records.now);
    QString state = u"expiring"_s;
    // The last day still counts: -1 day left is expired, 0 to 30 are expiring, 31 and more are
    // active.
    if (left < 0) {
      state = u"expired"_s;
    } else if (left > 30) {
      state = u"active"_s;
    }
    rows.push_back({item.item, valueOf(item.imei), item.customer, valueOf(item.customerPhone), item.soldAt, item.days,
                    item.expiresAt(), left, state});
  }
  return rows;
}

std::vector<ReportRowValues> dayCloseRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  for (const Shared<DayClose>& close : records.dayCloses) {
    rows.push_back({close->date, close->openingCash, close->cashIn, close->cashOut, close->expectedCash,
                    close->countedCash, close->difference, valueOf(close->closedBy), valueOf(close->note),
                    branchOf(records, close->branchId)});
  }
  return rows;
}

std::vector<ReportRowValues> activityRows(const ReportSourceRecords& records) {
  std::vector<ReportRowValues> rows;
  rows.reserve(records.events.size());
  for (const Shared<AuditEvent>& event : records.events) {
    rows.push_back(
        {event->at, valueOf(event->userName), event->action, event->summary, branchOf(records, event->branchId)});
  }
  return rows;
}

QHash<QString, QString> branchNamesOf(DovraService& store) {
  QHash<QString, QString> names;
  for (const Branch& branch : Branches::all(store)) {
    // `insert` would replace a name already there, so the test is what lets the first branch of an
    // id win.
    if (!names.contains(branch.id)) names.insert(branch.id, branch.name);
  }
  return names;
}

}  // namespace

ReportSourceRecords ReportDataSources::records(ReportSource source, DovraService& store, const QString& shopId,
                                               const InvoiceBook& invoices, DateTime now) {
  ReportSourceRecords records{.source = source, .now = now};
  // Lists that the chosen source does not read stay empty. A builder that starts to read another
  // list needs it filled in its case here.
  switch (source) {
    case ReportSource::stock:
      records.products = ofShop(store.box(boxes::products), shopId, true);
      records.movements = ofShop(store.box(boxes::stockMovements), shopId, true);
      break;
    case ReportSource::stockMovements:
      // Every product names a movement's item, of whatever shop and removed or not.
      records.products = store.box(boxes::products).records();
      // Removed movements are dropped here, unlike for the stock source, which passes them on to
      // the stock book.
      records.movements = ofShop(store.box(boxes::stockMovements), shopId);
      records.branchNames = branchNamesOf(store);
      break;
    case ReportSource::invoices:
      // What is owed and what collections paid follow the invoice book's one rule, so a settled, returned or
      // cancelled invoice owes nothing here either.
      records.invoices = ofShop(store.box(boxes::invoices), shopId, true);
      records.due = invoices.dueAll(shopId);
      records.collected = invoices.collectionsAll(shopId);
      records.branchNames = branchNamesOf(store);
      break;
    case ReportSource::vouchers:
    case ReportSource::accounts:
      // Both sources take the removed vouchers too, since the voucher rows show them; the accounts
      // need the vouchers for their balances.
      records.vouchers = ofShop(store.box(boxes::vouchers), shopId, true);
      if (source == ReportSource::accounts) records.accounts = ofShop(store.box(boxes::accounts), shopId);
      break;
    case ReportSource::repairs:
      records.repairs = ofShop(store.box(boxes::repairTickets), shopId);
      break;
    case ReportSource::purchaseReturns:
      records.purchaseReturns = ofShop(store.box(boxes::purchaseReturns), shopId, true);
      break;
    case ReportSource::warranties:
      records.warranties = WarrantyBook::build(store, shopId);
      break;
    case ReportSource::dayCloses:
      records.dayCloses = ofShop(store.box(boxes::dayCloses), shopId);
      records.branchNames = branchNamesOf(store);
      break;
    case ReportSource::activity:
      records.events = ofShop(store.box(boxes::auditEvents), shopId);
      records.branchNames = branchNamesOf(store);
      break;
    default:
      break;
  }
  return records;
}

std::vector<ReportRowValues> ReportDataSources::rows(const ReportSourceRecords& records) {
  switch (records.source) {
    case ReportSource::stock:
      return stockRows(records);
    case ReportSource::stockMovements:
      return movementRows(records);
    case ReportSource::invoices:
      return invoiceRows(records);
    case ReportSource::vouchers:
      return voucherRows(records);
    case ReportSource::accounts:
      return accountRows(records);
    case ReportSource::repairs:
      return repairRows(records);
    case ReportSource::purchaseReturns:
      return purchaseReturnRows(records);
    case ReportSource::warranties:
      return warrantyRows(records);
    case ReportSource::dayCloses:
      return dayCloseRows(records);
    case ReportSource::activity:
      return activityRows(records);
    default:
      return {};
  }
}

// Does both steps in a row on the calling thread, so it must be called where the store may be
// read.
std::vector<ReportRowValues> ReportDataSources::rows(ReportSource source, DovraService& store, const QString& shopId,
                                                     const InvoiceBook& invoices, DateTime now) {
  return rows(records(source, store, shopId, invoices, now));
}

// These keys must be spelled as in the catalogue: the engine looks up the key's index there and
// skips the day range when it finds none. Stock and accounts have no row date, and the list-fed
// sources have their ranges tested in the engine itself.
OptionalText ReportDataSources::dateKey(ReportSource source) {
  switch (source) {
    case ReportSource::stockMovements:
    case ReportSource::invoices:
    case ReportSource::vouchers:
    case ReportSource::dayCloses:
      return u"date"_s;
    case ReportSource::repairs:
      return u"receivedDate"_s;
    case ReportSource::purchaseReturns:
      return u"returnedAt"_s;
    case ReportSource::warranties:
      return u"soldAt"_s;
    case ReportSource::activity:
      return u"at"_s;
    default:
      return std::nullopt;
  }
}

bool ReportDataSources::isListFed(ReportSource source) {
  // Goes by the order in which the sources are declared: those up to and including `reversals` are
  // list-fed. A new source has to be declared on the right side of it.
  return source <= ReportSource::reversals;
}

}  // namespace kelvaro
