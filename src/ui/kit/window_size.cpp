#include "ui/kit/window_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kelvaro::ui::window_size {

namespace {

/// The window's size, or the screen's while the widget has no window on screen yet.
QSize windowOf(const QWidget* widget) {
  if (widget) return widget->window()->size();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableSize();
  return {};
}

}  // namespace

bool isPhone(const QWidget* widget) {
  return windowOf(widget).width() < phoneBelow;
}

bool isTablet(const QWidget* widget) {
  const int width = windowOf(widget).width();
  return width >= phoneBelow && width < tabletBelow;
}

int pagePadding(const QWidget* widget) {
  return isPhone(widget) ? 12 : 24;
}

int dialogContentWidth(const QWidget* widget, int wanted) {
  return std::min(wanted, windowOf(widget).width() - 48);
}

int dialogContentHeight(const QWidget* widget, int wanted) {
  return std::min(wanted, windowOf(widget).height() - 96);
}

void centreInWindow(QWidget& dialog, const QWidget* widget) {
  if (!widget) return;
  const QWidget* window = widget->window();
  const QPoint middle = window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2));
  // Its frame too, which a shown dialog has: the title bar would otherwise push it down.
  const QSize whole = dialog.frameGeometry().size();
  dialog.move(middle - QPoint(whole.width() / 2, whole.height() / 2));
}

}  // namespace kelvaro::ui::window_size
