#pragma once

#include <optional>

#include "modules/reports/financial_statements.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// The opening balances of the shop's live cash and bank accounts (or of one type of them) and their vouchers up
/// to the day; every voucher with no day.
Rupees hubCashAndBank(const HubData& data, std::optional<DateTime> day, const OptionalText& onlyType = std::nullopt);
/// The books' eight figures as of the day (now with none). What people owe and are owed is as it stands now.
FinancialStatements hubStatements(const HubData& data, std::optional<DateTime> day);

/// The debits and credits of the books up to now, balanced by the owner's capital.
HubTable trialBalance(const HubData& data, const HubQuery& query);
/// What the shop owns, owes and its capital, as of now or an earlier day; as of now with today's profit by category.
HubTable balanceSheetReport(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
