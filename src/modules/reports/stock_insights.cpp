/*
 * Picks the best sellers and slow movers out of one shop's phones and totals them. `of` filters
 * the phones by shop, takes the period's start from `startOf` and adds up the rows that the report
 * returns.
 */
#include "modules/reports/stock_insights.h"

#include <chrono>

#include "core/services/dovra_service.h"
#include "data/records.h"

namespace kelvaro {

DateTime StockInsights::startOf(Period period, DateTime now) {
  switch (period) {
    case Period::week:
      // Six days back at the same time of day, as the owner reads "this week".
      return now - std::chrono::seconds(518'400);
    case Period::month:
      return DateTime::local(now.year(), now.month(), 1);
    case Period::year:
      return DateTime::local(now.year(), 1, 1);
    case Period::all:
      return DateTime::local(2000, 1, 1);
  }
  // Reached only by a value outside the enumerators, which is then treated as the month.
  return DateTime::local(now.year(), now.month(), 1);
}

StockInsights StockInsights::of(const DovraService& dovra, const QString& shopId, Period period, qint64 threshold,
                                DateTime now) {
  Records<PhoneRecord> phones = dovra.box(boxes::phones).records();
  if (!shopId.isEmpty())
    std::erase_if(phones, [&shopId](const Shared<PhoneRecord>& phone) { return phone->shopId != shopId; });
  // The period bounds only the best sellers; slow movers depend on `threshold` and `now`, so
  // changing the period leaves `tiedUp` as it was.
  StockInsights insights{.bestSellers = StockInsightsReport::bestSellers(phones, startOf(period, now), now),
                         .slowMovers = StockInsightsReport::slowMoving(phones, threshold, now)};
  for (const BestSellerRow& row : insights.bestSellers) {
    insights.unitsSold += row.units;
    insights.profit += row.profit;
  }
  for (const SlowMoverRow& row : insights.slowMovers) insights.tiedUp += row.phone->buyPrice;
  return insights;
}

}  // namespace kelvaro
