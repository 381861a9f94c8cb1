#pragma once

#include "data/models/phone_record.h"

class QWidget;

namespace kelvaro {

/// Who a phone on qist was sold to and who stands guarantor: the sale day (when sold), the customer in blue and the
/// guarantor in orange, or a grey note when none was recorded. Empty lines are left out; a missing name reads "-".
struct QistPartiesCard {
  const PhoneRecord& phone;

  QWidget* build() const;
};

}  // namespace kelvaro
