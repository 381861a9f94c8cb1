/*
 * Picks out the qist plans that still stand and works out what each has due, late or coming. A
 * plan is looked up together with its invoice, since the invoice decides whether the plan is live
 * and which branch it belongs to. The withBalances overloads lead into the one over plain records,
 * where the filtering is done. The date questions go through scheduleOf, so a plan without a
 * usable monthly amount has no dates in any of them. The amount owed comes from the caller and
 * must belong to the same invoice as the plan.
 */
#include "modules/installments/invoice_plans.h"

#include "core/branches/branches.h"
#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/schedule/schedule_amounts.h"

namespace kelvaro {

namespace {

bool belongsTo(const InvoicePlan& plan, const QString& shopId) {
  return shopId.isEmpty() || plan.shopId == shopId;
}

}  // namespace

std::vector<std::shared_ptr<const InvoicePlan>> InvoicePlans::live(const DovraService& dovra, const QString& shopId) {
  const Box<Invoice>& invoices = dovra.box(boxes::invoices);
  std::vector<std::shared_ptr<const InvoicePlan>> found;
  for (std::shared_ptr<const InvoicePlan> plan : dovra.box(boxes::invoicePlans).records()) {
    if (plan->isCancelled || !belongsTo(*plan, shopId)) continue;
    const auto invoice = invoices.get(plan->invoiceId);
    // A plan whose invoice is gone is dropped like one whose invoice is cancelled. The loop holds
    // its own copy of the pointer, so it can be moved into the result.
    if (invoice && !invoice->isCancelled) found.push_back(std::move(plan));
  }
  return found;
}

std::shared_ptr<const InvoicePlan> InvoicePlans::forInvoice(const DovraService& dovra, const QString& invoiceId) {
  Box<InvoicePlan>& plans = dovra.box(boxes::invoicePlans);
  for (const BoxKey& key : record_index::invoicePlansByInvoice(plans).find(invoiceId)) {
    // The index may give several plans for one invoice, cancelled ones among them, so the search
    // goes on until one still stands.
    if (auto plan = plans.get(key); !plan->isCancelled) return plan;
  }
  return nullptr;
}

qint64 InvoicePlans::dueDay(const InvoicePlan& plan) {
  return plan.dayOfMonth && *plan.dayOfMonth > 0 ? *plan.dayOfMonth : plan.startDate.day();
}

MonthlySchedule InvoicePlans::scheduleOf(const InvoicePlan& plan) {
  // A count of 0 makes the schedule empty, so overdue stops at its test for passed dates and
  // nextDue finds none.
  if (plan.perMonth < 1) return {{}, 0, 0};
  return {plan.startDate, dueDay(plan), plan.count};
}

std::vector<DateTime> InvoicePlans::dueDates(const InvoicePlan& plan) {
  return scheduleOf(plan).dates();
}

Rupees InvoicePlans::dueBetween(const InvoicePlan& plan, Rupees owed, DateTime from, DateTime to) {
  if (owed < 1) return 0;
  // The cap matters near the end of a plan: two dates of 1000 with 1500 owed give 1500, not 2000.
  return heldTimes(plan.perMonth, scheduleOf(plan).countBetween(from, to), owed);
}

Rupees InvoicePlans::overdue(const InvoicePlan& plan, Rupees owed, DateTime day) {
  if (owed <= 0) return 0;
  const MonthlySchedule schedule = scheduleOf(plan);
  const qint64 passed = schedule.countBefore(day);
  // Before the first due date nothing is late, even when the instalments do not add up to the
  // debt: 6500 owed on 6 times 1000 would otherwise show 500 late.
  if (passed == 0) return 0;
  // Works from the debt and not from single payments. With 6 instalments of 1000, 5000 owed and 2
  // dates passed, the 4 to come bring 4000, so 1000 is late.
  return behindSchedule(owed, plan.perMonth, schedule.size() - passed);
}

std::optional<DateTime> InvoicePlans::nextDue(const InvoicePlan& plan, Rupees owed, DateTime day) {
  if (owed <= 0) return std::nullopt;
  return scheduleOf(plan).firstOnOrAfter(day);
}

std::vector<PlanBalance> InvoicePlans::withBalances(DovraService& dovra, const InvoiceBook& invoices,
                                                    const QString& shopId) {
  // The plans first, then the dues of their customers alone: a shop has few plans beside its many invoices.
  std::vector<PlanBalance> balances = withBalances(dovra, shopId, {}, Branches::currentId(dovra));
  if (balances.empty()) return balances;
  QStringList invoiceIds;
  invoiceIds.reserve(qsizetype(balances.size()));
  for (const PlanBalance& balance : balances) invoiceIds.push_back(balance.plan->invoiceId);
  const DueMap owed = invoices.dueOf(shopId, invoiceIds);
  // The first pass was given an empty map, so every balance stands at 0 until it is filled here.
  for (PlanBalance& balance : balances) balance.owed = owed.value(balance.plan->invoiceId, 0);
  return balances;
}

std::vector<PlanBalance> InvoicePlans::withBalances(const DovraService& dovra, const QString& shopId,
                                                    const DueMap& owed, const OptionalText& branch) {
  const Box<Invoice>& invoices = dovra.box(boxes::invoices);
  return withBalances(
      dovra.box(boxes::invoicePlans).records(), [&](const QString& id) { return invoices.get(id).get(); }, shopId, owed,
      branch);
}

std::vector<PlanBalance> InvoicePlans::withBalances(const Records<InvoicePlan>& plans, const InvoiceOf& invoiceOf,
                                                    const QString& shopId, const DueMap& owed,
                                                    const OptionalText& branch) {
  std::vector<PlanBalance> balances;
  for (const Shared<InvoicePlan>& plan : plans) {
    if (plan->isCancelled || !belongsTo(*plan, shopId)) continue;
    const Invoice* invoice = invoiceOf(plan->invoiceId);
    if (!invoice || invoice->isCancelled) continue;
    if (branch) {
      // An empty branch id on the invoice counts as a missing one, and both fall to the main
      // branch.
      const QString planBranch = !orEmpty(invoice->branchId).isEmpty() ? *invoice->branchId : branch_id::main;
      if (planBranch != *branch) continue;
    }
    balances.push_back({owed.value(plan->invoiceId, 0), plan});
  }
  return balances;
}

QStringList InvoicePlans::summaryLines(const DovraService& dovra, const Invoice& invoice) {
  const auto plan = forInvoice(dovra, invoice.clientId);
  if (!plan) return {};
  // The day printed comes from dueDay, so a plan without a day of the month still names the day it
  // started on.
  QStringList lines{"Qist plan: @n instalments of @amount, due on day @day of each month"_tr.trParams(
      {{"n", plan->count}, {"amount", PkrFormatter::format(plan->perMonth)}, {"day", dueDay(*plan)}})};
  // The guarantor's phone is printed only beside a name; a phone number alone gives no line.
  if (!orEmpty(plan->guarantorName).isEmpty()) {
    QStringList guarantor{*plan->guarantorName};
    if (!orEmpty(plan->guarantorPhone).isEmpty()) guarantor << *plan->guarantorPhone;
    lines << "Guarantor: @v1"_tr.trParams({{"v1", guarantor.join(u" · "_s)}});
  }
  return lines;
}

}  // namespace kelvaro
