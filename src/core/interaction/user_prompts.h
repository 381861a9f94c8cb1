#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

namespace kelvaro {

enum class ToastKind { info, success, error, warning };

/// A button on a toast. Using it closes the toast, as does a move to another page.
struct ToastAction {
  QString label;
  std::function<void()> handler;
};

/// A short message at the foot of the window. A new one replaces the one on screen; without a window it is dropped.
/// Title and message are the program's own texts, already translated by the caller.
struct Toast {
  ToastKind kind = ToastKind::info;
  QString title;
  QString message;
  std::chrono::milliseconds duration{3000};
  std::optional<ToastAction> action;
};

/// A yes-or-no question. `destructive` shows the confirming button in red.
struct Confirmation {
  QString title;
  QString message;
  QString confirmLabel;
  bool destructive = false;
  /// The button that answers no; "Cancel" when empty.
  QString cancelLabel;
};

/// The question asked when a qist sale would take the customer past their credit limit. Texts are already
/// translated. When `mayProceed` is false the user can only close it, and it answers false.
struct OverLimitQuestion {
  QString title;
  QString message;
  /// The line in red under the message, shown when the user may not proceed; may be empty.
  QString refusal;
  /// The button that sells all the same, shown only when the user may proceed.
  QString proceedLabel;
  bool mayProceed = false;
};

/// What a file dialog asks for. Filters are as the platform's dialogs take them ("PDF files (*.pdf)").
struct FileRequest {
  QString title;
  QString suggestedName;
  QString filter;
};

/// How logic speaks to the user without knowing about widgets. The window installs the real one; tests record what
/// was asked and answer as told. After every `co_await` the caller must check that what it works on still exists.
class UserPrompts {
public:
  virtual ~UserPrompts() = default;

  virtual void show(Toast toast) = 0;
  void success(QString title, QString message = {}) {
    show({.kind = ToastKind::success, .title = std::move(title), .message = std::move(message)});
  }
  void error(QString title, QString message = {}) {
    show({.kind = ToastKind::error,
          .title = std::move(title),
          .message = std::move(message),
          .duration = std::chrono::milliseconds(4000)});
  }
  void warning(QString title, QString message = {}) {
    show({.kind = ToastKind::warning,
          .title = std::move(title),
          .message = std::move(message),
          .duration = std::chrono::milliseconds(4000)});
  }
  void info(QString title, QString message = {}) {
    show({.kind = ToastKind::info, .title = std::move(title), .message = std::move(message)});
  }

  /// True only when the user confirmed; closing the question any other way is false.
  virtual QCoro::Task<bool> confirm(Confirmation question) = 0;
  /// True only when the user chose to sell over the limit. Without a dialog of its own it asks as `confirm` does,
  /// or, when the user may not proceed, shows the refusal as an error and answers false.
  virtual QCoro::Task<bool> confirmOverLimit(OverLimitQuestion question) {
    if (!question.mayProceed) {
      error(question.title, question.refusal.isEmpty() ? question.message : question.refusal);
      co_return false;
    }
    co_return co_await confirm({.title = std::move(question.title),
                                .message = std::move(question.message),
                                .confirmLabel = std::move(question.proceedLabel)});
  }
  /// True when the owner's PIN was given (the shop's PIN check decides), or when the shop has set no PIN.
  /// `reason` names the action, translated.
  virtual QCoro::Task<bool> askOwnerApproval(QString reason) = 0;
  /// The chosen path, or none when the user cancelled.
  virtual QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest request) = 0;
  virtual QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest request) = 0;
};

}  // namespace kelvaro
