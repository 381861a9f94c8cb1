#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "core/routing/router.h"

namespace kelvaro {

/// How one page of the program is made for a location.
struct PageSpec {
  std::function<std::unique_ptr<QWidget>(const Location&)> make;
  /// Above 0: the page stands centred inside the shell, at most this wide.
  int maxWidth = 0;
  /// Made afresh whenever the shop's current branch changes, so that nothing of the other branch stays on it.
  bool branchScoped = false;
};

/// The page table: which page each path opens. Each area of the program adds its own pages at start-up; a path
/// that no area added opens the placeholder page, titled with the route's label.
class DesktopPages {
public:
  /// Replaces what the path had.
  void add(const QString& path, PageSpec spec);
  /// Null when no area added the path.
  const PageSpec* find(const QString& path) const;
  /// The page for the location: the added one, else the placeholder.
  std::unique_ptr<QWidget> build(const Location& location) const;
  /// The till, accessories, invoices and activity log always are; other pages when their area says so.
  bool isBranchScoped(const QString& path) const;

private:
  std::unordered_map<QString, PageSpec> pages_;
};

}  // namespace kelvaro
