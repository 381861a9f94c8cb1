/*
 * Drives the report centre as a user would: choose a report, set its dates, sort, search, hide
 * columns, pick a party, export. The fixture supplies a shop with three phones sold today, and the
 * centre asks for the shop's data through a callback. The choice of report affects the date
 * window, while the search and the hidden columns are kept per report. Tables are built from a
 * snapshot that stays as it was until it is dropped or reloaded, so the order of changes and reads
 * matters in these tests.
 */
#include "modules/reports/report_center.h"

#include <gtest/gtest.h>

#include "core/navigation/routes.h"
#include "l10n/app_localizer.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/reports/hub/party_reports.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The year is fixed at 2026 to agree with the fixture's clock.
DateTime day(int month, int date, int hour = 0) {
  return DateTime::local(2026, month, date, hour);
}

// Finds a column by its visible label, so it must run while the language is English. A missing
// label marks the test as failed but does not stop it, and -1 comes back.
int columnOf(const HubTable& table, const QString& label) {
  for (int column = 0; column < table.columnCount(); ++column) {
    if (table.columns()[static_cast<std::size_t>(column)].label == label) return column;
  }
  ADD_FAILURE() << "no column " << label.toStdString();
  return -1;
}

// The fixture's clock stands at Monday 9 March 2026, 10:00. Three phones were sold today, for 30,000, 10,000 and
// 20,000, and Zafar sold the shop one of them.
class ReportCentre : public test::HubShop {
protected:
  // The sale amounts all differ, so sorting by amount has one right answer. Only the first phone
  // names a seller.
  ReportCentre() {
    records.phone({.buyPrice = 25'000,
                   .buyDate = day(3, 2),
                   .seller = u"Zafar"_s,
                   .sellDate = day(3, 9, 9),
                   .sellPrice = 30'000,
                   .buyer = u"Ali"_s});
    records.phone({.buyPrice = 8'000, .sellDate = day(3, 9, 9), .sellPrice = 10'000, .buyer = u"Sana"_s});
    records.phone({.buyPrice = 15'000, .sellDate = day(3, 9, 9), .sellPrice = 20'000, .buyer = u"Bilal"_s});
  }

  // This initialiser runs before the constructor's body adds the phones. The tests still see all
  // three because the data is fetched later, through the callback.
  ReportCenter centre{HubReports::all(), [this] { return data(); }, Clock::now()};

  // Reads the names in row order, which lets a test compare the whole order after a sort.
  std::vector<QString> customers(const HubTable& table) {
    std::vector<QString> names;
    const int column = columnOf(table, u"Customer"_s);
    for (int row = 0; row < table.rowCount(); ++row) names.push_back(hubCellText(table.cell(row, column)));
    return names;
  }
};

TEST_F(ReportCentre, TheChosenReportSetsTheWindowAsItsPresetsSay) {
  struct Step {
    const char* what;
    std::function<void()> act;
    ReportPreset preset;
    std::optional<DateTime> from;
    std::optional<DateTime> to;
  };
  // The steps share one centre and run in order, each starting from the state the one before left.
  // Moving or removing a step changes what the later ones prove: the day book widens to the month
  // only because Today was chosen before it.
  const std::vector<Step> steps{
      {"the daily report is shown first, on Today", [] {}, ReportPreset::today, day(3, 9), day(3, 9)},
      {"the day book after Today widens to this month", [&] { centre.select(u"daybook"_s); }, ReportPreset::month,
       day(3, 1), day(3, 9)},
      {"Yesterday is the calendar day before", [&] { centre.choose(ReportPreset::yesterday, Clock::now()); },
       ReportPreset::yesterday, day(3, 8), day(3, 8)},
      {"another report keeps Yesterday", [&] { centre.select(u"sales"_s); }, ReportPreset::yesterday, day(3, 8),
       day(3, 8)},
      {"a report that opens on Today brings Today back", [&] { centre.select(u"qistcollect"_s); }, ReportPreset::today,
       day(3, 9), day(3, 9)},
      {"this week on a Monday is today alone", [&] { centre.choose(ReportPreset::week, Clock::now()); },
       ReportPreset::week, day(3, 9), day(3, 9)},
      {"this week on a Sunday starts six days before", [&] { centre.choose(ReportPreset::week, day(3, 15, 18)); },
       ReportPreset::week, day(3, 9), day(3, 15)},
      {"Custom clears the window", [&] { centre.choose(ReportPreset::custom, Clock::now()); }, ReportPreset::custom,
       std::nullopt, std::nullopt},
  };
  // The step's text is printed with a failure, since the line number alone would not tell which
  // step went wrong.
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(centre.preset(), step.preset) << step.what;
    EXPECT_EQ(centre.query().from, step.from) << step.what;
    EXPECT_EQ(centre.query().to, step.to) << step.what;
  }
  // On the 1st, the month so far is a single day. The hour is dropped too: 8:00 on 1 April gives
  // midnight at both ends.
  EXPECT_EQ(reportPresetWindow(ReportPreset::month, day(4, 1, 8)), (ReportWindow{day(4, 1), day(4, 1)}));
}

TEST_F(ReportCentre, LeftOpenPastMidnightTodayMovesAndACustomWindowStays) {
  // Five minutes past midnight is enough: newDay works the Today window out again from the time it
  // is given, moving both ends from the 9th to the 10th.
  shop.clock.set(DateTime::local(2026, 3, 10, 0, 5));
  centre.newDay(Clock::now());
  EXPECT_EQ(centre.query().from, day(3, 10));
  EXPECT_EQ(centre.query().to, day(3, 10));
  EXPECT_FALSE(centre.hasData());

  centre.choose(ReportPreset::custom, Clock::now());
  // The time of day is cut off, so 15:00 on the 2nd is stored as the 2nd at midnight. The other
  // end was never set and must remain open after the new day.
  centre.setFrom(day(3, 2, 15));
  centre.newDay(day(3, 11, 1));
  EXPECT_EQ(centre.preset(), ReportPreset::custom);
  EXPECT_EQ(centre.query().from, day(3, 2));
  EXPECT_EQ(centre.query().to, std::nullopt);
}

TEST_F(ReportCentre, ThreePressesOfAColumnBringBackTheBuildersOrder) {
  centre.select(u"sales"_s);
  // The unsorted order is saved first, as the third press has to return to exactly this.
  const std::vector<QString> built = customers(centre.shownTable());
  ASSERT_EQ(built.size(), 3u);
  // The column number is looked up in the raw table, which still holds hidden columns.
  const int amount = columnOf(centre.rawTable(), u"Sale amount"_s);

  // Presses go ascending, descending, then unsorted. Amounts compare as numbers: 10,000 for Sana,
  // 20,000 for Bilal, 30,000 for Ali.
  centre.sortBy(amount);
  EXPECT_EQ(customers(centre.shownTable()), (std::vector<QString>{u"Sana"_s, u"Bilal"_s, u"Ali"_s}));
  centre.sortBy(amount);
  EXPECT_EQ(customers(centre.shownTable()), (std::vector<QString>{u"Ali"_s, u"Bilal"_s, u"Sana"_s}));
  centre.sortBy(amount);
  EXPECT_EQ(customers(centre.shownTable()), built);

  // Search, filters and sort belong to one report and stay with it.
  centre.setSearch(u"sana"_s);
  EXPECT_EQ(centre.rowsLine(), u"1 of 3 rows"_s);
  centre.select(u"daybook"_s);
  EXPECT_FALSE(centre.view(u"daybook"_s).isActive());
  centre.select(u"sales"_s);
  EXPECT_EQ(centre.shownTable().rowCount(), 1);
  centre.clearView();
  EXPECT_EQ(centre.rowsLine(), u"3 rows"_s);
}

TEST_F(ReportCentre, TheColumnsDialogKeepsOneColumnShown) {
  // The arguments are the hidden columns, the column pressed, whether it is to be shown, and how
  // many columns there are. The result comes back in ascending order: hiding 0 when 1 is hidden
  // gives 0, 1. With 0 and 1 of three hidden, hiding 2 would leave nothing to show, so the list is
  // returned unchanged.
  EXPECT_EQ(ReportCenter::toggledHidden({}, 1, false, 3), (std::vector<int>{1}));
  EXPECT_EQ(ReportCenter::toggledHidden({1}, 0, false, 3), (std::vector<int>{0, 1}));
  EXPECT_EQ(ReportCenter::toggledHidden({0, 1}, 2, false, 3), (std::vector<int>{0, 1})) << "the last one stays";
  EXPECT_EQ(ReportCenter::toggledHidden({0, 1}, 0, true, 3), (std::vector<int>{1}));
}

TEST_F(ReportCentre, HiddenColumnsAreMissingFromTheExportWhoseTextsAreEnglish) {
  centre.select(u"sales"_s);
  const int customer = columnOf(centre.rawTable(), u"Customer"_s);
  centre.setHidden({customer});
  EXPECT_EQ(centre.shownColumns().size(), static_cast<std::size_t>(centre.rawTable().columnCount() - 1));

  // The language is shared by the whole process. It is put back to English before the checks, or
  // later tests that look for English labels would fail.
  AppLocalizer::setLanguage(Language::urdu);
  // Makes the tables be built again under the new language. Without this the titles could still
  // come from the English build.
  centre.dropData();
  const HubTable exported = centre.exportTable();
  const QString shownTitle = centre.shownTable().title();
  AppLocalizer::setLanguage(Language::english);

  EXPECT_EQ(exported.columnCount(), centre.rawTable().columnCount() - 1);
  EXPECT_EQ(exported.title(), u"Sale report"_s);
  EXPECT_NE(shownTitle, exported.title()) << "the screen speaks Urdu";
  for (const HubColumn& column : exported.columns()) EXPECT_NE(column.label, u"Customer"_s);
}

TEST_F(ReportCentre, APartyReportCannotBeExportedWithoutItsParty) {
  // A statement is about one party, so until one is set the export is off and the label asks for a
  // choice.
  centre.select(u"statement"_s);
  EXPECT_FALSE(centre.canExport());
  EXPECT_EQ(centre.partyLabel(), u"Choose customer or supplier"_s);

  centre.choose(ReportPreset::month, Clock::now());
  for (const LedgerPerson* person : centre.parties()) {
    // The party is set by its key and not by its name, because a customer and a supplier may share
    // a name.
    if (person->name() == u"Zafar"_s) centre.setParty(ReportCenter::partyKey(*person));
  }
  EXPECT_EQ(centre.partyLabel(), u"Zafar"_s);
  EXPECT_TRUE(centre.canExport());
}

TEST_F(ReportCentre, ThePartyPickerFindsByNameInAnyCaseOrByThePhonesFirstDigits) {
  // Adds a supplier whose name differs from the customer Sana only by case, to check that the two
  // are not merged.
  records.phone({.buyPrice = 9'000, .seller = u"sana"_s, .sellerPhone = u"03214567890"_s});
  std::vector<QString> keys;
  std::vector<QString> sanas;
  for (const LedgerPerson* person : centre.parties()) {
    keys.push_back(ReportCenter::partyKey(*person));
    // The search text has a leading space and capitals, and neither may prevent a match.
    if (ReportCenter::partyMatches(*person, u" SANA"_s)) sanas.push_back(ReportCenter::partyKey(*person));
    if (person->isSupplier() && person->name() == u"sana"_s) {
      EXPECT_TRUE(ReportCenter::partyMatches(*person, u"0321"_s));
      EXPECT_FALSE(ReportCenter::partyMatches(*person, u"0300"_s));
    }
  }
  // The customer Sana and the supplier sana are both there, with keys of their own.
  EXPECT_EQ(sanas.size(), 2u);
  EXPECT_NE(sanas[0], sanas[1]);
  // A key is the party's role and its name in lower case, so the customer entered as Sana is found
  // under this text.
  EXPECT_TRUE((std::ranges::find(keys, u"customer:sana"_s) != keys.end()));
}

TEST_F(ReportCentre, SwitchingModelAndBrandClearsTheBestSellersViewAlone) {
  centre.select(u"bestsellers"_s);
  centre.setSearch(u"a15"_s);
  centre.setHidden({1});
  centre.select(u"sales"_s);
  centre.setSearch(u"ali"_s);

  // Changing the grouping resets the search and the hidden columns of the best sellers report,
  // even though another report is selected at the time. The search on the sales report has to
  // survive.
  centre.setGrouping(u"brand"_s);
  EXPECT_FALSE(centre.view(u"bestsellers"_s).isActive());
  EXPECT_TRUE(centre.hidden(u"bestsellers"_s).empty());
  EXPECT_TRUE(centre.view(u"sales"_s).isActive());
  EXPECT_EQ(centre.query().grouping, u"brand"_s);
}

TEST_F(ReportCentre, ASaleMadeElsewhereShowsOnceTheSnapshotIsTakenAgain) {
  centre.select(u"sales"_s);
  // This first read takes the snapshot. It must come before the new sale, or the sale would
  // already be in it and the next check would prove nothing.
  EXPECT_EQ(centre.shownTable().rowCount(), 3);
  records.phone({.buyPrice = 5'000, .sellDate = day(3, 9, 9), .sellPrice = 6'000, .buyer = u"Hina"_s});
  EXPECT_EQ(centre.shownTable().rowCount(), 3) << "while shown it follows no change";
  centre.reload();
  EXPECT_EQ(centre.shownTable().rowCount(), 4);
}

TEST_F(ReportCentre, APhoneOnQistWithoutASellDateOpensThePhonesPage) {
  PhoneRecord phone;
  phone.isInstallment = true;
  // Both conditions are needed for the instalments page: the phone is on qist and it has a sell
  // date. The three checks cover one without the other, both together, and the other alone.
  EXPECT_EQ(ReportCenter::phoneRoute(phone), route::khataDetail);
  phone.sellDate = day(3, 1);
  EXPECT_EQ(ReportCenter::phoneRoute(phone), route::installmentsDetail);
  phone.isInstallment = false;
  EXPECT_EQ(ReportCenter::phoneRoute(phone), route::khataDetail);
}

TEST_F(ReportCentre, ThePhoneListFindsReportsByTitleOrDescriptionInAnyCase) {
  // This search narrows the list of reports and is separate from setSearch, which narrows the rows
  // of one report. Spaces around the word are ignored.
  centre.setListSearch(u"  STOCK "_s);
  std::vector<QString> found;
  for (const HubReport* report : centre.matchingReports()) found.push_back(report->id);
  EXPECT_TRUE((std::ranges::find(found, u"stock"_s) != found.end()));
  EXPECT_TRUE((std::ranges::find(found, u"lowstock"_s) != found.end()));
  EXPECT_FALSE((std::ranges::find(found, u"daily"_s) != found.end()));
}

}  // namespace
}  // namespace kelvaro
