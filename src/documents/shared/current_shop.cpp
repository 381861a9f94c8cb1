/*
 * Turns the signed-in shop's stored record into the heading texts that documents print. The name,
 * the block and the report heading all go through one lookup, which reads the store anew on each
 * call and gives null for whatever is missing.
 */
#include "documents/shared/current_shop.h"

#include "core/format/date_formatter.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "store/dovra_error.h"

namespace kelvaro::documents {

ShopBlock shopBlockOf(const ShopModel* shop) {
  if (!shop) return {};
  return {.name = shop->name,
          .owner = shop->ownerName,
          .phone = shop->phone,
          .city = shop->city,
          .address = shop->address.value_or(QString())};
}

Shared<ShopModel> currentShopRecord() {
  const auto* session = Services::maybeFind<AuthService>();
  const auto* store = Services::maybeFind<DovraService>();
  // The session must report a shop before its id is unwrapped below.
  if (!session || !store || !session->hasShop()) return nullptr;
  try {
    return store->box(boxes::shops).get(session->shopId().value());
  } catch (const DovraError&) {
    // A document is still printed before the store opens, with the program's own name at its head.
    return nullptr;
  }
}

QString currentShopName() {
  const auto shop = currentShopRecord();
  return shop ? shop->name : QString();
}

ShopBlock currentShopBlock() {
  // The temporary record lives until this statement ends, so the raw pointer stays valid while its
  // texts are copied.
  return shopBlockOf(currentShopRecord().get());
}

PrintedHeading currentPrintedHeading() {
  return {.shop = currentShopBlock(), .printedStamp = DateFormatter::printed()};
}

}  // namespace kelvaro::documents
