#pragma once

#include <QString>
#include <QUrl>
#include <optional>

#include "platform/text.h"

namespace kelvaro {

class SystemActions;

/// Chat links that open WhatsApp on a customer's number with a message typed in.
class WhatsApp {
public:
  /// The number in international digits, as a chat link takes it: a national number ("0300-1234567") gets 92 in
  /// place of its 0, "0092" and "+92" lose their prefix, ten digits without the 0 get 92 in front. None when fewer
  /// than 11 digits remain. Anything but the digits 0 to 9 is dropped first.
  static OptionalText normalise(const OptionalText& phone);

  /// "https://wa.me/923001234567?text=..." with the message percent-encoded as a URI component; none when the
  /// number is unusable.
  static std::optional<QUrl> link(const OptionalText& phone, const QString& message);

  /// Opens the chat in WhatsApp or the browser. False when the number is unusable or the link could not be
  /// opened; never throws. The caller shows its own error.
  static bool send(SystemActions& system, const OptionalText& phone, const QString& message) noexcept;
};

}  // namespace kelvaro
