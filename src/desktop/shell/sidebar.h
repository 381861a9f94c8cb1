#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/signal.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class BranchHeader;
class NavButton;
struct NavLeaf;

/// A group of the rail: its icon and the entries its menu lists.
struct RailGroup {
  NavButton* icon;
  QString key;
  std::vector<const NavLeaf*> leaves;
};
class CurrentShop;
class Router;
class SyncStatusWatch;

/// The program's main menu on a blue panel: the shop and its branch switcher, a search, the entries and groups the
/// user may open in this shop (or the entries a search finds), the sync status, Settings and the user's card.
/// Collapsed it is a rail of icons, whose groups open as menus beside it.
class Sidebar final : public QWidget {
public:
  static constexpr int fullWidth = 272;
  static constexpr int railWidth = 76;
  /// The blue panel stands this far inside the sidebar's edges.
  static constexpr int panelMargin = 6;

  /// The router must outlive the sidebar.
  explicit Sidebar(Router& router, QWidget* parent = nullptr);
  ~Sidebar() override;

  /// The entry of this location lights up.
  void setLocation(const QString& path);
  /// The shell's medium layout keeps the sidebar a rail, whatever the user chose.
  void setForcedCollapsed(bool forced);
  bool isCollapsed() const;
  /// Gives the search field the keyboard focus; nothing while it is not shown.
  void focusSearch();
  /// Called after an entry was chosen, as the drawer closes.
  void setOnNavigate(std::function<void()> action) { onNavigate_ = std::move(action); }

  QLineEdit* searchEdit() const { return search_; }

  /// The label key of the rail's group whose menu is open beside it, or empty. At most one is open.
  const QString& openFlyout() const { return flyoutKey_; }
  /// Opens the menu of the rail's group with this key, closing any other; empty closes it.
  void setOpenFlyout(const QString& key);
  /// The open menu beside the rail, or null.
  QWidget* flyout() const { return flyout_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void rebuild();
  void go(const QString& path);
  QWidget* entryList();
  QWidget* syncLine();
  /// Puts a new sync line in place of the one shown, leaving the entries as they are.
  void refreshSyncLine();
  QWidget* userCard();
  /// The rail's group whose icon is at the global point, or null.
  const RailGroup* railGroupAt(const QPoint& global) const;

  Router& router_;
  QString location_;
  bool forcedCollapsed_ = false;
  std::function<void()> onNavigate_;
  std::unique_ptr<CurrentShop> shop_;
  std::unique_ptr<SyncStatusWatch> syncStatus_;
  QVBoxLayout* layout_;
  BranchHeader* header_ = nullptr;
  QWidget* searchBox_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* body_ = nullptr;
  /// The scrolled list of entries, made anew at every rebuild, and the location it was made for.
  QPointer<QScrollArea> entries_;
  QString listedFor_;
  bool rebuildQueued_ = false;
  /// The sync line shown, which a change of the sync's status alone replaces.
  QPointer<QWidget> syncLine_;
  bool syncLineQueued_ = false;
  /// Which of the entries the search found Enter opens.
  int chosen_ = 0;
  std::vector<Connection> connections_;
  std::vector<RailGroup> railGroups_;
  QPointer<QWidget> flyout_;
  QString flyoutKey_;
  /// The group whose menu a press closed last, and since when: the press that closes a menu on its own icon
  /// must not open it again.
  QString closedKey_;
  QElapsedTimer closedSince_;
};

/// Signs the user out after asking: only the session goes, and the sign-in page opens; the shop's records, the
/// settings and what waits to be sent stay.
void confirmLogout(QWidget* over);

}  // namespace kelvaro
