/*
 * Checks one value at a time and returns at the first rule it breaks, so an empty value gets the
 * "required" message and not one about form or length.
 */
#include "core/format/validators.h"

#include <QRegularExpression>

#include "l10n/app_trans.h"

namespace kelvaro {

std::optional<QString> Validators::email(const QString& value) {
  if (value.trimmed().isEmpty()) return "validatorEmailRequired"_tr.tr();
  static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+$"));
  if (!pattern.match(value).hasMatch()) return "validatorEmailInvalid"_tr.tr();
  return std::nullopt;
}

std::optional<QString> Validators::password(const QString& value) {
  if (value.isEmpty()) return "validatorPasswordRequired"_tr.tr();
  // `size()` counts UTF-16 units, so an emoji can count as two.
  if (value.size() < 6) return "validatorPasswordMinLength"_tr.tr();
  return std::nullopt;
}

std::optional<QString> Validators::passwordOrPin(const QString& value) {
  if (value.isEmpty()) return "validatorPasswordRequired"_tr.tr();
  return std::nullopt;
}

std::optional<QString> Validators::confirmPassword(const QString& value, const QString& first) {
  // Two empty values match, so refusing an empty password is left to that field's own check.
  if (value != first) return "validatorPasswordMismatch"_tr.tr();
  return std::nullopt;
}

std::optional<QString> Validators::minLength(const QString& value, const QString& field) {
  if (value.trimmed().size() < 2) return "validatorMinLengthMsg"_tr.trParams({{"field", field}, {"min", 2}});
  return std::nullopt;
}

std::optional<QString> Validators::name(const QString& value) {
  if (value.trimmed().isEmpty()) return "validatorNameRequired"_tr.tr();
  return std::nullopt;
}

}  // namespace kelvaro
