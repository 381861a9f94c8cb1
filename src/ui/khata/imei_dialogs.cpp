/*
 * Shows the two dialogs and the banner for an IMEI that stands on more than one phone record. The
 * duplicate question is built from the record it carries, and the chosen action comes back through
 * a coroutine that resumes when the dialog finishes. The conflict banner and the conflict list
 * both get their data from ImeiLedger::stockConflicts on the phones box, so they agree on what a
 * conflict is. Callbacks and coroutines here can outlive a dialog, so dialogs are held in QPointer
 * and tested before they are used again.
 */
#include "ui/khata/imei_dialogs.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/khata/imei_ledger.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/text.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The stretch between label and value pushes the value to the far edge of the row.
QWidget* detailRow(const QString& label, QWidget* value) {
  QWidget* row =
      ui::Row{ui::Text{.text = label, .size = 13, .colour = ui::colour::slate}, ui::Stretch{}, value}.build();
  return row;
}

// The label and value are separate widgets, so the row itself gets a joined name such as "Buyer:
// Ali" for screen readers.
QWidget* detailRow(const QString& label, const QString& value) {
  QWidget* row = detailRow(label, ui::Text{.text = value, .weight = ui::Weight::semiBold}.build());
  row->setAccessibleName(label + u": "_s + value);
  return row;
}

// Dereferences the record without a test, so callers must rule out a question without one first,
// as ask() does.
QWidget* questionBody(const DuplicatePhoneQuestion& question) {
  using namespace ui;
  const PhoneRecord& phone = *question.record;
  const bool sold = question.isSold();
  auto* details = new QWidget;
  auto* rows = new QVBoxLayout(details);
  rows->setContentsMargins({});
  rows->setSpacing(8);
  if (sold) {
    // A sold record may lack its sale details: a missing sell date falls back to the buy date, a
    // missing price to 0, and a missing buyer leaves the row out.
    rows->addWidget(detailRow("soldOnLabel"_tr, DateFormatter::toDisplay(phone.sellDate.value_or(phone.buyDate))));
    rows->addWidget(detailRow("sellPriceLabel"_tr, PkrFormatter::format(phone.sellPrice.value_or(0))));
    if (!orEmpty(phone.buyerName).isEmpty()) rows->addWidget(detailRow("buyerLabel"_tr, *phone.buyerName));
  } else {
    rows->addWidget(detailRow("buyDate"_tr, DateFormatter::toDisplay(phone.buyDate)));
    // What the shop paid is shown only to those who may see buy prices.
    rows->addWidget(
        detailRow("purchasePriceLabel"_tr, Access::canSeeCost() ? PkrFormatter::format(phone.buyPrice) : u"—"_s));
  }
  // Installment is tested before sold, so a phone for which both hold gets the installment pill.
  const StatusPill status = question.isOnQist() ? StatusPill{.text = "onInstallment"_tr, .tone = PillTone::warning}
                            : sold              ? StatusPill{.text = "sold"_tr, .tone = PillTone::info}
                                                : StatusPill{.text = "inStock"_tr, .tone = PillTone::success};
  // A pill is a widget, so this goes through the overload that sets no accessible name; the next
  // statement sets it by hand.
  QWidget* statusRow = detailRow("statusColumn"_tr, new PillView(status.text, status.tone));
  statusRow->setAccessibleName("statusColumn"_tr + u": "_s + status.text);
  rows->addWidget(statusRow);
  // A count of 1 adds no row; from 2 on the number is shown.
  if (question.historyCount > 1) rows->addWidget(detailRow("historyLabel"_tr, QString::number(question.historyCount)));

  QWidget* warnings = nullptr;
  if (!question.warnings.isEmpty()) {
    auto* box = new AlertCardView({.colour = QColor(colour::warning),
                                   .icon = Icon::warning,
                                   .message = question.warnings.join(u"\n"_s),
                                   .closable = false});
    warnings = box;
  }
  return Column{Text{.text = phone.brand + u' ' + phone.model, .size = 15, .weight = Weight::semiBold},
                Text{.text = "IMEI @v1"_tr.trParams({{"v1", question.imei}}), .colour = colour::slate},
                Card{details, 14}, warnings ? Item(warnings) : Item(Space{0}),
                Text{.text = sold ? "buyAgainQuestion"_tr : "alreadyInStockQuestion"_tr}}
      .gap(10)
      .build();
}

}  // namespace

QCoro::Task<std::optional<DuplicatePhoneAction>> WindowDuplicatePhoneDialog::ask(DuplicatePhoneQuestion question) {
  // Must come before the body is built, which reads the record. The caller gets the same answer as
  // for a cancelled dialog.
  if (!question.record) co_return std::nullopt;
  const bool sold = question.isSold();
  QPointer dialog = new ui::DialogFrame({.title = "duplicateImeiFound"_tr,
                                         .confirmLabel = sold ? "buyAgain"_tr : "viewPhone"_tr,
                                         .cancelLabel = "cancel"_tr},
                                        window_);
  // Shared between the button callbacks and this coroutine, so the choice can still be read after
  // the dialog and its callbacks are gone.
  auto chosen = std::make_shared<std::optional<DuplicatePhoneAction>>();
  dialog->setBody(questionBody(question));
  // Editing is offered only for a phone still in stock; for a sold one the confirm button is the
  // single action.
  if (!sold) {
    dialog->addButton("editDetails"_tr, [dialog, chosen] {
      *chosen = DuplicatePhoneAction::edit;
      if (dialog) dialog->accept();
    });
  }
  // The confirm button means "buy again" for a sold phone and "view" otherwise, matching the label
  // chosen from the same flag above.
  dialog->onConfirm([dialog, chosen, sold] {
    *chosen = sold ? DuplicatePhoneAction::buyAgain : DuplicatePhoneAction::view;
    if (dialog) dialog->accept();
  });
  dialog->open();
  const int result = co_await untilFinished(dialog.data());
  // Cancel or any other way of closing gives no choice, whatever `chosen` holds.
  if (result != QDialog::Accepted) co_return std::nullopt;
  co_return *chosen;
}

QWidget* buildImeiConflictAlert(DovraService& dovra, const QString& shopId, std::function<void()> onReview) {
  const auto conflicts = ImeiLedger::stockConflicts(dovra.box(boxes::phones).records(), shopId);
  if (conflicts.empty()) return nullptr;
  // The title counts the entries of `conflicts`, one per IMEI with its copies: one IMEI on three
  // records counts as 1, not 3.
  return new ui::AlertCardView(
      {.colour = QColor(ui::colour::error),
       .icon = ui::Icon::warning,
       .title = stockConflictTitle(qsizetype(conflicts.size())),
       .message = "One physical phone should be in stock once. This usually happens when two devices add the same "
                  "phone while offline. Remove the extra copy so stock and value are right."_tr,
       .actionLabel = QString("Review"_tr),
       .onAction = std::move(onReview)});
}

namespace {

// Lists the conflicts as the box holds them now into `layout`; each removal asks first, then lists them again.
void listConflicts(QVBoxLayout* layout, QPointer<ui::DialogFrame> dialog, DovraService& dovra, UserPrompts& prompts,
                   const QString& shopId) {
  using namespace ui;
  // takeAt hands over the layout item, which is deleted here, but not its widget. A rebuild is
  // started from a button inside these rows, so the widgets are hidden at once and deleted later,
  // from the event loop.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const auto conflicts = ImeiLedger::stockConflicts(dovra.box(boxes::phones).records(), shopId);
  if (conflicts.empty()) {
    layout->addWidget(Text{.text = "All clear — every IMEI is in stock once."_tr}.build());
    return;
  }
  for (const auto& [imei, copies] : conflicts) {
    layout->addWidget(Text{.text = "IMEI @v1"_tr.trParams({{"v1", imei}}), .weight = Weight::bold}.build());
    for (const auto& copy : copies) {
      const QString id = copy->clientId;
      // A copy of the record, because `conflicts` ends with this function while the button can be
      // pressed long after.
      const PhoneRecord shown = *copy;
      // The coroutine takes everything as parameters instead of captures. Parameters are copied
      // into its frame, whereas captures live in the closure, which may be destroyed with the
      // button while the question is still open.
      auto remove = [layout, dialog, &dovra, &prompts, shopId, shown] {
        [](QVBoxLayout* list, QPointer<DialogFrame> frame, DovraService* store, UserPrompts* asked, QString shop,
           PhoneRecord copyShown) -> QCoro::Task<> {
          // The right first: a user who may not remove is told so once, and asked nothing.
          if (Access::deny(permission::khataDelete, *asked)) co_return;
          // The dialog may be closed while this waits; then nothing is removed, even if the answer
          // was yes.
          const bool confirmed = co_await asked->confirm(removeCopyQuestion(copyShown));
          if (!confirmed || !frame) co_return;
          const auto done = refusingFailure([&] { return removeDuplicateCopy(*store, *asked, copyShown.clientId); });
          // A right taken away meanwhile was already told by the refusal itself.
          if (!done && done.error().message != Access::deniedMessage()) asked->error("Error"_tr, done.error().message);
          // Runs after a failed removal too, so the list shows what the box really holds.
          if (frame) listConflicts(list, frame, *store, *asked, shop);
        }(layout, dialog, &dovra, &prompts, shopId, shown);
      };
      QWidget* line =
          Row{Column{Text{.text = copy->brand + u' ' + copy->model, .weight = Weight::semiBold},
                     Text{.text = stockCopyLine(*copy), .size = 12.5, .colour = colour::slate}}
                  .gap(2),
              Stretch{}, Button{.label = "Remove this copy"_tr, .onPress = remove, .type = ButtonType::text}}
              .build();
      // Gives the whole row the same description that is shown under the phone's name.
      line->setAccessibleName(stockCopyLine(*copy));
      layout->addWidget(line);
    }
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
  }
}

}  // namespace

namespace {

// The dialog's coroutine holds its helpers by pointer: a reference parameter would dangle once the caller moves on.
QCoro::Task<> imeiConflicts(QWidget* over, DovraService* dovraOf, UserPrompts* promptsOf, QString shopId) {
  DovraService& dovra = *dovraOf;
  UserPrompts& prompts = *promptsOf;
  using namespace ui;
  QPointer dialog = new DialogFrame({.title = "Phones in stock twice"_tr, .confirmLabel = "Close"_tr}, over);
  // The dialog only informs, so the confirm button, labelled "Close", is enough.
  dialog->cancelButton()->hide();
  dialog->setMinimumWidth(520);
  auto* list = new QWidget;
  auto* layout = new QVBoxLayout(list);
  layout->setContentsMargins({});
  layout->setSpacing(8);
  dialog->setBody(list);
  // Filled before opening. The layout is also what later removals refill, so it has to stay the
  // body's layout as long as the dialog lives.
  listConflicts(layout, dialog, dovra, prompts, shopId);
  dialog->open();
  co_await untilFinished(dialog.data());
}

}  // namespace

// Not a coroutine itself: it turns the references into pointers and moves the shop id into the
// coroutine's frame.
QCoro::Task<> showImeiConflictsDialog(QWidget* over, DovraService& dovra, UserPrompts& prompts, QString shopId) {
  return imeiConflicts(over, &dovra, &prompts, std::move(shopId));
}

}  // namespace kelvaro
