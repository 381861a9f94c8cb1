#include "modules/installments/invoice_plan_status.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Financed 30,000 in three instalments of 10,000, due on the 9th of April, May and June 2026.
InvoicePlan threeMonths() {
  InvoicePlan plan;
  plan.clientId = plan.invoiceId = u"invoice-1"_s;
  plan.startDate = DateTime::local(2026, 3, 9);
  plan.count = 3;
  plan.perMonth = 10'000;
  plan.financed = 30'000;
  return plan;
}

std::vector<InstalmentState> statesOf(const InvoicePlanStatus& status) {
  std::vector<InstalmentState> states;
  for (const InstalmentRow& row : status.schedule()) states.push_back(row.state);
  return states;
}

TEST(InvoicePlanStatus, HalfPaidCountsOnlyWholeInstalmentsAndTodayIsNotLate) {
  const InvoicePlan plan = threeMonths();
  using enum InstalmentState;

  // The second instalment falls due today, the first a month ago.
  const InvoicePlanStatus onItsDay(plan, 15'000, DateTime::local(2026, 5, 9, 18, 30));
  EXPECT_EQ(onItsDay.paidSoFar(), 15'000);
  EXPECT_EQ(statesOf(onItsDay), (std::vector{paid, coming, coming}));
  EXPECT_EQ(onItsDay.chip().state, PlanState::onTime);
  EXPECT_EQ(onItsDay.chip().text, u"Qist plan · next 09/05/2026"_s);

  // A day later it is late, and the chip says by how much.
  const InvoicePlanStatus dayAfter(plan, 15'000, DateTime::local(2026, 5, 10));
  EXPECT_EQ(statesOf(dayAfter), (std::vector{paid, late, coming}));
  EXPECT_EQ(dayAfter.chip().state, PlanState::late);
  // Owed 15,000 with one instalment not yet due: 5,000 of it is behind.
  EXPECT_EQ(dayAfter.chip().text, u"Qist plan · "_s + PkrFormatter::format(5'000) + u" late"_s);
}

TEST(InvoicePlanStatus, NothingOwedMarksEveryInstalmentPaid) {
  InvoicePlan plan = threeMonths();
  // Collections short of the last full instalment still pay the plan off once the invoice owes nothing.
  plan.financed = 29'500;
  const InvoicePlanStatus status(plan, 0, DateTime::local(2026, 8, 1));
  EXPECT_EQ(status.paidSoFar(), 29'500);
  EXPECT_EQ(statesOf(status), (std::vector{InstalmentState::paid, InstalmentState::paid, InstalmentState::paid}));
  EXPECT_EQ(status.chip().state, PlanState::paid);
  EXPECT_EQ(status.chip().text, u"Qist plan · fully paid"_s);
}

TEST(InvoicePlanStatus, OddPlansStillReadSensibly) {
  // Owed above what was financed: nothing has come in yet.
  EXPECT_EQ(InvoicePlanStatus(threeMonths(), 40'000, DateTime::local(2026, 3, 1)).paidSoFar(), 0);

  // No monthly amount: no schedule, and while something is owed the chip just names the plan.
  InvoicePlan empty = threeMonths();
  empty.perMonth = 0;
  const InvoicePlanStatus status(empty, 5'000, DateTime::local(2026, 3, 1));
  EXPECT_TRUE(status.schedule().empty());
  EXPECT_EQ(status.chip().state, PlanState::onTime);
  EXPECT_EQ(status.chip().text, u"Qist plan"_s);
}

}  // namespace
}  // namespace kelvaro
