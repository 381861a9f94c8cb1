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

/// An item of the catalogue, sold by count rather than by IMEI. It keeps no stock level: its stock is what its
/// live movements add up to. Stored under its `clientId`.
struct Product : DovraObject {
  static inline const QString defaultCategory = u"Other"_s;

  QString clientId;
  QString shopId;
  OptionalText branchId;  ///< Carried through; products are shared by every branch.
  QString name;
  QString category = defaultCategory;
  OptionalText barcode;
  Rupees costPrice = 0;
  Rupees retailPrice = 0;   ///< 0 while there is no selling price.
  qint64 reorderLevel = 0;  ///< The stock level that warns; 0 for none.
  bool isDeleted = false;
  DateTime createdAt;
  std::optional<Rupees> wholesalePrice;
  OptionalText sku;
  OptionalText brand;
  OptionalText unit;
  OptionalText location;
  OptionalText notes;
  OptionalText supplierName;
  std::optional<qint64> warrantyDays;
  OptionalText compatibility;  ///< Which phones it fits.
  /// Offered for sale; absent counts as true.
  std::optional<bool> isActive;
  std::optional<DateTime> updatedAt;

  static constexpr int typeId = 18;
  static constexpr const char* typeName = "Product";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when a price, the reorder level or the warranty holds a value that is no number.
  static Product fromJson(const Json& json);
  Json toJson() const;

  bool isOffered() const { return isActive.value_or(true); }

  /// Marks the product changed now.
  void touch();
};

}  // namespace kelvaro
