#include "core/services/refusal_message.h"

#include "core/services/api_service.h"

namespace kelvaro {

QString refusalMessage(const ApiError& error, const QString& fallback) {
  if (!error.response() || !error.response()->body.is_object()) return fallback;
  const auto message = error.response()->body.find("message");
  if (message == error.response()->body.end() || !message->is_string()) return fallback;
  return QString::fromStdString(message->get<std::string>());
}

}  // namespace kelvaro
