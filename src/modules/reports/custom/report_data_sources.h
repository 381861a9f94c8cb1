#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "data/models/account.h"
#include "data/models/audit_event.h"
#include "data/models/day_close.h"
#include "data/models/invoice.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "modules/reports/custom/report_engine.h"
#include "modules/sales/invoice_book.h"
#include "modules/warranty/warranty_book.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;

/// What the rows of one of the ten sources are made of, taken from the boxes and books at one moment: shared with
/// them and never changed, so that the rows can be made on another thread. Only the lists the source reads are
/// filled, already of the shop.
struct ReportSourceRecords {
  ReportSource source = ReportSource::stock;
  Records<Product> products;
  Records<StockMovement> movements;
  Records<Invoice> invoices;
  Records<Voucher> vouchers;
  Records<Account> accounts;
  Records<RepairTicket> repairs;
  Records<PurchaseReturnEntry> purchaseReturns;
  std::vector<WarrantyItem> warranties;
  Records<DayClose> dayCloses;
  Records<AuditEvent> events;
  /// Branch id to name, the first of each id.
  QHash<QString, QString> branchNames;
  DueMap due;
  CollectionsMap collected;
  DateTime now;
};

/// The rows of the ten sources read straight from the boxes (stock, stock movements, invoices, vouchers, accounts,
/// repairs, purchase returns, warranties, day closes, activity): one row per record, of every branch, of the shop
/// (every shop when `shopId` is empty), in the boxes' order.
class ReportDataSources {
public:
  /// The source's rows; none for the five sources whose rows the engine makes itself. `invoices` gives what each
  /// invoice owes and what collections paid on it; `now` the days left of a warranty.
  static std::vector<ReportRowValues> rows(ReportSource source, DovraService& store, const QString& shopId,
                                           const InvoiceBook& invoices, DateTime now);
  /// The same in two steps: the records, read on the thread that owns the store; then the rows, on any thread.
  static ReportSourceRecords records(ReportSource source, DovraService& store, const QString& shopId,
                                     const InvoiceBook& invoices, DateTime now);
  static std::vector<ReportRowValues> rows(const ReportSourceRecords& records);
  /// The key of the row date that a query's day range tests; none where the range does not apply.
  static OptionalText dateKey(ReportSource source);
  /// Whether the engine makes the source's rows from record lists (phones, expenses, people, installments,
  /// reversals).
  static bool isListFed(ReportSource source);
};

}  // namespace kelvaro
