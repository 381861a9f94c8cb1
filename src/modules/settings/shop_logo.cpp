/*
 * Accepts an image by its size and first two bytes, stores it as base64 text under a key made from
 * the shop id, and decodes that text strictly when it is read.
 */
#include "modules/settings/shop_logo.h"

#include "core/settings/settings_keys.h"
#include "l10n/app_trans.h"

namespace kelvaro {

namespace {

bool isPng(const QByteArray& bytes) {
  // The size test comes first, so both indexed bytes exist.
  return bytes.size() > 4 && quint8(bytes[0]) == 0x89 && quint8(bytes[1]) == 0x50;
}

bool isJpeg(const QByteArray& bytes) {
  return bytes.size() > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8;
}

}  // namespace

std::optional<QByteArray> ShopLogo::read(const QString& shopId) const {
  const OptionalText stored = settings_.get(setting::shopLogo(shopId));
  if (!stored || stored->isEmpty()) return std::nullopt;
  // The abort flag turns text with an invalid character into no logo, not into partly decoded
  // bytes.
  auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return *std::move(decoded);
}

Result<> ShopLogo::save(const QString& shopId, const QByteArray& bytes) {
  if (bytes.isEmpty()) return refuse("That file is empty."_tr);
  // Exactly 614,400 bytes still pass; as base64 they take 819,200 characters.
  if (bytes.size() > maxBytes) return refuse("That image is too large. Choose one under 600 KB."_tr);
  if (!isPng(bytes) && !isJpeg(bytes)) return refuse("Choose a PNG or JPG image."_tr);
  settings_.put(setting::shopLogo(shopId), OptionalText(QString::fromLatin1(bytes.toBase64())));
  return {};
}

void ShopLogo::remove(const QString& shopId) {
  settings_.remove(setting::shopLogo(shopId).name);
}

}  // namespace kelvaro
