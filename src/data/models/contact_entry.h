#pragma once

#include <memory>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// A saved customer or supplier, so that the party has a ledger before any sale or purchase. Stored under
/// `clientId`.
struct ContactEntry : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString type;  ///< "customer" files it among customers; any other text among suppliers.
  QString name;
  OptionalText phone;
  OptionalText cnic;
  OptionalText address;
  OptionalText notes;
  bool isActive = true;
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 11;
  static constexpr const char* typeName = "ContactEntry";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// The party's ledger key: the party key, or "" when neither phone nor name gives one.
  static QString keyFor(const QString& name, const OptionalText& phone);

  /// Marked synced. Throws `JsonTypeError` when a flag holds anything but a boolean or null.
  static ContactEntry fromJson(const Json& json);
  /// Every key present, absent values as null.
  Json toJson() const;
};

}  // namespace kelvaro
