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

DashboardService::DashboardService(DovraService& dovra, const AuthService* session,
                                   const Observable<BranchState>& branches, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra),
      session_(session),
      branches_(branches),
      prompts_(prompts),
      sync_(sync),
      shopId_(session ? session->shopId() : noShop_),
      directory_(std::make_unique<LedgerDirectoryNotifier>(dovra, shopId_)),
      stats_(std::make_unique<DashboardStatsNotifier>(dovra, shopId_, branches,
                                                      [this]() -> const InvoiceBook& { return invoices(); })),
      layout_(std::make_unique<DashboardLayout>(dovra)) {
  // The notifier resets its own range for a new shop; a sign-out, even back into the same shop, resets both.
  connections_.push_back(shopId_.changed().connect([this] { tab_.set(dashboard_tab::dashboard); }));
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
  static const Observable<BranchState> noBranches;
  const auto* branches = Services::maybeFind<BranchNotifier>();
  return Services::put(
      std::make_unique<DashboardService>(Services::find<DovraService>(), Services::maybeFind<AuthService>(),
                                         branches ? branches->state() : noBranches, appPrompts(), appSync()));
}

void DashboardService::reset() {
  tab_.set(dashboard_tab::dashboard);
  stats_->resetRange();
}

void DashboardService::toggleQuickLink(const QString& path) {
  layout_->toggleQuickLink(path);
  layoutChanged_.notify();
}

InvoiceBook& DashboardService::invoices() {
  if (!invoices_) invoices_ = std::make_unique<InvoiceBook>(dovra_);
  return *invoices_;
}

AccountingNotifier& DashboardService::accounting() {
  if (!accounting_) {
    accounting_ = std::make_unique<AccountingNotifier>(dovra_, shopId_, prompts_, sync_, invoices());
    connections_.push_back(accounting_->changed().connect([this] { moneyChanged_.notify(); }));
  }
  return *accounting_;
}

Rupees DashboardService::cashOnHand() {
  return accounting().state().cashOnHand();
}

ReportsController* DashboardService::reports() {
  if (!reports_ && session_) reports_ = std::make_unique<ReportsController>(dovra_, *session_, *directory_, branches_);
  return reports_.get();
}

void registerDashboardPages(DesktopPages& pages) {
  pages.add(route::dashboard, {.make = [](const Location&) {
              return std::make_unique<DesktopDashboardPage>(DashboardService::get(), appPrompts());
            }});
}

}  // namespace kelvaro
