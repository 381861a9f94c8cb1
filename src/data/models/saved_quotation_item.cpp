/*
 * Reads and writes one quotation line as a JSON object, filling in defaults for missing values,
 * and builds the title it shows.
 */
#include "data/models/saved_quotation_item.h"

namespace kelvaro {

SavedQuotationItem SavedQuotationItem::fromJson(const Json& json) {
  const bool hasKind = !json::member(json, "kind").is_null();
  // A line without a kind becomes a phone line; a missing quantity counts as 1, a missing price as
  // 0.
  return {
      .kind = hasKind ? json::textForm(json, "kind") : quotation_item_kind::phone,
      .id = json::textOrEmpty(json, "id"),
      .brand = json::textOrEmpty(json, "brand"),
      .model = json::textOrEmpty(json, "model"),
      .imei = json::textOrEmpty(json, "imei"),
      .detail = json::textOrEmpty(json, "detail"),
      .price = *json::number(json, "price", 0),
      .qty = *json::number(json, "qty", 1),
  };
}

Json SavedQuotationItem::toJson() const {
  return {
      {"id", json::of(id)},
      {"brand", json::of(brand)},
      {"model", json::of(model)},
      {"imei", json::of(imei)},
      {"price", price},
      {"kind", json::of(kind)},
      {"qty", qty},
      {"detail", json::of(detail)},
  };
}

QString SavedQuotationItem::title() const {
  if (kind != quotation_item_kind::phone) return model;
  // Trimming drops the joining space when one part is empty: no brand and model "A5" give "A5".
  return (brand + u' ' + model).trimmed();
}

}  // namespace kelvaro
