/*
 * Opens the desktop reports page on a small shop at a fixed time and reads back its labels,
 * colours, figures, ranked lines and chart. The controller works the figures out from the shop's
 * records and the page shows them, so tests change the period, the records, the user or the clock
 * and then let events run before reading. Exports go to recorders that note their kind and window,
 * which shows what would be exported without making a file.
 */
#include "desktop/reports/reports_page.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/services/auth_service.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/charts/line_chart.h"
#include "ui/kit/date_field.h"
#include "ui/kit/layout.h"
#include "ui/kit/share_bar.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

// The shop of the signed-in user.
const QString shopId = u"shop1"_s;

// Runs events that are already due and does not wait for timers; a refresh that comes later needs
// qWait() first.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

DateTime at(int month, int day, int hour = 0) {
  return DateTime::local(2026, month, day, hour);
}

// Stores the entry straight in the box, past whatever a form would check.
void expense(ShopFixture& shop, const QString& id, Rupees amount, const QString& category, DateTime date) {
  shop.box(boxes::expenses).putValue(id, ExpenseEntry{id, shopId, amount, category, {}, date, false}.toMap());
}

// The owner's shop on Monday 9 March 2026 at 10:00: a phone sold on qist today at a profit, one sold for cash
// today at a loss, one sold last week, one in stock, and today's rent and tea.
class ReportsPage : public testing::Test {
protected:
  // Today's sales bring 25,000 − 20,000 = 5,000 and 10,000 − 12,000 = −2,000. Last week's sale of
  // 36,000 must stay out of today's figures, and the unsold phone is stock worth its buying price
  // of 15,000.
  ReportsPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    session = &test::sessionOf(shop);
    records.phone({.buyPrice = 20'000,
                   .sellDate = at(3, 9, 9),
                   .sellPrice = 25'000,
                   .qist = true,
                   .installmentPaid = 5'000,
                   .brand = u"Vivo"_s,
                   .model = u"Y20"_s,
                   .shopId = shopId});
    records.phone({.buyPrice = 12'000,
                   .sellDate = at(3, 9, 8),
                   .sellPrice = 10'000,
                   .brand = u"Nokia"_s,
                   .model = u"105"_s,
                   .shopId = shopId});
    records.phone({.buyPrice = 30'000, .sellDate = at(3, 4, 12), .sellPrice = 36'000, .shopId = shopId});
    records.phone({.buyPrice = 15'000, .buyDate = at(1, 5), .shopId = shopId});
    expense(shop, u"e1"_s, 3'000, u"Rent"_s, at(3, 9, 8));
    expense(shop, u"e2"_s, 1'000, u"Tea"_s, at(3, 9, 9));
    host.resize(1366, 900);
    host.show();
  }

  void open() {
    // Makes one callback for each kind of export. The kind is captured by value, so the callbacks
    // stay valid after open() returns.
    const auto recorder = [this](QString kind) {
      return [this, kind](QWidget&, ReportsController&, const ExportWindow& window) {
        made << kind;
        windows.push_back(window);
      };
    };
    page = new DesktopReportsPage(reports, shop.prompts,
                                  {.printReport = recorder(u"pdf"_s),
                                   .summaryCsv = recorder(u"summary"_s),
                                   .accountantCsv = recorder(u"accountant"_s)},
                                  &host);
    page->resize(1366, 900);
    page->show();
    settle();
  }
  // Matches the whole text and skips labels hidden within the page, so null means that the text is
  // not on show. Check for null before asking for the colour.
  QLabel* label(const QString& text) const {
    for (QLabel* found : page->findChildren<QLabel*>())
      if (found->text() == text && found->isVisibleTo(page)) return found;
    return nullptr;
  }
  static QColor colourOf(const QLabel* shown) { return shown->palette().color(QPalette::WindowText); }
  std::vector<ui::RankedLine*> lines() const { return test::widgetsOf<ui::RankedLine>(page); }

  ShopFixture shop;
  test::ShopRecords records{shop};
  AuthService* session = nullptr;
  // These are built before the constructor's body signs the owner in. `reports` takes the ledger
  // and the branches, so it has to come after them.
  LedgerDirectoryNotifier ledger{shop.dovra, test::sessionOf(shop).shopId()};
  Observable<BranchState> branches;
  ReportsController reports{shop.dovra, test::sessionOf(shop), ledger, branches};
  QStringList made;
  std::vector<ExportWindow> windows;
  QWidget host;
  DesktopReportsPage* page = nullptr;
};

TEST_F(ReportsPage, TodayShowsTheBannerTheFiguresAndTheCardsWithAQistSaleAndALossAsSuch) {
  open();
  EXPECT_EQ(page->periodLabel()->text(), u"Today"_s);
  // Profit 5,000 − 2,000, less 4,000 of expenses.
  ASSERT_TRUE(label(u"PKR -1,000"_s));
  EXPECT_EQ(colourOf(label(u"PKR -1,000"_s)), QColor(ui::colour::error));
  EXPECT_TRUE(label(u"PKR 3,000 gross profit on sales, less PKR 4,000 of expenses."_s));
  // 25,000 + 10,000: the qist sale counts at its full price, though 5,000 of it has been paid.
  EXPECT_EQ(ui::figureOn(*page, u"SALES"_s), u"PKR 35,000"_s);
  EXPECT_EQ(ui::figureOn(*page, u"EXPENSES"_s), u"PKR 4,000"_s);
  EXPECT_EQ(ui::figureOn(*page, u"STOCK ON HAND"_s), u"PKR 15,000"_s);

  // The most profitable sales say how each was sold, and a loss is red without a plus.
  EXPECT_TRUE(label(u"9 Mar 2026 · Qist sale"_s));
  EXPECT_TRUE(label(u"9 Mar 2026 · Cash sale"_s));
  ASSERT_TRUE(label(u"+PKR 5,000"_s));
  EXPECT_EQ(colourOf(label(u"+PKR 5,000"_s)), QColor(ui::colour::success));
  ASSERT_TRUE(label(u"PKR -2,000"_s));
  EXPECT_EQ(colourOf(label(u"PKR -2,000"_s)), QColor(ui::colour::error));
  EXPECT_FALSE(label(u"+PKR -2,000"_s));

  // The contribution card: the loss red with an empty bar; then the categories with their shares.
  std::vector<ui::RankedLine*> shown = lines();
  ASSERT_EQ(shown.size(), 4U);
  EXPECT_EQ(shown[0]->content().figure, u"PKR 5,000"_s);
  EXPECT_EQ(shown[0]->content().figureColour, ui::colour::success);
  // The best line fills its bar and the loss gets 0 instead of a negative share. The two expense
  // lines follow, with 3,000 of 4,000 as 75%.
  EXPECT_DOUBLE_EQ(shown[0]->content().share, 1.0);
  EXPECT_EQ(shown[1]->content().figure, u"PKR -2,000"_s);
  EXPECT_EQ(shown[1]->content().figureColour, ui::colour::error);
  EXPECT_DOUBLE_EQ(shown[1]->content().share, 0.0);
  EXPECT_EQ(shown[2]->content().figure, u"PKR 3,000 (75%)"_s);
  EXPECT_EQ(shown[3]->content().figure, u"PKR 1,000 (25%)"_s);

  const auto charts = test::widgetsOf<ui::LineChart>(page);
  ASSERT_EQ(charts.size(), 1U);
  EXPECT_EQ(charts.front()->drawn(0).size(), 6U);
}

TEST_F(ReportsPage, AnotherPeriodOrACustomRangeShowsItsOwnFiguresAndAnEmptyOneItsEmptyTexts) {
  open();
  // Despite the button's text the period starts on Monday. The clock stands on a Monday, so the
  // week holds today alone and the sale of 4 March stays out; counting back seven days would give
  // 71,000.
  test::buttonOf(page, u"Last 7 days"_s)->click();
  settle();
  EXPECT_EQ(page->periodLabel()->text(), u"This Week"_s);
  EXPECT_EQ(ui::figureOn(*page, u"SALES"_s), u"PKR 35,000"_s) << "the week starts on Monday";

  // A custom range of last week alone: its sale, no expenses.
  reports.setCustomRange(at(3, 2), at(3, 8));
  settle();
  EXPECT_EQ(page->fromInput()->date(), QDate(2026, 3, 2));
  EXPECT_EQ(page->toInput()->date(), QDate(2026, 3, 8));
  EXPECT_EQ(page->periodLabel()->text(), u"2 Mar - 8 Mar"_s);
  EXPECT_EQ(ui::figureOn(*page, u"SALES"_s), u"PKR 36,000"_s);
  EXPECT_TRUE(label(u"No expenses in this period"_s));
  // 2 to 8 March with both ends is seven days, one point for each.
  EXPECT_EQ(test::widgetsOf<ui::LineChart>(page).front()->drawn(0).size(), 7U);

  // "From" after "to" holds nothing.
  reports.setCustomRange(at(3, 9), at(3, 1));
  settle();
  // The ends are not swapped: from 1 to 9 March the sale of 4 March would have counted.
  EXPECT_EQ(ui::figureOn(*page, u"SALES"_s), u"PKR 0"_s);
  EXPECT_TRUE(label(u"No sales in this period"_s));
  ASSERT_TRUE(label(u"PKR 0"_s));
  EXPECT_EQ(colourOf(label(u"PKR 0"_s)), QColor(ui::colour::ink));
}

TEST_F(ReportsPage, EveryExportAsksForTheRightFirst) {
  open();
  page->printReport();
  page->summaryCsv();
  page->accountantCsv();
  EXPECT_EQ(made, (QStringList{u"pdf"_s, u"summary"_s, u"accountant"_s}));
  ASSERT_EQ(windows.size(), 3U);
  EXPECT_EQ(windows.front().name(), u"Today"_s);

  // A custom range's exports cover exactly its days, under its label.
  reports.setCustomRange(at(3, 2, 15), at(3, 8, 9));
  settle();
  windows.clear();
  page->printReport();
  page->summaryCsv();
  page->accountantCsv();
  ASSERT_EQ(windows.size(), 3U);
  for (const ExportWindow& window : windows) {
    EXPECT_EQ(window.period, ReportPeriod::custom);
    // The hours given are dropped: 2 March 15:00 becomes midnight, and 8 March 09:00 becomes the
    // last millisecond of that day, so a sale late on the 8th is still covered.
    EXPECT_EQ(window.range.start, at(3, 2));
    EXPECT_EQ(window.range.end, at(3, 9) - std::chrono::milliseconds(1));
    EXPECT_EQ(window.name(), page->periodLabel()->text());
    EXPECT_EQ(window.name(), u"2 Mar - 8 Mar"_s);
  }
  // The other periods keep their rolling windows.
  page->choose(ReportPeriod::month);
  // Counted back from the present moment, not from the first of the month: 9 March gives 7
  // February.
  EXPECT_EQ(page->exportWindow().range.start, Clock::now().addDays(-30));

  made.clear();
  windows.clear();
  test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
  // The page was opened by the owner and stays open, so these refusals show that the right is
  // looked up at the click.
  Access::remember(u"u2"_s, QStringList{u"reports.view"_s});
  const size_t toastsBefore = shop.prompts.toasts.size();
  test::buttonOf(page, u"Print / Download"_s)->click();
  test::buttonOf(page, u"Summary CSV"_s)->click();
  test::buttonOf(page, u"Export for accountant"_s)->click();
  EXPECT_TRUE(made.isEmpty());
  EXPECT_EQ(shop.prompts.toasts.size(), toastsBefore + 3);
  // The rights are kept through static calls and would outlast this fixture, so they are forgotten
  // again.
  Access::remember(u"u2"_s, std::nullopt);
}

TEST_F(ReportsPage, AHiddenPageWorksNothingOutAndAShownOneFollowsASale) {
  open();
  const int builds = reports.builds();
  records.phone({.buyPrice = 1'000, .sellDate = at(3, 9, 9), .sellPrice = 2'000, .shopId = shopId});
  // Gives a delayed rebuild time to run; settle() alone would not wait for it.
  QTest::qWait(400);
  settle();
  EXPECT_EQ(ui::figureOn(*page, u"SALES"_s), u"PKR 37,000"_s);
  EXPECT_GT(reports.builds(), builds);

  page->hide();
  // Both counters are taken after hiding, so any work done for the next sale would show as a
  // difference.
  const int hidden = reports.builds();
  const int refreshes = page->refreshes();
  records.phone({.buyPrice = 1'000, .sellDate = at(3, 9, 9), .sellPrice = 2'000, .shopId = shopId});
  QTest::qWait(400);
  settle();
  EXPECT_EQ(reports.builds(), hidden);
  EXPECT_EQ(page->refreshes(), refreshes);

  // Past midnight with the page shown, "Today" is the new day.
  page->show();
  settle();
  // Five past midnight on 10 March. The sales of the 9th, 39,000 by now, drop out of "Today"
  // without a change of period or record.
  shop.clock.set(at(3, 10, 0) + std::chrono::minutes(5));
  settle();
  QTest::qWait(50);
  settle();
  EXPECT_EQ(ui::figureOn(*page, u"SALES"_s), u"PKR 0"_s);
}

}  // namespace
}  // namespace kelvaro
