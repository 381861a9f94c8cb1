#include "ui/feedback/window_prompts.h"

#include <QFileDialog>
#include <QPointer>
#include <QScopeGuard>

#include <QCoro/QCoroSignal>

#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/feedback/toast.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

WindowPrompts::WindowPrompts(QWidget* window, OwnerPin ownerPin)
    : window_(window), toasts_(new ToastHost(window)), ownerPin_(std::move(ownerPin)) {}

void WindowPrompts::show(Toast toast) {
  toasts_->show(std::move(toast));
}

QCoro::Task<bool> WindowPrompts::confirm(Confirmation question) {
  QPointer dialog = new DialogFrame({.title = question.title,
                                     .message = question.message,
                                     .confirmLabel = question.confirmLabel,
                                     .destructive = question.destructive},
                                    window_);
  dialog->open();
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  co_return result == QDialog::Accepted;
}

QCoro::Task<bool> WindowPrompts::confirmOverLimit(OverLimitQuestion question) {
  const bool mayProceed = question.mayProceed;
  QPointer dialog = new DialogFrame({.title = question.title,
                                     .message = question.message,
                                     .confirmLabel = question.proceedLabel,
                                     .cancelLabel = mayProceed ? QString("Cancel"_tr) : QString("OK"_tr),
                                     .confirmColour = QColor(colour::warning)},
                                    window_);
  if (!mayProceed) {
    // Only the way back is offered; the line in red says who may sell.
    dialog->confirmButton()->hide();
    dialog->setError(question.refusal);
  }
  dialog->open();
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  co_return mayProceed&& result == QDialog::Accepted;
}

QCoro::Task<bool> WindowPrompts::askOwnerApproval(QString reason) {
  if (!ownerPin_.isEnabled || !ownerPin_.verify || !ownerPin_.isEnabled()) co_return true;
  QPointer dialog =
      new DialogFrame({.title = "Owner approval"_tr, .message = reason, .confirmLabel = "Approve"_tr}, window_);
  auto* pin = TextField{.label = "Owner PIN"_tr, .obscured = true, .maxLength = 8}.build();
  dialog->setBody(pin);
  dialog->onConfirm([dialog, pin, verify = ownerPin_.verify] {
    if (verify(pin->edit()->text().trimmed())) {
      dialog->accept();
      return;
    }
    pin->edit()->clear();
    dialog->setError("Wrong PIN"_tr);
  });
  dialog->open();
  pin->edit()->setFocus();
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<QString>> WindowPrompts::chooseFileToSave(FileRequest request) {
  QPointer dialog = new QFileDialog(window_, request.title, request.suggestedName, request.filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->open();
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<std::optional<QString>> WindowPrompts::chooseFileToOpen(FileRequest request) {
  QPointer dialog = new QFileDialog(window_, request.title, request.suggestedName, request.filter);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->open();
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().constFirst();
}

}  // namespace kelvaro::ui
