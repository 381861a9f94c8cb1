#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/models/phone_record.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

/// What the purchase form says about one phone bought into stock, or about one unit of a shipment. The one way a
/// purchase reaches a `PhoneRecord` is `applyTo` (or `newPhone`, which builds the record around it).
struct PhoneDraft {
  DateTime buyDate;
  QString brand;
  QString model;
  QString imei;
  QString imei2;  ///< Empty for a unit of a shipment.
  QString condition = phone_condition::good;
  Rupees buyPrice = 0;
  QString sellerName;
  QString sellerPhone;
  QString sellerCnic;
  bool hasCharger = false;
  bool hasBox = false;
  bool hasEarphones = false;
  QString accessoriesNote;
  QString ram;
  QString storage;
  OptionalText color;
  std::optional<Rupees> purchaseCreditAmount;  ///< None when bought outright.
  std::optional<DateTime> purchaseDueDate;     ///< Kept only with a credit amount.
  Rupees retailPrice = 0;                      ///< 0: none.
  QString ptaStatus;
  qint64 batteryHealth = 0;  ///< 0: none.
  QString grade;
  QStringList inspection;
  Rupees wholesalePrice = 0;   ///< 0: none.
  OptionalText category;       ///< None keeps the record's.
  std::optional<bool> isUsed;  ///< None keeps the record's.
  /// The payment token that paid: "cash" or an account's. Not on the record: the purchase's side row keeps it.
  QString paidFrom = u"cash"_s;

  /// The two IMEIs as digits, each only when it has any, the second only when it differs.
  QStringList imeis() const;

  /// Writes the purchase onto the record: `singleImei` is the one IMEI of a shipment unit, else `imeis()`. Leaves
  /// identity, shop, creation time, sale, return, qist, guarantor, warranty, trade-in and deletion as they are, so
  /// editing a sold phone keeps its sale. Marks it unsynced and updated at the clock's now.
  void applyTo(PhoneRecord& phone, const OptionalText& singleImei = {}) const;

  /// A new phone of the shop, made now under a fresh id with the record's defaults, and the draft applied.
  PhoneRecord newPhone(const QString& shopId, DateTime now, const OptionalText& singleImei = {}) const;
};

}  // namespace kelvaro
