#pragma once

#include "data/models/shop_model.h"
#include "data/records.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// The heading texts of `shop`; without a record, "Kelvaro" and nothing else. A stored empty name stays empty.
ShopBlock shopBlockOf(const ShopModel* shop);

/// The record of the signed-in shop, read from the store now; null without a session, an open store or a record.
Shared<ShopModel> currentShopRecord();

/// The signed-in shop's stored name, for labels; empty without a session, an open store or a record.
QString currentShopName();

/// The heading texts of the signed-in shop, read from the store now; as `shopBlockOf(nullptr)` without a session,
/// an open store or a record.
ShopBlock currentShopBlock();

/// The heading of a printed report: the shop and the "Printed ..." stamp.
struct PrintedHeading {
  ShopBlock shop;
  QString printedStamp;  ///< "Printed 05 Mar 2025, 04:07 PM".
};

/// The signed-in shop's heading and the stamp of now.
PrintedHeading currentPrintedHeading();

}  // namespace kelvaro::documents
