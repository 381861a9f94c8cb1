#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/signal.h"

class QLineEdit;
class QVBoxLayout;

namespace kelvaro {

class BranchHeader;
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

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void rebuild();
  void go(const QString& path);
  QWidget* entryList();
  QWidget* syncLine();
  QWidget* userCard();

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
  bool rebuildQueued_ = false;
  std::vector<Connection> connections_;
};

/// Signs the user out after asking: only the session goes, and the sign-in page opens; the shop's records, the
/// settings and what waits to be sent stay.
void confirmLogout(QWidget* over);

}  // namespace kelvaro
