#pragma once

#include <QString>

#include "sample_shop/sample_shop.h"

namespace kelvaro::bench {

/// A short run (--records below the default) measures the small shop under both names, so that the suite's quick
/// pass needs no busy shop.
sample::ShopSize madeSize(sample::ShopSize asked);

/// The folder of the cached shop of that size (after `madeSize`), made by the tool beside this program when it is
/// missing or of another version.
QString cachedShop(sample::ShopSize size);

/// Copies a folder with everything in it: a fresh copy of the cached shop, so that opening it changes nothing in
/// the cache.
void copyFolder(const QString& from, const QString& to);

}  // namespace kelvaro::bench
