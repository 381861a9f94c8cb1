#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include "sample_shop/sample_shop.h"

namespace kelvaro::bench {

/// A short run (--records below the default) measures the small shop under both names, so that the suite's quick
/// pass needs no busy shop.
sample::ShopSize madeSize(sample::ShopSize asked);

/// The folder of the cached shop, made by the tool beside this program when it is missing or of another version.
QString cachedShop(sample::ShopSize size);

/// A fresh copy of the cached shop, so that opening it changes nothing in the cache.
void copyFolder(const QString& from, const QString& to);

/// Lets go of the sample shops that another benchmark file kept, by the `release` it gave, when `file` (the address
/// of the kept shops) asks for one: each file that keeps a busy and a huge shop between its own benchmarks, which
/// run one after another, calls it, so that a run of every benchmark holds the shops of one such file at a time.
void keepShopsOf(const void* file, void (*release)());

/// Registers the figure `name` of the busy shop ("/busy") within `busyMs`, and of the huge one ("/huge") within
/// `busyMs` times `growth` and at most `growth` times the busy figure.
bool measureShop(const char* name, void (*run)(benchmark::State&, sample::ShopSize), double busyMs, double growth);

}  // namespace kelvaro::bench
