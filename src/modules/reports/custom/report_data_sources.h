#pragma once

#include <QString>
#include <vector>

#include "modules/reports/custom/report_engine.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;

/// The rows of the ten sources read straight from the boxes (stock, stock movements, invoices, vouchers, accounts,
/// repairs, purchase returns, warranties, day closes, activity): one row per record, of every branch, of the shop
/// (every shop when `shopId` is empty), in the boxes' order.
class ReportDataSources {
public:
  /// The source's rows; none for the five sources whose rows the engine makes itself. `invoices` gives what each
  /// invoice owes and what collections paid on it; `now` the days left of a warranty.
  static std::vector<ReportRowValues> rows(ReportSource source, DovraService& store, const QString& shopId,
                                           const InvoiceBook& invoices, DateTime now);
  /// The key of the row date that a query's day range tests; none where the range does not apply.
  static OptionalText dateKey(ReportSource source);
  /// Whether the engine makes the source's rows from record lists (phones, expenses, people, installments,
  /// reversals).
  static bool isListFed(ReportSource source);
};

}  // namespace kelvaro
