/*
 * Turns repair tickets into what the repairs page shows: amounts, days, device names, status tones
 * and the cells of its table. RepairRows answers each role in turn and uses the helper functions
 * for the text, which the ticket's dialog shares, so both write a value alike.
 */
#include "desktop/repairs/repair_rows.h"

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "modules/repairs/repairs_notifier.h"
#include "ui/kit/table.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QString repairAmount(Rupees amount) {
  return u"PKR "_s + PkrFormatter::grouped(amount);
}

QString repairDay(DateTime day) {
  return DateFormatter::toDayMonthYear(day);
}

QString repairDevice(const RepairTicket& ticket) {
  return (orEmpty(ticket.deviceBrand) + u' ' + orEmpty(ticket.deviceModel)).trimmed();
}

std::optional<Rupees> repairShownCost(const RepairTicket& ticket) {
  return ticket.finalCost ? ticket.finalCost : ticket.estimatedCost;
}

ui::PillTone repairStatusTone(const QString& status) {
  if (status == repair_status::inProgress) return ui::PillTone::info;
  if (status == repair_status::completed) return ui::PillTone::success;
  if (status == repair_status::cancelled) return ui::PillTone::danger;
  return ui::PillTone::neutral;
}

QVariant RepairRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const RepairTicket& ticket = *rowAt(index.row());
  if (role == ui::TableRole::sortKey) {
    // Sorts on the moment and not on the text, where "5 Mar 2025" would come before "7 Jan 2024".
    if (index.column() == 2) return ticket.receivedDate.microsecondsSinceEpoch();
    // A ticket without a cost sorts as -1, so it stands below one whose cost is 0.
    if (index.column() == 4) return QVariant::fromValue(repairShownCost(ticket).value_or(-1));
  }
  if (role == ui::TableRole::secondLine && index.column() == 0) {
    const QString phone = orEmpty(ticket.customerPhone);
    return phone.isEmpty() ? u"No phone"_s : phone;
  }
  if (role == ui::TableRole::pillTone && index.column() == 3) return int(repairStatusTone(ticket.status));
  // A sort key asked for the customer, device or status column also ends here and gets no value.
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return ticket.customerName;
    case 1: {
      const QString device = repairDevice(ticket);
      return device.isEmpty() ? u"—"_s : device;
    }
    case 2:
      return repairDay(ticket.receivedDate);
    case 3:
      return repairStatusLabel(ticket.status);
    case 4: {
      const auto cost = repairShownCost(ticket);
      return cost ? repairAmount(*cost) : u"—"_s;
    }
    default:
      return {};
  }
}

}  // namespace kelvaro
