/*
 * Works out the figures and chart labels for one best seller's trend. The totals run over the
 * months held in the struct on each call, so they follow any change to that list. The label
 * helpers are static and use no state.
 */
#include "modules/reports/hub/best_seller_trend.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The member pointer picks the figure to add. The start value is a qint64 because accumulate sums
// in the type of that value; a plain 0 would sum in int.
qint64 sumOf(const std::vector<BestSellerMonth>& months, qint64 BestSellerMonth::* figure) {
  return std::accumulate(months.begin(), months.end(), qint64{0},
                         [figure](qint64 sum, const BestSellerMonth& month) { return sum + month.*figure; });
}

}  // namespace

qint64 BestSellerTrend::unitsSold() const {
  return sumOf(months, &BestSellerMonth::sold);
}

qint64 BestSellerTrend::saleAmount() const {
  return sumOf(months, &BestSellerMonth::sales);
}

qint64 BestSellerTrend::profit() const {
  return sumOf(months, &BestSellerMonth::profit);
}

qint64 BestSellerTrend::unitsBought() const {
  return sumOf(months, &BestSellerMonth::bought);
}

std::optional<BestSellerMonth> BestSellerTrend::bestMonth() const {
  // On an empty list max_element returns the end, which must not be dereferenced.
  if (months.empty()) return std::nullopt;
  // max_element keeps the first of equal elements.
  return *std::ranges::max_element(months, {}, &BestSellerMonth::sold);
}

bool BestSellerTrend::isEmpty() const {
  // all_of is true for an empty list, which covers a trend without months.
  return std::ranges::all_of(months, [](const BestSellerMonth& month) { return month.sold == 0 && month.bought == 0; });
}

QString BestSellerTrend::monthName(DateTime month) {
  static const char16_t* const names[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                          u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  return QString::fromUtf16(names[month.month() - 1]) + u' ' + QString::number(month.year() % 100);
}

QString BestSellerTrend::shortAmount(double value) {
  const QString sign = value < 0 ? u"-"_s : QString();
  // The size is judged without the sign, so -2,000 reaches the thousands branch and gives "-2K".
  const double a = std::abs(value);
  if (a >= 1'000'000) return sign + QString::number(a / 1'000'000, 'f', a >= 10'000'000 ? 0 : 1) + u'M';
  if (a >= 1'000) return sign + QString::number(a / 1'000, 'f', 0) + u'K';
  return sign + QString::number(a, 'f', 0);
}

int BestSellerTrend::labelEvery(int months) {
  // Adding 5 before dividing rounds up: 12 months give 17 / 6 = 2, and 13 give 3. No months give
  // 0, raised to 1.
  return std::clamp((months + 5) / 6, 1, 99);
}

}  // namespace kelvaro
