#pragma once

#include <QString>
#include <QStringView>

namespace kelvaro {

/// A fresh id for a record made at run time: `prefix`, ":", the clock's time in microseconds since 1970, ":", and a
/// counter of this process, so two ids made in one microsecond (or under a stopped test clock) still differ.
QString runtimeId(QStringView prefix);

/// A random (version 4) UUID in its text form, lower case and without braces.
QString newUuid();

}  // namespace kelvaro
