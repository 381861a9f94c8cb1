/*
 * Tries the announcement at once and again at each router change, until the shell shows a page.
 */
#include "desktop/app/safety_announcement.h"

#include <memory>

#include "core/routing/router.h"
#include "core/services/data_safety.h"
#include "desktop/app/desktop_app.h"

namespace kelvaro {

Connection announceOnceTheShellShows(const SafetyReport& report, const Router& router, const DesktopApp& app,
                                     UserPrompts& prompts) {
  // Shared, because the lambda may be copied and its copies must see one flag.
  auto announced = std::make_shared<bool>(false);
  auto announceWhenShown = [&report, &router, &app, &prompts, announced] {
    if (*announced || router.currentBranch() == Router::outside || !app.currentPage()) return;
    *announced = true;
    // The flag is already set, so a router change during the announcement cannot start a second
    // one.
    report.announce(prompts);
  };
  announceWhenShown();
  return router.changed().connect(std::move(announceWhenShown));
}

}  // namespace kelvaro
