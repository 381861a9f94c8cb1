#include "data/models/shop_extra.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table =
      schema::table<ShopExtra>(field(0, &ShopExtra::clientId).json("client_id", Read::textForm),
                               field(1, &ShopExtra::shopId).json("shop_id", Read::textOrEmpty),
                               field(2, &ShopExtra::kind).json("kind", Read::textOrEmpty),
                               field(3, &ShopExtra::key).json("key", Read::textOrEmpty),
                               field(4, &ShopExtra::refId).json("ref_id", Read::textOrAbsent),
                               field(5, &ShopExtra::text).json("text", Read::textOrAbsent),
                               field(6, &ShopExtra::number).json("number", Read::number).orJson(0),
                               field(7, &ShopExtra::date).json("date", Read::lenientDate),
                               field(8, &ShopExtra::isDeleted).json("is_deleted", Read::trueOnly),
                               field(9, &ShopExtra::updatedAt).json("updated_at", Read::lenientDate).orNow(),
                               field(10, &ShopExtra::createdAt).json("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> ShopExtra::adapter() {
  return schema::adapterOf<ShopExtra>(fields());
}

ShopExtra ShopExtra::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json ShopExtra::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
