/*
 * Turns dues, cheques, stock, warranties and audit events into the week's money outlook and
 * alerts, and decides what the dashboard's banner says about it. `build` does all the sums from
 * plain inputs and touches no store. `gather` and `gatherMoney` read the inputs and hand them
 * over, so both reach the same safe amount. The banner's closing is remembered in the settings as
 * the text of a day.
 */
#include "modules/dashboard/today_summary.h"

#include <algorithm>
#include <chrono>

#include "core/format/pkr_formatter.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"
#include "modules/cheques/cheque_book.h"
#include "modules/dashboard/dashboard_alerts.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/warranty/warranty_book.h"
#include "platform/stable_sort.h"

namespace kelvaro {

TodaySummary TodaySummary::build(std::span<const AuditEvent* const> events, Rupees cashOnHand,
                                 std::span<const Cheque* const> cheques, std::span<const DueRow> dues,
                                 qint64 lowStockCount, DateTime now, Rupees customersOwe, qint64 warrantiesEndingSoon) {
  TodaySummary summary;
  summary.cashOnHand = cashOnHand;
  summary.customersOwe = customersOwe;
  summary.lowStockCount = lowStockCount;
  summary.warrantiesEndingSoon = warrantiesEndingSoon;

  const DateTime today = now.toLocal().startOfDay();
  const qint64 weekEnd = today.addDays(7).dayNumber();
  // Compares whole local days with the last day included: on 5 January a due of 12 January at
  // 23:00 counts, one of 13 January does not. There is no lower limit.
  const auto byWeekEnd = [weekEnd](DateTime date) { return date.toLocal().dayNumber() <= weekEnd; };

  for (const DueRow& row : dues) {
    if (row.partyType == party_type::customer) {
      if (byWeekEnd(row.dueDate)) summary.receivablesThisWeek += row.amount;
      // Any party that is not a customer falls through and counts as money to pay.
      continue;
    }
    if (byWeekEnd(row.dueDate)) summary.payablesThisWeek += row.amount;
    // A row can enter both sums: 500 past its day adds 500 here and 500 to the week, so the two
    // must not be added together.
    if (row.isOverdue(now)) summary.payablesOverdue += row.amount;
  }

  for (const Cheque* cheque : cheques) {
    // Cheques that are no longer pending count nowhere, not even as overdue.
    if (!cheque->isPending()) continue;
    if (byWeekEnd(cheque->chequeDate))
      (cheque->isReceived() ? summary.chequesToBank : summary.chequesToPay) += cheque->amount;
    // A number of cheques, not an amount, and of both directions.
    if (cheque->isOverdue(now)) summary.chequesOverdue += 1;
  }

  // Counted back from today's midnight, not from `now`: on 12 January alerts start just after 5
  // January 00:00, and an event at that very moment is left out.
  const DateTime since = today - Duration(std::chrono::seconds(7 * 24 * 3600));
  for (const AuditEvent* event : events) {
    if (event->at <= since || std::ranges::find(audit_action::warnings, event->action) == audit_action::warnings.end())
      continue;
    // Copied, so the summary does not depend on the events after `build` returns.
    summary.alerts.push_back({event->action, event->summary, event->at, event->userName});
  }
  // Stable, so events of the same instant keep the order they were given in.
  stableSort(summary.alerts, [](const TodayAlert& a, const TodayAlert& b) { return a.at > b.at; });
  return summary;
}

namespace {

// The books below write nothing while they are only read, so no sync is ever asked for.
class NoWrites final : public SyncTrigger {
public:
  void triggerSync() override {}
};

std::vector<DueRow> duesOf(DovraService& dovra, const QString& shopId, const LedgerDirectory& ledger, DateTime now) {
  NoWrites noWrites;
  const Payables payables(dovra, noWrites, shopId);
  return Payables::withUnscheduled(payables.dueList(ledger.suppliers()), ledger.suppliers(), now);
}

Records<Cheque> chequesOf(DovraService& dovra, const QString& shopId) {
  NoWrites noWrites;
  return ChequeBook(dovra, noWrites, shopId).all();
}

// The list owns nothing: the records must outlive it, which is why the callers hold them in a
// named local.
std::vector<const Cheque*> pointersTo(const Records<Cheque>& cheques) {
  std::vector<const Cheque*> list;
  list.reserve(cheques.size());
  for (const auto& cheque : cheques) list.push_back(cheque.get());
  return list;
}

}  // namespace

TodaySummary TodaySummary::gather(DovraService& dovra, const QString& shopId, const LedgerDirectory& ledger,
                                  const WarrantyBook& warranties, Rupees cashOnHand, DateTime now,
                                  const std::vector<StockLevel>* stockLevels) {
  const std::vector<DueRow> dues = duesOf(dovra, shopId, ledger, now);

  // Only null leads to working the levels out; a given but empty list simply counts 0.
  const auto lowStockCount = stockLevels ? qint64(std::ranges::count_if(*stockLevels, &DashboardAlerts::isLow))
                                         : qint64(DashboardAlerts::lowStock(dovra, shopId).size());

  const qint64 warrantiesEndingSoon = warranties.counts(now).endingSoon;

  // Taken from the ledger rather than the due rows, so the week's limit does not apply.
  Rupees customersOwe = 0;
  for (const LedgerPerson& customer : ledger.customers()) customersOwe += customer.outstanding();

  const Records<Cheque> cheques = chequesOf(dovra, shopId);

  // Only the warnings of the days an alert can fall on are read: the last eight, today's included.
  const auto recent = AuditLog::warningsSince(dovra, shopId, now.toLocal().startOfDay().addDays(-7));
  // These point into `recent`, which has to stay alive until `build` is done.
  std::vector<const AuditEvent*> events;
  events.reserve(recent.size());
  for (const auto& event : recent) events.push_back(event.get());
  return build(events, cashOnHand, pointersTo(cheques), dues, lowStockCount, now, customersOwe, warrantiesEndingSoon);
}

TodaySummary TodaySummary::gatherMoney(DovraService& dovra, const QString& shopId, const LedgerDirectory& ledger,
                                       Rupees cashOnHand, DateTime now) {
  const Records<Cheque> cheques = chequesOf(dovra, shopId);
  // The empty events and zeros are fields that neither `safeToSpend` nor `warns` reads.
  return build({}, cashOnHand, pointersTo(cheques), duesOf(dovra, shopId, ledger, now), 0, now, 0, 0);
}

QString TodayStrip::dayKey(DateTime now) {
  const DateTime local = now.toLocal();
  return u"%1-%2-%3"_s.arg(local.year()).arg(local.month()).arg(local.day());
}

bool TodayStrip::dismissedToday(DovraService& dovra, DateTime now) {
  const std::optional<Value> stored = dovra.box(boxes::settings).get(dismissKey);
  // A stored value that is no text counts as not dismissed. An earlier day's key no longer
  // matches, so the banner returns without anything being cleared.
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  return text && *text == dayKey(now);
}

void TodayStrip::dismiss(DovraService& dovra, DateTime now) {
  dovra.box(boxes::settings).put(dismissKey, Value(dayKey(now)));
}

bool TodayStrip::warns(const TodaySummary& summary) {
  // Exactly 0 is no warning: 10,000 cash and 5,000 to bank against 12,000 dues and 3,000 cheques
  // leaves 0, and one rupee less warns.
  return summary.safeToSpend() < 0 || summary.payablesOverdue > 0 || summary.chequesOverdue > 0;
}

QString TodayStrip::message(const TodaySummary& summary) {
  // Comes first, so a negative balance hides the line about payments.
  if (summary.cashOnHand < 0) {
    return "Cash & bank is below zero"_tr + u": "_s + PkrFormatter::format(summary.cashOnHand) + u" — "_s +
           "set the opening balance in Accounts"_tr;
  }
  // The same two amounts that `safeToSpend` takes off: 12,000 and 3,000 read as 15,000 to pay.
  const Rupees toPay = summary.payablesThisWeek + summary.chequesToPay;
  if (toPay != 0) return PkrFormatter::format(toPay) + u' ' + "to pay this week"_tr;
  return "Nothing to pay this week"_tr;
}

}  // namespace kelvaro
