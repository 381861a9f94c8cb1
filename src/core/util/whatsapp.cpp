#include "core/util/whatsapp.h"

#include "core/interaction/system_actions.h"

namespace kelvaro {

namespace {

const QString pakistan = u"92"_s;

}  // namespace

OptionalText WhatsApp::normalise(const OptionalText& phone) {
  QString digits = digitsOf(orEmpty(phone));
  if (digits.isEmpty()) return std::nullopt;
  if (digits.startsWith(u"00")) digits.remove(0, 2);
  if (digits.startsWith(u'0')) digits.replace(0, 1, pakistan);
  if (digits.size() <= 10 && !digits.startsWith(pakistan)) digits.prepend(pakistan);
  if (digits.size() < 11) return std::nullopt;
  return digits;
}

std::optional<QUrl> WhatsApp::link(const OptionalText& phone, const QString& message) {
  const OptionalText number = normalise(phone);
  if (!number) return std::nullopt;
  // As a URI component is encoded: everything but letters, digits and -_.!~*'() becomes %XX of its UTF-8 bytes.
  const QByteArray text = QUrl::toPercentEncoding(message, "!~*'()");
  return QUrl(u"https://wa.me/"_s + *number + u"?text="_s + QString::fromLatin1(text), QUrl::StrictMode);
}

bool WhatsApp::send(SystemActions& system, const OptionalText& phone, const QString& message) noexcept {
  try {
    const std::optional<QUrl> chat = link(phone, message);
    return chat && system.openLink(*chat);
  } catch (...) {
    // Whatever stopped the launch, the answer is that WhatsApp did not open.
    return false;
  }
}

}  // namespace kelvaro
