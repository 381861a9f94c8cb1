#pragma once

#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "data/models/phone_record.h"

namespace kelvaro {

/// A phone still in stock, and the whole days since it was bought.
struct SlowMoverRow {
  std::shared_ptr<const PhoneRecord> phone;
  qint64 days = 0;
};

/// One brand and model sold in a period.
struct BestSellerRow {
  QString brand;  ///< As written on the first phone of the group.
  QString model;
  qint64 units = 0;
  Rupees revenue = 0;
  Rupees profit = 0;   ///< Over the phones with a sell price.
  double avgDays = 0;  ///< Whole days from purchase to sale, averaged to one decimal.
};

/// Which models sell best, and which phones have stayed unsold for long. Days here are whole periods of 24 hours,
/// cut toward zero, not calendar days.
class StockInsightsReport {
public:
  /// At most 20 groups of the phones sold from `from` to `to` (both included, to the microsecond), grouped by
  /// brand and model in any letter case, the most units first.
  static std::vector<BestSellerRow> bestSellers(std::span<const std::shared_ptr<const PhoneRecord>> phones,
                                                DateTime from, DateTime to);
  /// The unsold phones bought at least `minDays` days before `now`, the longest first.
  static std::vector<SlowMoverRow> slowMoving(std::span<const std::shared_ptr<const PhoneRecord>> phones,
                                              qint64 minDays, DateTime now);
};

}  // namespace kelvaro
