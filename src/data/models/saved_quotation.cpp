#include "data/models/saved_quotation.h"

#include "data/models/record_schema.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using schema::field;
using Quotation = SavedQuotation;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table = schema::table<Quotation>(
      field(0, &Quotation::clientId), field(1, &Quotation::shopId), field(2, &Quotation::customerName),
      field(3, &Quotation::customerPhone), field(4, &Quotation::notes), field(5, &Quotation::itemsJson),
      field(6, &Quotation::total), field(7, &Quotation::createdAt), field(8, &Quotation::expiresAt),
      field(9, &Quotation::isDeleted), field(10, &Quotation::isManual).orStored(false));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> SavedQuotation::adapter() {
  return schema::adapterOf<SavedQuotation>(fields());
}

QString SavedQuotation::encodeItems(std::span<const SavedQuotationItem> items) {
  Json array = Json::array();
  for (const SavedQuotationItem& item : items) array.push_back(item.toJson());
  return QString::fromStdString(array.dump());
}

std::vector<SavedQuotationItem> SavedQuotation::items() const {
  const Json array = Json::parse(itemsJson.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (!array.is_array()) throw JsonTypeError("the quotation's lines are not a JSON array");
  std::vector<SavedQuotationItem> items;
  items.reserve(array.size());
  for (const Json& element : array) {
    if (!element.is_object()) throw JsonTypeError("a line of the quotation is not a JSON object");
    items.push_back(SavedQuotationItem::fromJson(element));
  }
  return items;
}

bool SavedQuotation::isExpired() const {
  return expiresAt && *expiresAt < Clock::now();
}

}  // namespace kelvaro
