#pragma once

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// Every expense of the range, earliest first, with its clock time and the total. Rows open nothing.
HubTable expenseReport(const HubData& data, const HubQuery& query);
/// The range's expenses by their category as stored (case counts), largest first: entries, amount and share.
HubTable expenseByCategory(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
