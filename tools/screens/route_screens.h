#pragma once

#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace kelvaro::screens {

/// Opens every route of the program, signed in offline as the owner of a shop in a temporary folder, in a window of
/// `size`, and hands each shown window to `write` with a name for it ("route-khata-detail"). The number of routes
/// written, or -1 when the program could not start.
int writeRouteScreens(QSize size, const std::function<int(QWidget&, const QString&)>& write);

}  // namespace kelvaro::screens
