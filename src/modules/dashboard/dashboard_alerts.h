#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/util/stock_insights_report.h"
#include "modules/products/stock_level.h"
#include "platform/date_time.h"

namespace kelvaro {

class DovraService;

/// The banner text of one dashboard alert.
struct DashboardAlert {
  QString title;
  QString message;
  friend bool operator==(const DashboardAlert&, const DashboardAlert&) = default;
};

/// The dashboard's stock alerts: accessories out of stock or down to their reorder level, and phones unsold for 60
/// days or more. Each is worked out from the stored records when asked, and can be closed for the rest of the day:
/// the settings keep the day it was last closed, so it returns on the next one.
class DashboardAlerts {
public:
  static inline const QString lowStockKey = u"dismiss_low_stock"_s;
  static inline const QString deadStockKey = u"dismiss_dead_stock"_s;
  static constexpr qint64 deadStockDays = 60;

  /// The shop's products (every shop's for an empty id) out of stock, or at or below a reorder level above 0, at
  /// the branch shown; the fewest on hand first.
  static std::vector<StockLevel> lowStock(DovraService& dovra, const QString& shopId);
  /// Whether a level is low: out of stock, or at or below a reorder level above 0.
  static bool isLow(const StockLevel& level);
  /// None when nothing is low.
  static std::optional<DashboardAlert> lowStockAlert(const std::vector<StockLevel>& low);

  /// The shop's phones in stock, not returned, bought at least 60 whole days before `now`; the oldest first.
  static std::vector<SlowMoverRow> deadStock(DovraService& dovra, const QString& shopId, DateTime now);
  /// None when nothing is old; the tied-up amount reads "—" for a user who may not see costs.
  static std::optional<DashboardAlert> deadStockAlert(const std::vector<SlowMoverRow>& dead, bool showsCost);

  /// "2026-03-05": the local day of `now`, as the settings keep it.
  static QString dayText(DateTime now);
  /// Whether the alert under `key` was closed on the day of `now`; any other stored value means no.
  static bool dismissedToday(DovraService& dovra, const QString& key, DateTime now);
  static void dismiss(DovraService& dovra, const QString& key, DateTime now);
};

}  // namespace kelvaro
