/*
 * Holds the table from exact path to page recipe and turns a location into a widget, falling back
 * to a placeholder when the table has no entry.
 */
#include "desktop/app/desktop_pages.h"

#include <array>

#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "desktop/shell/desktop_frame.h"
#include "desktop/shell/pending_module_screen.h"

namespace kelvaro {

void DesktopPages::add(const QString& path, PageSpec spec) {
  pages_.insert_or_assign(path, std::move(spec));
}

const PageSpec* DesktopPages::find(const QString& path) const {
  const auto found = pages_.find(path);
  return found == pages_.end() ? nullptr : &found->second;
}

std::unique_ptr<QWidget> DesktopPages::build(const Location& location) const {
  const PageSpec* spec = find(location.path);
  if (!spec) return std::make_unique<PendingModuleScreen>(NavItems::labelKeyForRoute(location.path));
  auto page = spec->make(location);
  // The frame takes the page over, so the caller gets one widget to own either way.
  if (spec->maxWidth > 0) return std::make_unique<DesktopFrame>(std::move(page), spec->maxWidth);
  return page;
}

bool DesktopPages::isBranchScoped(const QString& path) const {
  // What these pages show is the current shop branch's, also before their area has added them.
  static const std::array scoped{route::pos, route::khataAccessories, route::salesInvoices, route::accountsAuditLog};
  // Checked before the table, so a spec that leaves branchScoped false cannot take these paths
  // out.
  if (std::ranges::find(scoped, path) != scoped.end()) return true;
  const PageSpec* spec = find(path);
  return spec && spec->branchScoped;
}

}  // namespace kelvaro
