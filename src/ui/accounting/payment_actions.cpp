/*
 * Runs what can be done with one payment from start to end. `showPaymentActions` opens the sheet,
 * waits for its result code and then either opens the receipt or hands the change to
 * `PaymentChanges`, which gets `askPaymentReason` as a callback. A correction goes one step
 * further and opens a new voucher form filled from the old voucher. Each wait may outlast the page
 * it began on, so widgets needed afterwards are held in `QPointer` and checked before use.
 */
#include "ui/accounting/payment_actions.h"

#include <QLineEdit>
#include <QPointer>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "documents/ledger/payment_receipt_document.h"
#include "l10n/app_trans.h"
#include "modules/accounting/payment_changes.h"
#include "modules/ledger/ledger_person.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

PaymentSheet::PaymentSheet(const Voucher& voucher, QWidget* parent)
    : DialogFrame({.title = voucher.number, .cancelLabel = "Close"_tr}, parent) {
  QString when = DateFormatter::toDisplay(voucher.date);
  // The separator comes only with an account name, so a voucher without one shows the date alone.
  if (const QString account = voucher.accountName.value_or(QString()); !account.isEmpty()) when += u" · "_s + account;
  struct Action {
    Choice choice;
    QString title;
    QString subtitle;
    Icon icon;
    QRgb colour;
  };
  const Action actions[] = {
      {receipt, "View receipt"_tr, "Print or share this payment"_tr, Icon::receipt, colour::primary},
      {correct, "Correct this payment"_tr, "Undo it and enter the right one"_tr, Icon::edit, colour::warning},
      {reverse, "Reverse this payment"_tr, "Cancel it; the balance goes back as before"_tr, Icon::cancel,
       colour::error},
  };
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(metric::labelGap);
  column->addWidget(
      Row{Text{.text = when, .colour = colour::slate}, Stretch{},
          Text{.text = PkrFormatter::format(voucher.amount), .weight = Weight::bold, .colour = colour::primary}}
          .build());
  column->addWidget(Divider{}.build());
  for (const Action& action : actions) {
    // The choice is captured by value, since the table of actions ends with the constructor while
    // the button lives on. Pressing it finishes the sheet with the choice as its result code.
    auto* button = Button{.label = action.title,
                          .icon = action.icon,
                          .onPress = [this, choice = action.choice] { done(choice); },
                          .type = ButtonType::text,
                          .fullWidth = true,
                          .text = QColor(action.colour)}
                       .build();
    button->setToolTip(action.subtitle);
    button->setAccessibleDescription(action.subtitle);
    // Choices run on from `receipt`, so 10, 11 and 12 land in slots 0, 1 and 2. A new choice must
    // follow without a gap and needs a larger `actions_`.
    actions_[action.choice - receipt] = button;
    column->addWidget(button);
    column->addWidget(Text{.text = action.subtitle, .size = 12, .colour = colour::slate}.build());
  }
  setBody(body);
  // Each action finishes the sheet by itself, which leaves nothing to confirm.
  confirmButton()->hide();
}

PushButton* PaymentSheet::actionButton(Choice choice) const {
  return actions_[choice - receipt];
}

QCoro::Task<std::optional<QString>> askPaymentReason(QWidget* over) {
  // The dialog may be destroyed while this coroutine waits, for instance along with its parent
  // window; the pointer then turns null.
  QPointer<DialogFrame> dialog = new DialogFrame(
      {.title = "Why is this payment being changed?"_tr, .confirmLabel = "Continue"_tr, .cancelLabel = "Cancel"_tr},
      over ? over->window() : nullptr);
  auto* field =
      TextField{.label = "Reason"_tr, .hint = "e.g. entered twice, wrong amount"_tr, .maxLength = 200}.build();
  QLineEdit* reason = field->edit();
  dialog->setBody(field);
  // A blank reason is no reason: the dialog stays.
  dialog->onConfirm([dialog, reason] {
    if (dialog && !reason->text().trimmed().isEmpty()) dialog->accept();
  });
  dialog->open();
  reason->setFocus();
  const int result = co_await untilFinished(dialog.data());
  // The dialog is tested before the text is read, because the line edit is a plain pointer into it
  // and dies with it.
  if (result != QDialog::Accepted || !dialog) co_return std::nullopt;
  co_return reason->text().trimmed();
}

QCoro::Task<> showPaymentActions(QWidget* over, PaymentActionParts parts, Shared<Voucher> voucher,
                                 LedgerPerson person) {
  QPointer<QWidget> page(over);
  QPointer<PaymentSheet> sheet = new PaymentSheet(*voucher, over ? over->window() : nullptr);
  sheet->open();
  const int choice = co_await untilFinished(sheet.data());
  // A sheet that was closed gives a code such as `QDialog::Rejected`, which is 0. The choices
  // start at 10, so neither that nor `Accepted`, which is 1, can pass for one of them.
  if (!page || (choice != PaymentSheet::receipt && choice != PaymentSheet::correct && choice != PaymentSheet::reverse))
    co_return;

  if (choice == PaymentSheet::receipt) {
    // Only a customer's receipt or a supplier's payment has a receipt of its own.
    if (const auto entry = documents::paymentEntryFromVoucher(voucher)) {
      co_await documents::openPaymentReceipt(parts.form.openDocument, *entry, person);
    }
    co_return;
  }

  const PaymentChange kind = choice == PaymentSheet::correct ? PaymentChange::correct : PaymentChange::reverse;
  PaymentChanges changes(parts.dovra, parts.form.parts.accounting, parts.form.parts.prompts);
  // The first callback asks for the reason over the page, the second tells whether the page still
  // exists. Both hold the `QPointer` and not the raw widget, as they may be called after a wait.
  const bool changed = co_await changes.change(
      voucher, kind, [page]() { return askPaymentReason(page); }, [page] { return !page.isNull(); });
  // A reversal is complete at this point, and a change that did not happen must not lead to a
  // second voucher. After a correction of 500 the form opens with 500 and the same voucher type,
  // ready to be put right.
  if (!changed || !page || kind != PaymentChange::correct) co_return;
  // The right payment is a new voucher of its own, begun from the old one.
  VoucherFormDialog::open(page, parts.form, voucher->type,
                          {.amount = voucher->amount,
                           .description = voucher->description.value_or(QString()),
                           .partyName = voucher->partyName.value_or(QString()),
                           .partyPhone = voucher->partyPhone.value_or(QString()),
                           .partyType = voucher->partyType});
}

}  // namespace kelvaro::ui
