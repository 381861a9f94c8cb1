#include "modules/reports/custom/report_data_sources.h"

#include <QHash>
#include <ranges>

#include "core/branches/branches.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "modules/warranty/warranty_book.h"

namespace kelvaro {
namespace {

template <class T>
ReportValue valueOf(const std::optional<T>& optional) {
  if (!optional) return {};
  return ReportValue(*optional);
}

template <class T>
Records<T> ofShop(const Box<T>& box, const QString& shopId, bool withDeleted = false) {
  Records<T> kept;
  for (Shared<T>& record : box.records()) {
    if (!shopId.isEmpty() && record->shopId != shopId) continue;
    if constexpr (requires { record->isDeleted; }) {
      if (!withDeleted && record->isDeleted) continue;
    }
    kept.push_back(std::move(record));
  }
  return kept;
}

/// A record's branch by name: none or empty is the main branch; an id no branch has gives "".
class BranchNames {
public:
  explicit BranchNames(DovraService& store) {
    for (const Branch& branch : Branches::all(store)) {
      if (!names_.contains(branch.id)) names_.insert(branch.id, branch.name);
    }
  }
  QString of(const OptionalText& id) const { return names_.value(id && !id->isEmpty() ? *id : branch_id::main); }

private:
  QHash<QString, QString> names_;
};

std::vector<ReportRowValues> stockRows(DovraService& store, const QString& shopId) {
  const Records<Product> products = ofShop(store.box(boxes::products), shopId, true);
  const Records<StockMovement> movements = ofShop(store.box(boxes::stockMovements), shopId, true);
  const auto each =
      movements | std::views::transform([](const Shared<StockMovement>& m) -> const StockMovement& { return *m; });
  std::vector<ReportRowValues> rows;
  for (const StockLevel& level : StockBook::levels(products, each)) {
    const Product& product = *level.product;
    const qint64 quantity = level.quantity;
    QString state = u"ok"_s;
    if (quantity <= 0)
      state = u"out"_s;
    else if (product.reorderLevel > 0 && quantity <= product.reorderLevel)
      state = u"low"_s;
    rows.push_back({product.name, product.category, valueOf(product.brand), valueOf(product.sku),
                    valueOf(product.barcode), valueOf(product.supplierName), valueOf(product.location), quantity,
                    product.costPrice, product.retailPrice, quantity > 0 ? quantity * product.costPrice : qint64{0},
                    quantity > 0 ? quantity * product.retailPrice : qint64{0}, product.reorderLevel, state,
                    level.soldQuantity, level.revenue, level.profit, valueOf(product.warrantyDays),
                    product.isActive.value_or(true)});
  }
  return rows;
}

std::vector<ReportRowValues> movementRows(DovraService& store, const QString& shopId, const BranchNames& branches) {
  QHash<QString, Shared<Product>> products;
  for (const Shared<Product>& product : store.box(boxes::products).records())
    products.insert(product->clientId, product);
  std::vector<ReportRowValues> rows;
  for (const Shared<StockMovement>& movement : ofShop(store.box(boxes::stockMovements), shopId)) {
    const Shared<Product> product = products.value(movement->productId);
    const Rupees total = movement->lineTotal.value_or(movement->unitPrice * std::abs(movement->quantity));
    rows.push_back({movement->date, product ? product->name : QString(),
                    product ? ReportValue(product->category) : ReportValue(), movement->kind, movement->quantity,
                    movement->unitPrice, movement->unitCost, total, valueOf(movement->partyName),
                    valueOf(movement->partyPhone), valueOf(movement->paymentMethod), valueOf(movement->creditAmount),
                    valueOf(movement->note), branches.of(movement->branchId)});
  }
  return rows;
}

std::vector<ReportRowValues> invoiceRows(DovraService& store, const QString& shopId, const InvoiceBook& book,
                                         const BranchNames& branches) {
  // What is owed and what collections paid follow the invoice book's one rule, so a settled, returned or
  // cancelled invoice owes nothing here either.
  const DueMap due = book.dueAll(shopId);
  const CollectionsMap collected = book.collectionsAll(shopId);
  std::vector<ReportRowValues> rows;
  for (const Shared<Invoice>& invoice : ofShop(store.box(boxes::invoices), shopId, true)) {
    Rupees paid = 0;
    for (const Rupees amount : invoice->payAmounts) paid += amount;
    for (const Collected& part : collected.value(invoice->clientId)) paid += part.amount;
    rows.push_back({invoice->number, invoice->date, valueOf(invoice->customerName), valueOf(invoice->customerPhone),
                    static_cast<qint64>(invoice->phoneIds.size()), invoice->subTotal, invoice->discount, invoice->tax,
                    invoice->shipping, invoice->tradeInValue, invoice->total - invoice->tradeInValue, paid,
                    due.value(invoice->clientId, 0), invoice->payMethods.join(u", "_s), invoice->isCancelled,
                    valueOf(invoice->createdBy), branches.of(invoice->branchId)});
  }
  return rows;
}

std::vector<ReportRowValues> voucherRows(DovraService& store, const QString& shopId) {
  std::vector<ReportRowValues> rows;
  for (const Shared<Voucher>& voucher : ofShop(store.box(boxes::vouchers), shopId, true)) {
    rows.push_back({voucher->number, voucher->date, voucher->type, valueOf(voucher->accountName), voucher->amount,
                    valueOf(voucher->partyName), valueOf(voucher->partyPhone), valueOf(voucher->partyType),
                    valueOf(voucher->description), voucher->isDeleted});
  }
  return rows;
}

std::vector<ReportRowValues> accountRows(DovraService& store, const QString& shopId) {
  QHash<QString, Rupees> moved;
  for (const Shared<Voucher>& voucher : ofShop(store.box(boxes::vouchers), shopId)) {
    if (voucher->accountClientId) moved[*voucher->accountClientId] += voucher->signedAmount();
  }
  std::vector<ReportRowValues> rows;
  for (const Shared<Account>& account : ofShop(store.box(boxes::accounts), shopId)) {
    rows.push_back({account->name, account->type, account->openingBalance,
                    account->openingBalance + moved.value(account->clientId, 0), account->isActive,
                    valueOf(account->note)});
  }
  return rows;
}

std::vector<ReportRowValues> repairRows(DovraService& store, const QString& shopId) {
  std::vector<ReportRowValues> rows;
  for (const Shared<RepairTicket>& ticket : ofShop(store.box(boxes::repairTickets), shopId)) {
    QStringList device;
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

std::vector<ReportRowValues> purchaseReturnRows(DovraService& store, const QString& shopId) {
  std::vector<ReportRowValues> rows;
  for (const Shared<PurchaseReturnEntry>& entry : ofShop(store.box(boxes::purchaseReturns), shopId, true)) {
    rows.push_back({valueOf(entry->phoneLabel), entry->returnedAt, valueOf(entry->sellerName),
                    valueOf(entry->sellerPhone), entry->buyPrice, entry->wasOnCredit, entry->amountPaid,
                    entry->settlement, entry->settlementAmount, valueOf(entry->reason)});
  }
  return rows;
}

std::vector<ReportRowValues> warrantyRows(DovraService& store, const QString& shopId, DateTime now) {
  std::vector<ReportRowValues> rows;
  for (const WarrantyItem& item : WarrantyBook::build(store, shopId)) {
    const qint64 left = item.daysLeft(now);
    QString state = u"expiring"_s;
    if (left < 0)
      state = u"expired"_s;
    else if (left > 30)
      state = u"active"_s;
    rows.push_back({item.item, valueOf(item.imei), item.customer, valueOf(item.customerPhone), item.soldAt, item.days,
                    item.expiresAt(), left, state});
  }
  return rows;
}

std::vector<ReportRowValues> dayCloseRows(DovraService& store, const QString& shopId, const BranchNames& branches) {
  std::vector<ReportRowValues> rows;
  for (const Shared<DayClose>& close : ofShop(store.box(boxes::dayCloses), shopId)) {
    rows.push_back({close->date, close->openingCash, close->cashIn, close->cashOut, close->expectedCash,
                    close->countedCash, close->difference, valueOf(close->closedBy), valueOf(close->note),
                    branches.of(close->branchId)});
  }
  return rows;
}

std::vector<ReportRowValues> activityRows(DovraService& store, const QString& shopId, const BranchNames& branches) {
  std::vector<ReportRowValues> rows;
  for (const Shared<AuditEvent>& event : ofShop(store.box(boxes::auditEvents), shopId)) {
    rows.push_back({event->at, valueOf(event->userName), event->action, event->summary, branches.of(event->branchId)});
  }
  return rows;
}

}  // namespace

std::vector<ReportRowValues> ReportDataSources::rows(ReportSource source, DovraService& store, const QString& shopId,
                                                     const InvoiceBook& invoices, DateTime now) {
  switch (source) {
    case ReportSource::stock:
      return stockRows(store, shopId);
    case ReportSource::stockMovements:
      return movementRows(store, shopId, BranchNames(store));
    case ReportSource::invoices:
      return invoiceRows(store, shopId, invoices, BranchNames(store));
    case ReportSource::vouchers:
      return voucherRows(store, shopId);
    case ReportSource::accounts:
      return accountRows(store, shopId);
    case ReportSource::repairs:
      return repairRows(store, shopId);
    case ReportSource::purchaseReturns:
      return purchaseReturnRows(store, shopId);
    case ReportSource::warranties:
      return warrantyRows(store, shopId, now);
    case ReportSource::dayCloses:
      return dayCloseRows(store, shopId, BranchNames(store));
    case ReportSource::activity:
      return activityRows(store, shopId, BranchNames(store));
    default:
      return {};
  }
}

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
  return source <= ReportSource::reversals;
}

}  // namespace kelvaro
