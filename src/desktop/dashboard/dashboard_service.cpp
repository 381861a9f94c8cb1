/*
 * Keeps the dashboard's range, tab and quick links for the whole run, and adds the dashboard, All
 * Actions and today routes, which are built on them. Pages read the figures and books through the
 * one service that `get` registers, and follow its observables and signals for changes. Resets are
 * driven by the shop, the session and the calendar day, not by pages, so they happen even while no
 * page is open.
 */
#include "desktop/dashboard/dashboard_service.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/dashboard/all_actions_screen.h"
#include "desktop/dashboard/dashboard_page.h"
#include "desktop/dashboard/share_day_summary.h"
#include "desktop/today/today_screen.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/reports/reports_controller.h"
#include "platform/clock.h"
#include "ui/documents/document_openers.h"

namespace kelvaro {

// The notifier is handed a way to reach the invoices instead of the book itself, because asking
// the books for it here would build it at start.
DashboardService::DashboardService(ShopBooks& books, const AuthService* session)
    : books_(books),
      stats_(std::make_unique<DashboardStatsNotifier>(books.store(), books.shopId(), books.branches(),
                                                      [this]() -> const InvoiceBook& { return invoices(); })),
      layout_(std::make_unique<DashboardLayout>(books.store())) {
  // The notifier resets its own range for a new shop; a sign-out, even back into the same shop, resets both.
  connections_.push_back(books.shopId().changed().connect([this] { tab_.set(dashboard_tab::dashboard); }));
  // Forgetting the address makes the next `accounting` call connect again, even if the new
  // accounts happen to stand at the same address as the old ones.
  connections_.push_back(books.dropped().connect([this] {
    watched_ = nullptr;
    moneyWatch_.disconnect();
  }));
  if (session) connections_.push_back(session->isLoggedIn().changed().connect([this] { reset(); }));
  // A preset range of a page left open overnight is made anew for the new day.
  connections_.push_back(Clock::newDay().connect([this] {
    // While hidden nothing is refreshed, as the figures are worked out only for a page that is
    // shown.
    if (stats_->isShown()) stats_->refresh();
  }));
}

// The slots capture `this`, while the books, the session and the clock live on after the service.
DashboardService::~DashboardService() {
  for (Connection& connection : connections_) connection.disconnect();
}

DashboardService& DashboardService::get() {
  if (auto* found = Services::maybeFind<DashboardService>()) return *found;
  return Services::put(std::make_unique<DashboardService>(ShopBooks::get(), Services::maybeFind<AuthService>()));
}

void DashboardService::reset() {
  tab_.set(dashboard_tab::dashboard);
  stats_->resetRange();
}

// The list is changed before the signal, so a listener that reads `layout` from its slot finds the
// new links.
void DashboardService::toggleQuickLink(const QString& path) {
  layout_->toggleQuickLink(path);
  layoutChanged_.notify();
}

// Connects on the first read and again whenever the books hand out another accounts object; a
// repeated call with the same object adds no second connection. Until something has asked for the
// cash, `moneyChanged` therefore stays silent.
AccountingNotifier& DashboardService::accounting() {
  AccountingNotifier& accounting = books_.accounting();
  if (watched_ != &accounting) {
    watched_ = &accounting;
    moneyWatch_ = accounting.changed().connect([this] { moneyChanged_.notify(); });
  }
  return accounting;
}

Rupees DashboardService::cashOnHand() {
  return accounting().state().cashOnHand();
}

void registerDashboardPages(DesktopPages& pages) {
  pages.add(route::dashboard, {.make = [](const Location&) {
              return std::make_unique<DesktopDashboardPage>(DashboardService::get(), appPrompts());
            }});
  pages.add(route::dashboardAllActions,
            {.make = [](const Location&) -> std::unique_ptr<QWidget> {
               DashboardService& service = DashboardService::get();
               // The price list callback needs the page as its place, but the page is made from
               // the very sources that hold the callback. The shared pointer is empty at first and
               // filled once the page exists; being a `QPointer`, it turns null when the page is
               // deleted, and a late call then does nothing.
               auto holder = std::make_shared<QPointer<QWidget>>();
               auto page = std::make_unique<AllActionsScreen>(AllActionsSources{
                   .dovra = service.store(),
                   .prompts = appPrompts(),
                   .shopId = service.shopId().value(),
                   .open = [](const QString& path) { AppNavigator::current().push(path); },
                   .shareDaySummary = [&service] { shareDaySummary(service, appPrompts()); },
                   .openPriceList =
                       [holder](std::vector<PhoneRecord> phones) {
                         if (*holder) ui::openPriceListPdf(documentPlace(*holder, appPrompts()), std::move(phones));
                       }});
               *holder = page.get();
               return page;
             },
             .maxWidth = 1100});
  pages.add(route::today, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              DashboardService& service = DashboardService::get();
              return std::make_unique<TodayScreen>(
                  TodaySources{.dashboard = service,
                               .books = ShopBooks::get(),
                               .sync = appSync(),
                               .prompts = appPrompts(),
                               .open = [](const QString& path) { AppNavigator::current().push(path); }});
            }});
}

}  // namespace kelvaro
