#include "data/models/stock_movement.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Movement = StockMovement;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table = schema::table<Movement>(
      field(0, &Movement::clientId).json("client_id", Read::textForm),
      field(1, &Movement::shopId).json("shop_id", Read::textOrEmpty),
      field(2, &Movement::branchId).json("branch_id", Read::textOrAbsent),
      field(3, &Movement::productId).json("product_id", Read::textForm),
      field(4, &Movement::date).json("date", Read::textFormDate).orNow(),
      field(5, &Movement::kind).json("kind", Read::textOrEmpty).orJson(movement_kind::adjust),
      field(6, &Movement::quantity).json("quantity", Read::number).orJson(0),
      field(7, &Movement::unitPrice).json("unit_price", Read::number).orJson(0),
      field(8, &Movement::unitCost).json("unit_cost", Read::number).orJson(0),
      field(9, &Movement::partyName).json("party_name", Read::textOrAbsent),
      field(10, &Movement::partyPhone).json("party_phone", Read::textOrAbsent),
      field(11, &Movement::paymentMethod).json("payment_method", Read::textOrAbsent),
      field(12, &Movement::creditAmount).json("credit_amount", Read::number),
      field(13, &Movement::note).json("note", Read::textOrAbsent),
      field(14, &Movement::billId).json("bill_id", Read::textOrAbsent),
      field(15, &Movement::isDeleted).json("is_deleted", Read::trueOnly).jsonAfter("line_total"),
      field(16, &Movement::lineTotal).json("line_total", Read::number));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> StockMovement::adapter() {
  return schema::adapterOf<StockMovement>(fields());
}

StockMovement StockMovement::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json StockMovement::toJson() const {
  return fields().toJson(*this);
}

Rupees StockMovement::total() const {
  if (lineTotal) return *lineTotal;
  // The size of the quantity times the price, multiplied in 128 bits and capped.
  return shareOf(unitPrice, quantity, quantity < 0 ? -1 : 1);
}

}  // namespace kelvaro
