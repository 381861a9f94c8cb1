#pragma once

#include <QStackedWidget>
#include <QWidget>

class QVariantAnimation;

namespace kelvaro {

class Router;
class Sidebar;
class TopBar;
class DesktopUpdateBanner;

/// The frame of every signed-in page: the sidebar beside the page column, which holds the top bar with the back
/// button and the breadcrumb, then the page area. Below 640 px the sidebar moves into a drawer that the top bar's
/// menu button opens; from 640 it is a rail of icons; from 900 it is full, and the user may collapse it.
/// Alt+Left and the mouse's back button go back on a sub-page; Ctrl+K focuses the sidebar's search.
class DesktopShell final : public QWidget {
public:
  enum class Layout { narrow, medium, wide };

  /// The router must outlive the shell.
  explicit DesktopShell(Router& router, QWidget* parent = nullptr);

  /// Where the pages of the branches are stacked.
  QStackedWidget* pageArea() const { return pageArea_; }
  /// Shows the frame for the location's path.
  void show(const QString& path);
  Sidebar* sidebar() const { return sidebar_; }
  TopBar* topBar() const { return topBar_; }
  DesktopUpdateBanner* updateBanner() const { return updateBanner_; }
  Layout layoutNow() const { return layout_; }

  /// The layout for a width: strictly below 640 narrow, strictly below 900 medium.
  static Layout layoutFor(int width);
  /// The drawer's width for a window width: 0.82 of it, within 240 to 300.
  static qreal drawerWidth(int width);

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// Lays the frame out for `layout`; with `animate`, a change of the sidebar's width runs over 200 ms.
  void arrange(Layout layout, bool animate = false);
  /// Puts the sidebar at `side` wide and the page column beside it.
  void place(int side);
  void goBack();
  void openDrawer(bool open);

  Router& router_;
  QString path_;
  Layout layout_ = Layout::wide;
  Sidebar* sidebar_;
  TopBar* topBar_;
  DesktopUpdateBanner* updateBanner_;
  QStackedWidget* pageArea_;
  QWidget* column_;
  QWidget* scrim_;
  QWidget* toggle_;
  QVariantAnimation* sideAnimation_;
  /// The sidebar's width as laid out now, also while it animates.
  int side_ = -1;
};

/// Back from the path: closes a page that was opened over another, else goes to the path's parent entry.
void desktopGoBack(Router& router, const QString& path);

}  // namespace kelvaro
