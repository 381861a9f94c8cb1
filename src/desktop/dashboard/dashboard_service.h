#pragma once

#include <QString>
#include <memory>

#include "core/branches/branch_notifier.h"
#include "core/services/services.h"
#include "modules/dashboard/dashboard_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class AccountingNotifier;
class AuthService;
class DesktopPages;
class DovraService;
class ReportsController;
class SyncTrigger;
class UserPrompts;

/// The two tabs of the dashboard.
namespace dashboard_tab {
inline const QString dashboard = u"dashboard"_s;
inline const QString quickLinks = u"quicklinks"_s;
}  // namespace dashboard_tab

/// What the dashboard keeps for the whole run: its figures, which are worked out only while it is shown, the range
/// and the tab chosen, the quick links, and the ledger and accounts that its cards and strip read. The range and
/// the tab go back to their first values when the user signs out and when the shop changes.
class DashboardService final : public AppService {
public:
  /// Every argument must outlive the service; `session` may be null (a shop that never signed in).
  DashboardService(DovraService& dovra, const AuthService* session, const Observable<BranchState>& branches,
                   UserPrompts& prompts, SyncTrigger& sync);
  ~DashboardService() override;

  /// The program's service, registered on first use over the program's store and session.
  static DashboardService& get();

  DovraService& store() const { return dovra_; }
  const Observable<QString>& shopId() const { return shopId_; }
  DashboardStatsNotifier& stats() { return *stats_; }
  /// The book of invoices, with its indexes, made on first use: a start that lands on the dashboard draws its
  /// frame before any of it is built.
  InvoiceBook& invoices();
  LedgerDirectoryNotifier& directory() { return *directory_; }

  /// "dashboard" or "quicklinks"; any other value shows the dashboard.
  const Observable<QString>& tab() const { return tab_; }
  void setTab(const QString& tab) { tab_.set(tab); }

  const DashboardLayout& layout() const { return *layout_; }
  /// As `DashboardLayout::toggleQuickLink`, then tells `layoutChanged`.
  void toggleQuickLink(const QString& path);
  const Signal<>& layoutChanged() const { return layoutChanged_; }

  /// Cash and bank in the branch shown; `moneyChanged` tells of a change of accounts or vouchers once the cash
  /// has been read.
  Rupees cashOnHand();
  const Signal<>& moneyChanged() const { return moneyChanged_; }

  /// The reports' one controller, which hands a person to the ledger page; made on first use, null without a
  /// session.
  ReportsController* reports();

private:
  void reset();
  AccountingNotifier& accounting();

  DovraService& dovra_;
  const AuthService* session_;
  const Observable<BranchState>& branches_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  Observable<QString> noShop_;
  const Observable<QString>& shopId_;
  Observable<QString> tab_{dashboard_tab::dashboard};
  std::unique_ptr<InvoiceBook> invoices_;
  std::unique_ptr<LedgerDirectoryNotifier> directory_;
  std::unique_ptr<AccountingNotifier> accounting_;
  std::unique_ptr<DashboardStatsNotifier> stats_;
  std::unique_ptr<DashboardLayout> layout_;
  std::unique_ptr<ReportsController> reports_;
  Signal<> layoutChanged_;
  Signal<> moneyChanged_;
  std::vector<Connection> connections_;
};

/// Adds the dashboard to the table.
void registerDashboardPages(DesktopPages& pages);

}  // namespace kelvaro
