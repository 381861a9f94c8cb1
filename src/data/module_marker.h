#pragma once

#include <QString>

namespace kelvaro {

/// The entry of a shop's module list that switches off the page or module `key`: "-" followed by the key.
inline QString offMarkerOf(const QString& key) {
  return u'-' + key;
}

}  // namespace kelvaro
