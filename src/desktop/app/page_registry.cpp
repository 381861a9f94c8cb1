/*
 * Fills the page table at start-up. The pages of the start, sign-in and backup are added directly,
 * and each other area adds its own through its register function. Nothing is built here: the table
 * stores functions that make a page when its location is first shown. DesktopPages::add() replaces
 * an earlier entry, so if two areas add the same path, the later call wins.
 */
#include "desktop/app/page_registry.h"

#include "core/navigation/routes.h"
#include "desktop/accounting/accounting_pages.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/auth/onboarding_pages.h"
#include "desktop/auth/sign_in_pages.h"
#include "desktop/backup/backup_page.h"
#include "desktop/cheques/cheque_pages.h"
#include "desktop/customers/party_import_pages.h"
#include "desktop/dashboard/dashboard_service.h"
#include "desktop/demands/demand_pages.h"
#include "desktop/expenses/expenses_pages.h"
#include "desktop/installments/installment_pages.h"
#include "desktop/khata/khata_pages.h"
#include "desktop/loans/loan_pages.h"
#include "desktop/payables/payables_pages.h"
#include "desktop/products/product_pages.h"
#include "desktop/quotations/quotation_pages.h"
#include "desktop/reminders/reminder_pages.h"
#include "desktop/repairs/repair_pages.h"
#include "desktop/reports/aging_pages.h"
#include "desktop/reports/custom_reports_pages.h"
#include "desktop/reports/ledger_person_pages.h"
#include "desktop/reports/profit_loss_page.h"
#include "desktop/reports/report_center_pages.h"
#include "desktop/reports/reports_pages.h"
#include "desktop/reports/statement_pages.h"
#include "desktop/sales/sales_pages.h"
#include "desktop/settings/settings_pages.h"
#include "desktop/shell/desktop_frame.h"
#include "desktop/staff/staff_pages.h"
#include "desktop/startup/splash_view.h"
#include "desktop/warranty/warranty_pages.h"

namespace kelvaro {

namespace {

// The recipe for a page that needs nothing from its location: Page must be constructible without
// arguments. The default width of 0 leaves the page without a frame, and branchScoped keeps its
// default of false.
template <class Page>
PageSpec plain(int maxWidth = 0) {
  return {.make = [](const Location&) { return std::make_unique<Page>(); }, .maxWidth = maxWidth};
}

}  // namespace

void registerPages(DesktopPages& pages, const StartContext& start) {
  // The timer is copied into the lambda, which stays in the table and may run after the start
  // context is gone.
  pages.add(route::splash, {.make = [shownSince = start.shownSince](const Location&) {
              return std::make_unique<SplashPage>(shownSince);
            }});
  pages.add(route::login, plain<LoginPage>());
  pages.add(route::registration, plain<RegisterPage>());
  pages.add(route::verifyEmail, {.make = [](const Location& location) {
              // The pointer form of any_cast gives null instead of throwing when the argument is
              // absent or of another type; the page then opens with an empty address.
              const auto* email = std::any_cast<QString>(&location.argument);
              return std::make_unique<VerifyEmailPage>(email ? *email : QString());
            }});
  pages.add(route::shopSetup, plain<ShopSetupPage>());
  pages.add(route::noAccess, plain<NoAccessScreen>(860));
  // Added whether or not there are preferences, unlike the settings pages at the end.
  pages.add(route::settingsBackup, plain<BackupPage>(860));
  registerKhataPages(pages);
  registerInstallmentPages(pages);
  registerChequePages(pages);
  registerReminderPages(pages);
  registerDemandPages(pages);
  registerLoanPages(pages);
  registerPayablesPages(pages);
  registerProductPages(pages);
  registerSalesPages(pages);
  registerDashboardPages(pages);
  registerAccountingPages(pages);
  registerExpensesPages(pages);
  registerRepairPages(pages);
  registerQuotationPages(pages);
  registerWarrantyPages(pages);
  registerCustomReportsPages(pages);
  registerReportsPages(pages);
  registerLedgerPersonPages(pages);
  registerProfitLossPages(pages);
  registerStatementPages(pages);
  registerReportCenterPages(pages);
  registerAgingPages(pages);
  registerStaffPages(pages);
  registerPartyImportPages(pages);
  // Without preferences these paths get no entry from here, and a path without an entry opens the
  // placeholder.
  if (start.preferences) registerSettingsPages(pages, *start.preferences);
}

}  // namespace kelvaro
