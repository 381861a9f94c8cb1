#pragma once

#include <memory>
#include <optional>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// One brand and model of the shop's catalogue of phones, with the rate at which the shop usually buys it. Stored
/// under `keyFor` of its brand and model, so the catalogue has one entry per pair.
struct PhoneModelEntry : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString brand;
  QString model;
  std::optional<Rupees> defaultRate;  ///< The usual purchase price.
  OptionalText ram;
  OptionalText storage;
  qint64 timesUsed = 0;  ///< How many phones of the model were bought.
  bool isActive = true;  ///< Offered by the purchase forms.
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 8;
  static constexpr const char* typeName = "PhoneModelEntry";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// "brand|model", each trimmed and in lower case. A "|" inside either is kept as it is, so "a|b" and "c" share a
  /// key with "a" and "b|c".
  static QString keyFor(const QString& brand, const QString& model);

  /// Marked synced. Throws `JsonTypeError` when a flag holds anything but a boolean or null.
  static PhoneModelEntry fromJson(const Json& json);
  /// Without the server id, the shop and the times.
  Json toJson() const;
};

}  // namespace kelvaro
