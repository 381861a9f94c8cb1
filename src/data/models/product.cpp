/*
 * Converts a catalogue item between its record, its stored form and its JSON through a single
 * table of fields. Unlike a record with hand-written JSON, a new field needs an entry in that
 * table and no other change for either direction. `toJson` then overrides one key, so that the
 * JSON states outright whether the item is offered.
 */
#include "data/models/product.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // Entries stand in the order of their numbers, and `jsonAfter` moves a key in the JSON alone.
  // The JSON thus has "wholesale_price" right after "retail_price", and ends with "is_active",
  // "updated_at", "is_deleted", "created_at".
  static const auto table = schema::table<Product>(
      field(0, &Product::clientId).json("client_id", Read::textForm),
      field(1, &Product::shopId).json("shop_id", Read::textOrEmpty),
      field(2, &Product::branchId).json("branch_id", Read::textOrAbsent),
      field(3, &Product::name).json("name", Read::textOrEmpty),
      field(4, &Product::category).json("category", Read::textOrEmpty).orJson(Product::defaultCategory),
      field(5, &Product::barcode).json("barcode", Read::textOrAbsent),
      field(6, &Product::costPrice).json("cost_price", Read::number).orJson(0),
      field(7, &Product::retailPrice).json("retail_price", Read::number).orJson(0),
      field(8, &Product::reorderLevel).json("reorder_level", Read::number).orJson(0),
      field(9, &Product::isDeleted).json("is_deleted", Read::trueOnly).jsonAfter("updated_at"),
      field(10, &Product::createdAt).json("created_at", Read::textFormDate).orNow().jsonAfter("is_deleted"),
      field(11, &Product::wholesalePrice).json("wholesale_price", Read::number).jsonAfter("retail_price"),
      field(12, &Product::sku).json("sku", Read::textOrAbsent),
      field(13, &Product::brand).json("brand", Read::textOrAbsent),
      field(14, &Product::unit).json("unit", Read::textOrAbsent),
      field(15, &Product::location).json("location", Read::textOrAbsent),
      field(16, &Product::notes).json("notes", Read::textOrAbsent),
      field(17, &Product::supplierName).json("supplier_name", Read::textOrAbsent),
      field(18, &Product::warrantyDays).json("warranty_days", Read::number),
      field(19, &Product::compatibility).json("compatibility", Read::textOrAbsent),
      field(20, &Product::isActive).json("is_active", Read::trueOnly),
      field(21, &Product::updatedAt).json("updated_at", Read::textFormDate));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> Product::adapter() {
  return schema::adapterOf<Product>(fields());
}

Product Product::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json Product::toJson() const {
  Json json = fields().toJson(*this);
  // `isActive` may be absent, which means offered. Writing the answer of `isOffered` sends true in
  // that case instead of leaving the reader to know the rule; the member itself stays absent.
  json["is_active"] = isOffered();
  return json;
}

// Changes the record in memory alone; saving it is left to the caller. `createdAt` is not touched.
void Product::touch() {
  updatedAt = Clock::now();
}

}  // namespace kelvaro
