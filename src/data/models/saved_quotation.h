#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "data/models/saved_quotation_item.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// A price quotation given to a customer, kept on this device only. Stored under `clientId`; never edited, only
/// marked deleted.
struct SavedQuotation : DovraObject {
  QString clientId;
  QString shopId;
  OptionalText customerName;
  OptionalText customerPhone;
  OptionalText notes;
  QString itemsJson;  ///< The lines, as `encodeItems` writes them.
  Rupees total = 0;   ///< Of price times quantity over the lines, when saved.
  DateTime createdAt;
  std::optional<DateTime> expiresAt;  ///< None: it never expires.
  bool isDeleted = false;
  bool isManual = false;  ///< Typed on the manual quotation screen rather than saved from the till.

  static constexpr int typeId = 12;
  static constexpr const char* typeName = "SavedQuotation";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// The JSON array of the items, compact, in their order.
  static QString encodeItems(std::span<const SavedQuotationItem> items);

  /// New items decoded from `itemsJson`, in order. Throws `JsonTypeError` when it is no JSON array of objects, or
  /// an item's price or quantity is no number.
  std::vector<SavedQuotationItem> items() const;

  /// From the instant `expiresAt` on, to the microsecond.
  bool isExpired() const;
};

}  // namespace kelvaro
