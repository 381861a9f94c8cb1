/*
 * Works back from what an invoice still owes to what has been paid on its plan, and words that for
 * a chip line and a list of instalments. Money is not matched to single instalments: the sum paid
 * fills them from the first on. The plan is held by reference, so it must outlive this object.
 */
#include "modules/installments/invoice_plan_status.h"

#include <algorithm>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "modules/installments/invoice_plans.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

InvoicePlanStatus::InvoicePlanStatus(const InvoicePlan& plan, Rupees owed, DateTime today)
    : plan_(plan), owed_(std::max<Rupees>(owed, 0)), today_(today.startOfDay()) {}

PlanChipLine InvoicePlanStatus::chip() const {
  if (owed_ <= 0) return {.state = PlanState::paid, .text = "Qist plan · fully paid"_tr};
  // Asked before the next due date, because a plan that is behind usually has dates to come as
  // well and would otherwise show as on time.
  if (const Rupees late = InvoicePlans::overdue(plan_, owed_, today_); late >= 1) {
    return {.state = PlanState::late, .text = "Qist plan · @v1 late"_tr.trParams({{"v1", PkrFormatter::format(late)}})};
  }
  if (const auto next = InvoicePlans::nextDue(plan_, owed_, today_)) {
    return {.state = PlanState::onTime,
            .text = "Qist plan · next @v1"_tr.trParams({{"v1", DateFormatter::toDisplay(*next)}})};
  }
  return {.state = PlanState::onTime, .text = "Qist plan"_tr};
}

Rupees InvoicePlanStatus::paidSoFar() const {
  // The upper bound is itself kept at 0 or more, since std::clamp needs a low bound not above the
  // high one.
  return std::clamp<Rupees>(plan_.financed - owed_, 0, std::max<Rupees>(plan_.financed, 0));
}

std::vector<InstalmentRow> InvoicePlanStatus::schedule() const {
  const std::vector<DateTime> dates = InvoicePlans::dueDates(plan_);
  const Rupees paid = paidSoFar();
  std::vector<InstalmentRow> rows;
  rows.reserve(dates.size());
  for (size_t index = 0; index < dates.size(); ++index) {
    const qint64 number = static_cast<qint64>(index) + 1;
    const bool last = index + 1 == dates.size();
    // In 128 bits: a plan's amounts are typed, and so many times a large one must not wrap.
    const bool covered = static_cast<__int128>(paid) >= static_cast<__int128>(number) * plan_.perMonth;
    InstalmentState state = InstalmentState::coming;
    // The last row needs its own test when the monthly amount is rounded up: 3 instalments of 3334
    // make 10002, which 10000 paid in full never covers.
    if (covered || (last && owed_ < 1))
      state = InstalmentState::paid;
    else if (dates[index].startOfDay() < today_)
      state = InstalmentState::late;
    rows.push_back({.number = number, .due = dates[index], .state = state});
  }
  return rows;
}

}  // namespace kelvaro
