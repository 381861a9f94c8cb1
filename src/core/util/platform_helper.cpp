/*
 * Builds the sign-in fields from a fixed platform word and the host name read at each call; a
 * missing or blank host name drops the bracketed part.
 */
#include "core/util/platform_helper.h"

#include <QSysInfo>

namespace kelvaro {

QString PlatformHelper::kind() {
  return u"desktop"_s;
}

QString PlatformHelper::deviceName() {
  return deviceNameFor(QSysInfo::machineHostName());
}

QString PlatformHelper::deviceNameFor(const OptionalText& hostName) {
  const OptionalText name = trimmedOrNone(hostName);
  return name ? u"Windows PC ("_s + *name + u')' : u"Windows PC"_s;
}

Json PlatformHelper::deviceFields() {
  return {{"platform", json::of(kind())}, {"device_name", json::of(deviceName())}};
}

}  // namespace kelvaro
