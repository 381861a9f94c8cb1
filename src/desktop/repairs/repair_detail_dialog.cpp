/*
 * Builds the dialog that shows one repair ticket and offers the actions on it. The ticket is read
 * once while building, so the dialog is a snapshot and does not follow later changes. The buttons
 * change nothing themselves: they call the functions in the given actions, most of them through
 * closingThen, which first closes the dialog and lets the action run from the event loop. The
 * forward move also reads the typed final cost, and must do so before the dialog goes.
 */
#include "desktop/repairs/repair_detail_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "desktop/repairs/repair_form.h"
#include "desktop/repairs/repair_rows.h"
#include "l10n/app_trans.h"
#include "modules/repairs/repairs_notifier.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/fact_grid.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// Closes the dialog, then runs `then` on the next turn, once the dialog no longer stands over the page.
std::function<void()> closingThen(ui::DialogFrame* dialog, std::function<void()> then) {
  // The timer gets no context object, so the action still runs after the dialog has been deleted.
  // It follows that an action must itself check that what it captured is still there.
  return [dialog, then = std::move(then)] {
    dialog->accept();
    QTimer::singleShot(0, then);
  };
}

/// The button of a forward move, in the language shown.
QString moveLabel(const QString& next) {
  // Anything other than the two statuses tested gets the delivery label, so a new step in the
  // forward chain needs its own line here.
  if (next == repair_status::inProgress) return "Start work"_tr;
  if (next == repair_status::completed) return "Mark completed"_tr;
  return "Mark delivered / picked up"_tr;
}

QWidget* section(const QString& label, const QString& text) {
  using namespace ui;
  QLabel* body = Text{.text = text}.build();
  body->setWordWrap(true);
  return Column{fieldLabel(label), body}.gap(4).build();
}

}  // namespace

ui::DialogFrame* repairDetailDialog(QWidget* parent, const RepairTicket& ticket, RepairDetailActions actions) {
  using namespace ui;
  const QString device = repairDevice(ticket);
  auto* dialog =
      new DialogFrame({.title = device.isEmpty() ? u"Repair ticket"_s : device, .confirmLabel = "close"_tr}, parent);
  // The returned pointer is good until the dialog closes, so a caller that keeps it longer needs a
  // guarded pointer.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Nothing is asked here, so the confirm button, labelled as close, is the one way out left in
  // the frame's own buttons.
  dialog->cancelButton()->hide();

  const QString phone = orEmpty(ticket.customerPhone);
  QLabel* who = Text{.text = ticket.customerName + u" · "_s + (phone.isEmpty() ? u"No phone"_s : phone),
                     .weight = Weight::semiBold}
                    .build();
  who->setWordWrap(true);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins({});
  column->setSpacing(14);
  column->addWidget(
      Row{who, Stretch{}, StatusPill{repairStatusLabel(ticket.status), repairStatusTone(ticket.status)}.build()}
          .build());
  column->addWidget(section("ISSUE"_tr, ticket.issueDescription));
  // A missing note and an empty one are treated alike, and the test also guards the dereference
  // below.
  if (!orEmpty(ticket.technicianNote).isEmpty()) {
    column->addWidget(section("TECHNICIAN NOTES"_tr, *ticket.technicianNote));
  }
  std::vector<std::pair<QString, QString>> facts{{"Received"_tr, repairDay(ticket.receivedDate)}};
  if (ticket.promisedDate) facts.emplace_back("Promised"_tr, repairDay(*ticket.promisedDate));
  if (!orEmpty(ticket.deviceImei).isEmpty()) facts.emplace_back("IMEI"_tr, *ticket.deviceImei);
  // The estimate row stays even without a value and shows a dash, while the final cost row appears
  // once there is a final cost, with the paid mark on it.
  facts.emplace_back("Estimated cost"_tr, ticket.estimatedCost ? repairAmount(*ticket.estimatedCost) : u"—"_s);
  if (ticket.finalCost) {
    facts.emplace_back("Final cost"_tr, repairAmount(*ticket.finalCost) + (ticket.isPaid ? u" (paid)"_s : QString()));
  }
  column->addWidget(FactGrid{std::move(facts)}.build());

  // Both conditions are needed: an open ticket, and a next status for it. Cancelling sits in the
  // same block, so a ticket that fails either test cannot be cancelled from this dialog.
  if (const auto forward = repairForwardMove(ticket.status); ticket.isOpen() && forward) {
    column->addWidget(Divider{}.build());
    column->addWidget(Text{.text = "Move this ticket forward"_tr, .weight = Weight::semiBold}.build());
    const QString next = forward->first;
    // Stays null for every move but the one to completed, and the press handler takes that to mean
    // no cost.
    QLineEdit* finalCost = nullptr;
    auto* row = new QWidget;
    auto* moves = new QHBoxLayout(row);
    moves->setContentsMargins({});
    moves->setSpacing(10);
    if (next == repair_status::completed) {
      // Filled with the estimate as plain digits: an estimate of 4500 puts "4500" in the field,
      // and pressing the button without editing sends 4500 as the final cost.
      auto* field = TextField{.label = "Final Cost"_tr,
                              .hint = "Enter cost in PKR"_tr,
                              .text = ticket.estimatedCost ? QString::number(*ticket.estimatedCost) : QString()}
                        .build();
      field->setFixedWidth(160);
      finalCost = field->edit();
      finalCost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      moves->addWidget(field, 0, Qt::AlignBottom);
    }
    QPointer<QLineEdit> costField(finalCost);
    moves->addWidget(Button{.label = moveLabel(next),
                            .onPress =
                                [dialog, move = actions.move, next, costField] {
                                  // The cost is read before closing because the field goes away
                                  // with the dialog; the delayed call carries the value, not the
                                  // widget. With "1500.50" typed it carries 1500.
                                  const std::optional<Rupees> cost =
                                      costField ? typedRepairCost(costField->text()) : std::nullopt;
                                  closingThen(dialog, [move, next, cost] { move(next, cost); })();
                                }}
                         .build(),
                     0, Qt::AlignBottom);
    moves->addStretch();
    column->addWidget(row);
    column->addWidget(Button{.label = "Cancel ticket"_tr,
                             .onPress = closingThen(dialog, actions.cancelTicket),
                             .type = ButtonType::text,
                             .text = QColor(colour::error)}
                          .build(),
                      0, Qt::AlignLeading);
  }

  // This row is there for every status, unlike the block above. The job slip is wired without
  // closingThen, so the dialog stays open and the slip can be asked for again.
  column->addWidget(
      Row{Button{.label = "Delete"_tr,
                 .icon = Icon::trash,
                 .onPress = closingThen(dialog, actions.remove),
                 .type = ButtonType::text,
                 .text = QColor(colour::error)},
          Stretch{},
          Button{.label = "Job slip"_tr, .icon = Icon::print, .onPress = actions.jobSlip, .type = ButtonType::outlined},
          Button{.label = "Edit"_tr,
                 .icon = Icon::edit,
                 .onPress = closingThen(dialog, actions.edit),
                 .type = ButtonType::outlined}}
          .gap(10)
          .build());
  // As wide as 520 px allows inside the window.
  body->setMinimumWidth(qMin(520, parent ? parent->window()->width() - 96 : 520));
  dialog->setScrollingBody(body);
  return dialog;
}

}  // namespace kelvaro
