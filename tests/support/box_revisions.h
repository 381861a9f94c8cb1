#pragma once

#include <QString>
#include <map>

#include "support/shop_fixture.h"

namespace kelvaro::test {

/// The revision of every open box of the shop, by name: equal before and after an operation exactly when it wrote
/// nothing anywhere.
inline std::map<QString, quint64> revisionsOf(ShopFixture& shop) {
  std::map<QString, quint64> revisions;
  for (const BoxBase* box : shop.dovra.dovra().openBoxes()) revisions.emplace(box->name(), box->revision());
  return revisions;
}

}  // namespace kelvaro::test
