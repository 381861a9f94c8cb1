#include "store/object/dovra_list.h"

namespace kelvaro {

const QString& DovraList::boxName() const {
  return boxName_;
}

std::vector<BoxKey> DovraList::keys() const {
  return keys_;
}

std::shared_ptr<DovraList> DovraList::fromStored(QString boxName, std::vector<BoxKey> keys) {
  auto list = std::make_shared<DovraList>();
  list->boxName_ = std::move(boxName);
  list->keys_ = std::move(keys);
  return list;
}

}  // namespace kelvaro
