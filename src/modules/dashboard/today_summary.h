#pragma once

#include <QString>
#include <span>
#include <vector>

#include "data/models/audit_event.h"
#include "data/models/cheque.h"
#include "modules/payables/payables.h"
#include "modules/products/stock_level.h"

namespace kelvaro {

class DovraService;
class LedgerDirectory;
class WarrantyBook;

/// A risky event of the last seven days, copied from the audit trail.
struct TodayAlert {
  QString action;
  QString summary;
  DateTime at;
  OptionalText userName;
  friend bool operator==(const TodayAlert&, const TodayAlert&) = default;
};

/// The money outlook of the coming week and the risky events of the last seven days.
struct TodaySummary {
  Rupees cashOnHand = 0;
  Rupees customersOwe = 0;
  Rupees payablesOverdue = 0;
  Rupees payablesThisWeek = 0;  ///< Overdue ones included.
  Rupees receivablesThisWeek = 0;
  Rupees chequesToBank = 0;
  Rupees chequesToPay = 0;
  qint64 chequesOverdue = 0;
  qint64 lowStockCount = 0;
  qint64 warrantiesEndingSoon = 0;
  std::vector<TodayAlert> alerts;  ///< Newest first.

  /// Cash and bank with the cheques to bank, less what is to be paid this week; customers' dues are left out.
  Rupees safeToSpend() const { return cashOnHand + chequesToBank - payablesThisWeek - chequesToPay; }

  /// Everything dated up to a week after today's midnight counts, however old; cheques and dues by calendar day.
  static TodaySummary build(std::span<const AuditEvent* const> events, Rupees cashOnHand,
                            std::span<const Cheque* const> cheques, std::span<const DueRow> dues, qint64 lowStockCount,
                            DateTime now, Rupees customersOwe, qint64 warrantiesEndingSoon);

  /// The summary of the shop (every shop for an empty id) at `now`, gathered from the store: its dues and cheques
  /// at the branch shown, its accessories low on stock there, its warranties ending soon and its audit events.
  /// `cashOnHand` and the ledger are the caller's, who follows their changes. `stockLevels`, when given, are the
  /// shop's levels at the branch shown as the stock book keeps them; else they are worked out here.
  static TodaySummary gather(DovraService& dovra, const QString& shopId, const LedgerDirectory& ledger,
                             const WarrantyBook& warranties, Rupees cashOnHand, DateTime now,
                             const std::vector<StockLevel>* stockLevels = nullptr);
  /// As `gather`, with only what the week's safe amount and its warning need: the cash, the cheques and the dues.
  /// Low stock, warranties, what customers owe and the alerts stay at nothing.
  static TodaySummary gatherMoney(DovraService& dovra, const QString& shopId, const LedgerDirectory& ledger,
                                  Rupees cashOnHand, DateTime now);
};

/// The banner over the dashboard that tells what is safe to spend this week. Closed, it stays away for the rest of
/// the day, also after a restart.
class TodayStrip {
public:
  static inline const QString dismissKey = u"dismiss_today_strip"_s;

  /// "2026-1-5": the day of `now` without leading zeros, as the settings keep it.
  static QString dayKey(DateTime now);
  static bool dismissedToday(DovraService& dovra, DateTime now);
  static void dismiss(DovraService& dovra, DateTime now);

  /// Red rather than blue: less than nothing is safe, or a payment or cheque is overdue.
  static bool warns(const TodaySummary& summary);
  /// The line under the amount, translated.
  static QString message(const TodaySummary& summary);
};

}  // namespace kelvaro
