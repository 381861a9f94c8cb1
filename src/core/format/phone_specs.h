#pragma once

#include <QString>
#include <optional>

#include "data/models/phone_record.h"
#include "platform/text.h"

namespace kelvaro {

/// What a phone's one-line description is made of, as the phone record stores it.
struct PhoneSpec {
  OptionalText ram;
  OptionalText storage;
  OptionalText color;
  OptionalText condition;
  OptionalText ptaStatus;
  std::optional<qint64> batteryHealth;
  std::optional<qint64> warrantyDays;
};

/// "8GB RAM · 128GB · Blue · Good · PTA approved · Battery 87% · Warranty 30d": the parts that are there, in that
/// order, labels translated; "" when none is.
QString phoneSpecLine(const PhoneSpec& phone);
/// The same line for a phone of the khata.
QString phoneSpecLine(const PhoneRecord& phone);

}  // namespace kelvaro
