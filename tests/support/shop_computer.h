#pragma once

#include <memory>

#include "core/services/dovra_service.h"
#include "support/server_shop.h"

namespace kelvaro::test {

/// One computer of a shop in a test that has several: a store of its own. The session (and so the user, the shop
/// and the token), the server client and the clock are the process's: every computer is signed in as the same
/// owner of the same shop.
///
///   test::ServerShop server;
///   test::ShopComputer here(server), there(server, test::ShopComputer::ownStore);
class ShopComputer {
public:
  enum Store { shopsStore, ownStore };

  /// Over the test shop's store, or a new one in a folder of its own. Throws when the new store does not open.
  /// `shop` must outlive it.
  explicit ShopComputer(ServerShop& shop, Store store = shopsStore);
  ShopComputer(const ShopComputer&) = delete;
  ShopComputer& operator=(const ShopComputer&) = delete;
  ~ShopComputer();

  DovraService& dovra() const { return *dovra_; }
  ApiService& api() const { return *api_; }

private:
  struct OwnStore;

  std::unique_ptr<OwnStore> own_;
  DovraService* dovra_;
  ApiService* api_;
};

}  // namespace kelvaro::test
