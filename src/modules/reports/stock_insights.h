#pragma once

#include <QString>
#include <vector>

#include "core/util/stock_insights_report.h"
#include "data/money.h"
#include "platform/date_time.h"

namespace kelvaro {

class DovraService;

/// What sells and what sits on the shelf in one shop as its books stand: the best sellers of a period, the phones
/// unsold past a number of days, and the figures over them. Over the shop's phones of every branch.
struct StockInsights {
  enum class Period { week, month, year, all };

  std::vector<BestSellerRow> bestSellers;
  std::vector<SlowMoverRow> slowMovers;
  /// Over the best sellers listed.
  qint64 unitsSold = 0;
  Rupees profit = 0;
  /// What the slow movers cost.
  Rupees tiedUp = 0;

  /// The first moment of the period that ends at `now`: six days back at the same time of day for the week, the
  /// first of the month or of the year at 00:00, and 1 January 2000 for all time.
  static DateTime startOf(Period period, DateTime now);
  /// Over the phones of `shopId`, of every shop's while it is empty: those sold in `period` up to `now`, and
  /// those unsold `threshold` days or more.
  static StockInsights of(const DovraService& dovra, const QString& shopId, Period period, qint64 threshold,
                          DateTime now);
};

}  // namespace kelvaro
