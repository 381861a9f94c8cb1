#pragma once

#include <QString>

#include "data/json.h"
#include "platform/text.h"

namespace kelvaro {

/// How this machine describes itself to the shop's server when someone signs in on it.
class PlatformHelper {
public:
  /// "desktop".
  static QString kind();
  /// "Windows PC (SHOP-PC)" with the computer's host name; "Windows PC" when the name cannot be read.
  static QString deviceName();
  /// The device name for a given host name; a missing or blank one gives "Windows PC".
  static QString deviceNameFor(const OptionalText& hostName);
  /// {"platform": kind, "device_name": deviceName}, added to the body of each sign-in and registration.
  static Json deviceFields();
};

}  // namespace kelvaro
