/*
 * Builds the stock insights page over a test shop and checks its figures, best sellers and slow
 * movers. A test first writes its phones through the records, then calls open(), which makes the
 * page for shop1 and lets it settle. After that it reads figures by their label and cells by model
 * index. A new period or threshold is set on the open page and needs another settle() before the
 * figures are read again.
 */
#include "desktop/reports/stock_insights_page.h"

#include <gtest/gtest.h>

#include "support/settle.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "ui/kit/layout.h"
#include "ui/kit/report_view.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

using test::settle;

class StockInsightsPageTest : public testing::Test {
protected:
  StockInsightsPageTest() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }

  void open() {
    page = std::make_unique<StockInsightsPage>(shop.dovra, u"shop1"_s);
    page->resize(1366, 900);
    page->show();
    settle();
  }
  QString figure(const QString& label) const { return ui::figureOn(*page, label); }

  // Members are destroyed in reverse order, so the page goes before the shop it reads.
  test::ShopFixture shop;
  test::ShopRecords records{shop};
  std::unique_ptr<StockInsightsPage> page;
};

TEST_F(StockInsightsPageTest, AnEmptyShopShowsNoughtsAndBothEmptyTexts) {
  open();
  EXPECT_EQ(figure(u"Units sold"_s), u"0"_s);
  EXPECT_EQ(figure(u"Profit on those"_s), u"PKR 0"_s);
  EXPECT_EQ(figure(u"Slow-moving phones"_s), u"0"_s);
  EXPECT_EQ(figure(u"Cash tied up"_s), u"PKR 0"_s);
  EXPECT_EQ(page->bestSellers().rowCount(), 0);
  EXPECT_TRUE(page->view()->table(0)->emptyState()->isVisibleTo(page.get()));
  EXPECT_TRUE(page->view()->footer(1).empty());
}

TEST_F(StockInsightsPageTest, ThePeriodAndTheThresholdChooseWhatIsListed) {
  const DateTime now = Clock::now();
  const DateTime monthStart = DateTime::local(now.year(), now.month(), 1);
  records.phone({.buyPrice = 40'000, .sellDate = monthStart, .sellPrice = 45'000, .shopId = u"shop1"_s});
  records.phone({.buyPrice = 30'000, .sellDate = monthStart.addDays(-1), .sellPrice = 31'000, .shopId = u"shop1"_s});
  records.phone({.buyPrice = 20'000, .buyDate = now.addDays(-30), .shopId = u"shop1"_s});
  records.phone({.buyPrice = 25'000, .buyDate = now.addDays(-29), .shopId = u"shop1"_s});
  // Bought longest ago but in shop2, so it must not be counted here, even at a threshold of 90.
  records.phone({.buyPrice = 99'000, .buyDate = now.addDays(-90), .shopId = u"shop2"_s});
  open();

  EXPECT_EQ(figure(u"Units sold"_s), u"1"_s) << "the sale at 00:00 on the 1st counts for this month";
  EXPECT_EQ(page->bestSellers().index(0, 4).data().toString(), u"PKR 5,000"_s);
  // At the starting threshold a phone 30 days in stock is listed and one of 29 days is not, so the
  // 20,000 phone alone makes up the footer's total.
  EXPECT_EQ(figure(u"Slow-moving phones"_s), u"1"_s);
  EXPECT_EQ(page->slowMovers().index(0, 4).data().toString(), u"PKR 20,000"_s);
  EXPECT_EQ(page->view()->footer(1).back(), u"PKR 20,000"_s);

  page->setPeriod(StockInsightsPage::Period::all);
  settle();
  EXPECT_EQ(figure(u"Units sold"_s), u"2"_s);
  page->setThreshold(15);
  settle();
  EXPECT_EQ(figure(u"Slow-moving phones"_s), u"2"_s);
  page->setThreshold(90);
  settle();
  EXPECT_EQ(figure(u"Slow-moving phones"_s), u"0"_s);
  EXPECT_TRUE(page->view()->footer(1).empty());
}

}  // namespace
}  // namespace kelvaro
