#pragma once

#include <QString>
#include <vector>

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// One month of a model's or brand's trend.
struct BestSellerMonth {
  /// The first day of the month, at midnight.
  DateTime month;
  qint64 sold = 0;
  qint64 sales = 0;
  qint64 profit = 0;
  qint64 bought = 0;
  qint64 boughtAmount = 0;
  friend bool operator==(const BestSellerMonth&, const BestSellerMonth&) = default;
};

/// One row of the best sellers, as figures.
struct BestSellerRank {
  QString label;
  qint64 sold = 0;
  qint64 sales = 0;
  qint64 profit = 0;
  qint64 bought = 0;
  qint64 boughtAmount = 0;
  friend bool operator==(const BestSellerRank&, const BestSellerRank&) = default;
};

/// The shop's phones by model, or by brand when the query's grouping is "brand": sold, earned and bought in the
/// range, and in stock now. Accessories take no part.
class BestSellers {
public:
  /// The most sold first, then the most profitable; each row opens its monthly trend.
  static HubTable build(const HubData& data, const HubQuery& query);
  /// The rows of `build`, in its order, as figures.
  static std::vector<BestSellerRank> ranked(const HubData& data, const HubQuery& query);
  /// The first days of the months of a trend: twelve up to the month of `to` (this month without one), further
  /// back to the month of `from`, but never more than 36.
  static std::vector<DateTime> months(const HubQuery& query);
  /// The row's purchases and sales in each of `months`, whatever the range within them.
  static std::vector<BestSellerMonth> trend(const HubData& data, const HubQuery& query, const BestSellerRef& ref);

  /// The lower-cased trimmed brand, or by model the trimmed brand, a blank and the trimmed model, lower-cased.
  static QString keyOf(const PhoneRecord& phone, bool byBrand);
  /// The trimmed brand, or by model the phone's name.
  static QString labelOf(const PhoneRecord& phone, bool byBrand);

private:
  struct Group {
    QString key;
    QString label;
    QString brand;
    qint64 sold = 0;
    qint64 sales = 0;
    qint64 profit = 0;
    qint64 bought = 0;
    qint64 boughtAmount = 0;
    qint64 inStock = 0;
  };
  static std::vector<Group> groupsOf(const HubData& data, const HubQuery& query, bool byBrand);
};

}  // namespace kelvaro
