#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "core/branches/branch_notifier.h"
#include "modules/dashboard/dashboard_range.h"
#include "modules/dashboard/dashboard_stats.h"
#include "modules/sales/invoice_book.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;

/// Keeps the dashboard's figures current while the page is shown: at once for a new shop, branch or range, and
/// once 400 ms after the last of a burst of changes in the boxes they come from. While the page is hidden nothing
/// is worked out; showing it again brings the figures up to date. A preset range is made anew on a new day, so
/// "today" never stays yesterday in a program left open overnight; a custom range stays as chosen.
class DashboardStatsNotifier {
public:
  static constexpr std::chrono::milliseconds delay{400};

  /// Must outlive neither the store, `shopId` nor `branches`. `invoices` gives the book of invoices to share, read
  /// only when figures are worked out; without it the notifier makes a book of its own then.
  DashboardStatsNotifier(DovraService& dovra, const Observable<QString>& shopId,
                         const Observable<BranchState>& branches, std::function<const InvoiceBook&()> invoices = {});
  DashboardStatsNotifier(const DashboardStatsNotifier&) = delete;
  DashboardStatsNotifier& operator=(const DashboardStatsNotifier&) = delete;
  ~DashboardStatsNotifier();

  const DashboardRange& range() const { return range_; }
  /// Replaces the range and works the figures out at once when shown.
  void setRange(const DashboardRange& range);
  /// Back to the last 30 days, as at sign-out or on a change of shop.
  void resetRange();

  bool isShown() const { return shown_; }
  /// The page tells when it comes and goes; coming, it gets figures of the present moment.
  void setShown(bool shown);

  /// The last figures worked out; empty ones until the page was first shown.
  const DashboardStats& stats() const { return stats_; }
  /// The figures worked out anew for the present moment, the range renewed first.
  const DashboardStats& refresh();
  /// How many times the figures were worked out: for tests of the debounce.
  qint64 computations() const { return computations_; }

  const Signal<>& changed() const { return changed_; }

private:
  void schedule();
  void armMidnight();
  const InvoiceBook& invoices();

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  std::function<const InvoiceBook&()> sharedInvoices_;
  std::optional<InvoiceBook> ownInvoices_;
  DashboardRange range_;
  DashboardStats stats_;
  bool shown_ = false;
  bool stale_ = true;
  qint64 computations_ = 0;
  QTimer debounce_;
  QTimer midnight_;
  Signal<> changed_;
  std::vector<Connection> connections_;
};

/// The dashboard's quick links: routes in display order, kept under "quick_links" of the settings.
class DashboardLayout {
public:
  static inline const QString settingName = u"quick_links"_s;
  static const QStringList defaultLinks;

  explicit DashboardLayout(DovraService& dovra);

  const QStringList& quickLinks() const { return quickLinks_; }
  /// Removes the route when present, else appends it at the end; stores the whole list. A write that throws leaves
  /// the list as it was.
  void toggleQuickLink(const QString& route);

private:
  DovraService& dovra_;
  QStringList quickLinks_;
};

}  // namespace kelvaro
