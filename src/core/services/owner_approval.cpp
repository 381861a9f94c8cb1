#include "core/services/owner_approval.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <array>
#include <chrono>

#include "core/constants/settings_keys.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

constexpr int rounds = 2000;
constexpr auto lockTime = 30s;

QString textOrEmpty(const std::optional<Value>& value) {
  const auto* text = value ? value->getIf<QString>() : nullptr;
  return text ? *text : QString();
}

QString newSalt() {
  std::array<quint32, 3> words{};
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toBase64(QByteArray::Base64UrlEncoding));
}

}  // namespace

QString OwnerApproval::pinCheckValue(QStringView pin) {
  const QString salt = newSalt();
  return salt + u':' + digest(salt, pin.trimmed());
}

bool OwnerApproval::isEnabled() const {
  return !textOrEmpty(store_.box(boxes::settings).get(settings_key::ownerPinHash)).isEmpty();
}

bool OwnerApproval::isValidPin(QStringView pin) {
  return pin.size() >= 4 && pin.size() <= 8 && std::ranges::all_of(pin, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

Result<> OwnerApproval::setPin(QStringView pin) {
  if (!isValidPin(pin)) return refuse("Use 4 to 8 digits."_tr);

  const QString salt = newSalt();
  const QString hash = digest(salt, pin);
  auto& settings = store_.box(boxes::settings);
  // One commit: a salt without its digest would leave a PIN that nothing verifies and nobody can change.
  store_.dovra().commit([&] {
    settings.put(settings_key::ownerPinSalt, salt);
    settings.put(settings_key::ownerPinHash, hash);
  });
  wrongTries_ = 0;
  lockedUntil_.reset();
  return {};
}

void OwnerApproval::clear() {
  auto& settings = store_.box(boxes::settings);
  store_.dovra().commit([&] {
    settings.remove(settings_key::ownerPinHash);
    settings.remove(settings_key::ownerPinSalt);
  });
}

bool OwnerApproval::verify(QStringView typed) {
  if (!isEnabled()) return true;
  if (lockedSeconds() > 0) return false;

  const auto& settings = store_.box(boxes::settings);
  const QString salt = textOrEmpty(settings.get(settings_key::ownerPinSalt));
  if (digest(salt, typed) == textOrEmpty(settings.get(settings_key::ownerPinHash))) {
    wrongTries_ = 0;
    lockedUntil_.reset();
    return true;
  }
  if (++wrongTries_ >= triesBeforeLock) {
    wrongTries_ = 0;
    lockedUntil_ = Clock::now() + lockTime;
  }
  return false;
}

int OwnerApproval::lockedSeconds() const {
  if (!lockedUntil_) return 0;
  const Duration left = *lockedUntil_ - Clock::now();
  return left > Duration::zero() ? int(std::chrono::floor<std::chrono::seconds>(left).count()) : 0;
}

QString OwnerApproval::digest(QStringView salt, QStringView pin) {
  QByteArray bytes = (salt.toString() + u':' + pin.toString()).toUtf8();
  for (int round = 0; round < rounds; ++round) bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

}  // namespace kelvaro
