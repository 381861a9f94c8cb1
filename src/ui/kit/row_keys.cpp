/*
 * Handles one key press for a row whose caller holds the focused index; picking reports that index
 * without moving it.
 */
#include "ui/kit/row_keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace kelvaro::ui {

bool takeRowKey(QWidget& row, const QKeyEvent& event, int& focused, int count, const std::function<void(int)>& pick) {
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Right in a right-to-left row gives true != true, so it steps back.
      const bool forward = (event.key() == Qt::Key_Right) != (row.layoutDirection() == Qt::RightToLeft);
      focused = qBound(0, focused + (forward ? 1 : -1), count - 1);
      row.update();
      return true;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      pick(focused);
      return true;
    default:
      return false;
  }
}

}  // namespace kelvaro::ui
