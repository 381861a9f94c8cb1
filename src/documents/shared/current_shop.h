#pragma once

#include "data/models/shop_model.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// The heading texts of `shop`; without a record, "Kelvaro" and nothing else. A stored empty name stays empty.
ShopBlock shopBlockOf(const ShopModel* shop);

/// The heading texts of the signed-in shop, read from the store now; as `shopBlockOf(nullptr)` without a session,
/// an open store or a record.
ShopBlock currentShopBlock();

}  // namespace kelvaro::documents
