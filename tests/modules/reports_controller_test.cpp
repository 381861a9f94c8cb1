/*
 * Checks the figures and exports that ReportsController derives from phones, stock movements and
 * expenses. Tests write records into the boxes of a ShopFixture, take a controller from reports(),
 * and read its totals, chart slots and export lists. The fixture's clock decides what "today" and
 * the other periods mean, so moving it changes the figures without any record changing. Figures on
 * screen follow calendar periods, while the week's export window rolls back from the present
 * moment.
 */
#include "modules/reports/reports_controller.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/services/auth_service.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/shop_records.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

DateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime::local(2026, month, day, hour, minute, second);
}

// Writes straight to the expenses box under its id, so each entry of a test needs an id of its
// own. shopId is there to place an expense in another shop, which the figures must leave out.
void expense(ShopFixture& shop, const QString& id, Rupees amount, const QString& category, DateTime date,
             const QString& shopId = u"shop1"_s) {
  shop.box(boxes::expenses).putValue(id, ExpenseEntry{id, shopId, amount, category, {}, date, false}.toMap());
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class PeriodFigures : public testing::Test {
protected:
  PeriodFigures() : records(shop) {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    session = &test::sessionOf(shop);
    ledger = std::make_unique<LedgerDirectoryNotifier>(shop.dovra, session->shopId());
  }

  // Built on first use, so a test may write records or move the clock before the controller
  // exists, or call this first to watch it react to later changes.
  ReportsController& reports() {
    if (!controller) controller = std::make_unique<ReportsController>(shop.dovra, *session, *ledger, branches);
    return *controller;
  }
  // With the default cost a price of 30'000 makes a profit of 10'000. Buying 40 days before the
  // sale keeps the purchase out of the period under test: a phone sold on 9 March was bought on 28
  // January.
  void sold(QString id, DateTime when, std::optional<Rupees> price, Rupees cost = 20'000) {
    records.phone({.id = std::move(id),
                   .buyPrice = cost,
                   .buyDate = when.addDays(-40),
                   .sellDate = when,
                   .sellPrice = price,
                   .shopId = u"shop1"_s});
  }
  static std::vector<QString> labelsOf(const ReportsController& r) {
    std::vector<QString> labels;
    for (const DailyStat& slot : r.chartData()) labels.push_back(slot.label);
    return labels;
  }

  // Members are destroyed in reverse order, so the controller goes before the branches, ledger and
  // shop it was built from. Keep shop first and controller last.
  ShopFixture shop;
  test::ShopRecords records;
  AuthService* session = nullptr;
  std::unique_ptr<LedgerDirectoryNotifier> ledger;
  Observable<BranchState> branches;
  std::unique_ptr<ReportsController> controller;
};

TEST_F(PeriodFigures, AnEmptyShopHasZerosAndTheFixedSlots) {
  ReportsController& r = reports();
  EXPECT_EQ(r.totalRevenue().value(), 0);
  EXPECT_EQ(r.netProfit().value(), 0);
  EXPECT_TRUE(r.expenseCategories().isEmpty());
  // Today has six slots of four hours. All time has no fixed slots, so an empty shop gives none.
  const std::vector<std::pair<ReportPeriod, qsizetype>> slots = {{ReportPeriod::today, 6},
                                                                 {ReportPeriod::week, 7},
                                                                 {ReportPeriod::month, 2},
                                                                 {ReportPeriod::year, 12},
                                                                 {ReportPeriod::allTime, 0}};
  for (const auto& [period, count] : slots) {
    r.setPeriod(period);
    EXPECT_EQ(r.chartData().size(), count) << int(period);
  }
  r.setPeriod(ReportPeriod::week);
  EXPECT_EQ(labelsOf(r).front(), u"Mon"_s);
  EXPECT_EQ(r.rangeOf(ReportPeriod::week, at(3, 15, 18)).start, at(3, 9));  // from a Sunday, back to Monday
}

TEST_F(PeriodFigures, PhonesAccessoriesAndExpensesOfThePeriod) {
  sold(u"a"_s, at(3, 9, 9), 30'000);
  sold(u"b"_s, at(3, 9, 8), std::nullopt);  // counts as a unit, adds nothing
  sold(u"c"_s, at(3, 8, 9), 90'000);        // yesterday
  records.phone({.id = u"stock"_s, .buyPrice = 15'000, .buyDate = at(1, 5), .shopId = u"shop1"_s});
  // A return lowers revenue by its line total of 500. The sale gives no line total, so it counts 2
  // x 300 = 600, its negative quantity meaning goods going out.
  records.movement({.id = u"return"_s,
                    .kind = movement_kind::returnIn,
                    .quantity = 1,
                    .lineTotal = 500,
                    .date = at(3, 9, 9),
                    .shopId = u"shop1"_s});
  records.movement({.id = u"sale"_s,
                    .kind = movement_kind::sale,
                    .quantity = -2,
                    .unitPrice = 300,
                    .date = at(3, 9, 9),
                    .shopId = u"shop1"_s});
  // With these costs the return takes 500 - 400 = 100 off the profit and the sale adds 600 - 2 x
  // 250 = 100, so the accessories cancel out.
  shop.box(boxes::stockMovements).update(u"return"_s, [](StockMovement& m) { m.unitCost = 400; });
  shop.box(boxes::stockMovements).update(u"sale"_s, [](StockMovement& m) { m.unitCost = 250; });
  // Categories are told apart by case, so "Rent" and "rent" stay separate. Of the shop's 6'000
  // they take 50 and 17 percent and "Tea" 33, each rounded, with the largest amount first.
  expense(shop, u"e1"_s, 3'000, u"Rent"_s, at(3, 9, 8));
  expense(shop, u"e2"_s, 1'000, u"rent"_s, at(3, 9, 9));
  expense(shop, u"e3"_s, 2'000, u"Tea"_s, at(3, 9, 9));
  expense(shop, u"e4"_s, 9'000, u"Rent"_s, at(3, 9, 9), u"shop2"_s);

  ReportsController& r = reports();
  EXPECT_EQ(r.unitsSold().value(), 2);
  EXPECT_EQ(r.totalRevenue().value(), 30'000 - 500 + 600);
  EXPECT_EQ(r.totalProfit().value(), 10'000 - 100 + 100);
  EXPECT_EQ(r.totalExpenses().value(), 6'000);
  EXPECT_EQ(r.netProfit().value(), 4'000);
  EXPECT_EQ(r.inStock().value(), 1);
  EXPECT_EQ(r.stockOnHandValue().value(), 15'000);
  EXPECT_EQ(r.expenseCategories().value(),
            (std::vector<ExpenseCategoryStat>{{u"Rent"_s, 3'000, 50}, {u"Tea"_s, 2'000, 33}, {u"rent"_s, 1'000, 17}}));
  ASSERT_EQ(r.topProfitablePhones().size(), 2);
  EXPECT_EQ(r.topProfitablePhones()[0].profit, 10'000);
  // 08:00 to 12:00 holds both sales and the accessories.
  EXPECT_EQ(r.chartData()[2], (DailyStat{.label = u"08h"_s, .revenue = 30'100, .profit = 10'000}));

  r.setPeriod(ReportPeriod::week);
  EXPECT_EQ(r.unitsSold().value(), 2);  // Sunday's sale is last week's
  r.setPeriod(ReportPeriod::month);
  EXPECT_EQ(r.unitsSold().value(), 3);
  // The sold phones were bought in late January and the one in stock on 5 January, so March has no
  // purchase.
  EXPECT_EQ(r.unitsBought().value(), 0);
  EXPECT_EQ(r.ledgerSuppliers().size(), 0u);
}

TEST_F(PeriodFigures, ACustomRangeRunsFromTheFirstInstantOfItsFirstDayToTheLastOfItsLast) {
  sold(u"in"_s, at(3, 1, 23, 59, 59) + std::chrono::milliseconds(999), 10'000);
  sold(u"out"_s, at(3, 2), 10'000);
  ReportsController& r = reports();
  // The hours run backwards on purpose: only the dates count, and the range widens to the whole of
  // 1 March. No setPeriod() call is needed, as setting the range also selects it.
  r.setCustomRange(at(3, 1, 15), at(3, 1, 9));
  EXPECT_EQ(r.customFrom().value(), at(3, 1));
  EXPECT_EQ(r.unitsSold().value(), 1);
  EXPECT_EQ(labelsOf(r), std::vector<QString>{u"1 Mar"_s});

  // Up to 31 days get a slot each. Beyond that days are grouped: 32 days fit 16 slots of two, and
  // 365 fit 19 slots of 19 days and one of 4.
  const std::vector<std::pair<int, size_t>> lengths = {{31, 31}, {32, 16}, {365, 20}};
  for (const auto& [days, slots] : lengths) {
    r.setCustomRange(at(1, 1), at(1, 1).addDays(days - 1));
    EXPECT_EQ(r.chartData().size(), qsizetype(slots)) << days;
  }
}

TEST_F(PeriodFigures, TheExportsOfACustomRangeCoverItsDaysAndCarryItsName) {
  sold(u"before"_s, at(2, 28, 23, 59, 59), 10'000);
  sold(u"first"_s, at(3, 1), 11'000);
  sold(u"last"_s, at(3, 15, 23, 59, 59), 12'000);
  sold(u"after"_s, at(3, 16), 13'000);
  expense(shop, u"in"_s, 700, u"Rent"_s, at(3, 5));
  expense(shop, u"out"_s, 900, u"Rent"_s, at(3, 16, 8));
  // The clock moves past the range, so the records of 16 March are left out for lying after the
  // range and not for lying in the future.
  shop.clock.set(at(3, 20, 10));
  ReportsController& r = reports();
  r.setCustomRange(at(3, 1, 12), at(3, 15, 9));
  r.setPeriod(ReportPeriod::custom);

  const ExportWindow window = r.exportWindow(ReportPeriod::custom, Clock::now());
  EXPECT_EQ(window.range.start, at(3, 1));
  EXPECT_EQ(window.range.end, at(3, 15, 23, 59, 59) + std::chrono::milliseconds(999));
  EXPECT_EQ(window.name(), u"1 Mar - 15 Mar"_s);
  EXPECT_EQ(window.name(), r.periodLabel());
  std::vector<QString> ids;
  for (const auto& phone : r.soldPhonesForExport(window.range)) ids.push_back(phone->clientId);
  // The newest sale comes first.
  EXPECT_EQ(ids, (std::vector<QString>{u"last"_s, u"first"_s}));
  EXPECT_EQ(r.purchasedPhonesForExport(window.range).size(), 0u);
  EXPECT_EQ(r.expensesForExport(window.range), 700);
  EXPECT_EQ(r.expenseEntriesForExport(window.range).size(), 1u);

  // The other periods keep their rolling windows and names.
  const ExportWindow week = r.exportWindow(ReportPeriod::week, Clock::now());
  // Seven days back from 20 March 10:00, to the hour, where the week on screen would start on
  // Monday 16 March.
  EXPECT_EQ(week.range.start, at(3, 13, 10));
  EXPECT_EQ(week.range.end, Clock::now());
  EXPECT_EQ(week.name(), u"Last Week"_s);
  EXPECT_EQ(r.exportWindow(ReportPeriod::today, Clock::now()).range.start, at(3, 20));
  EXPECT_EQ(r.exportWindow(ReportPeriod::allTime, Clock::now()).name(), u"All Time"_s);
  r.dispose();
}

TEST_F(PeriodFigures, FiguresAreWorkedOutWhenReadAfterTheBoxesOrTheDayChange) {
  ReportsController& r = reports();
  int told = 0;
  const Connection listening = r.changed().connect([&] { ++told; });
  sold(u"a"_s, at(3, 9, 9), 30'000);
  sold(u"b"_s, at(3, 9, 9, 30), 10'000);
  // The notice of a change is delayed, so the event loop has to run for a while before it can
  // arrive.
  QEventLoop wait;
  QTimer::singleShot(400, &wait, &QEventLoop::quit);
  wait.exec();
  EXPECT_EQ(r.builds(), 0) << "nobody read them";
  EXPECT_EQ(told, 1) << "a burst of changes is told once";
  EXPECT_EQ(r.unitsSold().value(), 2);
  EXPECT_EQ(r.totalRevenue().value(), 40'000);
  // One build served both figures read above.
  EXPECT_EQ(r.builds(), 1);

  // No box changes here; the new date alone must make the held figures stale.
  shop.clock.set(at(3, 10, 8));
  EXPECT_EQ(r.unitsSold().value(), 0);  // a new day, and "today" with it

  sold(u"old"_s, at(3, 3, 9), 1'000);
  const auto window = [&](ReportPeriod period) { return r.exportWindow(period, Clock::now()).range; };
  EXPECT_EQ(r.soldPhonesForExport(window(ReportPeriod::week)).size(), 3u);  // since 3 March, 08:00
  EXPECT_EQ(r.soldPhonesForExport(window(ReportPeriod::today)).size(), 0u);
  expense(shop, u"future"_s, 500, u"Tea"_s, at(3, 20));
  // The breakdown adds up to the total: what is dated after now is in neither.
  EXPECT_EQ(r.expensesForExport(window(ReportPeriod::week)), 0);
  EXPECT_EQ(r.expenseEntriesForExport(window(ReportPeriod::week)).size(), 0u);
  r.dispose();
}

TEST_F(PeriodFigures, TheChosenPersonIsKeptByKeyAndFoundInTheDirectoryAsItStands) {
  const auto toBilal = [&](const QString& id) {
    records.phone({.id = id,
                   .buyPrice = 20'000,
                   .buyDate = at(3, 1),
                   .sellDate = at(3, 9, 9),
                   .sellPrice = 25'000,
                   .buyer = u"Bilal"_s,
                   .buyerPhone = u"03001234567"_s,
                   .shopId = u"shop1"_s});
  };
  toBilal(u"first"_s);
  ReportsController& r = reports();
  std::weak_ptr<const LedgerDirectory> before = ledger->directory();
  // This pointer is borrowed from the directory, so it is not used again once the second sale has
  // replaced that directory.
  const LedgerPerson* bilal = before.lock()->customer(u"03001234567"_s);
  ASSERT_NE(bilal, nullptr);
  r.setSelectedPerson(*bilal);

  toBilal(u"second"_s);
  // The kept key is looked up afresh, which is why the sale made after the choice is included.
  const std::shared_ptr<const LedgerPerson> chosen = r.selectedPersonNow();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->records().phones.size(), 2u) << "as the directory stands now";
  EXPECT_TRUE(before.expired()) << "the choice keeps no earlier directory alive";
  EXPECT_EQ(r.selectedPerson().value(), (LedgerPersonKey{LedgerPersonType::customer, u"03001234567"_s}));
}

}  // namespace
}  // namespace kelvaro
