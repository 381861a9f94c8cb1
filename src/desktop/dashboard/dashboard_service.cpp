#include "desktop/dashboard/dashboard_service.h"

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/dashboard/dashboard_page.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/reports/reports_controller.h"
#include "platform/clock.h"

namespace kelvaro {

DashboardService::DashboardService(ShopBooks& books, const AuthService* session)
    : books_(books),
      stats_(std::make_unique<DashboardStatsNotifier>(books.store(), books.shopId(), books.branches(),
                                                      [this]() -> const InvoiceBook& { return invoices(); })),
      layout_(std::make_unique<DashboardLayout>(books.store())) {
  // The notifier resets its own range for a new shop; a sign-out, even back into the same shop, resets both.
  connections_.push_back(books.shopId().changed().connect([this] { tab_.set(dashboard_tab::dashboard); }));
  connections_.push_back(books.dropped().connect([this] {
    watched_ = nullptr;
    moneyWatch_.disconnect();
  }));
  if (session) connections_.push_back(session->isLoggedIn().changed().connect([this] { reset(); }));
  // A preset range of a page left open overnight is made anew for the new day.
  connections_.push_back(Clock::newDay().connect([this] {
    if (stats_->isShown()) stats_->refresh();
  }));
}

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

void DashboardService::toggleQuickLink(const QString& path) {
  layout_->toggleQuickLink(path);
  layoutChanged_.notify();
}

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
}

}  // namespace kelvaro
