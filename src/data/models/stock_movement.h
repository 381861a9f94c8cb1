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

/// The kinds of movement that the stock book writes; the record itself takes any text.
namespace movement_kind {
inline const QString opening = u"opening"_s;       ///< A new product's first count, at its cost.
inline const QString purchase = u"purchase"_s;     ///< Bought from a supplier.
inline const QString sale = u"sale"_s;             ///< Sold on a bill; the quantity is negative.
inline const QString returnIn = u"return_in"_s;    ///< Returned by a customer.
inline const QString returnOut = u"return_out"_s;  ///< Returned to a supplier; the quantity is negative.
inline const QString adjust = u"adjust"_s;         ///< Counts, write-offs and transfers between branches.
}  // namespace movement_kind

/// One change of one product's stock in one branch. Stored under its `clientId`.
struct StockMovement : DovraObject {
  QString clientId;
  QString shopId;
  OptionalText branchId;  ///< Absent for the main branch.
  QString productId;
  DateTime date;
  QString kind = movement_kind::adjust;
  qint64 quantity = 0;  ///< Positive for units added, negative for units taken out.
  Rupees unitPrice = 0;
  Rupees unitCost = 0;
  OptionalText partyName;
  OptionalText partyPhone;
  OptionalText paymentMethod;
  std::optional<Rupees> creditAmount;  ///< Left on credit with the party.
  OptionalText note;
  OptionalText billId;  ///< Shared by the movements of one bill, return or transfer.
  bool isDeleted = false;
  std::optional<Rupees> lineTotal;

  static constexpr int typeId = 19;
  static constexpr const char* typeName = "StockMovement";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Keeps the quantity's sign as sent. Throws `JsonTypeError` when the quantity or an amount holds a value that is
  /// no number.
  static StockMovement fromJson(const Json& json);
  Json toJson() const;

  /// The line's amount: `lineTotal` when given, else the size of the quantity times the unit price.
  Rupees total() const;
};

}  // namespace kelvaro
