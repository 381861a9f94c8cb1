#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/models/repair_ticket.h"

class QWidget;

namespace kelvaro {

namespace ui {
class DialogFrame;
}

/// What the buttons of a ticket's dialog do. Each but the job slip runs once the dialog has closed.
struct RepairDetailActions {
  std::function<void()> remove;
  std::function<void()> jobSlip;
  std::function<void()> edit;
  /// The forward move, with the final cost typed for the move to "completed".
  std::function<void(const QString& status, std::optional<Rupees> finalCost)> move;
  std::function<void()> cancelTicket;
};

/// The ticket as it stands now: device, customer and status, the issue and notes, its days, IMEI and costs, and
/// for an open ticket with a forward move the move and "Cancel ticket". Not yet opened; it deletes itself once
/// closed.
ui::DialogFrame* repairDetailDialog(QWidget* parent, const RepairTicket& ticket, RepairDetailActions actions);

}  // namespace kelvaro
