#pragma once

#include <QString>
#include <vector>

#include "data/money.h"

namespace kelvaro {

/// The eight totals the statements are formed from.
struct FinancialInputs {
  Rupees cashAndBank = 0;
  /// Owed by customers.
  Rupees receivables = 0;
  /// Stock at cost.
  Rupees inventory = 0;
  /// Owed to suppliers.
  Rupees payables = 0;
  /// Held for customers.
  Rupees customerCredit = 0;
  Rupees sales = 0;
  Rupees costOfSales = 0;
  Rupees expenses = 0;
};

struct TrialRow {
  /// English; translated where shown.
  QString label;
  Rupees debit = 0;
  Rupees credit = 0;
  friend bool operator==(const TrialRow&, const TrialRow&) = default;
};

/// The net profit and the trial balance of the totals given.
class FinancialStatements {
public:
  explicit FinancialStatements(FinancialInputs inputs) : inputs_(inputs) {}

  const FinancialInputs& inputs() const { return inputs_; }
  Rupees netProfit() const { return inputs_.sales - inputs_.costOfSales - inputs_.expenses; }
  /// Nine rows: five debits, three credits, then the owner's capital, which stands on the shorter side so that the
  /// two columns add up to the same.
  std::vector<TrialRow> trialBalance() const;
  Rupees trialDebits() const;
  Rupees trialCredits() const;

private:
  FinancialInputs inputs_;
};

}  // namespace kelvaro
