#include "documents/builder/block.h"

namespace kelvaro::documents {

Block::Split Block::split(qreal /*width*/, qreal /*height*/, bool /*atTop*/) const {
  return {};
}

}  // namespace kelvaro::documents
