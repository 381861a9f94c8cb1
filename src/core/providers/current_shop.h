#pragma once

#include <QString>
#include <memory>

#include "data/models/shop_model.h"
#include "platform/observable.h"
#include "platform/signal.h"
#include "store/box/box.h"

namespace kelvaro {

/// The shop of the session, kept current: it follows the session's shop id and every change of the box "shops".
/// Its value is null while the session has no shop or that shop is not stored. `changed` tells of every rebuild,
/// even one that found the same record. It must outlive neither the shop id nor the box.
class CurrentShop {
public:
  CurrentShop(const Observable<QString>& shopId, const Box<ShopModel>& shops);
  CurrentShop(const CurrentShop&) = delete;
  CurrentShop& operator=(const CurrentShop&) = delete;

  const std::shared_ptr<const ShopModel>& value() const { return value_; }
  const Signal<>& changed() const { return changed_; }

private:
  std::shared_ptr<const ShopModel> read() const;
  void rebuild();

  const Observable<QString>& shopId_;
  const Box<ShopModel>& shops_;
  std::shared_ptr<const ShopModel> value_;
  Signal<> changed_;
  Connection idChanged_;
  Connection shopsChanged_;
};

}  // namespace kelvaro
