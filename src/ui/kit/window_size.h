#pragma once

class QWidget;

namespace kelvaro::ui {

/// The window widths the kit's layouts change at: below 640 a phone's, from 640 to below 1000 a tablet's, and from
/// 1000 a desktop's. Each is told for the window that holds `widget` as it is now.
namespace window_size {
inline constexpr int phoneBelow = 640;
inline constexpr int tabletBelow = 1000;

bool isPhone(const QWidget* widget);
bool isTablet(const QWidget* widget);
/// The room around a page's content: 12 on a phone's width, else 24.
int pagePadding(const QWidget* widget);
/// What a dialog's content may take: the wanted size, but no more than the window less 48 across or 96 down.
int dialogContentWidth(const QWidget* widget, int wanted);
int dialogContentHeight(const QWidget* widget, int wanted);
/// Moves `dialog` to the middle of the window that holds `widget`; sized by `dialogContentWidth` and
/// `dialogContentHeight`, it then stands at least 24 px inside the window's edges.
void centreInWindow(QWidget& dialog, const QWidget* widget);
}  // namespace window_size

}  // namespace kelvaro::ui
