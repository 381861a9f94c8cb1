/*
 * Points a computer either at the shop's storage service or at a separately opened store; the
 * server client is shared.
 */
#include "support/shop_computer.h"

#include <stdexcept>

#include "support/memory_credential_store.h"
#include "support/temporary_folders.h"

namespace kelvaro::test {

struct ShopComputer::OwnStore {
  OwnStore() : dovra(root, credentials) {
    if (!dovra.initDovra(folders.applicationSupport())) throw std::runtime_error("the computer's store did not open");
  }

  // The order counts: `dovra` is built from `root` and `credentials`, so it comes after both and
  // is destroyed first.
  TemporaryFolders folders;
  MemoryCredentialStore credentials;
  Dovra root;
  DovraService dovra;
};

ShopComputer::ShopComputer(ServerShop& shop, Store store)
    : own_(store == ownStore ? std::make_unique<OwnStore>() : nullptr),
      dovra_(own_ ? &own_->dovra : &shop.shop.dovra),
      api_(&shop.api) {}

ShopComputer::~ShopComputer() = default;

}  // namespace kelvaro::test
