#pragma once

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// Every phone and accessory line sold or taken back in the range, oldest first, with its salesman; cost and
/// profit only for a user who may see buying prices. A phone row opens the phone, an accessory row its product.
HubTable saleReport(const HubData& data, const HubQuery& query);
/// Every phone and accessory line bought in the range, oldest first, with what was paid and what was left owing at
/// the purchase. Buying prices are shown to everyone who may open it.
HubTable purchaseReport(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
