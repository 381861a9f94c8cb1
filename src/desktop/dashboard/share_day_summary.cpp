/*
 * Builds the text of the day from the service's books and the user's rights, copies it to the
 * clipboard and tells the user.
 */
#include "desktop/dashboard/share_day_summary.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/user_prompts.h"
#include "desktop/dashboard/dashboard_service.h"
#include "l10n/app_trans.h"
#include "modules/dashboard/day_summary.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"

namespace kelvaro {

void shareDaySummary(DashboardService& service, UserPrompts& prompts) {
  const auto directory = service.directory().directory();
  // The summary is for the present moment, whatever range the dashboard shows. The right to see
  // buy prices goes into the building itself, while the four flags below are set on the result and
  // so must stand before `toText`.
  DaySummary summary = DaySummary::build(service.store(), service.invoices(), *directory, service.shopId().value(),
                                         Clock::now(), Access::can(permission::khataSeeBuyPrice));
  summary.showsExpenses = Access::can(permission::expensesView);
  summary.showsSales = Access::can(permission::salesView);
  summary.showsStock = Access::can(permission::khataView);
  summary.showsParties = Access::can(permission::customersView);
  // There is no share sheet on the desktop: the text goes to the clipboard, to be pasted where it is sent.
  QGuiApplication::clipboard()->setText(summary.toText());
  prompts.success("Day summary"_tr, "Copied — paste it into a message."_tr);
}

}  // namespace kelvaro
