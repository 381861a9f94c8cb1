/*
 * Maps a stock transfer to its stored form and to JSON through one field table, built at first use
 * and shared by the adapter and both JSON directions. Writing adds a step of its own after the
 * table, which settles the item kind.
 */
#include "data/models/stock_transfer.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Transfer = StockTransfer;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The `orJson` values stand in when the JSON gives none: a transfer naming neither branch has
  // the main branch at both ends, and one without a status counts as sent. The sent date falls
  // back to now, but the received date has no fallback, so a transfer not yet received stays
  // without one.
  static const auto table = schema::table<Transfer>(
      field(0, &Transfer::clientId).json("client_id", Read::textForm),
      field(1, &Transfer::shopId).json("shop_id", Read::textOrEmpty),
      field(2, &Transfer::number).json("number", Read::textOrEmpty),
      field(3, &Transfer::fromBranch).json("from_branch", Read::textOrEmpty).orJson(StockTransfer::mainBranch),
      field(4, &Transfer::toBranch).json("to_branch", Read::textOrEmpty).orJson(StockTransfer::mainBranch),
      field(5, &Transfer::productId).json("product_id", Read::textOrEmpty),
      field(6, &Transfer::productName).json("product_name", Read::textOrEmpty),
      field(7, &Transfer::quantity).json("quantity", Read::number).orJson(0),
      field(8, &Transfer::status).json("status", Read::textOrEmpty).orJson(transfer_status::sent),
      field(9, &Transfer::sentAt).json("sent_at", Read::lenientDate).orNow(),
      field(10, &Transfer::receivedAt).json("received_at", Read::lenientDate),
      field(11, &Transfer::sentBy).json("sent_by", Read::textOrAbsent),
      field(12, &Transfer::receivedBy).json("received_by", Read::textOrAbsent),
      field(13, &Transfer::note).json("note", Read::textOrAbsent),
      field(14, &Transfer::billId).json("bill_id", Read::textOrEmpty),
      field(15, &Transfer::isDeleted).json("is_deleted", Read::trueOnly),
      field(16, &Transfer::updatedAt).json("updated_at", Read::lenientDate).orNow(),
      field(17, &Transfer::createdAt).json("created_at", Read::lenientDate).orNow(),
      field(18, &Transfer::itemKind).json("item_kind", Read::textOrAbsent).orJson(transfer_item_kind::product));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> StockTransfer::adapter() {
  return schema::adapterOf<StockTransfer>(fields());
}

// Of the readers used in the table, only the one for the quantity rejects a value of the wrong
// kind.
StockTransfer StockTransfer::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json StockTransfer::toJson() const {
  Json json = fields().toJson(*this);
  // Replaces whatever the table wrote, so that an absent kind goes out as the product kind. Only
  // the JSON changes; the transfer's own `itemKind` stays absent.
  json["item_kind"] = json::of(itemKind.value_or(transfer_item_kind::product));
  return json;
}

}  // namespace kelvaro
