#pragma once

#include <QString>
#include <span>
#include <vector>

#include "data/models/expense_entry.h"
#include "data/models/phone_record.h"
#include "data/models/stock_movement.h"
#include "data/records.h"
#include "modules/dashboard/dashboard_range.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;

/// The stock value of one brand among the phones in stock.
struct BrandStock {
  QString brand;  ///< As stored, or "Unknown" for a blank one.
  Rupees value = 0;
  qint64 count = 0;
  friend bool operator==(const BrandStock&, const BrandStock&) = default;
};

/// One bucket of the dashboard's trend.
struct TrendPoint {
  QString label;  ///< "5 Jan" for a day, "5 Jan-11 Jan" for a wider bucket.
  Rupees sales = 0;
  Rupees purchases = 0;
  Rupees profit = 0;
  friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

/// What the qist plans of invoices still bring: the count of plans owing at least 1, and their amounts.
struct InvoicePlanFigures {
  qint64 plans = 0;
  Rupees dueToday = 0;
  Rupees late = 0;
  Rupees owed = 0;

  /// Over the live plans of the shop at the branch shown, at `now`.
  static InvoicePlanFigures of(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId, DateTime now);
};

/// The dashboard's figures at one moment, for one shop, branch and range. Accessory sales and returns count in the
/// revenue and profit, never in the sold counts.
struct DashboardStats {
  qint64 inStockCount = 0;
  Rupees inStockCost = 0;
  qint64 todaySoldCount = 0;
  Rupees todayRevenue = 0;
  qint64 todayBoughtCount = 0;
  Rupees todayBoughtCost = 0;
  Rupees todayProfit = 0;
  qint64 pendingQistPlans = 0;
  Rupees pendingQistAmount = 0;
  Rupees qistDueToday = 0;
  Rupees qistLate = 0;
  qint64 phonesSold = 0;
  std::vector<BrandStock> stockByBrand;           ///< Highest value first.
  std::vector<Shared<PhoneRecord>> recentPhones;  ///< At most 8, newest buy date first.
  qint64 rangeSoldCount = 0;
  Rupees rangeRevenue = 0;
  Rupees rangeProfit = 0;
  qint64 rangeBoughtCount = 0;
  Rupees rangeBoughtCost = 0;
  Rupees rangeExpenses = 0;
  std::vector<TrendPoint> trend;  ///< Oldest first; its sums equal the range's revenue, purchases and profit.

  static constexpr size_t recentLimit = 8;

  /// A pure computation in one pass over each collection. Phones and movements that are deleted, or of another
  /// shop than a non-empty `shopId`, are left out, as are expenses of another shop; `now` tells today.
  static DashboardStats compute(const InvoicePlanFigures& plans, std::span<const ExpenseEntry* const> expenses,
                                std::span<const Shared<PhoneRecord>> phones, const DashboardRange& range,
                                const QString& shopId, std::span<const StockMovement* const> movements, DateTime now);

  /// The figures of the shop at the branch shown, gathered from the store at `now`.
  static DashboardStats gather(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId,
                               const DashboardRange& range, DateTime now);

  /// `pendingQistAmount` of `gather` alone: the positive remainders of the phone plans of the shop at the branch
  /// shown, with what is still owed on its invoice plans.
  static Rupees pendingQist(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId, DateTime now);

  friend bool operator==(const DashboardStats&, const DashboardStats&) = default;
};

}  // namespace kelvaro
