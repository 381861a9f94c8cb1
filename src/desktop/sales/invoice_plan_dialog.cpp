/*
 * Shows how an invoice's instalment plan stands, first as a small pill and, on a tap, as a dialog
 * with the figures and the schedule. Both work the standing out through InvoicePlanStatus from the
 * plan, the amount owed and today's date. The pill keeps its own copies of the invoice, the plan
 * and the amount owed, and passes them to the dialog when tapped. Collecting is left to the
 * caller's callback, which runs after the dialog has been accepted.
 */
#include "desktop/sales/invoice_plan_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/installments/invoice_plans.h"
#include "platform/clock.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/products/stock_dialog_view.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

/// The texts that are not blank, joined by " · ".
QString joined(std::initializer_list<OptionalText> parts) {
  QStringList kept;
  for (const OptionalText& part : parts) {
    if (part && !part->trimmed().isEmpty()) kept.push_back(part->trimmed());
  }
  return kept.join(u" · "_s);
}

QRgb colourOf(InstalmentState state) {
  switch (state) {
    case InstalmentState::paid:
      return colour::success;
    case InstalmentState::late:
      return colour::error;
    // Left to the return below, which also gives the function a value for every input.
    case InstalmentState::coming:
      break;
  }
  return colour::slate;
}

QWidget* figureRow(const QString& label, const QString& value, QRgb valueColour = colour::ink) {
  auto* amount = Text{.text = value, .weight = Weight::bold, .colour = valueColour}.build();
  // Keeps the amount reading left to right when the rest of the layout is mirrored for a
  // right-to-left language.
  amount->setLayoutDirection(Qt::LeftToRight);
  return Row{Text{.text = label, .colour = colour::slate}, Stretch{}, amount}.build();
}

// A late row is red throughout and a coming one slate throughout. A paid row has a green amount
// but its date in ink, along with the ticked icon. The amount is the plan's monthly figure, the
// same for each row.
QWidget* scheduleRow(const InstalmentRow& row, Rupees perMonth) {
  const QRgb tint = colourOf(row.state);
  auto* amount = Text{.text = PkrFormatter::format(perMonth), .weight = Weight::semiBold, .colour = tint}.build();
  amount->setLayoutDirection(Qt::LeftToRight);
  auto* line = Row{IconText{.icon = row.state == InstalmentState::paid ? Icon::checkCircle : Icon::circleOutline,
                            .text = QString::number(row.number) + u". "_s + DateFormatter::toDisplay(row.due),
                            .colour = row.state == InstalmentState::paid ? colour::ink : tint},
                   Stretch{}, amount}
                   .build();
  line->setObjectName(u"instalment"_s);
  return line;
}

}  // namespace

PillTone toneOf(PlanState state) {
  switch (state) {
    case PlanState::paid:
      return PillTone::success;
    case PlanState::late:
      return PillTone::danger;
    // A plan on time but not finished shares the warning tone with the fallback below.
    case PlanState::onTime:
      break;
  }
  return PillTone::warning;
}

InvoicePlanChip::InvoicePlanChip(const DovraService& dovra, Invoice invoice, std::optional<Rupees> owed,
                                 std::function<void()> onCollect, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins({});
  const auto plan = InvoicePlans::forInvoice(dovra, invoice.clientId);
  // Hiding explicitly keeps the chip hidden when its parent is shown later, and pill_ stays null,
  // which is how pill() tells that there is no plan.
  if (!plan) {
    hide();
    return;
  }
  // An absent amount counts as 0, so the dialog opened from this chip then offers no collecting.
  const Rupees due = owed.value_or(0);
  const PlanChipLine line = InvoicePlanStatus(*plan, due, Clock::today()).chip();
  pill_ = new PillView(line.text, toneOf(line.state));
  pill_->setIcon(Icon::repeat);
  // The tap outlives the constructor's arguments, so it holds the plan by value and takes over the
  // invoice and the callback. The amount owed is fixed here too: a chip has to be built again
  // after a payment to show the new one. Only the date is read afresh, by the dialog.
  pill_->onTap([this, plan, due, invoice = std::move(invoice),
                onCollect = std::move(onCollect)] { showInvoicePlanDialog(this, invoice, *plan, due, onCollect); },
               "Qist plan"_tr);
  layout->addWidget(pill_);
  layout->addStretch();
}

DialogFrame* showInvoicePlanDialog(QWidget* over, const Invoice& invoice, const InvoicePlan& plan, Rupees owed,
                                   std::function<void()> onCollect) {
  const InvoicePlanStatus status(plan, owed, Clock::today());
  // Both are needed: an amount above 0 and something to run. Otherwise the confirm button is
  // hidden and only Close is left.
  const bool offersCollect = owed > 0 && onCollect;
  auto* dialog = new DialogFrame({.title = "Qist plan · @v1"_tr.trParams({{"v1", invoice.number}}),
                                  .confirmLabel = "Collect payment"_tr,
                                  .cancelLabel = "Close"_tr},
                                 over ? over->window() : nullptr);
  dialog->setObjectName(u"invoicePlan"_s);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->confirmButton()->setVisible(offersCollect);

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins({});
  layout->setSpacing(8);
  // With neither a name nor a phone the line is left out, so no empty label takes up space.
  if (const QString who = joined({plan.customerName, plan.customerPhone}); !who.isEmpty()) {
    layout->addWidget(Text{.text = who, .weight = Weight::bold}.build());
  }
  layout->addWidget(figureRow("Bill total"_tr, PkrFormatter::format(invoice.total)));
  layout->addWidget(figureRow("Down payment"_tr, PkrFormatter::format(plan.downPayment)));
  layout->addWidget(figureRow("On instalments"_tr, PkrFormatter::format(plan.financed)));
  layout->addWidget(
      figureRow("Instalments"_tr, QString::number(plan.count) + u" × "_s + PkrFormatter::format(plan.perMonth)));
  layout->addWidget(figureRow("Paid so far"_tr, PkrFormatter::format(status.paidSoFar())));
  // An amount of 0 is shown in the success colour, and 1 rupee already in the error colour.
  layout->addWidget(figureRow("Still owed"_tr, PkrFormatter::format(owed), owed < 1 ? colour::success : colour::error));

  // The name decides whether the section appears; a phone or address without one is not shown.
  // Details missing beside a name are skipped by joined().
  if (plan.guarantorName && !plan.guarantorName->trimmed().isEmpty()) {
    layout->addWidget(Divider{}.build());
    layout->addWidget(Text{.text = "Guarantor (Zamin)"_tr, .weight = Weight::bold}.build());
    auto* guarantor =
        Text{.text = joined({plan.guarantorName, plan.guarantorPhone, plan.guarantorCnic, plan.guarantorAddress}),
             .colour = colour::slate}
            .build();
    guarantor->setWordWrap(true);
    layout->addWidget(guarantor);
  }

  layout->addWidget(Divider{}.build());
  for (const InstalmentRow& row : status.schedule()) layout->addWidget(scheduleRow(row, plan.perMonth));

  setScrollingBody(dialog, body, formDialogWidth(over, 460));
  // Closing comes first, so whatever the callback opens does not have to sit above this dialog.
  // The callback is held by value because this function has returned long before the button is
  // pressed.
  dialog->onConfirm([dialog, onCollect] {
    dialog->accept();
    if (onCollect) onCollect();
  });
  // Does not wait for an answer. The returned pointer is good only until the dialog closes and
  // deletes itself.
  dialog->open();
  return dialog;
}

}  // namespace kelvaro
