#pragma once

#include <QString>
#include <vector>

#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;

enum class WarrantyState { active, expiringSoon, expired };

/// One thing the shop sold under warranty.
struct WarrantyItem {
  QString item;  ///< Brand and model of a phone; "2 × Fast Charger" for accessories.
  OptionalText imei;
  QString customer;  ///< "Walk-in" when the buyer gave no name.
  OptionalText customerPhone;
  DateTime soldAt;
  qint64 days = 0;  ///< At least 1.

  /// `days` calendar days after the sale, at the time of day of the sale.
  DateTime expiresAt() const { return soldAt.addDays(days); }
  /// Calendar days from `day` to the expiry day: 0 on that day, negative after it.
  qint64 daysLeft(DateTime day) const { return expiresAt().dayNumber() - day.dayNumber(); }
  /// Expired below 0 days left, ending soon up to 30, active beyond.
  WarrantyState stateAt(DateTime day) const;
};

/// What the shop sold with a warranty: the sold phones that carry warranty days, and the accessory sales of
/// products that carry them. Kept nowhere; derived on demand.
class WarrantyBook {
public:
  /// The items of the shop (every shop for an empty id), the earliest expiry first.
  static std::vector<WarrantyItem> build(const DovraService& dovra, const QString& shopId);
};

}  // namespace kelvaro
