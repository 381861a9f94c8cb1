#pragma once

#include <QString>

#include "data/models/repair_ticket.h"
#include "data/records.h"
#include "ui/kit/pill.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

/// "PKR 15,000": the repairs page writes whole rupees grouped, whatever the amount format.
QString repairAmount(Rupees amount);
/// "5 Mar 2025".
QString repairDay(DateTime day);
/// Brand and model joined by a blank, trimmed; empty when the ticket names neither.
QString repairDevice(const RepairTicket& ticket);
/// The final cost, else the estimate.
std::optional<Rupees> repairShownCost(const RepairTicket& ticket);
/// "in_progress" informs, "completed" succeeds, "cancelled" is danger, any other status neutral.
ui::PillTone repairStatusTone(const QString& status);

/// The tickets of the repairs page as its table shows them: customer with the phone below, device, received day,
/// status and the cost.
class RepairRows final : public ui::TableRows<Shared<RepairTicket>> {
public:
  RepairRows() : TableRows(5) {}

  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace kelvaro
