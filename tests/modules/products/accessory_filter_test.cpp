#include "modules/products/accessory_filter.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// A product as the filter sees it, with its sales.
StockLevel levelOf(const QString& name, void (*fill)(Product&) = [](Product&) {}, std::vector<SaleLine> lines = {}) {
  auto product = std::make_shared<Product>();
  product->clientId = name;
  product->name = name;
  product->createdAt = DateTime::local(2026, 3, 1, 9, 0);
  fill(*product);
  StockLevel level{.product = std::move(product), .lines = std::move(lines)};
  for (const SaleLine& line : level.lines) level.soldQuantity += line.quantity;
  return level;
}

QStringList namesOf(const std::vector<const StockLevel*>& levels) {
  QStringList names;
  for (const StockLevel* level : levels) names.push_back(level->product->name);
  return names;
}

TEST(AccessoryFilter, TheSearchFindsEveryWordInAnyFieldAndTheSetsIgnoreCaseAndBlanks) {
  const AccessoryRows rows({
      levelOf(u"Type-C cable"_s, [](Product& p) { p.brand = u"USB Pro"_s; }),
      levelOf(u"Lightning cable"_s, [](Product& p) { p.brand = u"Samsung"_s; }),
      levelOf(u"Plain case"_s),
  });
  const AccessoryFilter all;
  EXPECT_EQ(namesOf(all.copyWith({.search = u"   "_s}).applyExceptStatus(rows)).size(), 3);
  EXPECT_FALSE(all.copyWith({.search = u"   "_s}).isActive());
  EXPECT_EQ(namesOf(all.copyWith({.search = u"usb  C"_s}).applyExceptStatus(rows)), QStringList{u"Type-C cable"_s});
  EXPECT_EQ(namesOf(all.copyWith({.brands = QStringList{u"  samSUNG "_s}}).applyExceptStatus(rows)),
            QStringList{u"Lightning cable"_s});
  EXPECT_EQ(all.copyWith({.brands = QStringList{u"a"_s, u"b"_s, u"a"_s}}).brands(), (QStringList{u"a"_s, u"b"_s}));
}

TEST(AccessoryFilter, TheDateRangeTakesWholeDaysOfAddingOrOfSelling) {
  const DateTime march10 = DateTime::local(2026, 3, 10, 12, 0);
  const AccessoryRows rows({
      levelOf(u"late on the 10th"_s, [](Product& p) { p.createdAt = DateTime::local(2026, 3, 10, 23, 59); }),
      levelOf(u"the 11th"_s, [](Product& p) { p.createdAt = DateTime::local(2026, 3, 11, 0, 0); },
              {{march10, 2, 200, 100}}),
      levelOf(u"returned in full"_s, [](Product&) {}, {{march10, 1, 100, 50}, {march10, -1, -100, -50}}),
  });
  const AccessoryFilter untilThe10th = AccessoryFilter().copyWith({.dateTo = march10});
  EXPECT_EQ(namesOf(untilThe10th.applyExceptStatus(rows)), (QStringList{u"late on the 10th"_s, u"returned in full"_s}));
  const AccessoryFilter sold = untilThe10th.copyWith({.status = accessory_status::sold});
  EXPECT_TRUE(sold.byDateSold());
  EXPECT_EQ(namesOf(sold.applyExceptStatus(rows)), QStringList{u"the 11th"_s});
  EXPECT_EQ(sold.soldQtyOf(rows.levels()[1]), 2);
  EXPECT_EQ(untilThe10th.copyWith({.dateTo = std::optional<DateTime>()}).dateTo(), std::nullopt);
}

TEST(AccessoryFilter, ByTheLastSaleProductsNeverSoldSortByTheirAddingDay) {
  const AccessoryRows rows({
      levelOf(u"never sold"_s, [](Product& p) { p.createdAt = DateTime::local(2026, 3, 5); }),
      levelOf(u"sold on the 4th"_s, [](Product&) {}, {{DateTime::local(2026, 3, 4), 1, 10, 5}}),
      levelOf(u"sold on the 8th"_s, [](Product&) {}, {{DateTime::local(2026, 3, 8), 1, 10, 5}}),
  });
  const AccessoryFilter newest =
      AccessoryFilter().copyWith({.dateField = AccessoryFilter::bySold, .sort = ListSort::dateNewest});
  EXPECT_EQ(namesOf(newest.applyExceptStatus(rows)),
            (QStringList{u"sold on the 8th"_s, u"never sold"_s, u"sold on the 4th"_s}));
  EXPECT_EQ(newest.soldQtyOf(rows.levels()[1]), 1) << "all time without a bound";
  EXPECT_EQ(newest.activeCount(), 1);
}

TEST(AccessoryFilter, ItDescribesItselfForThePrintedList) {
  const AccessoryFilter empty;
  EXPECT_EQ(empty.activeCount(), 0);
  EXPECT_EQ(empty.exportSubtitle(), u"All accessories  |  Sorted: Name A to Z"_s);

  const DateTime day = DateTime::local(2026, 3, 9);
  const AccessoryFilter some = empty.copyWith({.status = accessory_status::low,
                                               .brands = QStringList{u"Anker"_s, u"Ugreen"_s},
                                               .search = u" cable "_s,
                                               .dateFrom = day,
                                               .dateTo = day});
  EXPECT_EQ(some.dateRangeLabel(), u"09/03/2026 - 09/03/2026"_s);
  EXPECT_EQ(some.copyWith({.dateTo = std::optional<DateTime>()}).dateRangeLabel(), u"From 09/03/2026"_s);
  EXPECT_EQ(some.exportSubtitle(),
            u"Low stock  |  BRAND: Anker, Ugreen  |  Added: 09/03/2026 - 09/03/2026  |  "
            u"Search: \"cable\"  |  Sorted: Name A to Z"_s);
  EXPECT_EQ(some.activeCount(), 3);
}

TEST(AccessoryFilter, StatusesSplitTheLevelsByStock) {
  StockLevel low = levelOf(u"low"_s, [](Product& p) { p.reorderLevel = 3; });
  low.quantity = 3;
  StockLevel out = levelOf(u"out"_s, [](Product& p) {
    p.reorderLevel = 3;
    p.isActive = false;
  });
  out.quantity = -2;
  for (const auto& [level, statuses] : {std::pair{low, QStringList{u"all"_s, u"available"_s, u"low"_s}},
                                        std::pair{out, QStringList{u"all"_s, u"out"_s, u"hidden"_s}}}) {
    QStringList matched;
    for (const QString& key : AccessoryStatus::keys()) {
      if (AccessoryStatus::matches(level, key)) matched.push_back(key);
    }
    EXPECT_EQ(matched, statuses) << level.product->name.toStdString();
  }
  EXPECT_EQ(AccessoryStatus::label(u"nosuch"_s), u"All"_s);
}

TEST(AccessoryFilter, DistinctChoicesKeepTheFirstSpellingAndSortIgnoringCase) {
  const std::vector<StockLevel> levels = {
      levelOf(u"1"_s, [](Product& p) { p.brand = u" anker "_s; }),
      levelOf(u"2"_s, [](Product& p) { p.brand = u"Anker"_s; }),
      levelOf(u"3"_s, [](Product& p) { p.brand = u"  "_s; }),
      levelOf(u"4"_s, [](Product& p) { p.brand = u"Baseus"_s; }),
      levelOf(u"5"_s, [](Product& p) { p.brand = u"aukey"_s; }),
  };
  EXPECT_EQ(distinctOf(levels, [](const StockLevel& level) { return level.product->brand; }),
            (QStringList{u"anker"_s, u"aukey"_s, u"Baseus"_s}));
}

}  // namespace
}  // namespace kelvaro
