/*
 * Puts the program's questions to the user as coroutines: each opens a dialog, suspends until the
 * dialog's finished signal, and returns the answer, so the event loop keeps running meanwhile.
 * Confirmations and the owner's PIN share one dialog builder, while file choices use Qt's file
 * dialog. The dialogs delete themselves on closing, so results are taken from the signal or
 * checked through a QPointer. A file-wide pointer leads to the prompts made last.
 */
#include "desktop/app/window_prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "core/services/dovra_service.h"
#include "core/services/owner_approval.h"
#include "l10n/app_trans.h"
#include "ui/feedback/toast.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

QLabel* plainLabel(const QString& text, qreal size, ui::Weight weight, QRgb colour) {
  auto* label = new QLabel(text);
  // Titles and messages may carry names or other data; as plain text, any markup in them is shown
  // and not interpreted.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(ui::textFont(size, weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  return label;
}

// A small dialog over the window with a title, a message, what is asked and two buttons; deleted when closed.
QDialog* questionDialog(QWidget& window, const QString& title, const QString& message, QWidget* extra,
                        const QString& confirmLabel, bool destructive) {
  auto* dialog = new QDialog(&window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->setModal(true);
  auto* cancel = ui::Button{.label = "cancel"_tr, .type = ui::ButtonType::text}.build();
  auto* confirm = ui::Button{.label = confirmLabel,
                             .background = destructive ? QColor(ui::colour::error) : QColor()}
                      .build();
  // Both buttons end in QDialog::finished, with Rejected or Accepted, and that is what the callers
  // wait for.
  QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
  QObject::connect(confirm, &QAbstractButton::clicked, dialog, &QDialog::accept);
  // Enter confirms, also when the question is a destructive one.
  confirm->setDefault(true);
  ui::Column{
      plainLabel(title, 18, ui::Weight::bold, ui::colour::ink),
      plainLabel(message, 14, ui::Weight::regular, ui::colour::slate),
      extra ? ui::Item(extra) : ui::Item(ui::Space{0}),
      ui::Row{ui::Stretch{}, cancel, confirm},
  }
      .margins({24, 24, 24, 20})
      .gap(ui::metric::rowGap)
      .attachTo(dialog);
  dialog->setMinimumWidth(360);
  return dialog;
}

}  // namespace

namespace {

// Not owned; set by the constructor and read by current().
WindowPrompts* shown = nullptr;

}  // namespace

WindowPrompts::WindowPrompts(QWidget& window) : window_(window), toasts_(std::make_unique<ui::ToastHost>(&window)) {
  shown = this;
}

WindowPrompts::~WindowPrompts() {
  // Newer prompts may have taken the place already; these must not clear it.
  if (shown == this) shown = nullptr;
}

WindowPrompts& WindowPrompts::current() {
  if (!shown) throw std::logic_error("The window's prompts are used before the window is made.");
  return *shown;
}

void WindowPrompts::show(Toast toast) { toasts_->show(std::move(toast)); }

QCoro::Task<bool> WindowPrompts::confirm(Confirmation question) {
  QPointer<QDialog> dialog = questionDialog(window_, question.title, question.message, nullptr,
                                            question.confirmLabel.isEmpty() ? QString("OK"_tr) : question.confirmLabel,
                                            question.destructive);
  // open() returns at once, unlike exec(), and runs no nested event loop; the wait is the co_await
  // below.
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  co_return result == QDialog::Accepted;
}

// Gives true without asking when there is no service or approval is not enabled. Otherwise it asks
// again after each wrong PIN, until the PIN is right, the dialog is cancelled or the tries are
// locked.
QCoro::Task<bool> WindowPrompts::askOwnerApproval(QString reason) {
  auto* dovra = Services::maybeFind<DovraService>();
  if (!dovra) co_return true;
  OwnerApproval approval(*dovra);
  if (!approval.isEnabled()) co_return true;
  for (;;) {
    // Checked before each question, so the wrong try that sets the lock leads to this message on
    // the next round and not to another dialog. With 30 seconds left it reads "Try again in 30 s."
    if (const int locked = approval.lockedSeconds(); locked > 0) {
      show({.kind = ToastKind::error,
            .title = "Owner PIN"_tr,
            .message = "Too many wrong tries. Try again in @n s."_tr.trParams({{"n", locked}}),
            .duration = std::chrono::milliseconds(4000)});
      co_return false;
    }
    auto* field = ui::TextField{.label = "Owner PIN"_tr, .obscured = true, .maxLength = 8}.build();
    QPointer<QDialog> dialog = questionDialog(window_, "Owner approval"_tr, reason, field, "Approve"_tr, false);
    // Kept outside the dialog, because the field goes with the dialog once it closes.
    QString typed;
    QObject::connect(field->edit(), &QLineEdit::textChanged, dialog, [&typed](const QString& text) { typed = text; });
    dialog->open();
    field->edit()->setFocus();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (result != QDialog::Accepted) co_return false;
    if (approval.verify(typed)) co_return true;
    show({.kind = ToastKind::error, .title = "Owner PIN"_tr, .message = "Wrong PIN."_tr,
          .duration = std::chrono::milliseconds(4000)});
  }
}

QCoro::Task<std::optional<QString>> WindowPrompts::chooseFileToSave(FileRequest request) {
  QPointer<QFileDialog> dialog = new QFileDialog(&window_, request.title, request.suggestedName, request.filter);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->selectFile(request.suggestedName);
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  // Unlike confirm(), this reads the dialog after the wait, so the pointer must be checked first:
  // it is null once the dialog has been deleted. Cancelling and an empty selection both give no
  // value.
  if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().front();
}

QCoro::Task<std::optional<QString>> WindowPrompts::chooseFileToOpen(FileRequest request) {
  QPointer<QFileDialog> dialog = new QFileDialog(&window_, request.title, QString(), request.filter);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Limits the choice to one file that exists, so the first entry of the selection is the whole
  // answer.
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().front();
}

}  // namespace kelvaro
