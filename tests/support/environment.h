#pragma once

#include <QtGlobal>

namespace kelvaro::test {

/// Puts the process in Pakistan's time zone, so that tests see local and UTC times differ. Call it first.
inline void useShopTimeZone() {
  qputenv("TZ", "PKT-5");
}

}  // namespace kelvaro::test
