#pragma once

#include <QString>
#include <optional>

namespace kelvaro {

/// The checks of the sign-in, registration and shop-setup forms. Each gives the translated message for a refused
/// value, and none for an accepted one.
class Validators {
public:
  /// Required after trimming; one "@" with text before it and a dot with text on both sides after it.
  static std::optional<QString> email(const QString& value);
  /// Required, and at least 6 characters; not trimmed.
  static std::optional<QString> password(const QString& value);
  /// Required only: a cashier's PIN of any length passes.
  static std::optional<QString> passwordOrPin(const QString& value);
  static std::optional<QString> confirmPassword(const QString& value, const QString& first);
  /// At least 2 characters after trimming; `field` names the field in the message as given.
  static std::optional<QString> minLength(const QString& value, const QString& field);
  /// Not blank after trimming.
  static std::optional<QString> name(const QString& value);
};

}  // namespace kelvaro
