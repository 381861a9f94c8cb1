/*
 * Builds three instalment tables: what is to be collected in a range, a register of running plans
 * as of today, and the payments received. The first two list phone plans and invoice plans
 * together: phones give their own outstanding amount, while invoice plans come with what is owed
 * already worked out in planBalances. Due dates come from QistSchedule for phones and from
 * InvoicePlans for invoices. The clock is read once per table, so all its rows are judged against
 * the same day. The payments table covers phone plans alone.
 */
#include "modules/reports/hub/qist_reports.h"

#include <algorithm>

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "l10n/app_trans.h"
#include "modules/installments/invoice_plans.h"
#include "modules/installments/qist_schedule.h"
#include "modules/reports/hub/hub_reports.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

// Keeps an amount between zero and what is left to pay: (700, 500) gives 500 and (-20, 500) gives
// 0. The inner max matters because std::clamp is undefined when the upper bound is below the
// lower; (300, -50) gives 0.
Rupees clampTo(Rupees value, Rupees most) {
  return std::clamp<Rupees>(value, 0, std::max<Rupees>(0, most));
}

/// A phone plan still running: sold on qist and not paid off.
bool isOpenPlan(const PhoneRecord& phone) {
  return phone.isInstallment && phone.sellDate && phone.installmentOutstanding() > 0;
}

// Gives the nearest date only if the list is in ascending order. Days are compared rather than
// times, so an instalment due today still counts: with due days 10, 40 and 70, day 40 gives 40 and
// day 71 gives nothing.
std::optional<DateTime> firstOnOrAfter(const std::vector<DateTime>& dates, DateTime today) {
  for (const DateTime date : dates) {
    if (date.dayNumber() >= today.dayNumber()) return date;
  }
  return std::nullopt;
}

// The plan's own schedule comes first. When it is empty or all its dates have passed, the next
// monthly date is used instead. The phone must have a sell date.
std::optional<DateTime> nextDueOf(const PhoneRecord& phone, DateTime today) {
  if (auto due = firstOnOrAfter(QistSchedule::dueDates(phone), today)) return due;
  // A missing day of the month, or one below 1, is replaced by the day of the sale in local time.
  const qint64 day = phone.installmentDayOfMonth.value_or(0) >= 1 ? *phone.installmentDayOfMonth
                                                                  : phone.sellDate->toLocal().date().day();
  return QistSchedule::nextMonthly(day, today);
}

// Reduces a phone number to its digits so that spacing and dashes don't matter: "12-34 5" and
// "12345" become equal. A missing number gives an empty string.
QString digitsOf(const OptionalText& text) {
  QString digits;
  for (const QChar c : text.value_or(QString())) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  return digits;
}

}  // namespace

// For each plan the amount due in the range and the late amount are worked out apart, then added
// and capped at the balance. Plans with nothing to collect are dropped, save for the showAnyway
// case.
HubTable qistToCollect(const HubData& data, const HubQuery& query) {
  const DateTime today = Clock::now().startOfDay();
  // A bound left out of the query becomes today, so a query with no dates covers today alone.
  const DateTime from = query.from.value_or(today);
  const DateTime to = query.to.value_or(today);
  // What fell due before today is late already: the range's due dates count from today on.
  const DateTime dueFrom = from.dayNumber() < today.dayNumber() ? today : from;
  // False when the whole range lies before today: with today as day 100, a range of 80 to 95
  // starts counting at 100 and ends at 95, so a scheduled plan has only its late part. A range of
  // 90 to 110 counts due dates from 100 to 110.
  const bool dueAhead = to.dayNumber() >= dueFrom.dayNumber();
  const LastPayments payments = QistSchedule::lastPayments(data.installments());

  // One plan of either kind, kept in this form so that both kinds can be sorted together before
  // the cells are made.
  struct Line {
    QString customer;
    QString phone;
    QString item;
    std::optional<DateTime> next;
    Rupees due = 0;
    Rupees late = 0;
    Rupees collect = 0;
    Rupees balance = 0;
    HubRef ref;
  };
  std::vector<Line> lines;
  for (const auto& phone : data.phones()) {
    if (!isOpenPlan(*phone)) continue;
    const Rupees remaining = phone->installmentOutstanding();
    // Plans with due dates and plans without any are reckoned by different functions; the latter
    // also need the last payment made on the phone.
    const bool scheduled = !QistSchedule::dueDates(*phone).empty();
    Rupees late = 0;
    Rupees due = 0;
    if (scheduled) {
      late = QistSchedule::overdue(*phone, today);
      due = dueAhead ? QistSchedule::dueBetween(*phone, dueFrom, to) : 0;
    } else {
      // Takes the query's own bounds and today separately, not the start moved up to today as for
      // scheduled plans.
      due = QistSchedule::unscheduledDue(*phone, from, to, today, payments);
      late = QistSchedule::unscheduledLate(*phone, today, payments);
    }
    // Late 800 and due 400 with 1000 left give 1000. The due and late columns keep their own
    // values, so together they may exceed this one.
    const Rupees collect = clampTo(due + late, remaining);
    const auto last = payments.find(phone->clientId);
    // Some plans have no due dates, no monthly amount and no last payment of at least 1, so there
    // is no figure to ask for. They are still listed, with nothing to collect, when their day
    // falls in the range.
    const bool showAnyway = !scheduled && phone->installmentPerMonth.value_or(0) < 1 &&
                            (last == payments.end() || last->second.amount < 1) &&
                            QistSchedule::dayFallsIn(*phone, from, to);
    if (collect <= 0 && !showAnyway) continue;
    lines.push_back({phone->buyerName.value_or(QString()), phone->buyerPhone.value_or(QString()), hubPhoneName(*phone),
                     nextDueOf(*phone, today), due, late, collect, remaining, HubPhoneRef{phone->clientId}});
  }
  const QString bill = "Bill"_tr;
  // Invoice plans follow the same steps, with the balance taken from the snapshot.
  for (const PlanBalance& balance : data.planBalances()) {
    const InvoicePlan& plan = *balance.plan;
    const Rupees owed = balance.owed;
    const Rupees late = InvoicePlans::overdue(plan, owed, today);
    Rupees due = 0;
    if (owed > 0 && dueAhead) {
      qint64 count = 0;
      for (const DateTime date : InvoicePlans::dueDates(plan)) {
        // Both ends of the range count, compared by day.
        if (date.dayNumber() >= dueFrom.dayNumber() && date.dayNumber() <= to.dayNumber()) ++count;
      }
      // Two dates in the range at 500 a month make 1000, but with 800 owed the due amount is 800.
      due = clampTo(plan.perMonth * count, owed);
    }
    const Rupees collect = clampTo(late + due, owed);
    // A plan that is paid off also ends here, since a balance of zero caps the sum at zero.
    if (collect <= 0) continue;
    lines.push_back({plan.customerName, plan.customerPhone.value_or(QString()), bill + u' ' + plan.invoiceNumber,
                     firstOnOrAfter(InvoicePlans::dueDates(plan), today), due, late, collect, owed,
                     HubPlanRef{plan.invoiceId}});
  }
  // The largest late amount comes first and the amount to collect breaks ties: late 500 with 500
  // to collect stands above late 300 with 900 to collect. Full ties keep phones before invoice
  // plans.
  stableSort(lines, [](const Line& a, const Line& b) {
    return a.late > b.late || (a.late == b.late && a.collect > b.collect);
  });

  HubTableParts parts{.title = "Qist to collect"_tr,
                      .subtitle = hubSubtitle(data, query),
                      .columns = {{.label = "Customer"_tr, .kind = HubKind::text},
                                  {.label = "Phone"_tr, .kind = HubKind::text},
                                  {.label = "Item"_tr, .kind = HubKind::text},
                                  {.label = "Next due"_tr, .kind = HubKind::date},
                                  {.label = "Due in these dates"_tr, .kind = HubKind::money},
                                  {.label = "Late"_tr, .kind = HubKind::money},
                                  {.label = "To collect"_tr, .kind = HubKind::money},
                                  {.label = "Balance left"_tr, .kind = HubKind::money}},
                      .emptyText = "No qist is pending."_tr};
  for (Line& line : lines) {
    parts.rows.push_back({line.customer, line.phone, line.item, line.next ? HubCell(*line.next) : HubCell(), line.due,
                          line.late, line.collect, line.balance});
    parts.refs.push_back(std::move(line.ref));
  }
  // Column indexes: 4 due, 5 late, 6 to collect, 7 balance.
  const qint64 due = hubSum(parts.rows, 4);
  const qint64 late = hubSum(parts.rows, 5);
  const qint64 collect = hubSum(parts.rows, 6);
  const qint64 balance = hubSum(parts.rows, 7);
  parts.totals = HubTotals{.cells = {QString("Total"_tr), {}, {}, {}, due, late, collect, balance}};
  // The received figure belongs to the day the range ends on and does not come from the rows
  // above.
  const QistDay lastDay = data.qistDay(to);
  parts.summary = {{"Still owed"_tr, hubMoney(balance)},         {"To collect"_tr, hubMoney(collect)},
                   {"Due in these dates"_tr, hubMoney(due)},     {"Late"_tr, hubMoney(late)},
                   {"Received"_tr, hubMoney(lastDay.collected)}, {"Customers"_tr, QString::number(parts.rows.size())}};
  return HubTable(std::move(parts));
}

// The query is ignored: the sheet lists all open plans as they stand today. Addresses are not on
// the plans, so they are looked up among the contacts.
HubTable qistRegister(const HubData& data, const HubQuery& /*query*/) {
  const DateTime today = Clock::now().startOfDay();
  // The shop's own contacts only; the first of each phone number and of each name answers.
  QHash<QString, QString> addressByDigits;
  QHash<QString, QString> addressByName;
  for (const auto& contact : data.contacts()) {
    if (contact->isDeleted || (!data.shopId().isEmpty() && contact->shopId != data.shopId())) continue;
    const QString address = contact->address.value_or(QString()).trimmed();
    // Contacts without an address must not be stored, or they would take the place of a later
    // contact with the same number or name that has one.
    if (address.isEmpty()) continue;
    const QString digits = digitsOf(contact->phone);
    if (!digits.isEmpty() && !addressByDigits.contains(digits)) addressByDigits.insert(digits, address);
    const QString name = contact->name.trimmed().toLower();
    if (!addressByName.contains(name)) addressByName.insert(name, address);
  }
  // The number is tried first and the name only when the number is missing or unknown, because
  // names are less distinct.
  const auto addressOf = [&](const QString& name, const OptionalText& phone) {
    const QString digits = digitsOf(phone);
    if (!digits.isEmpty()) {
      const auto found = addressByDigits.constFind(digits);
      if (found != addressByDigits.cend()) return *found;
    }
    const QString lowered = name.trimmed().toLower();
    // A contact with a blank name may be stored under the empty key, so a blank customer name must
    // not be looked up.
    return lowered.isEmpty() ? QString() : addressByName.value(lowered);
  };
  const LastPayments payments = QistSchedule::lastPayments(data.installments());

  struct Line {
    QString name;
    OptionalText phone;
    QString model;
    Rupees agreed = 0;
    Rupees month = 0;
    Rupees owed = 0;
    std::optional<DateTime> due;
  };
  std::vector<Line> lines;
  for (const auto& phone : data.phones()) {
    if (!isOpenPlan(*phone)) continue;
    const Rupees remaining = phone->installmentOutstanding();
    // The month's instalment never exceeds the balance: 500 a month with 300 left shows 300.
    lines.push_back({phone->buyerName.value_or(QString()), phone->buyerPhone, hubPhoneName(*phone),
                     phone->sellPrice.value_or(0), clampTo(QistSchedule::monthlyFor(*phone, payments), remaining),
                     remaining, nextDueOf(*phone, today)});
  }
  const QString bill = "Bill"_tr;
  // Maps invoice ids to their totals so that each plan can find its agreed amount without a search
  // through the invoices.
  QHash<QString, Rupees> totalOf;
  for (const auto& invoice : data.invoiceRecords()) totalOf.insert(invoice->clientId, invoice->total);
  for (const PlanBalance& balance : data.planBalances()) {
    if (balance.owed <= 0) continue;
    const InvoicePlan& plan = *balance.plan;
    const auto total = totalOf.constFind(plan.invoiceId);
    lines.push_back({plan.customerName, plan.customerPhone, bill + u' ' + plan.invoiceNumber,
                     total != totalOf.cend() ? *total : plan.financed + plan.downPayment,
                     clampTo(plan.perMonth, balance.owed), balance.owed,
                     firstOnOrAfter(InvoicePlans::dueDates(plan), today)});
  }
  // Earliest due date first, then plans without a date, sorted by name. Deciding the one-sided
  // case before the names keeps the ordering consistent, as a sort requires.
  stableSort(lines, [](const Line& a, const Line& b) {
    if (a.due && b.due) return *a.due < *b.due;
    if (a.due || b.due) return bool(a.due);
    return a.name < b.name;
  });

  HubTableParts parts{.title = "Qist register"_tr,
                      .subtitle = "As on @v1"_tr.trParams({{"v1", DateFormatter::toDisplay(today)}}),
                      .columns = {{.label = u"No."_s, .kind = HubKind::number, .width = 24, .flex = 1},
                                  {.label = "Name"_tr, .kind = HubKind::text, .flex = 2.6},
                                  {.label = "Phone number"_tr, .kind = HubKind::text, .flex = 2.1},
                                  {.label = "Address"_tr, .kind = HubKind::text, .flex = 2.2},
                                  {.label = "Mobile model"_tr, .kind = HubKind::text, .flex = 2},
                                  {.label = "Total agreed amount"_tr, .kind = HubKind::money, .flex = 1.65},
                                  {.label = "This month installment"_tr, .kind = HubKind::money, .flex = 1.65},
                                  {.label = "Outstanding amount"_tr, .kind = HubKind::money, .flex = 1.65},
                                  {.label = "Due date"_tr, .kind = HubKind::date, .width = 52, .flex = 1}},
                      .emptyText = "No qist is pending."_tr,
                      .dense = true};
  // Numbers are given after sorting, so they run from 1 in the order printed.
  qint64 number = 0;
  for (const Line& line : lines) {
    parts.rows.push_back({++number, line.name, line.phone.value_or(QString()), addressOf(line.name, line.phone),
                          line.model, line.agreed, line.month, line.owed, line.due ? HubCell(*line.due) : HubCell()});
  }
  // Column indexes: 5 agreed amount, 6 this month, 7 outstanding. The leading number column shifts
  // the rest by one.
  const qint64 month = hubSum(parts.rows, 6);
  const qint64 owed = hubSum(parts.rows, 7);
  parts.totals = HubTotals{.cells = {{}, QString("Total"_tr), {}, {}, {}, hubSum(parts.rows, 5), month, owed, {}}};
  parts.summary = {{"Running plans"_tr, QString::number(parts.rows.size())},
                   {"This month"_tr, hubMoney(month)},
                   {"Still owed"_tr, hubMoney(owed)}};
  return HubTable(std::move(parts));
}

HubTable qistReceived(const HubData& data, const HubQuery& query) {
  // Borrowed pointers: they hold only while the snapshot keeps its phone records, and they are not
  // kept past this call.
  QHash<QString, const PhoneRecord*> qistPhones;
  for (const auto& phone : data.phones()) {
    if (phone->isInstallment) qistPhones.insert(phone->clientId, phone.get());
  }
  const AccountNameOf accountNames = [&](const QString& id) { return data.accountName(id); };
  std::vector<HubLine> lines;
  for (const auto& entry : data.installments()) {
    // Entries that are deleted or carry a reversal id don't count as money received.
    if (entry->reversalClientId || entry->isDeleted || !query.inRange(entry->paymentDate)) continue;
    const PhoneRecord* phone = qistPhones.value(entry->phoneClientId);
    // Drops payments whose phone is not in the snapshot or is not on instalments.
    if (!phone) continue;
    lines.push_back(
        {hubWhen(entry->paymentDate, entry->createdAt),
         hubRow(entry->paymentDate, phone->buyerName.value_or(QString()), hubPhoneName(*phone), entry->amount,
                paymentMethodLabel(entry->paymentMethod, accountNames), entry->note.value_or(QString())),
         HubPhoneRef{phone->clientId}});
  }
  auto [rows, refs, times] = hubSorted(std::move(lines));
  // Taken before rows is moved into the table below.
  const qint64 received = hubSum(rows, 3);
  const auto count = static_cast<qint64>(rows.size());
  // Always today, whatever range was asked for. The received amount and payment count follow the
  // range; the other four summary figures follow this day, so 200 due today and 300 late show 500
  // to collect.
  const QistDay day = data.qistDay(Clock::now());
  return HubTable({.title = "Qist received"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                               {.label = "Customer"_tr, .kind = HubKind::text},
                               {.label = "Item"_tr, .kind = HubKind::text},
                               {.label = "Amount"_tr, .kind = HubKind::money},
                               {.label = "Method"_tr, .kind = HubKind::text},
                               {.label = "Notes"_tr, .kind = HubKind::text}},
                   .rows = std::move(rows),
                   .refs = std::move(refs),
                   .totals = HubTotals{.cells = {{}, QString("Total"_tr), {}, received, {}, {}}},
                   .summary = {{"Received"_tr, hubMoney(received)},
                               {"Payments"_tr, QString::number(count)},
                               {"To collect today"_tr, hubMoney(day.dueToday + day.overdue)},
                               {"Due today"_tr, hubMoney(day.dueToday)},
                               {"Late"_tr, hubMoney(day.overdue)},
                               {"Collected today"_tr, hubMoney(day.collected)}},
                   .emptyText = "No qist payment was received in these dates."_tr})
      .withTime(times, "Time"_tr);
}

}  // namespace kelvaro
