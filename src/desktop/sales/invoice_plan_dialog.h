#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "modules/installments/invoice_plan_status.h"
#include "ui/kit/pill.h"

namespace kelvaro {

class DovraService;

namespace ui {
class DialogFrame;
}

/// The tone a plan's chip is shown in: green once paid, red while late, orange otherwise.
ui::PillTone toneOf(PlanState state);

/// The chip of an invoice's qist plan: whether it is paid, late or on time, and a tap opens the plan's dialog.
/// Without a live plan it shows nothing and takes no room. `onCollect`, when given, is offered by the dialog while
/// something is owed.
class InvoicePlanChip final : public QWidget {
public:
  /// `dovra` must outlive the chip; `owed` is what the invoice still owes, none for nothing.
  InvoicePlanChip(const DovraService& dovra, Invoice invoice, std::optional<Rupees> owed,
                  std::function<void()> onCollect = {}, QWidget* parent = nullptr);

  /// The pill shown; null without a plan.
  ui::PillView* pill() const { return pill_; }

private:
  ui::PillView* pill_ = nullptr;
};

/// Opens, over `over`'s window, the dialog of `plan`: its figures, its guarantor and the month-by-month schedule
/// with each instalment paid, late or coming, as of today. While something is owed and `onCollect` is given it
/// offers "Collect payment", which closes the dialog and then runs `onCollect`. The dialog deletes itself when it
/// closes.
ui::DialogFrame* showInvoicePlanDialog(QWidget* over, const Invoice& invoice, const InvoicePlan& plan, Rupees owed,
                                       std::function<void()> onCollect = {});

}  // namespace kelvaro
