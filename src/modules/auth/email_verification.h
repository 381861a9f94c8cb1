#pragma once

#include <QString>
#include <memory>

#include <QCoro/QCoroTask>

#include "core/state/screen_controller.h"
#include "platform/text.h"

namespace kelvaro {

class ApiError;
class UserPrompts;

/// The confirmation of a new owner's e-mail address with the 6-digit code that the server e-mails: whether to
/// ask for it, and the steps of the code dialog. Its toasts go through `prompts`, which must outlive its calls.
class EmailVerification {
public:
  explicit EmailVerification(UserPrompts& prompts);

  /// Whether the server says the signed-in user's address is unconfirmed; false in an offline session, without a
  /// definite answer and on any failure.
  static QCoro::Task<bool> isUnconfirmed();

  /// The dialog's error text, translated; none while there is nothing to show.
  const FieldValue<OptionalText>& error() const { return state_->error; }
  /// True while a code is being confirmed.
  const FieldValue<bool>& busy() const { return state_->busy; }

  /// Sends the code, trimmed, when it has 6 characters: whether the server confirmed it (then a toast says so).
  QCoro::Task<bool> confirm(QString code);
  /// Asks for a new code; each call sends a request.
  QCoro::Task<> resend();

  /// The server's own "message", or that the server could not be reached; translated.
  static QString messageOf(const ApiError& error);

private:
  struct State {
    FieldValue<OptionalText> error{std::nullopt};
    FieldValue<bool> busy{false};
  };

  UserPrompts& prompts_;
  /// Shared with the calls in flight, which may outlive the dialog.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kelvaro
