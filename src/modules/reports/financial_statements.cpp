/*
 * Lays out the given totals as a trial balance and sums its two columns. Both sums build the rows
 * afresh, so they include the balancing row.
 */
#include "modules/reports/financial_statements.h"

#include "platform/text.h"

namespace kelvaro {

std::vector<TrialRow> FinancialStatements::trialBalance() const {
  std::vector<TrialRow> rows{
      {u"Cash & bank"_s, inputs_.cashAndBank, 0},
      {u"Receivables (customers)"_s, inputs_.receivables, 0},
      {u"Inventory"_s, inputs_.inventory, 0},
      {u"Cost of sales"_s, inputs_.costOfSales, 0},
      {u"Expenses"_s, inputs_.expenses, 0},
      {u"Payables (suppliers)"_s, 0, inputs_.payables},
      {u"Customer credit"_s, 0, inputs_.customerCredit},
      {u"Sales"_s, 0, inputs_.sales},
  };
  // Debits less credits. With debits of 500 and credits of 420 the difference is 80 and goes to
  // the credit side; with -30, 30 goes to the debit side. At zero the row is still added, with
  // both sides 0.
  Rupees difference = 0;
  for (const TrialRow& row : rows) difference += row.debit - row.credit;
  rows.push_back(
      {u"Owner's capital & other (balancing)"_s, difference < 0 ? -difference : 0, difference > 0 ? difference : 0});
  return rows;
}

Rupees FinancialStatements::trialDebits() const {
  Rupees sum = 0;
  for (const TrialRow& row : trialBalance()) sum += row.debit;
  return sum;
}

Rupees FinancialStatements::trialCredits() const {
  Rupees sum = 0;
  for (const TrialRow& row : trialBalance()) sum += row.credit;
  return sum;
}

}  // namespace kelvaro
