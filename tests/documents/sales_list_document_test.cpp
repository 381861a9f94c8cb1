/*
 * Checks the sales list as plain values, before anything is drawn: rows, columns, summary and
 * subtitle. The same two sales, one at a loss and one on instalments, are turned into content once
 * with the cost visible and once without. The subtitle is tested separately, straight from a
 * filter.
 */
#include "documents/sales/sales_list_document.h"

#include <gtest/gtest.h>

#include "modules/sales/sales_register.h"

namespace kelvaro::documents {
namespace {

using namespace Qt::StringLiterals;

Records<PhoneRecord> twoSales() {
  PhoneRecord loss;
  loss.brand = u"Samsung"_s;
  loss.model = u"A15"_s;
  loss.buyPrice = 30'000;
  loss.sellPrice = 28'000;
  loss.sellDate = DateTime::local(2026, 3, 4, 15, 30);
  loss.buyerName = u"  Asad "_s;
  loss.paymentMethod = u"easypaisa"_s;
  PhoneRecord qist;
  qist.brand = u"Vivo"_s;
  qist.model = u"Y20"_s;
  qist.buyPrice = 10'000;
  qist.sellPrice = 1'215'000;
  qist.sellDate = DateTime::local(2026, 3, 2);
  qist.isInstallment = true;
  return {std::make_shared<const PhoneRecord>(loss), std::make_shared<const PhoneRecord>(qist)};
}

TEST(SalesList, RowsAndFiguresShowTheCostOnlyToWhoMaySeeIt) {
  const SalesFilter none;
  const ListPdfContent owner = salesListContent(twoSales(), none, true);
  ASSERT_EQ(owner.rows.size(), 2U);
  // The buyer is trimmed, easypaisa is shown as a wallet, and the loss keeps its sign: 28,000 -
  // 30,000 = -2,000.
  EXPECT_EQ(owner.rows[0],
            (QStringList{u"04/03/2026"_s, u"Samsung A15"_s, u"Asad"_s, u"wallet"_s, u"28,000"_s, u"-2,000"_s}));
  // An instalment sale shows qist as its method, and a missing buyer becomes a dash.
  EXPECT_EQ(owner.rows[1],
            (QStringList{u"02/03/2026"_s, u"Vivo Y20"_s, u"-"_s, u"qist"_s, u"1,215,000"_s, u"1,205,000"_s}));
  EXPECT_EQ(owner.columns.size(), 6U);
  // Revenue is 28,000 + 1,215,000 = 1,243,000. Profit sets the loss against the gain: 1,205,000 -
  // 2,000 = 1,203,000.
  EXPECT_EQ(owner.summary, (std::vector<ListSummaryPair>{
                               {u"Sales"_s, u"2"_s}, {u"Revenue"_s, u"1,243,000"_s}, {u"Profit"_s, u"1,203,000"_s}}));
  EXPECT_EQ(owner.title, u"Sales"_s);

  const ListPdfContent staff = salesListContent(twoSales(), none, false);
  EXPECT_EQ(staff.columns.size(), 5U);
  // Profit is the column that goes, which leaves the price last. The rows must shrink with the
  // columns, or cells and headings would no longer match.
  EXPECT_EQ(staff.columns.back().label, u"Price"_s);
  EXPECT_EQ(staff.rows[0].size(), 5);
  EXPECT_EQ(staff.summary.size(), 2U) << "no profit figure";
}

TEST(SalesList, TheSubtitleNamesTheFiltersTheSearchTheDaysAndTheOrder) {
  SalesFilter filter;
  // Read from ListSort rather than typed out, so the test does not depend on the wording of the
  // label.
  const QString newest = ListSort().label().tr();
  EXPECT_EQ(salesListSubtitle(filter), u"All sales  |  Sorted: "_s + newest);

  filter.search = u"  asad "_s;
  // Only the end of the range is set, so nothing stands before the dash in the expected text.
  // Setting a filter also changes "All sales" to "Matching filters".
  filter.to = QDate(2026, 3, 5);
  filter.sort = ListSort::dateOldest;
  EXPECT_EQ(salesListSubtitle(filter), u"Matching filters  |  Search: \"asad\"  |   - 05/03/2026  |  Sorted: "_s +
                                           ListSort(ListSort::dateOldest).label().tr());
}

}  // namespace
}  // namespace kelvaro::documents
