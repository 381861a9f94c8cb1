#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/box_revisions.h"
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
  /// The item, IMEI, customer and customer phone, lower-cased, one per line: what a search looks through.
  QString searchText;

  /// `days` calendar days after the sale, at the time of day of the sale.
  DateTime expiresAt() const { return soldAt.addDays(days); }
  /// Calendar days from `day` to the expiry day: 0 on that day, negative after it.
  qint64 daysLeft(DateTime day) const { return expiresAt().dayNumber() - day.dayNumber(); }
  /// Expired below 0 days left, ending soon up to 30, active beyond.
  WarrantyState stateAt(DateTime day) const;
};

/// What the shop sold with a warranty: the sold phones that carry warranty days, and the accessory sales of
/// products that carry them.
class WarrantyBook {
public:
  /// The book of one shop (every shop for an empty id); `dovra` must outlive it.
  WarrantyBook(const DovraService& dovra, QString shopId);

  /// The shop's items, the earliest expiry first: made again only when phones, stock movements or products have
  /// changed since they were last made.
  const std::vector<WarrantyItem>& items() const;

  /// The items of the shop (every shop for an empty id), the earliest expiry first, made afresh.
  static std::vector<WarrantyItem> build(const DovraService& dovra, const QString& shopId);

private:
  const DovraService& dovra_;
  QString shopId_;
  mutable std::vector<WarrantyItem> items_;
  mutable std::optional<BoxRevisions> madeFrom_;
};

}  // namespace kelvaro
