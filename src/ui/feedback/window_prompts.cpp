#include "ui/feedback/window_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpressionValidator>

#include "l10n/app_trans.h"
#include "platform/folders.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/feedback/toast.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// Closing the system's file dialog hands the keyboard back to the window that owns it. Owned by the main window, it
// would bring that window over a dialog that asked for the file, which then waits hidden behind it.
QWidget* askingWindow(QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : window;
}

void giveBackTo(QWidget* asking) {
  if (!asking || !asking->isVisible()) return;
  asking->raise();
  asking->activateWindow();
}

}  // namespace

WindowPrompts::WindowPrompts(QWidget* window, OwnerPin ownerPin)
    : window_(window), toasts_(new ToastHost(window)), ownerPin_(std::move(ownerPin)) {}

void WindowPrompts::show(Toast toast) {
  toasts_->show(std::move(toast));
}

QCoro::Task<bool> WindowPrompts::confirm(Confirmation question) {
  QPointer dialog = new DialogFrame({.title = question.title,
                                     .message = question.message,
                                     .confirmLabel = question.confirmLabel,
                                     .cancelLabel = question.cancelLabel,
                                     .destructive = question.destructive,
                                     .icon = question.destructive ? Icon::warning : Icon::help,
                                     .iconColour = QColor(question.destructive ? colour::error : colour::primary)},
                                    window_);
  dialog->open();
  const int result = co_await untilFinished(dialog.data());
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
  const int result = co_await untilFinished(dialog.data());
  co_return mayProceed&& result == QDialog::Accepted;
}

QCoro::Task<bool> WindowPrompts::askOwnerApproval(QString reason) {
  if (!ownerPin_.isEnabled || !ownerPin_.verify || !ownerPin_.isEnabled()) co_return true;
  QPointer dialog = new DialogFrame(
      {.title = "Owner approval"_tr, .message = reason, .confirmLabel = "Approve"_tr, .icon = Icon::lock}, window_);
  auto* pin = TextField{.label = "Owner PIN"_tr, .hint = "Owner PIN"_tr, .obscured = true, .maxLength = 8}.build();
  pin->edit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), pin->edit()));
  dialog->setBody(pin);
  dialog->onConfirm([dialog, pin, owner = ownerPin_] {
    const auto locked = [&owner] { return owner.lockedSeconds ? owner.lockedSeconds() : 0; };
    const auto waitText = [](int seconds) {
      return "Too many wrong tries. Wait @n seconds."_tr.trParams({{"n", seconds}});
    };
    // While locked the PIN is not even checked, so a lock cannot be worn down by trying.
    if (const int seconds = locked(); seconds >= 1) {
      dialog->setError(waitText(seconds));
      return;
    }
    // An empty field is no try: Enter pressed again after a refusal must not count towards the lock.
    const QString typed = pin->edit()->text().trimmed();
    if (typed.isEmpty()) {
      pin->edit()->setFocus();
      return;
    }
    if (owner.verify(typed)) {
      dialog->accept();
      return;
    }
    pin->edit()->clear();
    pin->edit()->setFocus();
    const int seconds = locked();
    dialog->setError(seconds >= 1 ? waitText(seconds) : QString("Wrong PIN."_tr));
  });
  dialog->open();
  pin->edit()->setFocus();
  const int result = co_await untilFinished(dialog.data());
  const bool approved = result == QDialog::Accepted;
  if (approved && ownerPin_.approved) ownerPin_.approved(reason);
  co_return approved;
}

QCoro::Task<std::optional<QString>> WindowPrompts::chooseFileToSave(FileRequest request) {
  // A bare name is offered in the user's documents, not wherever the program was started from.
  QString suggested = request.suggestedName;
  if (!suggested.isEmpty() && QFileInfo(suggested).isRelative()) {
    suggested = QDir(Folders::system().documents()).filePath(suggested);
  }
  const QPointer asking = askingWindow(window_);
  QPointer dialog = new QFileDialog(asking, request.title, suggested, request.filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->open();
  const int result = co_await untilFinished(dialog.data());
  giveBackTo(asking);
  if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<std::optional<QString>> WindowPrompts::chooseFileToOpen(FileRequest request) {
  const QPointer asking = askingWindow(window_);
  QPointer dialog = new QFileDialog(asking, request.title, request.suggestedName, request.filter);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->open();
  const int result = co_await untilFinished(dialog.data());
  giveBackTo(asking);
  if (result != QDialog::Accepted || !dialog || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
  co_return dialog->selectedFiles().constFirst();
}

}  // namespace kelvaro::ui
