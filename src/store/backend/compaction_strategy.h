#pragma once

#include <QtGlobal>

namespace kelvaro {

/// Whether a box file is worth rewriting: more than 60 dead frames, and more than 15 % of the live ones. A box
/// without live entries counts as all dead.
constexpr bool defaultCompactionStrategy(qint64 entries, qint64 deletedEntries) {
  if (deletedEntries <= 60) return false;
  return entries == 0 || double(deletedEntries) / double(entries) > 0.15;
}

}  // namespace kelvaro
