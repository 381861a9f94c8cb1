#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "modules/sales/invoice_book.h"
#include "modules/schedule/monthly_schedule.h"

namespace kelvaro {

class DovraService;

/// The invoice of that id as its box holds it, cancelled or of another shop; null when there is none.
using InvoiceOf = std::function<const Invoice*(const QString& invoiceId)>;

/// A live plan with what is still owed on its invoice.
struct PlanBalance {
  Rupees owed = 0;  ///< 0 when the invoice book shows nothing due.
  std::shared_ptr<const InvoicePlan> plan;
};

/// The qist plans of invoices: a sale on qist that is not one phone alone keeps its plan beside its invoice, and
/// the customer pays it by ordinary collections against the invoice. What is still owed is not on the plan: it is
/// what the invoice book shows due on the invoice, handed in as `owed`. Nothing here writes.
///
/// Every date comparison reduces both sides to their local calendar day. A plan is live while neither it nor its
/// invoice is cancelled and the invoice exists.
class InvoicePlans {
public:
  /// The live plans of the shop (every shop for an empty id), in key order.
  static std::vector<std::shared_ptr<const InvoicePlan>> live(const DovraService& dovra, const QString& shopId);
  /// The first plan of the invoice that is not cancelled, whatever the invoice's state; null when none.
  static std::shared_ptr<const InvoicePlan> forInvoice(const DovraService& dovra, const QString& invoiceId);

  /// `dayOfMonth` when above 0, else the day of `startDate`.
  static qint64 dueDay(const InvoicePlan& plan);
  /// The due dates, as arithmetic; empty without a monthly amount of at least 1 or without an instalment.
  static MonthlySchedule scheduleOf(const InvoicePlan& plan);
  static std::vector<DateTime> dueDates(const InvoicePlan& plan);

  /// `perMonth` times the due dates from `from` to `to`, held to 0 … owed; 0 when owed is below 1.
  static Rupees dueBetween(const InvoicePlan& plan, Rupees owed, DateTime from, DateTime to);
  /// What is owed less what the instalments not yet due will bring, never below 0; a due date on `day` is not
  /// late yet.
  static Rupees overdue(const InvoicePlan& plan, Rupees owed, DateTime day);
  /// The first due date on or after `day`; none when nothing is owed or every date has passed.
  static std::optional<DateTime> nextDue(const InvoicePlan& plan, Rupees owed, DateTime day);

  /// The live plans of the shop with what the invoice book shows owed on each, limited to the branch shown: a
  /// plan belongs to its invoice's branch, "main" when the invoice has none. Plans with nothing owed stay in.
  static std::vector<PlanBalance> withBalances(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId);
  /// As above, with the dues given, and limited to `branch` unless it is none.
  static std::vector<PlanBalance> withBalances(const DovraService& dovra, const QString& shopId, const DueMap& owed,
                                               const OptionalText& branch);
  /// As above, over the plans given as their box holds them, in its order, and their invoices; reads no store.
  static std::vector<PlanBalance> withBalances(const Records<InvoicePlan>& plans, const InvoiceOf& invoiceOf,
                                               const QString& shopId, const DueMap& owed, const OptionalText& branch);

  /// The lines an invoice document prints about its plan, translated; empty when the invoice has none.
  static QStringList summaryLines(const DovraService& dovra, const Invoice& invoice);
};

}  // namespace kelvaro
