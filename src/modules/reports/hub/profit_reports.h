#pragma once

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// Each bill of the range with its sale amount, cost and profit: the current branch's live invoices less what came
/// back from them, and the sales made outside an invoice.
HubTable billWiseProfit(const HubData& data, const HubQuery& query);
/// Sales, cost and profit of each phone model and accessory sold in the range, the most profitable first; removed
/// accessories keep their past sales.
HubTable itemWiseProfit(const HubData& data, const HubQuery& query);
/// The range's profit in the six sale categories, all six always listed.
HubTable categoryProfit(const HubData& data, const HubQuery& query);
/// What each buyer brought in the range, the most profitable first.
HubTable partyWiseProfit(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
