#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/result.h"
#include "core/settings/settings.h"

namespace kelvaro {

/// Each shop's logo, printed on its invoices: the image file's bytes, kept as base64 in the "settings" box. Only a
/// PNG or JPEG of at most 600 KB is kept; the image is not decoded.
class ShopLogo {
public:
  static constexpr qsizetype maxBytes = 614'400;

  explicit ShopLogo(Settings settings) : settings_(settings) {}

  /// The shop's logo; none when it has none or what is stored cannot be read.
  std::optional<QByteArray> read(const QString& shopId) const;
  /// Keeps the bytes as the shop's logo, in place of any earlier one. Refused, with the stored logo as it was, for
  /// an empty file, one above `maxBytes`, or one that is neither PNG nor JPEG by its first bytes.
  Result<> save(const QString& shopId, const QByteArray& bytes);
  void remove(const QString& shopId);

private:
  Settings settings_;
};

}  // namespace kelvaro
