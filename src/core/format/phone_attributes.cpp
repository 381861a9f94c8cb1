#include "core/format/phone_attributes.h"

#include <algorithm>

#include "platform/text.h"

namespace kelvaro {
namespace {

template <std::size_t size>
QString labelOf(const std::array<PhoneAttribute, size>& attributes, QStringView code) {
  const auto found = std::ranges::find_if(attributes, [&](const PhoneAttribute& each) { return each.code == code; });
  return found == attributes.end() ? QString() : found->label.tr();
}

}  // namespace

QString PhoneAttributes::ptaLabel(QStringView code) {
  return labelOf(ptaStatuses, code);
}

QString PhoneAttributes::gradeLabel(QStringView code) {
  return labelOf(grades, code);
}

QStringList PhoneAttributes::inspectionNames(const QStringList& codes) {
  QStringList names;
  for (const QString& code : codes) {
    const auto found =
        std::ranges::find_if(inspectionChecks, [&](const PhoneAttribute& each) { return each.code == code; });
    names << (found == inspectionChecks.end() ? code : QString::fromUtf8(found->label.source()));
  }
  return names;
}

std::optional<int> PhoneAttributes::parseBattery(QStringView text) {
  const auto percent = parseInteger(digitsOf(text));
  if (!percent || *percent <= 0) return std::nullopt;
  return int(std::min<qint64>(*percent, 100));
}

QString toString(BatteryBand band) {
  switch (band) {
    case BatteryBand::good:
      return QStringLiteral("BatteryBand.good");
    case BatteryBand::fair:
      return QStringLiteral("BatteryBand.fair");
    case BatteryBand::service:
      return QStringLiteral("BatteryBand.service");
  }
  return {};
}

std::optional<BatteryBand> PhoneAttributes::batteryBand(QStringView text) {
  const auto percent = parseBattery(text);
  if (!percent) return std::nullopt;
  if (*percent >= 85) return BatteryBand::good;
  return *percent >= 75 ? BatteryBand::fair : BatteryBand::service;
}

}  // namespace kelvaro
