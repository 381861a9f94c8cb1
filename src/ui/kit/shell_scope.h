#pragma once

class QWidget;

namespace kelvaro::ui {

/// Marks the part of a window that the desktop shell lays out. Shared elements ask it whether they stand inside
/// the shell (they take the desktop look and leave out their own header and close button) or in a dialog or a page
/// of its own. A dialog is a window of its own, so it is outside the shell even when the shell is its parent.
struct DesktopShellScope {
  static void mark(QWidget& scope);
  /// True when `widget` or one of its parents within its window is marked.
  static bool isIn(const QWidget* widget);
};

}  // namespace kelvaro::ui
