/*
 * Runs the best-seller report over a small fixed stock of phones and compares whole tables,
 * summaries and monthly trends. The constructor stores the phones, and the tests then read them
 * through queries that mostly start from the same March range. Grouping by brand or by model
 * changes which phones count together, while a trend follows one group over months that may lie
 * outside the range.
 */
#include "modules/reports/hub/best_sellers.h"

#include <gtest/gtest.h>

#include "support/hub_shop.h"

namespace kelvaro {
namespace {

DateTime day(int year, int month, int date = 1) {
  return DateTime::local(year, month, date);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class BestSellerReport : public test::HubShop {
protected:
  // Each phone covers a case: differing spellings of a brand, a sale without a price, a purchase
  // before the range, a blank brand, and a phone with neither brand nor model. The expected
  // figures below depend on this list and on its order.
  BestSellerReport() {
    const auto phone = [&](QString brand, QString model, Rupees buy, DateTime bought, std::optional<DateTime> sold = {},
                           std::optional<Rupees> price = {}) {
      records.phone({.buyPrice = buy,
                     .buyDate = bought,
                     .sellDate = sold,
                     .sellPrice = price,
                     .brand = std::move(brand),
                     .model = std::move(model)});
    };
    phone(u"Samsung"_s, u"A15"_s, 30'000, day(2026, 2, 10), day(2026, 3, 2), 34'000);
    phone(u"samsung "_s, u"A15"_s, 30'000, day(2026, 3, 1), day(2026, 3, 5), 33'000);
    phone(u"Samsung"_s, u"S24"_s, 200'000, day(2026, 3, 3));
    phone(u"Redmi"_s, u"13"_s, 25'000, day(2026, 1, 5), day(2026, 3, 6), 29'000);
    phone(u"Redmi"_s, u"Note 13"_s, 40'000, day(2026, 3, 4), day(2026, 3, 7));
    phone(u"Nokia"_s, u"105"_s, 4'000, day(2025, 6, 1));
    phone(u""_s, u"A10"_s, 10'000, day(2026, 3, 2));
    phone(u""_s, u""_s, 10'000, day(2026, 3, 2), day(2026, 3, 3), 12'000);
  }

  // Grouping is left unset, and the report then ranks models. Tests that want brands set it on a
  // copy.
  const HubQuery march{.from = day(2026, 3, 1), .to = day(2026, 3, 31)};
};

TEST_F(BestSellerReport, RanksBrandsBySalesThenProfitAndCountsWhatIsInStock) {
  auto query = march;
  query.grouping = u"brand"_s;
  const auto table = BestSellers::build(*data(), query);
  EXPECT_EQ(table.title(), u"Best selling brands"_s);
  ASSERT_EQ(table.columnCount(), 9);
  EXPECT_EQ(table.columns()[1].label, u"Brand"_s);
  // Both Samsung spellings are one brand; the Redmi sold without a price lost its cost; the phone with no brand
  // counts nowhere by brand.
  EXPECT_EQ(rowsOf(table),
            (std::vector<HubRow>{
                {qint64{1}, u"Samsung"_s, qint64{2}, qint64{67'000}, qint64{7'000}, u"10%"_s, qint64{2},
                 qint64{230'000}, qint64{1}},
                {qint64{2}, u"Redmi"_s, qint64{2}, qint64{29'000}, qint64{-36'000}, u"-124%"_s, qint64{1},
                 qint64{40'000}, qint64{0}},
                {qint64{3}, u"Nokia"_s, qint64{0}, qint64{0}, qint64{0}, u""_s, qint64{0}, qint64{0}, qint64{1}},
            }));
  EXPECT_EQ(
      table.totals()->cells,
      (std::vector<HubCell>{
          {}, u"Total"_s, qint64{4}, qint64{96'000}, qint64{-29'000}, {}, qint64{3}, qint64{270'000}, qint64{2}}));
  EXPECT_EQ(table.summary(), (std::vector<HubPair>{{u"Most sold"_s, u"Samsung (2)"_s},
                                                   {u"Most profitable"_s, u"Samsung (PKR 7,000)"_s},
                                                   {u"Most bought"_s, u"Samsung (2)"_s}}));
  // The ref carries the grouping, the label shown and the lower-case key that finds the group
  // again for its trend.
  EXPECT_EQ(table.refAt(1), HubRef(BestSellerRef{u"brand"_s, u"Redmi"_s, u"redmi"_s}));

  EXPECT_EQ(BestSellers::ranked(*data(), query).front(), (BestSellerRank{u"Samsung"_s, 2, 67'000, 7'000, 2, 230'000}));
}

TEST_F(BestSellerReport, RanksModelsWithTheirBrandAndSaysWhenNothingSold) {
  const auto table = BestSellers::build(*data(), march);
  EXPECT_EQ(table.title(), u"Best selling models"_s);
  ASSERT_EQ(table.columnCount(), 10);
  // Samsung A15 sold two. Redmi 13 and Note 13 sold one each, with 4,000 profit against a loss of
  // 40,000. The last three sold nothing and stay in the order the constructor added them.
  std::vector<QString> labels;
  for (int row = 0; row < table.rowCount(); ++row) labels.push_back(std::get<QString>(table.cell(row, 1)));
  // A blank brand with a model is its own group; blank both is none. Groups that tie keep the phones' order.
  EXPECT_EQ(labels, (std::vector{u"Samsung A15"_s, u"Redmi 13"_s, u"Redmi Note 13"_s, u"Samsung S24"_s, u"Nokia 105"_s,
                                 u"A10"_s}));
  EXPECT_EQ(table.row(0)[2], HubCell(u"Samsung"_s));
  // The key joins brand and model with a space, so a blank brand leaves a leading space that the
  // label does not show.
  EXPECT_EQ(table.refAt(5), HubRef(BestSellerRef{u"model"_s, u"A10"_s, u" a10"_s}));
  EXPECT_EQ(table.totals()->cells.size(), 10u);

  const auto quiet = BestSellers::build(*data(), {.from = day(2026, 4, 1), .to = day(2026, 4, 30)});
  EXPECT_EQ(
      quiet.summary(),
      (std::vector<HubPair>{{u"Most sold"_s, u"-"_s}, {u"Most profitable"_s, u"-"_s}, {u"Most bought"_s, u"-"_s}}));
  auto general = march;
  // The category matches whatever its case.
  general.category = u"general"_s;
  EXPECT_EQ(BestSellers::build(*data(), general).rowCount(), 6) << "phones without a category are General";
  general.category = u"Tablets"_s;
  EXPECT_TRUE(BestSellers::build(*data(), general).isEmpty());
}

TEST_F(BestSellerReport, TrendsCoverTwelveMonthsOrMoreUpToThirtySix) {
  const auto months = [](HubQuery query) {
    const auto list = BestSellers::months(query);
    return std::tuple(list.size(), list.front(), list.back());
  };
  // A range of one month is stretched backwards to twelve, keeping its last month.
  EXPECT_EQ(months(march), std::tuple(std::size_t{12}, day(2025, 4), day(2026, 3)));
  // Months count whole at both ends: 5 January 2025 to 20 December 2026 makes 24.
  EXPECT_EQ(months({.from = day(2025, 1, 5), .to = day(2026, 12, 20)}),
            std::tuple(std::size_t{24}, day(2025, 1), day(2026, 12)));
  // Six years are 72 months; the latest 36 stay.
  EXPECT_EQ(months({.from = day(2020, 1), .to = day(2025, 12)}),
            std::tuple(std::size_t{36}, day(2023, 1), day(2025, 12)));
  EXPECT_EQ(months({}), std::tuple(std::size_t{12}, day(2025, 4), day(2026, 3))) << "ends this month";

  const auto redmi = BestSellers::trend(*data(), march, {u"brand"_s, u"Redmi"_s, u"redmi"_s});
  ASSERT_EQ(redmi.size(), 12u);
  // Index 0 is April 2025, so 9 is January 2026. The same phone's sale is counted in March, at
  // index 11.
  EXPECT_EQ(redmi[9], (BestSellerMonth{day(2026, 1), 0, 0, 0, 1, 25'000})) << "bought in January";
  EXPECT_EQ(redmi[11], (BestSellerMonth{day(2026, 3), 2, 29'000, -36'000, 1, 40'000}));
  const auto nokia = BestSellers::trend(*data(), march, {u"model"_s, u"Nokia 105"_s, u"nokia 105"_s});
  EXPECT_EQ(nokia[2], (BestSellerMonth{day(2025, 6), 0, 0, 0, 1, 4'000}));
}

}  // namespace
}  // namespace kelvaro
