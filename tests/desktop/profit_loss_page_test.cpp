/*
 * Runs the profit and loss page on a small set of sold phones and checks the rows, period, branch
 * and report it shows. The figures are worked out on the global thread pool and delivered through
 * the event loop, so a change is followed by settle(), or by a wait, before the page is read. The
 * fixture sells three phones, puts one in a branch, signs the owner in and opens the page over
 * ShopBooks. The tests then change the period, the sales, the branch or the user.
 */
#include "desktop/reports/profit_loss_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branch_notifier.h"
#include "core/branches/branches.h"
#include "core/format/pkr_formatter.h"
#include "desktop/reports/profit_trends.h"
#include "modules/books/shop_books.h"
#include "modules/branches/phone_location.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/date_field.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Until the figures under way are shown: they are worked out on the shared pool and come back through the event
/// loop.
void settle() {
  for (int turn = 0; turn < 3; ++turn) {
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
  }
}

// The year is fixed, and noon keeps a sale well inside its day.
DateTime at(int month, int day, int hour = 12) {
  return DateTime::local(2026, month, day, hour);
}

// The owner's shop on Monday 9 March 2026: two phones sold this month, one of them in Saddar, one in February.
class ProfitLossPage : public testing::Test {
protected:
  // The profits are +4,000 for main, -1,000 for saddar and +2,000 for february, and the order of
  // the rows rests on them. The branch choice is cleared before the page opens, so it starts with
  // the phones of all branches.
  ProfitLossPage() : records(shop) {
    records.phone({.id = u"main"_s,
                   .buyPrice = 30'000,
                   .buyDate = at(2, 20),
                   .sellDate = at(3, 2),
                   .sellPrice = 34'000,
                   .brand = u"Samsung"_s,
                   .model = u"A15"_s});
    records.phone({.id = u"saddar"_s,
                   .buyPrice = 40'000,
                   .buyDate = at(2, 21),
                   .sellDate = at(3, 3),
                   .sellPrice = 39'000,
                   .brand = u"Redmi"_s,
                   .model = u"13"_s});
    records.phone({.id = u"february"_s,
                   .buyPrice = 10'000,
                   .buyDate = at(2, 1),
                   .sellDate = at(2, 10),
                   .sellPrice = 12'000,
                   .brand = u"Nokia"_s,
                   .model = u"105"_s});
    saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
    PhoneLocation::place(shop.dovra, test::testShopId, u"saddar"_s, saddar);
    Branches::select(shop.dovra, std::nullopt);
    UserModel owner = test::userOf(u"u1"_s, u"owner"_s);
    owner.shopId = test::testShopId;
    session = &test::signIn(shop, owner);
    books = std::make_unique<ShopBooks>(shop.dovra, session, branches, shop.prompts, sync);
    page = std::make_unique<DesktopProfitLossPage>(*books, shop.prompts);
    page->resize(1100, 800);
    page->show();
    settle();
  }

  // Lists the phones in the order of the rows, so a comparison checks the sorting too.
  QStringList phonesShown() const {
    QStringList shown;
    const SoldPhoneRows& rows = page->soldPhones();
    for (int row = 0; row < rows.rowCount(); ++row) shown << rows.index(row, SoldPhoneRows::phone).data().toString();
    return shown;
  }
  bool says(const QString& text) const {
    QApplication::processEvents();
    for (auto* label : page->findChildren<QLabel*>()) {
      if (label->isVisible() && label->text() == text) return true;
    }
    return false;
  }

  // Members are built from top to bottom and destroyed from bottom to top, so the page goes before
  // the books it reads, and the books before the branches and prompts they were given.
  test::ShopFixture shop;
  test::ShopRecords records;
  QString saddar;
  test::RecordingSync sync;
  Observable<BranchState> branches;
  AuthService* session = nullptr;
  std::unique_ptr<ShopBooks> books;
  std::unique_ptr<DesktopProfitLossPage> page;
};

TEST_F(ProfitLossPage, OpensOnThisMonthAndFollowsASaleAndABranchSwitch) {
  EXPECT_EQ(phonesShown(), (QStringList{u"Samsung A15"_s, u"Redmi 13"_s})) << "the most profitable first";
  EXPECT_EQ(page->soldPhones().index(1, SoldPhoneRows::profit).data().toString(),
            u"▼ "_s + PkrFormatter::format(-1'000));
  EXPECT_TRUE(says(u"Profit & loss — March 2026"_s));
  EXPECT_EQ(page->trends()->chosenMetric(), ProfitMetric::sales);

  // Its profit of 15,000 - 5,000 = 10,000 beats the 4,000 of the Samsung, so it must arrive at the
  // front.
  records.phone({.id = u"today"_s,
                 .buyPrice = 5'000,
                 .buyDate = at(3, 1),
                 .sellDate = at(3, 9, 9),
                 .sellPrice = 15'000,
                 .brand = u"Vivo"_s,
                 .model = u"Y20"_s});
  // The box tells once the write is over, and the page works its figures out after that.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    settle();
    return !phonesShown().isEmpty() && phonesShown().front() == u"Vivo Y20"_s;
  })) << "a sale while shown is counted";

  Branches::select(shop.dovra, saddar);
  // The choice is both stored in the shop and announced on the observable given to the books. What
  // remains is the one phone placed in Saddar.
  branches.set({.currentId = saddar});
  settle();
  EXPECT_EQ(phonesShown(), (QStringList{u"Redmi 13"_s}));
}

TEST_F(ProfitLossPage, KeepsACustomRangeAndSaysWhenNothingWasSold) {
  // The March sales are on the 2nd and 3rd, before the week that begins on Monday the 9th, so the
  // week is empty while the month is not.
  page->choose(ProfitLossPeriod::week);
  settle();
  EXPECT_TRUE(phonesShown().isEmpty());
  EXPECT_TRUE(says(u"No sales in this period."_s));

  // A start on 1 February takes in the sale of the 10th as well, which makes three phones.
  page->rangeInput()->fromInput()->setDate(QDate(2026, 2, 1));
  page->choose(ProfitLossPeriod::custom);
  settle();
  EXPECT_TRUE(page->rangeInput()->isVisible());
  EXPECT_EQ(page->controller().period(), ProfitLossPeriod::custom);
  EXPECT_EQ(phonesShown().size(), 3);
  page->hide();
  page->show();
  settle();
  EXPECT_EQ(page->controller().period(), ProfitLossPeriod::custom) << "the page keeps its choice while it lives";
}

TEST_F(ProfitLossPage, WorksBesideTheWindowShowingOnlyTheNewestRunAndLeavesAGonePageAlone) {
  // A second page is opened without settle(), because the one in the fixture has long had its
  // figures.
  DesktopProfitLossPage fresh(*books, shop.prompts);
  fresh.show();
  const auto making = [&fresh] {
    for (auto* label : fresh.findChildren<QLabel*>()) {
      if (label->isVisible() && label->text() == u"Making the report…"_s) return true;
    }
    return false;
  };
  EXPECT_TRUE(fresh.running());
  EXPECT_TRUE(making()) << "until the first figures are there";
  settle();
  EXPECT_FALSE(making());

  // Two runs are started without waiting between them. The year has three phones and the week
  // none, so a late result of the first run would show up in the count.
  page->choose(ProfitLossPeriod::week);
  page->choose(ProfitLossPeriod::year);
  EXPECT_TRUE(page->running());
  settle();
  EXPECT_FALSE(page->running());
  EXPECT_EQ(phonesShown().size(), 3) << "the year's phones, not the week's";

  // The page is destroyed with a run still under way, and settle() then lets that run finish and
  // its result come back. Nothing may reach for the page after this, including phonesShown() and
  // says().
  page->choose(ProfitLossPeriod::week);
  page.reset();
  settle();
}

TEST_F(ProfitLossPage, PrintsTheMetricOnlyWithTheRightToExport) {
  const documents::MetricReport report = page->trends()->report();
  EXPECT_EQ(report.title, u"Trend sales"_s);
  // 34,000 + 39,000 = 73,000 for the two March sales, and 73,000 / 2 = 36,500 is the average in
  // the last cell of the totals.
  EXPECT_EQ(report.totalAmount, 73'000);
  EXPECT_EQ(report.totalCount, 2);
  EXPECT_EQ(report.phoneRows.size(), 2u) << "two models; the total stands apart, unnumbered";
  ASSERT_TRUE(report.phoneTotals);
  EXPECT_EQ(report.phoneTotals->cells, (QStringList{u"Total"_s, u"73,000"_s, u"2"_s, u"0"_s, u"36,500"_s}));

  UserModel staff = test::userOf(u"u2"_s, u"staff"_s);
  staff.shopId = test::testShopId;
  test::signIn(shop, staff);
  // Seeing buy prices is granted so that exporting is the right at issue.
  Access::remember(u"u2"_s, QStringList{permission::khataSeeBuyPrice});
  QAbstractButton* print = nullptr;
  for (auto* button : page->trends()->findChildren<QAbstractButton*>()) {
    if (button->accessibleName() == u"Print or share"_s) print = button;
  }
  ASSERT_NE(print, nullptr);
  print->click();
  EXPECT_EQ(shop.prompts.toasts.size(), 1u) << "told that the right is missing, and nothing opens";
}

}  // namespace
}  // namespace kelvaro
