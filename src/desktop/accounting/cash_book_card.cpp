/*
 * Shows whether the automatic cash book is on and lets the user switch it. The card keeps no state
 * of its own: it draws what the runner reports and is redrawn by the runner's revision signal, so
 * a switch made here comes back the same way as one made elsewhere. Turning it on goes through a
 * dialog that hands back an amount, and the card passes that to the runner. Failures of either
 * switch are told to the user.
 */
#include "desktop/accounting/cash_book_card.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <exception>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "modules/accounting/cash_book_runner.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// The account name decides the body: with a name the dialog shows a sentence, without one a field.
// The field's pointer stays null in the first case, and the code below tells the cases apart by
// it.
ui::DialogFrame* openTurnOnCashBook(QWidget* over, std::optional<QString> accountName,
                                    std::function<void(Rupees openingCash)> onTurnOn) {
  using namespace ui;
  auto* dialog = new DialogFrame({.title = "cashBookTurnOn"_tr,
                                  .message = "cashBookExplain"_tr,
                                  .confirmLabel = "cashBookTurnOn"_tr,
                                  .cancelLabel = "cancel"_tr},
                                 over ? over->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QLineEdit* amount = nullptr;
  if (accountName) {
    dialog->setBody(Text{.text = "cashBookUsesAccount"_tr.trParams({{"name", *accountName}})}.build());
  } else {
    auto* field = TextField{.label = "cashBookOpeningCash"_tr, .hint = "PKR 0"_tr, .maxLength = 12}.build();
    amount = field->edit();
    // Digits alone are accepted, so neither a minus sign nor a separator can be typed. An empty
    // field is valid too.
    amount->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), amount));
    amount->setInputMethodHints(Qt::ImhDigitsOnly);
    dialog->setBody(field);
  }
  dialog->onConfirm([dialog = QPointer(dialog), amount, onTurnOn = std::move(onTurnOn)] {
    // The amount is read before the dialog closes, because the field belongs to the dialog and
    // goes with it.
    const Rupees openingCash = amount ? PkrFormatter::parse(amount->text()) : 0;
    if (dialog) dialog->accept();
    // Runs after accept(), so a message from the callback doesn't appear over a dialog still
    // waiting for an answer.
    onTurnOn(openingCash);
  });
  dialog->open();
  if (amount) amount->setFocus();
  return dialog;
}

CashBookCard::CashBookCard(CashBookRunner& runner, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), runner_(runner), prompts_(prompts), shown_(new ui::PartHolder) {
  ui::Column{shown_}.attachTo(this);
  // The connection is a member, which ties the listening to the card's life.
  watching_ = runner_.revision().changed().connect([this] { refresh(); });
  refresh();
}

void CashBookCard::refresh() {
  using namespace ui;
  const bool on = runner_.isEnabled();
  if (!on) {
    shown_->setPart(AlertCard{
        {.colour = QColor(colour::slate),
         .icon = Icon::flash,
         .title = "cashBookOffTitle"_tr,
         .message = "cashBookOffDesc"_tr,
         .actionLabel = QString("cashBookTurnOn"_tr),
         .onAction = [this] { turnOn(); },
         .closable =
             false}}.build());
    // The day is read further down, where the cash book is known to be on.
    return;
  }
  const std::optional<DateTime> since = runner_.since();
  shown_->setPart(AlertCard{
      {.colour = QColor(colour::success),
       .icon = Icon::checkCircle,
       .title = "cashBookOnTitle"_tr,
       .message = "cashBookOnDesc"_tr.trParams({{"date", since ? DateFormatter::toDisplay(*since) : QString()}}),
       .actionLabel = QString("cashBookTurnOff"_tr),
       .onAction = [this] { turnOff(); },
       .closable =
           false}}.build());
}

ui::DialogFrame* CashBookCard::turnOn() {
  // The drawer is read when the button is pressed, so the dialog fits the accounts of that moment.
  const CashBookRunner::Drawer drawer = runner_.drawer();
  // The amount is asked only where the runner puts it; a cash account of the shop's own keeps its balance.
  const std::optional<QString> named =
      drawer.takesOpeningCash ? std::nullopt : std::optional(drawer.first ? drawer.first->name : QString());
  // The dialog can outlive the card, hence the guarded pointer. By the time enable() throws the
  // dialog has closed, so the message goes through the prompts.
  return openTurnOnCashBook(this, named, [card = QPointer(this)](Rupees openingCash) {
    if (!card) return;
    try {
      card->runner_.enable(openingCash);
    } catch (const std::exception& failure) {
      card->prompts_.error("error"_tr, QString::fromUtf8(failure.what()));
    }
  });
}

void CashBookCard::turnOff() {
  tellingFailure(prompts_, [this] { runner_.disable(); });
}

}  // namespace kelvaro
