#pragma once

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// Every running phone plan and invoice plan with something due in the range or late, the latest first.
HubTable qistToCollect(const HubData& data, const HubQuery& query);
/// Every running plan on one dense printable sheet, as of today: customer, address, phone, agreed amount, this
/// month's instalment and what is left.
HubTable qistRegister(const HubData& data, const HubQuery& query);
/// Every qist payment received on a phone plan in the range, with its time.
HubTable qistReceived(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
