/*
 * Checks how report tables are searched, filtered, sorted, totalled and given a clock column. A
 * view is built up by chained calls that each return a view, and apply turns a table into another
 * with the chosen rows, their references and totals summed anew. Most expectations rest on one
 * small statement whose rows hold the awkward cases, such as empty cells and equal days. Since one
 * table is searched many times over, two tests also compare its answers with those of an
 * unsearched table and of a plain scan.
 */
#include "modules/reports/hub/hub_table.h"

#include <gtest/gtest.h>

#include "modules/reports/hub/hub_view.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

// The month comes first, so day(5, 3) is 3 May, which a cell shows as 03/05/2024.
DateTime day(int month, int date, int hour = 0, int minute = 0, int second = 0) {
  return DateTime::local(2024, month, date, hour, minute, second);
}

// A supplier's statement: a day, what happened, the amount and the running balance, which is no sum.
HubTable statement() {
  // Cells and marks stand in column order. The mark on the last one says that its 700 is no sum,
  // so a view must carry it over unchanged.
  HubTotals totals{.cells = {HubCell{}, u"Total"_s, qint64{0}, qint64{700}}, .notSum = {false, false, false, true}};
  // Adds up to 6878, the total expected wherever a view keeps all the rows. The payment has an
  // empty amount and adds nothing.
  for (const qint64 amount : {1000, 12, 4512, 1234, 120}) std::get<qint64>(totals.cells[2]) += amount;
  // The references run parallel to the rows, with an empty one where a row leads nowhere. The
  // charger has no date, the payment no amount, and two rows share 3 May, which the sorting cases
  // depend on.
  return HubTable({.title = u"Party statement"_s,
                   .columns = {{.label = u"Date"_s, .kind = HubKind::date},
                               {.label = u"Details"_s, .kind = HubKind::text},
                               {.label = u"Amount"_s, .kind = HubKind::money},
                               {.label = u"Balance due"_s, .kind = HubKind::money}},
                   .rows = {{day(5, 3), u"Bill Galaxy A15"_s, qint64{1000}, qint64{1000}},
                            {day(4, 30), u"Cover"_s, qint64{12}, qint64{1012}},
                            {day(5, 20), u"bill Redmi 13"_s, qint64{4512}, qint64{5524}},
                            {HubCell{}, u"Charger"_s, qint64{1234}, HubCell{}},
                            {day(6, 1), u"Cable"_s, qint64{120}, qint64{700}},
                            {day(5, 3), u"Payment"_s, HubCell{}, qint64{700}}},
                   .refs = {HubPhoneRef{u"p1"_s}, {}, HubPhoneRef{u"p2"_s}, {}, HubProductRef{u"a1"_s}, {}},
                   .totals = totals,
                   .summary = {{u"Balance due"_s, u"PKR 700"_s}},
                   .emptyText = u"No bills."_s,
                   .dense = true});
}

// Reads the second column and needs text in each of its cells: std::get throws on a cell of
// another kind.
std::vector<QString> detailsOf(const HubTable& table) {
  std::vector<QString> details;
  for (int row = 0; row < table.rowCount(); ++row) details.push_back(std::get<QString>(table.cell(row, 1)));
  return details;
}

// Details are expected in the order shown, so one list checks both the choice and the order of
// rows. The total is that of the amount column over the kept rows.
struct ViewCase {
  const char* name;
  HubView view;
  std::vector<QString> details;
  qint64 amountTotal;
};

TEST(HubViews, ChooseAndOrderRowsAndSumTheKeptOnes) {
  // The chained calls leave the view they are called on as it was, so this one can start every
  // case.
  const HubView none;
  // Amounts are matched as shown when the filter is a bare number: "12" is in 12, 4,512 and 120,
  // together 4644, but not in 1,234, where the comma parts the digits. With an operator or a range
  // the values are compared: "120 - 1,234" keeps 1000, 1234 and 120, together 2354. In "lib" and
  // "erg" the letters, or even the pairs "er" and "rg" of Charger, are there but not in sequence,
  // so a check by letters or pairs alone would keep wrong rows.
  const std::vector<ViewCase> cases{
      {"a search of blanks is no search",
       none.withSearch(u"   "_s),
       {u"Bill Galaxy A15"_s, u"Cover"_s, u"bill Redmi 13"_s, u"Charger"_s, u"Cable"_s, u"Payment"_s},
       6878},
      {"every word of the search, in any case", none.withSearch(u" BILL  13 "_s), {u"bill Redmi 13"_s}, 4512},
      {"a search finds an amount as it is shown", none.withSearch(u"4,512"_s), {u"bill Redmi 13"_s}, 4512},
      {"a row with every letter of a word but not the word", none.withSearch(u"lib"_s), {}, 0},
      {"a row with every pair of letters of a word but not the word", none.withSearch(u"erg"_s), {}, 0},
      {"words of one letter each", none.withSearch(u"C a"_s), {u"Charger"_s, u"Cable"_s}, 1354},
      {"at least a grouped amount; empty cells fail",
       none.withFilter(2, u">= 1,000"_s),
       {u"Bill Galaxy A15"_s, u"bill Redmi 13"_s, u"Charger"_s},
       6746},
      {"below", none.withFilter(2, u"<120"_s), {u"Cover"_s}, 12},
      {"a range is inclusive",
       none.withFilter(2, u"120 - 1,234"_s),
       {u"Bill Galaxy A15"_s, u"Charger"_s, u"Cable"_s},
       2354},
      {"a reversed range keeps nothing", none.withFilter(2, u"1234 - 120"_s), {}, 0},
      {"a bare number is part of the shown amount",
       none.withFilter(2, u"12"_s),
       {u"Cover"_s, u"bill Redmi 13"_s, u"Cable"_s},
       4644},
      {"letters on an amount keep no number", none.withFilter(2, u"abc"_s), {}, 0},
      {"a month of a date column",
       none.withFilter(0, u"05/2024"_s),
       {u"Bill Galaxy A15"_s, u"bill Redmi 13"_s, u"Payment"_s},
       5512},
      {"a filter of blanks is removed",
       none.withFilter(1, u"x"_s).withFilter(1, u"  "_s),
       {u"Bill Galaxy A15"_s, u"Cover"_s, u"bill Redmi 13"_s, u"Charger"_s, u"Cable"_s, u"Payment"_s},
       6878},
      {"a filter past the columns is ignored",
       none.withFilter(9, u"x"_s).withSearch(u"c"_s),
       {u"Cover"_s, u"Charger"_s, u"Cable"_s},
       1366},
      {"ascending by amount, the empty cell last",
       none.sortedBy(2),
       {u"Cover"_s, u"Cable"_s, u"Bill Galaxy A15"_s, u"Charger"_s, u"bill Redmi 13"_s, u"Payment"_s},
       6878},
      {"descending by amount, the empty cell still last",
       none.sortedBy(2).sortedBy(2),
       {u"bill Redmi 13"_s, u"Charger"_s, u"Bill Galaxy A15"_s, u"Cable"_s, u"Cover"_s, u"Payment"_s},
       6878},
      {"the third click restores the builder's order",
       none.sortedBy(2).sortedBy(2).sortedBy(2).withSearch(u"b"_s),
       {u"Bill Galaxy A15"_s, u"bill Redmi 13"_s, u"Cable"_s},
       5632},
      {"equal days keep the builder's order both ways",
       none.sortedBy(0).sortedBy(0),
       {u"Cable"_s, u"bill Redmi 13"_s, u"Bill Galaxy A15"_s, u"Payment"_s, u"Cover"_s, u"Charger"_s},
       6878},
      {"texts sort without case",
       none.sortedBy(1).withFilter(1, u"bill"_s),
       {u"Bill Galaxy A15"_s, u"bill Redmi 13"_s},
       5512},
      {"another column starts ascending again",
       none.sortedBy(2).sortedBy(2).sortedBy(1).withFilter(2, u">1000"_s),
       {u"bill Redmi 13"_s, u"Charger"_s},
       5746},
  };
  const auto table = statement();
  for (const auto& [name, view, details, amountTotal] : cases) {
    SCOPED_TRACE(name);
    const auto shown = view.apply(table);
    EXPECT_EQ(detailsOf(shown), details);
    // Stops the test here if the totals are gone, since the lines below dereference them.
    ASSERT_TRUE(shown.totals());
    // The sum is made anew from the kept rows, and is 0, not an empty cell, when none is kept.
    EXPECT_EQ(shown.totals()->cells[2], HubCell(amountTotal));
    EXPECT_EQ(shown.totals()->cells[1], HubCell(u"Total"_s));
    EXPECT_EQ(shown.totals()->cells[3], HubCell(qint64{700})) << "a running balance is copied, not summed";
    EXPECT_EQ(shown.summary(), table.summary());
    EXPECT_TRUE(shown.dense());
    // The builder's text gives way only when the filters left nothing, so that a reader can tell
    // an empty report from a search without a match.
    EXPECT_EQ(shown.emptyText(), details.empty() ? u"Nothing matches the filters."_s : u"No bills."_s);
  }
}

// Case is ignored beyond ASCII too: "ZOË" finds "Zoë". Words may come in any order, as "khan ë"
// shows, and "ali" does not find the name written in Arabic script.
TEST(HubViews, FindWordsOutsideTheLatinLetters) {
  const HubTable names({.columns = {{.label = u"Name"_s}}, .rows = {{u"علی خان"_s}, {u"Zoë Khan"_s}, {u"Ali"_s}}});
  const std::vector<std::pair<QString, std::vector<QString>>> cases{
      {u"خان"_s, {u"علی خان"_s}},     {u"ZOË"_s, {u"Zoë Khan"_s}}, {u"ë"_s, {u"Zoë Khan"_s}},
      {u"khan ë"_s, {u"Zoë Khan"_s}}, {u"ali"_s, {u"Ali"_s}},
  };
  for (const auto& [search, kept] : cases) {
    SCOPED_TRACE(search.toStdString());
    const auto shown = HubView().withSearch(search).apply(names);
    std::vector<QString> texts;
    for (int row = 0; row < shown.rowCount(); ++row) texts.push_back(std::get<QString>(shown.cell(row, 0)));
    EXPECT_EQ(texts, kept);
  }
}

// A table searched key by key, as a word is typed, changed and deleted, shows at each key what a table never
// searched before shows for the same text, sorted or not.
TEST(HubViews, FindTheSameRowsWhateverWasSearchedBefore) {
  // A function rather than a table, because each call must give one that no search has touched.
  const auto sales = [] {
    std::vector<HubRow> rows;
    qint64 amount = 100;
    for (const char* name : {"Sale Samsung A15", "Sale Samsung S24", "Salt lamp", "Qist sale Redmi 13",
                             "Purchase Redmi 13", "Sam's cable", "Receipt Salman", "Samsung charger"}) {
      rows.push_back({QString::fromUtf8(name), amount});
      // The amounts run from 100 to 870 without a repeat, so sorting by them allows just one
      // order. They are searched too: the row with 210 holds the "1" of "sa 1" only through its
      // amount.
      amount += 110;
    }
    return HubTable({.columns = {{.label = u"Details"_s}, {.label = u"Amount"_s, .kind = HubKind::money}},
                     .rows = std::move(rows),
                     .totals = HubTotals{.cells = {u"Total"_s, qint64{0}}}});
  };
  const auto namesOf = [](const HubTable& table) {
    std::vector<QString> names;
    for (int row = 0; row < table.rowCount(); ++row) names.push_back(std::get<QString>(table.cell(row, 0)));
    return names;
  };
  // Stays the same object through all the keys and both orders, so whatever one search leaves
  // behind in it is there for the next.
  const auto typed = sales();
  // The order of the keys is the point: a word grows, shrinks and turns into another ("sal",
  // "salt", "sal"), the text is emptied, a second word starts after a space, two words change
  // places, and "re" follows a search it has nothing in common with.
  const QStringList keys{u"s"_s,    u"sa"_s,    u"sal"_s,   u"sale"_s,    u"sal"_s,     u"salt"_s,      u"sal"_s,
                         u"sa"_s,   u"sam"_s,   u"sams"_s,  u"samsung"_s, u"sams"_s,    u"sa"_s,        u"s"_s,
                         u""_s,     u"qist"_s,  u"qist "_s, u"qist s"_s,  u"qist sa"_s, u"sa qist"_s,   u"sa"_s,
                         u"sa 1"_s, u"sa 13"_s, u"sa 1"_s,  u"s 1"_s,     u"re"_s,      u"red"_s,       u"re"_s,
                         u"rec"_s,  u"13"_s,    u"'s"_s,    u"am's c"_s,  u"am's"_s,    u"SAMSUNG s2"_s};
  for (const bool sorted : {false, true}) {
    // Two clicks on the same column sort it descending, here by amount.
    const HubView view = sorted ? HubView().sortedBy(1).sortedBy(1) : HubView();
    for (const QString& key : keys) {
      SCOPED_TRACE((key + (sorted ? u" sorted"_s : QString())).toStdString());
      const auto shown = view.withSearch(key).apply(typed);
      const auto once = view.withSearch(key).apply(sales());
      EXPECT_EQ(namesOf(shown), namesOf(once));
      EXPECT_EQ(shown.totals()->cells, once.totals()->cells);
    }
  }
  // A fixed answer beside the comparisons above, which would also pass if both tables were wrong
  // in the same way. "Receipt Salman" shows that a match may start a later word.
  EXPECT_EQ(namesOf(HubView().withSearch(u"sal"_s).apply(typed)),
            (std::vector{u"Sale Samsung A15"_s, u"Sale Samsung S24"_s, u"Salt lamp"_s, u"Qist sale Redmi 13"_s,
                         u"Receipt Salman"_s}));
}

// Rows that may hold a word are found many at a time; over a table of several hundred rows, with runs of such rows
// across those steps, a search narrowed key by key, at a word's end or before its start, finds what a plain look
// through every row finds.
TEST(HubViews, FindEveryRowHoldingTheWordsOfALongTable) {
  const QStringList words{u"sale"_s, u"qist"_s, u"salt"_s, u"cable"_s, u"samsung"_s, u"redmi"_s, u"return"_s};
  std::vector<HubRow> rows;
  for (int at = 0; at < 700; ++at) {
    // Runs of like rows of every length, so that rows that may hold a word start and end anywhere.
    const QString name = words[(at / (1 + at % 5)) % words.size()] + u' ' + words[(at * 7 / 3) % words.size()];
    // The amount equals the row's position, so the amounts found tell exactly which rows were
    // kept. Row 11, for example, is "redmi samsung 11": 11 / 2 gives word 5, and 77 / 3 = 25
    // leaves word 4.
    rows.push_back({name + u' ' + QString::number(at), qint64{at}});
  }
  const HubTable table({.columns = {{.label = u"Details"_s}, {.label = u"Amount"_s, .kind = HubKind::money}},
                        .rows = rows,
                        .totals = HubTotals{.cells = {u"Total"_s, qint64{0}}}});
  // Some keys must find nothing: no word has a "z", and "tsa" and "eret" would need letters from
  // both sides of a space. "sale" and "qist" come back after other keys, and both words of "e e"
  // may be met by the same letter.
  for (const QString& key :
       {u"s"_s,      u"sa"_s,  u"sal"_s,         u"sale"_s, u"samsung"_s, u"qist"_s, u"sa 1"_s, u"sa 13"_s, u"t"_s,
        u"re"_s,     u"red"_s, u"return qist"_s, u"e 6"_s,  u"z"_s,       u"al"_s,   u"sale"_s, u"st"_s,    u"qist"_s,
        u"qist 4"_s, u"e"_s,   u"e e"_s,         u"ung"_s,  u"lt"_s,      u"tsa"_s,  u"eret"_s, u"ble 5"_s}) {
    SCOPED_TRACE(key.toStdString());
    const QStringList wanted = key.split(u' ');
    std::vector<qint64> expected;
    qint64 sum = 0;
    for (const HubRow& row : rows) {
      // The plain look through the rows writes amounts without grouping. That equals the shown
      // text only because they stay below 1,000; longer tables would need the comma here.
      const QString text = std::get<QString>(row[0]).toLower() + u' ' + QString::number(std::get<qint64>(row[1]));
      if (std::ranges::all_of(wanted, [&](const QString& word) { return text.contains(word); })) {
        expected.push_back(std::get<qint64>(row[1]));
        sum += std::get<qint64>(row[1]);
      }
    }
    const auto shown = HubView().withSearch(key).apply(table);
    std::vector<qint64> amounts;
    for (int row = 0; row < shown.rowCount(); ++row) amounts.push_back(std::get<qint64>(shown.cell(row, 1)));
    EXPECT_EQ(amounts, expected);
    EXPECT_EQ(shown.totals()->cells[1], HubCell(sum));
    // The same key once more, through a new view on the same table, must give the same sum as the
    // first time.
    EXPECT_EQ(HubView().withSearch(key).apply(table).totals()->cells[1], HubCell(sum));
  }
}

TEST(HubViews, KeepEachRowsReferenceAndLeaveTheTableAsItWas) {
  const auto table = statement();
  // Keeps 1000, 4512 and 1234, then turns them to 4512, 1234, 1000. The references must follow
  // their rows: p2, none for the charger, p1.
  const auto shown = HubView().withFilter(2, u">= 1000"_s).sortedBy(2).sortedBy(2).apply(table);
  EXPECT_EQ(shown.refAt(0), HubRef(HubPhoneRef{u"p2"_s}));
  EXPECT_EQ(shown.refAt(1), HubRef());
  EXPECT_EQ(shown.refAt(2), HubRef(HubPhoneRef{u"p1"_s}));
  // A row before the first or past the last has an empty reference, so callers may ask for one
  // without checking the range.
  EXPECT_EQ(shown.refAt(-1), HubRef());
  EXPECT_EQ(shown.refAt(3), HubRef());
  EXPECT_EQ(table.rowCount(), 6);
  EXPECT_EQ(table.refAt(4), HubRef(HubProductRef{u"a1"_s}));

  // A view of a viewed table starts from the order shown there, so Redmi stays ahead of Galaxy
  // although the builder had them the other way round.
  const auto again = HubView().withSearch(u"bill"_s).apply(shown);
  EXPECT_EQ(detailsOf(again), (std::vector{u"bill Redmi 13"_s, u"Bill Galaxy A15"_s}));
  EXPECT_EQ(again.refAt(1), HubRef(HubPhoneRef{u"p1"_s}));
}

TEST(HubViews, ViewInOrderThenHideColumns) {
  const auto table = statement();
  const HubView none;
  // Blanks alone do not make a view active, in line with their keeping all the rows.
  EXPECT_FALSE(none.isActive());
  EXPECT_FALSE(none.withSearch(u"  "_s).isActive());

  // The view comes first and the hiding after, so the total is summed for the one kept row and
  // then loses the same columns as the rows do.
  const auto hidden = none.withSearch(u"cable"_s).apply(table).withoutColumns({0, 3});
  ASSERT_EQ(hidden.columnCount(), 2);
  EXPECT_EQ(hidden.columns()[0].label, u"Details"_s);
  EXPECT_EQ(hidden.row(0), (HubRow{u"Cable"_s, qint64{120}}));
  EXPECT_EQ(hidden.totals()->cells, (std::vector<HubCell>{u"Total"_s, qint64{120}}));
  EXPECT_EQ(hidden.refAt(0), HubRef(HubProductRef{u"a1"_s}));

  // A list of four leaves this table of four columns whole, even when 7 and 8 are no columns of
  // it.
  for (const auto& all : {std::vector{0, 1, 2, 3}, std::vector{0, 1, 7, 8}}) {
    const auto same = table.withoutColumns(all);
    EXPECT_EQ(same.columnCount(), 4);
  }
  // The view searches only the columns it is shown.
  EXPECT_TRUE(none.withSearch(u"05/2024"_s).apply(table.withoutColumns({0})).isEmpty());
}

TEST(HubTimes, GoSecondWithTheirClockAndAnEmptyTotal) {
  auto fresh = statement();
  // Made before the table is moved from below, to show that a view's result does not depend on
  // what later becomes of its source.
  const auto shown = HubView().sortedBy(2).apply(fresh);
  // Five times for six rows: the last row gets an empty text. They cover the turns of a
  // twelve-hour clock, where 00:05 is 12:05 AM and noon is 12:00 PM, and a second past midnight,
  // which shows as 12:00 AM.
  const std::vector<std::optional<DateTime>> times{day(1, 1, 0, 5), day(1, 1, 9, 30), day(1, 1, 12), day(1, 1, 23, 59),
                                                   day(1, 1, 0, 0, 1)};
  const auto timed = std::move(fresh).withTime(times, u"Time"_s);
  ASSERT_EQ(timed.columnCount(), 5);
  EXPECT_EQ(timed.columns()[1].label, u"Time"_s);
  EXPECT_EQ(timed.columns()[1].kind, HubKind::text);
  std::vector<HubCell> clocks;
  for (int row = 0; row < timed.rowCount(); ++row) clocks.push_back(timed.cell(row, 1));
  EXPECT_EQ(clocks,
            (std::vector<HubCell>{u"12:05 AM"_s, u"9:30 AM"_s, u"12:00 PM"_s, u"11:59 PM"_s, u"12:00 AM"_s, u""_s}));
  // What stood in the second column has moved on to the third.
  EXPECT_EQ(timed.cell(2, 2), HubCell(u"bill Redmi 13"_s));
  EXPECT_EQ(timed.totals()->cells[1], HubCell());
  EXPECT_EQ(timed.totals()->cells[2], HubCell(u"Total"_s));
  EXPECT_FALSE(timed.totals()->isSum(4)) << "the mark moves with its cell";
  // A view made before the time went in still shows its four columns.
  EXPECT_EQ(shown.columnCount(), 4);
  EXPECT_EQ(shown.row(0), (HubRow{day(4, 30), u"Cover"_s, qint64{12}, qint64{1012}}));

  // Without rows or times the column is still added, to the totals as well, so that cells and
  // columns stay equal in number.
  const auto empty =
      HubTable({.columns = {{.label = u"Date"_s, .kind = HubKind::date}}, .totals = HubTotals{.cells = {u"Total"_s}}})
          .withTime({}, u"Time"_s);
  EXPECT_EQ(empty.columnCount(), 2);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.totals()->cells, (std::vector<HubCell>{u"Total"_s, HubCell{}}));
}

TEST(HubTimes, TakenInPlaceReadAsTheSecondColumnThroughViewsAndHiddenColumns) {
  const std::vector<std::optional<DateTime>> times{day(1, 1, 9, 30), day(1, 1, 0, 5), day(1, 1, 23, 59)};
  const auto timed = statement().withTime(times, u"Time"_s);
  EXPECT_EQ(timed.row(0), (HubRow{day(5, 3), u"9:30 AM"_s, u"Bill Galaxy A15"_s, qint64{1000}, qint64{1000}}));
  EXPECT_EQ(timed.cell(5, 1), HubCell(u""_s)) << "past the times' end";
  EXPECT_EQ(timed.cell(5, 2), HubCell(u"Payment"_s));

  // "9:30 AM" comes last because "9" sorts after "1", though 11:59 PM is the later time. Rows past
  // the times' end hold an empty text, not an empty cell, so they are not put last.
  const auto byClock = HubView().sortedBy(1).apply(timed);
  EXPECT_EQ(byClock.cell(byClock.rowCount() - 1, 2), HubCell(u"Bill Galaxy A15"_s)) << "the clocks sort as texts";
  // The indexes count the clock as column 1, so 0 and 2 hide the date and the details.
  const auto hidden = timed.withoutColumns({0, 2});
  ASSERT_EQ(hidden.columnCount(), 3);
  EXPECT_EQ(hidden.row(2), (HubRow{u"11:59 PM"_s, qint64{4512}, qint64{5524}}));

  // A second clock goes second, the first one moving on with the rows' cells.
  const auto twice = timed.withTime({day(1, 1, 12)}, u"Again"_s);
  EXPECT_EQ(twice.row(0),
            (HubRow{day(5, 3), u"12:00 PM"_s, u"9:30 AM"_s, u"Bill Galaxy A15"_s, qint64{1000}, qint64{1000}}));
  // Here the time is added to a table that is kept, not moved from as in the test before, so it
  // must not change.
  EXPECT_EQ(timed.columnCount(), 5) << "the table it was made of keeps its columns";
}

// The minus sign stands outside the groups: -1234567 gives "-1,234,567", and 999 gets no comma.
TEST(HubTexts, GroupByThousandsAndShowDaysAsDigits) {
  const std::vector<std::pair<qint64, QString>> numbers{
      {0, u"0"_s},        {-5, u"-5"_s},          {999, u"999"_s},
      {1234, u"1,234"_s}, {100000, u"100,000"_s}, {-1234567, u"-1,234,567"_s}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(hubNumber(value), text) << value;
  EXPECT_EQ(hubCellText(HubCell{}), u""_s);
  // The cell shows the day only; 14:10 is dropped, and a report that needs the hour gets it from
  // withTime.
  EXPECT_EQ(hubCellText(day(3, 5, 14, 10)), u"05/03/2024"_s);
  EXPECT_EQ(hubCellText(qint64{-1500}), u"-1,500"_s);
  EXPECT_EQ(hubClock(std::nullopt), u""_s);
}

}  // namespace
}  // namespace kelvaro
