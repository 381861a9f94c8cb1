/*
 * Reads the session's shop from the box at construction and again whenever the shop id or the box
 * changes.
 */
#include "core/providers/current_shop.h"

namespace kelvaro {

// `value_` is filled by read(), which needs both references, so it must stay declared after them.
CurrentShop::CurrentShop(const Observable<QString>& shopId, const Box<ShopModel>& shops)
    : shopId_(shopId), shops_(shops), value_(read()) {
  idChanged_ = shopId_.changed().connect([this] { rebuild(); });
  shopsChanged_ = shops_.changed().connect([this](std::span<const BoxEvent>) { rebuild(); });
}

std::shared_ptr<const ShopModel> CurrentShop::read() const {
  // Without a shop the box is not even read.
  return shopId_.value().isEmpty() ? nullptr : shops_.get(shopId_.value());
}

void CurrentShop::rebuild() {
  // Replaced before the signal, so listeners find the new record.
  value_ = read();
  changed_.notify();
}

}  // namespace kelvaro
