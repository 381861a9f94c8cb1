#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "modules/reports/hub/best_sellers.h"

namespace kelvaro {

/// What the trend of one best seller shows: the row's label and its months, oldest first, with the figures over
/// all of them.
struct BestSellerTrend {
  QString title;
  std::vector<BestSellerMonth> months;

  qint64 unitsSold() const;
  qint64 saleAmount() const;
  qint64 profit() const;
  qint64 unitsBought() const;
  /// The month with the most units sold, the earlier of equal ones; none without months.
  std::optional<BestSellerMonth> bestMonth() const;
  /// Nothing bought and nothing sold in any month, or no months at all.
  bool isEmpty() const;

  /// "Mar 25" for March 2025, in English whatever the language shown.
  static QString monthName(DateTime month);
  /// A value of the chart's left axis: "2.5M", "12M", "45K", "-2K", "999".
  static QString shortAmount(double value);
  /// The chart labels every this many months: a sixth of the months rounded up, from 1 to 99.
  static int labelEvery(int months);
};

}  // namespace kelvaro
