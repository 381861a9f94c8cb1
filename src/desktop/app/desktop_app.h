#pragma once

#include <QStackedWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/signal.h"

namespace kelvaro {

class DesktopPages;
class DesktopShell;
class Router;

/// The root view of the window: it shows the page of the router's location, outside the shell (splash, sign-in,
/// shop setup) or inside it. Pages are made when their location is first shown and stay alive while covered or
/// while another branch is shown; they go when the router drops their location, at sign-out, when the session's
/// shop changes, and (branch-scoped pages) when the shop's current branch changes.
class DesktopApp final : public QWidget {
public:
  /// The router and the pages must outlive the view.
  DesktopApp(Router& router, const DesktopPages& pages, QWidget* parent = nullptr);
  ~DesktopApp() override;

  /// The shell while the router stands inside it, else null.
  DesktopShell* shell() const { return shell_; }
  /// The page shown now.
  QWidget* currentPage() const;
  /// Makes every page again, as after a change of language or amount format; the locations stay.
  void rebuildPages();

private:
  struct Shown {
    quint64 serial = 0;
    QWidget* page = nullptr;
  };
  struct PageStack {
    QStackedWidget* view = nullptr;
    std::vector<Shown> pages;
  };

  /// Makes the shown widgets match the router's stacks.
  void follow();
  void match(PageStack& stack, int branch);
  /// Destroys the shell and every page in it; the router's locations stay and are made again when shown.
  void dropShell();
  void dropBranchScoped();

  Router& router_;
  const DesktopPages& pages_;
  QStackedWidget* root_;
  PageStack outside_;
  DesktopShell* shell_ = nullptr;
  std::vector<PageStack> branches_;
  /// Keeps the window's blocking by a dialog from the hidden pages and branches.
  QObject* quietWhileHidden_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
