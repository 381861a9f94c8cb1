#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace phone_condition {
inline const QString good = u"good"_s;
inline const QString average = u"average"_s;
inline const QString poor = u"poor"_s;
}  // namespace phone_condition

/// Whether the phone is registered on the country's mobile networks.
namespace pta_status {
inline const QString approved = u"pta"_s;
inline const QString nonPta = u"non_pta"_s;  ///< Runs on a passport registration.
inline const QString cpid = u"cpid"_s;       ///< CPID or patch approved.
inline const QString jv = u"jv"_s;           ///< Locked to a carrier.
inline const QString unlocked = u"unlocked"_s;
}  // namespace pta_status

namespace phone_grade {
inline const QString brandNew = u"new"_s;  ///< Box pack.
inline const QString openBox = u"open_box"_s;
inline const QString a = u"a"_s;  ///< Clean.
inline const QString b = u"b"_s;  ///< Minor wear.
inline const QString c = u"c"_s;  ///< Heavy wear.
}  // namespace phone_grade

/// The checks a phone can pass at intake.
namespace inspection_check {
inline const QString faceId = u"face_id"_s;
inline const QString trueTone = u"true_tone"_s;
inline const QString displayOriginal = u"display_original"_s;
inline const QString cameras = u"cameras"_s;
inline const QString speakers = u"speakers"_s;
inline const QString charging = u"charging"_s;
inline const QString buttons = u"buttons"_s;
inline const QString wifiBt = u"wifi_bt"_s;
inline const QString sim = u"sim"_s;
}  // namespace inspection_check

/// One physical phone, from the day the shop buys it until it is sold, sold on qist, returned or taken in trade.
/// Stored under its `clientId`. A phone is in stock while `sellDate` is absent.
struct PhoneRecord : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  DateTime buyDate;
  QString brand;
  QString model;
  QString imei;  ///< The main IMEI; empty when none was recorded.
  /// Every IMEI, the main one included. A new phone takes `imeisOf(imei)`.
  QStringList imeis;
  QString condition = phone_condition::good;
  Rupees buyPrice = 0;
  QString sellerName;
  OptionalText sellerPhone;
  OptionalText sellerCnic;
  bool hasPhoto = false;
  OptionalText imageUrl;
  bool hasCharger = false;
  bool hasBox = false;
  bool hasEarphones = false;
  OptionalText accessoriesNote;
  OptionalText ram;
  OptionalText storage;
  OptionalText color;
  std::optional<qint64> returnWindowDays;
  bool isReturned = false;  ///< Sold and brought back by its buyer: in stock again.
  std::optional<DateTime> returnDate;
  OptionalText returnReason;
  Rupees creditApplied = 0;                    ///< The buyer's credit set against the sale.
  std::optional<Rupees> purchaseCreditAmount;  ///< Left owing to the seller.
  std::optional<DateTime> purchaseDueDate;
  std::optional<DateTime> sellDate;
  std::optional<Rupees> sellPrice;
  OptionalText buyerName;
  OptionalText buyerPhone;
  OptionalText buyerCnic;
  OptionalText paymentMethod;
  OptionalText paymentRef;
  bool isInstallment = false;
  Rupees installmentPaid = 0;  ///< Received for the sale so far, down payment included.
  std::optional<Rupees> installmentTotal;
  std::optional<Rupees> installmentPerMonth;
  std::optional<qint64> installmentCount;
  std::optional<qint64> installmentDayOfMonth;  ///< 1 to 31.
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;
  std::optional<Rupees> retailPrice;
  OptionalText tradeInInvoiceId;
  OptionalText ptaStatus;
  std::optional<qint64> batteryHealth;  ///< Percent.
  OptionalText grade;
  std::optional<QStringList> inspection;  ///< The checks passed at intake.
  std::optional<Rupees> wholesalePrice;
  std::optional<qint64> warrantyDays;
  OptionalText category;
  OptionalText guarantorName;
  OptionalText guarantorPhone;
  OptionalText guarantorCnic;
  OptionalText guarantorAddress;
  /// One line per saved edit of the sale or its qist plan, oldest first.
  OptionalText qistLog;
  bool isUsed = false;

  static constexpr int typeId = 0;
  static constexpr const char* typeName = "PhoneRecord";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// The IMEI list of a phone known by its main IMEI alone.
  static QStringList imeisOf(const QString& imei);

  /// Throws `JsonTypeError` when "client_id" is missing or no text, or a member holds a value of the wrong kind.
  /// The phone counts as synced.
  static PhoneRecord fromJson(const Json& json);
  Json toJson() const;

  /// Completes this copy, just built from the server's JSON, with what only the local copy of the phone knows.
  void keepLocalOnlyDetailsFrom(const PhoneRecord& local);

  /// The trimmed category, or "General".
  QString categoryName() const;
  /// Sell price less buy price; 0 while unsold.
  Rupees profit() const;
  /// What a qist buyer still owes, negative when more was received than the price; 0 unless a priced qist sale.
  Rupees installmentOutstanding() const;
  bool hasGuarantor() const;
  /// A qist sale with nothing left to pay; false for any other phone.
  bool isFullyPaid() const;
};

}  // namespace kelvaro
