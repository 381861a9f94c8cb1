/*
 * Asks the shop server about the signed-in user's e-mail address, sends the typed code and
 * requests another one. Errors and the busy flag reach the dialog through the shared state,
 * successes through toasts. `confirm` and `resend` copy the state pointer and the prompts
 * reference into locals before they wait, because the object may be gone when the answer comes;
 * after a `co_await` they must not touch members.
 */
#include "modules/auth/email_verification.h"

#include "core/interaction/user_prompts.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "l10n/app_trans.h"

namespace kelvaro {

EmailVerification::EmailVerification(UserPrompts& prompts) : prompts_(prompts) {}

QCoro::Task<bool> EmailVerification::isUnconfirmed() {
  auto* session = Services::maybeFind<AuthService>();
  auto* api = Services::maybeFind<ApiService>();
  if (!session || !api || session->isOfflineSession().value()) co_return false;
  const ApiResult answer = co_await api->get(u"/auth/me"_s);
  if (!answer) co_return false;
  // Only an explicit false counts: a missing or null flag is no reason to nag.
  co_return json::member(json::member(answer->body, "user"), "email_verified") == Json(false);
}

QCoro::Task<bool> EmailVerification::confirm(QString code) {
  const std::shared_ptr<State> state = state_;
  UserPrompts& prompts = prompts_;
  const QString trimmed = code.trimmed();
  // The length is checked after trimming: " 123456 " is sent as "123456", while "12345" stops here
  // without a request.
  if (trimmed.size() != 6) {
    state->error.set(QString("Enter the 6-digit code."_tr));
    co_return false;
  }
  auto* api = Services::maybeFind<ApiService>();
  if (!api) co_return false;
  state->busy.set(true);
  state->error.set(std::nullopt);
  const ApiResult answer = co_await api->post(u"/auth/verify-email"_s, Json{{"code", trimmed.toStdString()}});
  // Lowered before the answer is looked at, so that success and failure both leave the dialog
  // usable.
  state->busy.set(false);
  if (!answer) {
    state->error.set(messageOf(answer.error()));
    co_return false;
  }
  prompts.success("Email confirmed"_tr);
  co_return true;
}

QCoro::Task<> EmailVerification::resend() {
  const std::shared_ptr<State> state = state_;
  UserPrompts& prompts = prompts_;
  auto* api = Services::maybeFind<ApiService>();
  if (!api) co_return;
  const ApiResult answer = co_await api->post(u"/auth/resend-verification"_s);
  if (answer) {
    prompts.success("Code sent"_tr, "Check your email."_tr);
  } else {
    state->error.set(messageOf(answer.error()));
  }
}

QString EmailVerification::messageOf(const ApiError& error) {
  // Without a response, or with a "message" that is missing, empty or no string, the general text
  // below is used.
  if (error.response()) {
    const Json& message = json::member(error.response()->body, "message");
    if (message.is_string() && !message.get<std::string>().empty()) {
      return QString::fromStdString(message.get<std::string>());
    }
  }
  return "Could not reach the server. Try again."_tr;
}

}  // namespace kelvaro
