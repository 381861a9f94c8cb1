/*
 * Tags a widget with a property and finds the tag by climbing the parent chain.
 */
#include "ui/kit/shell_scope.h"

#include <QWidget>

namespace kelvaro::ui {

namespace {
constexpr const char* marker = "kelvaroShellScope";
}

void DesktopShellScope::mark(QWidget& scope) {
  scope.setProperty(marker, true);
}

bool DesktopShellScope::isIn(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (widget->property(marker).toBool()) return true;
    // The window itself is tested before the climb stops, so marking a window works too.
    if (widget->isWindow()) break;
  }
  return false;
}

}  // namespace kelvaro::ui
