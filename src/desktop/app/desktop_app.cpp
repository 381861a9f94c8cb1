/*
 * Keeps the widgets on screen in step with the router: a router change runs follow(), which
 * matches the stack outside the shell and, inside it, the stacks of the branches opened so far,
 * and then raises the current one. A page is tied to its location by serial number, so it survives
 * for as long as the router's stack holds that serial. The drop functions throw widgets away and
 * clear the records of them, while the router's locations stay; the next follow() builds again
 * what is missing. Widgets leave through deleteLater(), so a page may be dropped while its own
 * code is still running.
 */
#include "desktop/app/desktop_app.h"

#include <QVBoxLayout>

#include "core/branches/branch_notifier.h"
#include "core/routing/router.h"
#include "core/services/auth_service.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/shell/desktop_shell.h"

namespace kelvaro {

namespace {

/// Keeps from a hidden page the notices that a dialog blocks the window and that it no longer does. Qt sends them
/// down through every widget under the window, which for the kept pages is thousands, and nothing of a hidden page
/// answers them: a page is shown again only once the dialog has gone.
class QuietWhileHidden final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) return false;
    // Returning true stops the event here, so the page never passes it on to its children.
    // isHidden() is about the widget itself: a page on top of a hidden branch is not hidden in
    // this sense, which is why follow() installs the filter on the branch views too.
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->isHidden();
  }
};

}  // namespace

DesktopApp::DesktopApp(Router& router, const DesktopPages& pages, QWidget* parent)
    : QWidget(parent),
      router_(router),
      pages_(pages),
      root_(new QStackedWidget(this)),
      quietWhileHidden_(new QuietWhileHidden(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(root_);
  outside_.view = new QStackedWidget(root_);
  root_->addWidget(outside_.view);
  // The index in branches_ is the router's branch number; the size stays fixed from here on.
  branches_.resize(router.branchRoots().size());

  connections_.push_back(router.changed().connect([this] { follow(); }));
  if (auto* session = Services::maybeFind<AuthService>()) {
    // Nothing of one user's or shop's pages may stay for the next.
    connections_.push_back(session->userId().changed().connect([this] { dropShell(); }));
    connections_.push_back(session->shopId().changed().connect([this] { dropShell(); }));
  }
  if (auto* branches = Services::maybeFind<BranchNotifier>()) {
    connections_.push_back(branches->state().changed().connect([this] { dropBranchScoped(); }));
  }
  // Shows the location on which the router already stands, without waiting for a change.
  follow();
}

DesktopApp::~DesktopApp() = default;

QWidget* DesktopApp::currentPage() const {
  const int branch = router_.currentBranch();
  const PageStack& stack = branch == Router::outside ? outside_ : branches_.at(static_cast<size_t>(branch));
  return stack.pages.empty() ? nullptr : stack.pages.back().page;
}

// Needs stack.view to exist. With pages 4 and 5 shown and the router holding 4 and 7, page 5 is
// removed, 4 is reused with its state, 7 is built, and 7 is raised as the last.
void DesktopApp::match(PageStack& stack, int branch) {
  const auto locations = router_.stack(branch);
  // Pages whose location the router dropped go; the others keep their state.
  std::vector<Shown> kept;
  for (const Shown& shown : stack.pages) {
    const bool wanted =
        std::ranges::any_of(locations, [&](const Location* location) { return location->serial == shown.serial; });
    if (wanted) {
      kept.push_back(shown);
    } else {
      stack.view->removeWidget(shown.page);
      shown.page->deleteLater();
    }
  }
  std::vector<Shown> next;
  for (const Location* location : locations) {
    const auto found = std::ranges::find(kept, location->serial, &Shown::serial);
    if (found != kept.end()) {
      next.push_back(*found);
      continue;
    }
    // The stacked widget takes ownership when the page is added below.
    QWidget* page = pages_.build(*location).release();
    page->installEventFilter(quietWhileHidden_);
    stack.view->addWidget(page);
    next.push_back({.serial = location->serial, .page = page});
  }
  stack.pages = std::move(next);
  if (!stack.pages.empty()) stack.view->setCurrentWidget(stack.pages.back().page);
}

void DesktopApp::follow() {
  const int branch = router_.currentBranch();
  // Matched inside the shell as well, so that outside pages whose locations are gone do not
  // linger.
  match(outside_, Router::outside);
  if (branch == Router::outside) {
    // The router stands outside here, so dropShell() does not call follow() back.
    dropShell();
    root_->setCurrentWidget(outside_.view);
    return;
  }
  if (!shell_) {
    shell_ = new DesktopShell(router_, root_);
    root_->addWidget(shell_);
  }
  for (size_t index = 0; index < branches_.size(); ++index) {
    PageStack& stack = branches_[index];
    const int shownBranch = static_cast<int>(index);
    // A branch is made when it is first shown, and kept while another is.
    if (!stack.view && shownBranch != branch) continue;
    if (!stack.view) {
      stack.view = new QStackedWidget(shell_->pageArea());
      stack.view->installEventFilter(quietWhileHidden_);
      shell_->pageArea()->addWidget(stack.view);
    }
    // Branches kept in the background are matched too, which lets go of pages whose locations were
    // dropped there.
    match(stack, shownBranch);
  }
  shell_->pageArea()->setCurrentWidget(branches_.at(static_cast<size_t>(branch)).view);
  shell_->show(router_.current().path);
  root_->setCurrentWidget(shell_);
}

void DesktopApp::dropShell() {
  if (!shell_) return;
  root_->removeWidget(shell_);
  shell_->deleteLater();
  shell_ = nullptr;
  // The views and pages are destroyed with the shell, so only the pointers are cleared; the vector
  // keeps its size.
  for (PageStack& stack : branches_) stack = {};
  if (router_.currentBranch() != Router::outside) follow();
}

void DesktopApp::rebuildPages() {
  for (const Shown& shown : outside_.pages) {
    outside_.view->removeWidget(shown.page);
    shown.page->deleteLater();
  }
  outside_.pages.clear();
  if (shell_) {
    dropShell();
  } else {
    follow();
  }
}

void DesktopApp::dropBranchScoped() {
  for (PageStack& stack : branches_) {
    std::erase_if(stack.pages, [&](const Shown& shown) {
      // The branch number is the element's offset in the vector: the third stack gives 2.
      const auto locations = router_.stack(static_cast<int>(&stack - branches_.data()));
      const auto found = std::ranges::find(locations, shown.serial, &Location::serial);
      // A page whose serial the router no longer holds is left for match() to remove.
      if (found == locations.end() || !pages_.isBranchScoped((*found)->path)) return false;
      stack.view->removeWidget(shown.page);
      shown.page->deleteLater();
      return true;
    });
  }
  if (router_.currentBranch() != Router::outside) follow();
}

}  // namespace kelvaro
