#include "documents/shared/current_shop.h"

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

ShopBlock currentShopBlock() {
  const auto* session = Services::maybeFind<AuthService>();
  const auto* store = Services::maybeFind<DovraService>();
  if (!session || !store || !session->hasShop()) return {};
  try {
    const auto shop = store->box(boxes::shops).get(session->shopId().value());
    return shopBlockOf(shop.get());
  } catch (const DovraError&) {
    // A document is still printed before the store opens, with the program's own name at its head.
    return {};
  }
}

}  // namespace kelvaro::documents
