#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "platform/text.h"

namespace kelvaro {

/// Where a physical phone, known by one IMEI, is as far as the shop's records tell.
enum class ImeiState {
  neverSeen,     ///< No record, live or deleted, carries it.
  gone,          ///< Only deleted records carry it.
  inStock,       ///< At least one live record that carries it is unsold.
  withCustomer,  ///< Live records carry it and every one of them is sold.
};

/// The one answer to whether an IMEI may come into stock, and what a new purchase of it should warn about.
struct ImeiVerdict {
  QString imei;  ///< As asked, digits only.
  ImeiState state = ImeiState::neverSeen;
  /// The record that decides the state: the latest purchase still in stock, the latest sold, or the latest deleted;
  /// null while never seen.
  Shared<PhoneRecord> record;
  /// The live records that carry the IMEI, oldest purchase first.
  Records<PhoneRecord> live;
  bool checkDigitBad = false;  ///< 15 digits that fail the Luhn check.
  bool owesOnQist = false;     ///< With a customer who still owes on its qist.
  bool otherSeller = false;    ///< With a customer, and offered now by someone who is not its last buyer.
};

/// One step of a phone's way through the shop.
struct ImeiEvent {
  DateTime date;
  QString label;  ///< "Bought", "Bought back", "Sold" or "Returned by customer", in English.
  OptionalText party;
  std::optional<Rupees> amount;  ///< None for a return.
  Shared<PhoneRecord> record;    ///< The purchase the step belongs to.
};

/// Which records an IMEI question looks at besides those of the shop.
struct ImeiScope {
  OptionalText exceptId;  ///< The phone being edited, never counted.
  bool includeDeleted = false;
};

/// Who offers a phone now, to compare with its last buyer; and the phone being edited, never counted.
struct ImeiOffer {
  OptionalText exceptId;
  OptionalText sellerName;
  OptionalText sellerPhone;
};

/// The phones that are in stock on more than one record, by IMEI, in the order the IMEIs were first met.
using StockConflicts = std::vector<std::pair<QString, Records<PhoneRecord>>>;

/// The shop's rules about IMEI numbers. Every purchase of a physical phone is a record of its own, so one IMEI can
/// stand on many; only a live unsold record of the same shop blocks buying it again. IMEIs compare as their digits.
///
/// The operations read the records handed in and write nothing; an empty shop id takes records of every shop. For a
/// question about one IMEI, a caller that holds the box passes `carriersIn` of it rather than every phone: the answer
/// is the same.
class ImeiLedger {
public:
  /// The ASCII digits of the text, in order.
  static QString normalize(QStringView text);
  /// Exactly 15 ASCII digits, taken as typed: a blank or a dash makes it malformed.
  static bool isWellFormed(QStringView text);
  /// Well formed and its Luhn sum is a multiple of 10.
  static bool luhnOk(QStringView text);
  /// The phone's main IMEI or one of its others, normalised, is `normalizedImei` (which must not be empty).
  static bool carries(const PhoneRecord& phone, const QString& normalizedImei);

  /// The records that carry the IMEI, by buy date and then creation time; none for an IMEI without digits.
  static Records<PhoneRecord> recordsFor(const Records<PhoneRecord>& phones, QStringView imei, const QString& shopId,
                                         const ImeiScope& scope = {});
  /// The state of the live records that carry one IMEI: never `gone`.
  static ImeiState stateOf(const Records<PhoneRecord>& live);

  static ImeiVerdict check(const Records<PhoneRecord>& phones, QStringView imei, const QString& shopId,
                           const ImeiOffer& offer = {});
  /// `check` over every record of the box, found through its IMEI index.
  static ImeiVerdict checkIn(Box<PhoneRecord>& phones, QStringView imei, const QString& shopId,
                             const ImeiOffer& offer = {});

  /// The live unsold records, walked in the order given, grouped by IMEI; only IMEIs on two records or more.
  static StockConflicts stockConflicts(const Records<PhoneRecord>& phones, const QString& shopId);

  /// The purchases, sales and returns of the phone, oldest first, over its live records.
  static std::vector<ImeiEvent> journey(const Records<PhoneRecord>& phones, QStringView imei, const QString& shopId);

  /// Every record of the box, deleted ones included, that carries the IMEI; none for an IMEI without digits.
  static Records<PhoneRecord> carriersIn(Box<PhoneRecord>& phones, QStringView imei);
};

}  // namespace kelvaro
