#pragma once

#include <QString>
#include <memory>

#include "core/branches/branch_notifier.h"
#include "core/services/services.h"
#include "modules/books/shop_books.h"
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

/// The two tabs of the dashboard.
namespace dashboard_tab {
inline const QString dashboard = u"dashboard"_s;
inline const QString quickLinks = u"quicklinks"_s;
}  // namespace dashboard_tab

/// What the dashboard keeps for the whole run: its figures, which are worked out only while it is shown, the range
/// and the tab chosen, and the quick links. The ledger, the invoices, the accounts and the reports that its cards
/// and strip read are the shop's books. The range and the tab go back to their first values when the user signs
/// out and when the shop changes.
class DashboardService final : public AppService {
public:
  /// Both must outlive the service; `session` may be null (a shop that never signed in).
  DashboardService(ShopBooks& books, const AuthService* session);
  ~DashboardService() override;

  /// The program's service, registered on first use over the program's books and session.
  static DashboardService& get();

  DovraService& store() const { return books_.store(); }
  const Observable<QString>& shopId() const { return books_.shopId(); }
  DashboardStatsNotifier& stats() { return *stats_; }
  /// The book of invoices, with its indexes, made on first use: a start that lands on the dashboard draws its
  /// frame before any of it is built.
  InvoiceBook& invoices() { return books_.invoices(); }
  LedgerDirectoryNotifier& directory() { return books_.directory(); }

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

  /// The reports' one controller, which hands a person to the ledger page; null without a session.
  ReportsController* reports() { return books_.reports(); }

private:
  void reset();
  /// The accounts of the shop's books, told to `moneyChanged` once read.
  AccountingNotifier& accounting();

  ShopBooks& books_;
  Observable<QString> tab_{dashboard_tab::dashboard};
  std::unique_ptr<DashboardStatsNotifier> stats_;
  std::unique_ptr<DashboardLayout> layout_;
  /// The accounts that `moneyWatch_` listens to; forgotten when the books are dropped.
  const AccountingNotifier* watched_ = nullptr;
  Connection moneyWatch_;
  Signal<> layoutChanged_;
  Signal<> moneyChanged_;
  std::vector<Connection> connections_;
};

/// Adds the dashboard to the table.
void registerDashboardPages(DesktopPages& pages);

}  // namespace kelvaro
