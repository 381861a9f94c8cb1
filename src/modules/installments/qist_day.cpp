/*
 * Adds up one day of qist for a shop: what is due, what is late and what came in, over phones with
 * their own plan and over invoice plans. The store-reading QistDay::of gathers the records and
 * hands them to the overload that does the sums without a store. Phones are summed first through
 * QistFigures, then the invoice plans are added on top, and both pass through addDue so that they
 * are capped and split alike. Payments on phones are instalment entries, while those on invoice
 * plans are parts of collection vouchers.
 */
#include "modules/installments/qist_day.h"

#include <QSet>
#include <algorithm>
#include <unordered_set>

#include "core/branches/branches.h"
#include "core/services/dovra_service.h"
#include "data/record_indexes.h"
#include "modules/branches/phone_location.h"
#include "modules/installments/invoice_plans.h"
#include "modules/installments/qist_schedule.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {

namespace {

/// Adds to `figures` what is due today and late: late at most what is due, due at most what is owed.
template <class Figures>
void addDue(Figures& figures, Rupees owed, Rupees dueToday, Rupees late) {
  // Late money takes its share first and today's amount gets what is left under the cap. With 2500
  // owed, 1000 due today and 2000 late, due is 2500, of which 2000 is overdue and 500 due today.
  const Rupees due = std::clamp<Rupees>(dueToday + late, 0, std::max<Rupees>(owed, 0));
  const Rupees overdue = std::clamp<Rupees>(late, 0, due);
  if (due > 0) figures.plansDue += 1;
  figures.overdue += overdue;
  figures.dueToday += due - overdue;
}

}  // namespace

void QistFigures::add(const PhoneRecord& phone, DateTime day) {
  const Rupees remaining = phone.installmentOutstanding();
  // The phone must be sold, as its due dates run from the sale date, and a paid-off phone must not
  // count as a plan due.
  if (!phone.isInstallment || !phone.sellDate || remaining <= 0) return;
  addDue(*this, remaining, QistSchedule::dueBetween(phone, day, day), QistSchedule::overdue(phone, day));
}

QistFigures QistFigures::of(std::span<const Shared<PhoneRecord>> phones, DateTime day) {
  QistFigures figures;
  for (const Shared<PhoneRecord>& phone : phones) figures.add(*phone, day);
  return figures;
}

Records<PhoneRecord> QistDay::qistPhones(DovraService& dovra, const QString& shopId) {
  Box<PhoneRecord>& box = dovra.box(boxes::phones);
  Records<PhoneRecord> phones;
  if (shopId.isEmpty()) {
    for (Shared<PhoneRecord>& phone : box.records()) {
      if (phone->isInstallment) phones.push_back(std::move(phone));
    }
  } else {
    phones = recordsAt(box, record_index::qistPhonesByShop(box).find(shopId));
  }
  const OptionalText branch = Branches::currentId(dovra);
  // The location map is built only when a branch is chosen; without one no phone is dropped for
  // where it is.
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra) : QHash<QString, QString>();
  // Runs over both ways of finding the phones, as neither has looked at deletion or branch yet.
  std::erase_if(phones, [&](const Shared<PhoneRecord>& phone) {
    return phone->isDeleted || (branch && !PhoneLocation::isAt(locations, *phone, *branch));
  });
  return phones;
}

QistDay QistDay::of(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId, DateTime moment) {
  // Holds the records for the whole call, since the sums below work on bare pointers into them.
  // The same goes for the payments read next.
  const Records<PhoneRecord> onQist = qistPhones(dovra, shopId);
  std::vector<const PhoneRecord*> phones;
  phones.reserve(onQist.size());
  for (const Shared<PhoneRecord>& phone : onQist) phones.push_back(phone.get());
  // Only that day's payments are read, whatever the shop's history.
  Box<InstallmentEntry>& installments = dovra.box(boxes::installments);
  const Records<InstallmentEntry> paid =
      recordsAt(installments, record_index::installmentsByDay(installments).find(moment.startOfDay().dayNumber()));
  std::vector<const InstallmentEntry*> paidThatDay;
  paidThatDay.reserve(paid.size());
  for (const Shared<InstallmentEntry>& entry : paid) paidThatDay.push_back(entry.get());
  const std::vector<PlanBalance> plans = InvoicePlans::withBalances(dovra, invoices, shopId);
  QStringList planInvoices;
  planInvoices.reserve(qsizetype(plans.size()));
  for (const PlanBalance& balance : plans) planInvoices.push_back(balance.plan->invoiceId);
  const CollectionsMap collections = plans.empty() ? CollectionsMap() : invoices.collectionsOf(shopId, planInvoices);
  return of(phones, paidThatDay, plans, collections, moment);
}

QistDay QistDay::of(const std::vector<const PhoneRecord*>& phones,
                    const std::vector<const InstallmentEntry*>& paidThatDay, const std::vector<PlanBalance>& plans,
                    const CollectionsMap& collections, DateTime moment) {
  const DateTime today = moment.startOfDay();
  QistDay day;
  QistFigures phoneFigures;
  QSet<QString> counted;
  for (const PhoneRecord* phone : phones) {
    // What is still owed is not asked here. A phone paid off today adds nothing to the dues but
    // stays in the counted set, so its final payment still shows as collected.
    if (!phone->isInstallment || !phone->sellDate) continue;
    phoneFigures.add(*phone, today);
    counted.insert(phone->clientId);
  }
  for (const InstallmentEntry* entry : paidThatDay) {
    // The payments were looked up by day alone, so this set is what keeps out those on phones of
    // another shop or branch.
    if (!entry->counts() || !counted.contains(entry->phoneClientId)) continue;
    day.collected += entry->amount;
    day.payments += 1;
  }
  // These must be set before the plan loop, because addDue adds the invoice plans onto the same
  // three fields.
  day.dueToday = phoneFigures.dueToday;
  day.overdue = phoneFigures.overdue;
  day.plansDue = phoneFigures.plansDue;

  std::unordered_set<QString> vouchersSeen;
  for (const PlanBalance& balance : plans) {
    const InvoicePlan& plan = *balance.plan;
    addDue(day, balance.owed, InvoicePlans::dueBetween(plan, balance.owed, today, today),
           InvoicePlans::overdue(plan, balance.owed, today));
    for (const Collected& part : collections.value(plan.invoiceId)) {
      // The collections of an invoice come with whatever date their voucher has, so the day is
      // checked here.
      if (!part.voucher->date.isSameDay(today)) continue;
      day.collected += part.amount;
      // Each part adds its amount, but the voucher counts once: 3000 split as 2000 and 1000 over
      // two plans gives 3000 collected and one payment. The set lives outside the loop so that it
      // spans the plans.
      if (vouchersSeen.insert(part.voucher->clientId).second) day.payments += 1;
    }
  }
  return day;
}

}  // namespace kelvaro
