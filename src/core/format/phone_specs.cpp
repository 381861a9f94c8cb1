/*
 * Collects the parts that have something to show and joins them only at the end, so a part left
 * out leaves no stray separator. The overload for a record copies its fields into a `PhoneSpec`,
 * so both kinds of phone read alike.
 */
#include "core/format/phone_specs.h"

#include "core/format/labels.h"
#include "core/format/phone_attributes.h"
#include "l10n/app_trans.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QString phoneSpecLine(const PhoneSpec& phone) {
  QStringList parts;
  if (const auto ram = trimmedOrNone(phone.ram)) parts += *ram + u" RAM"_s;
  if (const auto storage = trimmedOrNone(phone.storage)) parts += *storage;
  if (const auto color = trimmedOrNone(phone.color)) parts += *color;
  if (trimmedOrNone(phone.condition)) parts += conditionLabel(*phone.condition);
  // An unknown code has an empty label and is skipped, not shown raw.
  if (const QString pta = PhoneAttributes::ptaLabel(orEmpty(phone.ptaStatus)); !pta.isEmpty()) parts += pta;
  // An empty optional is not greater than 0, so the dereference is reached only with a value; 0 is
  // left out as well.
  if (phone.batteryHealth > 0) parts += "Battery"_tr.tr() + u' ' + QString::number(*phone.batteryHealth) + u'%';
  if (phone.warrantyDays > 0) parts += "Warranty"_tr.tr() + u' ' + QString::number(*phone.warrantyDays) + u'd';
  return parts.join(u" · "_s);
}

QString phoneSpecLine(const PhoneRecord& phone) {
  return phoneSpecLine(PhoneSpec{.ram = phone.ram,
                                 .storage = phone.storage,
                                 .color = phone.color,
                                 .condition = phone.condition,
                                 .ptaStatus = phone.ptaStatus,
                                 .batteryHealth = phone.batteryHealth,
                                 .warrantyDays = phone.warrantyDays});
}

}  // namespace kelvaro
