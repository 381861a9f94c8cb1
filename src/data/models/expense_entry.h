#pragma once

#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/value.h"

namespace kelvaro {

/// One expense of a shop. Not a record: the box "expenses" holds it as a plain map under its `id`.
struct ExpenseEntry {
  QString id;
  QString shopId;
  Rupees amount = 0;
  QString category;
  OptionalText description;
  DateTime date;
  bool isSynced = false;

  /// A new, unsynced expense under a fresh random id.
  static ExpenseEntry create(const QString& shopId, Rupees amount, const QString& category,
                             const OptionalText& description, DateTime date);

  /// Reads the map that `toMap` writes, and also the older keys "shop_id", "desc" and "created_at" when the newer
  /// ones are missing or null. Throws `TypeError` when "id" or "category" is no text, "amount" no number or
  /// "isSynced" no boolean (null counting as missing, which only "isSynced" may be), and `FormatError` when the date
  /// does not read as ISO 8601; each map is read on its own, so one damaged expense hides no other.
  static ExpenseEntry fromMap(const ValueMap& map);
  /// Exactly the keys "id", "shopId", "amount", "category", "description", "date" (full form) and "isSynced".
  ValueMap toMap() const;
};

}  // namespace kelvaro
