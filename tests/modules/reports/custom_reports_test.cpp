/*
 * Tests custom reports from the stored query up to the controller behind the builder page. A query
 * names a source, filters, columns and a sort; the catalogue says which fields a source has, and
 * the engine turns the query and its input rows into a result. The engine tests feed rows by hand,
 * while the fixture tests write records into a shop and read them back through the data sources or
 * the controller. The right to see costs runs through the catalogue, the engine and the
 * controller, and hides fields in each.
 */
#include <QCoreApplication>
#include <QHash>
#include <memory>

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "modules/reports/custom/custom_reports_controller.h"
#include "modules/reports/custom/report_data_sources.h"
#include "modules/reports/custom/report_engine.h"
#include "platform/clock.h"
#include "support/faulty_file_system.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::testShopId;

// Every date made here falls in March 2026. The default hour of 10 keeps it off midnight, so tests
// of day bounds pass an hour.
DateTime day(int d, int hour = 10) {
  return DateTime::local(2026, 3, d, hour);
}

// A sell date without a price is allowed and makes the phone sold: its status then differs from
// available, though its sell price is none.
Shared<PhoneRecord> phone(QString brand, Rupees buy, std::optional<Rupees> sell = std::nullopt,
                          std::optional<DateTime> sold = std::nullopt, DateTime bought = day(2)) {
  PhoneRecord record;
  record.brand = std::move(brand);
  record.model = u"A15"_s;
  record.buyPrice = buy;
  record.buyDate = bought;
  record.sellPrice = sell;
  record.sellDate = sold;
  return std::make_shared<const PhoneRecord>(std::move(record));
}

// Leaves the source at its default, phones. Sorting is descending unless a test says otherwise,
// but has no effect while sortBy is none.
ReportQuery phonesQuery(QStringList columns, std::vector<ReportFilter> filters = {}, OptionalText sortBy = {},
                        bool descending = true) {
  ReportQuery query;
  query.columns = std::move(columns);
  query.filters = std::move(filters);
  query.sortBy = std::move(sortBy);
  query.sortDescending = descending;
  return query;
}

// Reads a column as the texts a user would see, with amounts written in full, so a missing value
// appears as a dash.
QStringList column(const ReportResult& result, int at) {
  QStringList texts;
  for (int row = 0; row < result.rowCount(); ++row) texts << result.cellText(row, at, ReportAmounts::full);
  return texts;
}

/// Lets a run started off the UI thread come back.
void finish(CustomReportsController& reports) {
  while (reports.running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// ---- The stored form

TEST(CustomReportQuery, ReadsBackWhatItWrites) {
  ReportQuery query;
  query.id = u"b9e1"_s;
  query.name = u"Big sales"_s;
  query.source = ReportSource::stockMovements;
  // The second filter has no value, and the stored form below leaves its value keys out instead of
  // writing null.
  query.filters = {{.field = u"total"_s, .op = ReportFilterOp::between, .value = u"100"_s, .value2 = u"900"_s},
                   {.field = u"party"_s, .op = ReportFilterOp::isEmpty}};
  query.columns = {u"date"_s, u"total"_s};
  query.sortBy = u"total"_s;
  query.sortDescending = false;
  query.dateFrom = day(1, 0);
  // Adds 123,456 microseconds because the stored text stops at milliseconds: .123 is written and
  // the last 456 microseconds are lost.
  query.dateTo = DateTime::fromMicroseconds(day(9, 0).microsecondsSinceEpoch() + 123'456);
  const Json json = query.toJson();
  EXPECT_EQ(json.dump(),
            R"({"id":"b9e1","name":"Big sales","source":"stockMovements","filters":[{"field":"total","op":"between",)"
            R"("value":"100","value2":"900"},{"field":"party","op":"isEmpty"}],"columns":["date","total"],)"
            R"("sortBy":"total","sortDescending":false,"dateFrom":"2026-03-01T00:00:00.000",)"
            R"("dateTo":"2026-03-09T00:00:00.123"})");
  ReportQuery back = ReportQuery::fromJson(json);
  EXPECT_EQ(back.dateTo->microsecondsSinceEpoch(), day(9, 0).microsecondsSinceEpoch() + 123'000);
  // Puts the lost microseconds back so that the comparison of whole queries can check every other
  // field.
  back.dateTo = query.dateTo;
  EXPECT_EQ(back, query);
}

TEST(CustomReportQuery, OddStoredFormsFallBackAndWrongKindsFail) {
  const ReportQuery odd = ReportQuery::fromJson(Json::parse(
      R"({"source":"Phones","filters":[{"op":"like","value":1500},{"field":"x","op":"between","value2":true}],)"
      R"("columns":[7,"brand"],"sortBy":null,"dateFrom":"not a day","dateTo":"2026-03-05"})"));
  // A missing id or field key reads as the text null, whereas a missing name reads as empty.
  EXPECT_EQ(odd.id, u"null"_s);
  EXPECT_EQ(odd.name, QString());
  EXPECT_EQ(odd.source, ReportSource::phones);
  ASSERT_EQ(odd.filters.size(), 2u);
  EXPECT_EQ(odd.filters[0].field, u"null"_s);
  // An operator that is not known becomes equals, and a number or boolean given as a value is kept
  // as its text: 1500 and true here.
  EXPECT_EQ(odd.filters[0].op, ReportFilterOp::equals);
  EXPECT_EQ(odd.filters[0].value, u"1500"_s);
  EXPECT_EQ(odd.filters[1].value, std::nullopt);
  EXPECT_EQ(odd.filters[1].value2, u"true"_s);
  EXPECT_EQ(odd.columns, (QStringList{u"7"_s, u"brand"_s}));
  EXPECT_EQ(odd.sortBy, std::nullopt);
  EXPECT_TRUE(odd.sortDescending);
  EXPECT_EQ(odd.dateFrom, std::nullopt);
  // A day without a time reads as its local midnight, while a text that is no date gives none and
  // does not throw.
  EXPECT_EQ(odd.dateTo, day(5, 0));

  const Json plain = ReportQuery{}.toJson();
  // Absent dates are left out of the JSON, but an absent sort key is written as null. The reader
  // takes null there as none.
  EXPECT_FALSE(plain.contains("dateFrom") || plain.contains("dateTo"));
  EXPECT_TRUE(plain["sortBy"].is_null());

  // A wrong kind of container or flag throws, unlike the odd scalar values above. Loading presets
  // depends on the difference: one that throws empties the whole list.
  for (const char* wrong : {R"({"filters":{}})", R"({"filters":["x"]})", R"({"columns":"brand"})",
                            R"({"sortDescending":"yes"})", R"("a report")"}) {
    EXPECT_THROW(ReportQuery::fromJson(Json::parse(wrong)), std::invalid_argument) << wrong;
  }
}

// ---- The catalogue

TEST(CustomReportCatalog, LooksFieldsUpBySourceAndKeyAndHidesCostsFromWhoMayNotSeeThem) {
  // One count for each source, in the order of the enum, since the loop indexes this list by the
  // source's number. A new source or field has to be entered here too.
  const std::vector<int> counts{21, 4, 10, 8, 10, 19, 14, 17, 10, 6, 13, 10, 9, 10, 5};
  for (int source = 0; source < reportSourceCount; ++source) {
    EXPECT_EQ(ReportFieldCatalog::fieldsFor(static_cast<ReportSource>(source)).size(), size_t(counts[size_t(source)]))
        << nameOf(static_cast<ReportSource>(source)).toStdString();
  }
  const ReportField* phoneStatus = ReportFieldCatalog::field(ReportSource::phones, u"status"_s);
  const ReportField* repairStatus = ReportFieldCatalog::field(ReportSource::repairs, u"status"_s);
  ASSERT_TRUE(phoneStatus && repairStatus);
  // Two sources may use the same key with different options, so a field has to be looked up by
  // source and key together.
  EXPECT_EQ(phoneStatus->options.size(), 3);
  EXPECT_EQ(repairStatus->options.size(), 5);
  EXPECT_EQ(ReportFieldCatalog::field(ReportSource::people, u"credit"_s)->type, ReportFieldType::money);
  // Keys match by exact case, and an unknown one gives a null pointer.
  EXPECT_EQ(ReportFieldCatalog::field(ReportSource::phones, u"Brand"_s), nullptr);

  EXPECT_EQ(ReportFieldCatalog::opsFor(ReportFieldType::option),
            (std::vector{ReportFilterOp::equals, ReportFilterOp::notEquals}));
  EXPECT_EQ(ReportFieldCatalog::opsFor(ReportFieldType::boolean), std::vector{ReportFilterOp::equals});
  EXPECT_EQ(ReportFieldCatalog::opsFor(ReportFieldType::date).front(), ReportFilterOp::between);

  // Without the right to see costs these count as fields the source lacks.
  const std::vector<std::pair<ReportSource, QStringList>> costs{
      {ReportSource::phones, {u"buyPrice"_s, u"profit"_s}},
      {ReportSource::stock, {u"costPrice"_s, u"stockValue"_s, u"profit"_s}},
      {ReportSource::stockMovements, {u"unitCost"_s}},
      {ReportSource::purchaseReturns, {u"buyPrice"_s}}};
  // Counts the hidden fields over every source, so a field hidden by mistake in a source outside
  // the list above is noticed. The list names 2 + 3 + 1 + 1 = 7.
  int hidden = 0;
  for (int source = 0; source < reportSourceCount; ++source) {
    const auto s = static_cast<ReportSource>(source);
    hidden += int(ReportFieldCatalog::fieldsFor(s).size() - ReportFieldCatalog::fieldsFor(s, false).size());
  }
  EXPECT_EQ(hidden, 7);
  for (const auto& [source, keys] : costs) {
    for (const QString& key : keys) {
      EXPECT_NE(ReportFieldCatalog::field(source, key), nullptr);
      EXPECT_EQ(ReportFieldCatalog::field(source, key, false), nullptr);
      EXPECT_FALSE(ReportFieldCatalog::defaultColumns(source, false).contains(key));
    }
  }
  // The six default phone columns lose buyPrice and profit and keep their order.
  EXPECT_EQ(ReportFieldCatalog::defaultColumns(ReportSource::phones, false),
            (QStringList{u"brand"_s, u"model"_s, u"status"_s, u"sellPrice"_s}));
}

// ---- The engine

struct FilterCase {
  // Printed when the case fails, as the loop gives no other hint of which one it was.
  const char* what;
  ReportFilter filter;
  // The brands of the rows kept, in store order, because the query sets no sort.
  QStringList brands;
};

TEST(CustomReportEngine, FiltersByTheRulesOfEachType) {
  ReportInput input;
  // The brands tell the rows apart. The second phone is unsold, the third is sold late on the 6th
  // without a price, and the blank brand is a present text, not a missing one.
  input.phones = {phone(u"Samsung"_s, 30'000, 40'000, day(5)), phone(u"samsung "_s, 20'000),
                  phone(u"Oppo"_s, 1'000, std::nullopt, day(6, 23)), phone(u""_s, 25'000, 25'000, day(7))};
  // A value that cannot be read counts as none, and each operator treats none its own way. Equals
  // then matches rows without a value, so 30,000 with its comma finds nothing, as every phone has
  // a buy price. With none as its bound, <= lets every present value through and >= lets none.
  // Between takes in both ends: 20000 to +25000 keeps the phones bought for 20,000 and 25,000 and
  // drops 30,000.
  const std::vector<FilterCase> cases{
      {"contains with no value keeps every present value",
       {.field = u"buyerName"_s, .op = ReportFilterOp::contains},
       {}},
      {"contains with no value keeps blank texts",
       {.field = u"brand"_s, .op = ReportFilterOp::contains},
       {u"Samsung"_s, u"samsung "_s, u"Oppo"_s, u""_s}},
      {"is on a text ignores case, not blanks",
       {.field = u"brand"_s, .op = ReportFilterOp::equals, .value = u"SAMSUNG"_s},
       {u"Samsung"_s}},
      {"is on a yes/no field takes only true and false",
       {.field = u"isReturned"_s, .op = ReportFilterOp::equals, .value = u"false"_s},
       {u"Samsung"_s, u"samsung "_s, u"Oppo"_s, u""_s}},
      {"is on a yes/no field with another word keeps none",
       {.field = u"isReturned"_s, .op = ReportFilterOp::equals, .value = u"no"_s},
       {}},
      {"is on money with a grouping comma reads nothing",
       {.field = u"buyPrice"_s, .op = ReportFilterOp::equals, .value = u"30,000"_s},
       {}},
      {"is on money without value keeps only rows without one",
       {.field = u"sellPrice"_s, .op = ReportFilterOp::equals},
       {u"samsung "_s, u"Oppo"_s}},
      {"<= with no value keeps every present value",
       {.field = u"sellPrice"_s, .op = ReportFilterOp::lessOrEqual},
       {u"Samsung"_s, u""_s}},
      {">= with no value keeps none",
       {.field = u"buyPrice"_s, .op = ReportFilterOp::greaterOrEqual, .value = u""_s},
       {}},
      {"between without an upper bound works as >=",
       {.field = u"buyPrice"_s, .op = ReportFilterOp::between, .value = u"20000"_s},
       {u"Samsung"_s, u"samsung "_s, u""_s}},
      {"between two amounts",
       {.field = u"buyPrice"_s, .op = ReportFilterOp::between, .value = u"20000"_s, .value2 = u"+25000"_s},
       {u"samsung "_s, u""_s}},
      {"between two days takes the whole of each day",
       {.field = u"sellDate"_s, .op = ReportFilterOp::between, .value = u"2026-03-05"_s, .value2 = u"2026-03-06"_s},
       {u"Samsung"_s, u"Oppo"_s}},
      {"a day bound in another form reads nothing, so <= keeps every dated row",
       {.field = u"sellDate"_s, .op = ReportFilterOp::lessOrEqual, .value = u"05/03/2026"_s},
       {u"Samsung"_s, u"Oppo"_s, u""_s}},
      {"is empty counts blank texts", {.field = u"brand"_s, .op = ReportFilterOp::isEmpty}, {u""_s}},
      {"is not on an option",
       {.field = u"status"_s, .op = ReportFilterOp::notEquals, .value = u"available"_s},
       {u"Samsung"_s, u"Oppo"_s, u""_s}},
      {"a filter on a field the source lacks keeps every row",
       {.field = u"colour"_s, .op = ReportFilterOp::equals, .value = u"red"_s},
       {u"Samsung"_s, u"samsung "_s, u"Oppo"_s, u""_s}},
  };
  for (const FilterCase& c : cases) {
    // The filtered field need not be among the columns: the result shows the brand alone.
    const ReportResult result = ReportEngine::run(phonesQuery({u"brand"_s}, {c.filter}), input, true);
    QStringList brands;
    // Takes the raw value instead of the cell's text, which would turn the blank brand into a
    // dash.
    for (const ReportRowValues& row : result.rows) brands << std::get<QString>(row[0]);
    EXPECT_EQ(brands, c.brands) << c.what;
  }
}

TEST(CustomReportEngine, SortsStablyWithNoneFirstAscendingAndAddsUpOnlyTheRowsKept) {
  ReportInput input;
  // Profits are 10,000 for Apple, none for the unsold Vivo, 0 for the apple sold without a price
  // and 2,000 for Oppo.
  input.phones = {phone(u"Apple"_s, 30'000, 40'000, day(5)), phone(u"Vivo"_s, 20'000),
                  phone(u"apple"_s, 10'000, std::nullopt, day(6)), phone(u"Oppo"_s, 25'000, 27'000, day(7))};
  const QStringList columns{u"brand"_s, u"sellPrice"_s, u"profit"_s};

  const ReportResult ascending = ReportEngine::run(phonesQuery(columns, {}, u"sellPrice"_s, false), input, true);
  // Vivo and apple both lack a sell price, so they come first and keep their store order, followed
  // by 27,000 and 40,000.
  EXPECT_EQ(column(ascending, 0), (QStringList{u"Vivo"_s, u"apple"_s, u"Oppo"_s, u"Apple"_s}));
  // An unsold phone has no profit; one sold without a price has 0.
  EXPECT_EQ(column(ascending, 2), (QStringList{u"-"_s, u"PKR 0"_s, u"PKR 2,000"_s, u"PKR 10,000"_s}));
  // Missing values add nothing: 40,000 + 27,000 = 67,000, and 10,000 + 0 + 2,000 = 12,000. The
  // brand is a text and gets no total.
  EXPECT_EQ(ascending.totals,
            (std::vector<std::pair<QString, qint64>>{{u"sellPrice"_s, 67'000}, {u"profit"_s, 12'000}}));
  const ReportResult descending = ReportEngine::run(phonesQuery(columns, {}, u"sellPrice"_s, true), input, true);
  // The rows without a price move to the end but still read Vivo, apple. Reversing the ascending
  // list would swap them.
  EXPECT_EQ(column(descending, 0), (QStringList{u"Apple"_s, u"Oppo"_s, u"Vivo"_s, u"apple"_s}));
  // Texts compare lower-cased, so the two apples keep their order both ways.
  EXPECT_EQ(column(ReportEngine::run(phonesQuery(columns, {}, u"brand"_s, false), input, true), 0),
            (QStringList{u"Apple"_s, u"apple"_s, u"Oppo"_s, u"Vivo"_s}));

  const ReportResult unsold = ReportEngine::run(
      phonesQuery(columns, {{.field = u"status"_s, .op = ReportFilterOp::equals, .value = u"available"_s}}), input,
      true);
  EXPECT_EQ(unsold.rowCount(), 1);
  // Vivo is the one phone left and has neither sell price nor profit. A column without any value
  // gets no total at all, not a total of 0.
  EXPECT_TRUE(unsold.totals.empty());

  const ReportResult none = ReportEngine::run(phonesQuery({u"nothing"_s, u"else"_s}), ReportInput{}, true);
  // Unknown columns are dropped and nothing takes their place, whereas an empty column list means
  // the six defaults.
  EXPECT_EQ(none.columnCount(), 0);
  const ReportResult empty = ReportEngine::run(phonesQuery({}), ReportInput{}, true);
  EXPECT_EQ(empty.columnCount(), 6);
  EXPECT_EQ(empty.rowCount(), 0);
  EXPECT_TRUE(empty.totals.empty());
}

// A shop's worth of phones is read in stretches on several threads; the rows must come out as from one pass.
TEST(CustomReportEngine, AManyPhonedShopKeepsStoreOrderAmongEqualKeysAndAddsUpEveryStretch) {
  ReportInput input;
  constexpr int count = 20'000;
  for (int i = 0; i < count; ++i) {
    // The brand holds the phone's index, so a row shows where it stood in the store. Buy prices
    // repeat as 1,000, 1,001 and 1,002 to make many ties, and every fifth phone is sold so that
    // the filter leaves gaps in each stretch.
    input.phones.push_back(phone(QString::number(i), 1'000 + i % 3,
                                 i % 5 == 0 ? std::optional<Rupees>(2'000) : std::nullopt,
                                 i % 5 == 0 ? std::optional(day(6)) : std::nullopt));
  }
  const ReportFilter unsold{.field = u"status"_s, .op = ReportFilterOp::equals, .value = u"available"_s};
  const ReportResult result =
      ReportEngine::run(phonesQuery({u"brand"_s, u"buyPrice"_s}, {unsold}, u"buyPrice"_s, false), input, true);

  // 20,000 less the 4,000 sold leaves 16,000.
  ASSERT_EQ(result.rowCount(), count - count / 5);
  qint64 wantedTotal = 0;
  std::vector<std::pair<qint64, int>> wanted;
  for (int i = 0; i < count; ++i) {
    if (i % 5 == 0) continue;
    // Price first and index second: a plain sort of these pairs gives the order a stable sort by
    // price must give.
    wanted.emplace_back(1'000 + i % 3, i);
    wantedTotal += 1'000 + i % 3;
  }
  std::ranges::sort(wanted);
  for (int row = 0; row < result.rowCount(); ++row) {
    ASSERT_EQ(result.cellText(row, 0), QString::number(wanted[static_cast<size_t>(row)].second)) << "row " << row;
  }
  // A stretch left out or added twice while joining the threads' sums would change this total even
  // if the rows were right.
  EXPECT_EQ(result.totalOf(u"buyPrice"_s), wantedTotal);

  // With neither filter nor sort the stretches must be joined in their own order, not in the order
  // the threads finish.
  const ReportResult unsorted = ReportEngine::run(phonesQuery({u"brand"_s}), input, true);
  ASSERT_EQ(unsorted.rowCount(), count);
  for (int row = 0; row < count; ++row) ASSERT_EQ(unsorted.cellText(row, 0), QString::number(row)) << "row " << row;
}

TEST(CustomReportEngine, ADayRangeTakesWholeDaysAndDropsUndatedRows) {
  ReportInput input;
  input.phones = {phone(u"Early"_s, 1, std::nullopt, std::nullopt, day(4, 0)),
                  phone(u"Late"_s, 1, std::nullopt, std::nullopt, day(4, 23)),
                  phone(u"After"_s, 1, std::nullopt, std::nullopt, day(5, 0))};
  // One row inside the range, one without a date and one from the day before.
  input.genericRows = {{day(4, 23)}, {ReportValue()}, {day(3, 23)}};
  ReportQuery query = phonesQuery({u"brand"_s});
  // Both bounds are noon on the 4th, yet the range runs from that day's first moment to its last.
  // Early at 00:00 is kept, and After at 00:00 on the 5th is not.
  query.dateFrom = day(4, 12);
  query.dateTo = day(4, 12);
  EXPECT_EQ(column(ReportEngine::run(query, input, true), 0), (QStringList{u"Early"_s, u"Late"_s}));

  // Activity is dated by its time; every row kept names only that date.
  query.source = ReportSource::activity;
  query.columns = {u"at"_s};
  // The rows above were given their date alone. Cells are found by the field's place in the
  // catalogue, so the others must exist even when empty.
  for (ReportRowValues& row : input.genericRows) row.resize(5);
  EXPECT_EQ(ReportEngine::run(query, input, true).rowCount(), 1);
}

TEST(CustomReportEngine, WithoutTheCostRightDropsCostColumnsFiltersAndSortKeys) {
  ReportInput input;
  input.phones = {phone(u"Cheap"_s, 1'000, 9'000, day(5)), phone(u"Dear"_s, 50'000, 51'000, day(5))};
  // The profit filter and the buyPrice sort both rest on costs, so each would reveal something
  // about them even with the columns hidden.
  const ReportQuery query = phonesQuery(
      {u"brand"_s, u"buyPrice"_s, u"profit"_s},
      {{.field = u"profit"_s, .op = ReportFilterOp::greaterOrEqual, .value = u"5000"_s}}, u"buyPrice"_s, true);
  const ReportResult owner = ReportEngine::run(query, input, true);
  // Cheap made 8,000 and Dear 1,000, so the filter keeps Cheap alone.
  EXPECT_EQ(column(owner, 0), QStringList{u"Cheap"_s});
  const ReportResult cashier = ReportEngine::run(query, input, false);
  ASSERT_EQ(cashier.columnCount(), 1);
  // The filter is dropped, so both rows appear. The sort is dropped as well: by descending buy
  // price Dear would stand first.
  EXPECT_EQ(column(cashier, 0), (QStringList{u"Cheap"_s, u"Dear"_s}));
  EXPECT_TRUE(cashier.totals.empty());
}

TEST(CustomReportEngine, WritesEachTypeAndLabelsOptionsByValueAlone) {
  EXPECT_EQ(ReportEngine::format(ReportValue(u"  "_s), ReportFieldType::text), u"-"_s);
  // A plain number gets no grouping commas, unlike money.
  EXPECT_EQ(ReportEngine::format(ReportValue(qint64{1'500'000}), ReportFieldType::number), u"1500000"_s);
  EXPECT_EQ(ReportEngine::format(ReportValue(qint64{1'500}), ReportFieldType::money, ReportAmounts::full),
            u"PKR 1,500"_s);
  // A date may come as ISO text and is written day first. A text that is no date becomes a dash.
  EXPECT_EQ(ReportEngine::format(ReportValue(u"2026-03-05"_s), ReportFieldType::date), u"05/03/2026"_s);
  EXPECT_EQ(ReportEngine::format(ReportValue(u"soon"_s), ReportFieldType::date), u"-"_s);
  EXPECT_EQ(ReportEngine::format(ReportValue(true), ReportFieldType::boolean), u"Yes"_s);
  EXPECT_EQ(ReportEngine::format(ReportValue(), ReportFieldType::boolean), u"-"_s);
  EXPECT_EQ(ReportEngine::optionLabel(u"adjust"_s), u"Count adjusted"_s);
  EXPECT_EQ(ReportEngine::optionLabel(u"return_out"_s), u"Sent back to supplier"_s);
  // A value without a label of its own is returned unchanged.
  EXPECT_EQ(ReportEngine::optionLabel(u"sale"_s), u"sale"_s);
}

// ---- The sources and the controller, over a shop

class CustomReports : public test::HubShop {
protected:
  // Each call makes a new controller over the same shop, which is how the tests open the page
  // again. The callback reads seeCost when it is asked, so a test can change the right under a
  // living controller. It holds this, so the controller must not outlive the fixture.
  std::unique_ptr<CustomReportsController> controller() {
    return std::make_unique<CustomReportsController>(shop.dovra, shopId, directory, invoices, expenseList,
                                                     [this] { return seeCost; });
  }
  std::vector<ReportRowValues> rowsOf(ReportSource source) {
    return ReportDataSources::rows(source, shop.dovra, testShopId, invoices, Clock::now());
  }
  // Finds the cell by the key's place in the catalogue, so the rows a source builds must follow
  // the catalogue's field order.
  static ReportValue at(const ReportRowValues& row, ReportSource source, const char16_t* key) {
    return row.at(size_t(ReportFieldCatalog::indexOf(source, QString::fromUtf16(key))));
  }
  QString mainBranch() { return Branches::all(shop.dovra).front().name; }

  // Starts with the right to see costs; a test sets it to false to act as a user without it.
  bool seeCost = true;
};

TEST_F(CustomReports, StockRowsFollowTheLevelsAndMovementsNameTheirProduct) {
  records.product(u"cable"_s, u"Cable"_s, 300);
  records.product(u"case"_s, u"Case"_s, 500);
  records.movement(
      {.product = u"cable"_s, .kind = movement_kind::purchase, .quantity = 5, .unitPrice = 100, .unitCost = 100});
  // No product has this id. The movement must still be listed, but must not make a stock row.
  records.movement({.product = u"gone"_s, .kind = movement_kind::sale, .quantity = -3, .unitPrice = 500});
  const auto stock = rowsOf(ReportSource::stock);
  ASSERT_EQ(stock.size(), 2u);
  EXPECT_EQ(at(stock[0], ReportSource::stock, u"stockState"), ReportValue(u"ok"_s));
  // The case has no movements, so its level is zero: it is out and worth 0.
  EXPECT_EQ(at(stock[1], ReportSource::stock, u"stockState"), ReportValue(u"out"_s));
  EXPECT_EQ(at(stock[1], ReportSource::stock, u"stockValue"), ReportValue(qint64{0}));
  EXPECT_EQ(at(stock[0], ReportSource::stock, u"isActive"), ReportValue(true));

  const auto moves = rowsOf(ReportSource::stockMovements);
  ASSERT_EQ(moves.size(), 2u);
  // The name of a missing product is an empty text, while its category is no value at all.
  EXPECT_EQ(at(moves[1], ReportSource::stockMovements, u"product"), ReportValue(QString()));
  EXPECT_EQ(at(moves[1], ReportSource::stockMovements, u"category"), ReportValue());
  // The sale's quantity is -3, but the total is positive: 3 x 500 = 1,500.
  EXPECT_EQ(at(moves[1], ReportSource::stockMovements, u"total"), ReportValue(qint64{1'500}));
  EXPECT_EQ(at(moves[1], ReportSource::stockMovements, u"branch"), ReportValue(mainBranch()));
}

TEST_F(CustomReports, AStockLevelAtItsWarningIsLowAndEveryShopCountsWithoutAShop) {
  Product charger;
  charger.clientId = u"charger"_s;
  charger.shopId = testShopId;
  charger.name = u"Charger"_s;
  charger.reorderLevel = 5;
  charger.costPrice = 700;
  records.put(boxes::products, charger);
  // Reuses the same object with another id and shop, which stores a second product beside the
  // first.
  charger.clientId = u"other"_s;
  charger.shopId = u"other-shop"_s;
  charger.name = u"Other shop's charger"_s;
  records.put(boxes::products, charger);
  // Brings the level to exactly the reorder level of 5. Equal already counts as low, and the value
  // is 5 x 700 = 3,500.
  records.movement({.product = u"charger"_s, .kind = movement_kind::purchase, .quantity = 5, .unitCost = 700});
  const auto stock = rowsOf(ReportSource::stock);
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(at(stock[0], ReportSource::stock, u"stockState"), ReportValue(u"low"_s));
  EXPECT_EQ(at(stock[0], ReportSource::stock, u"stockValue"), ReportValue(qint64{3'500}));
  // An empty shop id takes the products of both shops.
  EXPECT_EQ(ReportDataSources::rows(ReportSource::stock, shop.dovra, QString(), invoices, Clock::now()).size(), 2u);
}

TEST_F(CustomReports, AnInvoiceOwesWhatTheInvoiceBookSaysAndCountsItsCollectionsAsPaid) {
  records.phone({.id = u"p1"_s, .buyPrice = 30'000, .sellDate = day(9), .sellPrice = 50'000, .buyer = u"Ali"_s});
  // The trade-in lowers the total to 50,000 - 5,000 = 45,000. The 10,000 paid and the 35,000 Ali
  // brings later then cover it, so paid is 45,000 and due is 0.
  records.invoice(
      {.id = u"i1"_s, .customer = u"Ali"_s, .total = 50'000, .paid = {10'000}, .tradeIn = 5'000, .phones = {u"p1"_s}});
  // Pays 3,000 on an invoice of 1,000. What is due stops at 0 and does not become -2,000.
  records.invoice({.id = u"i2"_s, .customer = u"Bilal"_s, .total = 1'000, .paid = {3'000}});
  records.collection(35'000, u"Ali"_s);
  const auto rows = rowsOf(ReportSource::invoices);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(at(rows[0], ReportSource::invoices, u"total"), ReportValue(qint64{45'000}));
  EXPECT_EQ(at(rows[0], ReportSource::invoices, u"paid"), ReportValue(qint64{45'000}));
  EXPECT_EQ(at(rows[0], ReportSource::invoices, u"due"), ReportValue(qint64{0}));
  EXPECT_EQ(at(rows[1], ReportSource::invoices, u"due"), ReportValue(qint64{0}));
}

TEST_F(CustomReports, ACancelledVoucherIsListedButMovesNoAccount) {
  Account cash;
  cash.clientId = u"cash"_s;
  cash.shopId = testShopId;
  cash.name = u"Cash"_s;
  cash.openingBalance = 1'000;
  records.put(boxes::accounts, cash);
  Voucher in;
  in.clientId = u"v1"_s;
  in.shopId = testShopId;
  in.type = voucher_type::receive;
  in.amount = 500;
  in.accountClientId = u"cash"_s;
  records.put(boxes::vouchers, in);
  // The same voucher again under a new id, this time marked deleted. It appears in the list as
  // cancelled, but the balance stays at 1,000 + 500 = 1,500; counting it would give 2,000.
  in.clientId = u"v2"_s;
  in.isDeleted = true;
  records.put(boxes::vouchers, in);
  const auto vouchers = rowsOf(ReportSource::vouchers);
  ASSERT_EQ(vouchers.size(), 2u);
  EXPECT_EQ(at(vouchers[1], ReportSource::vouchers, u"cancelled"), ReportValue(true));
  EXPECT_EQ(at(rowsOf(ReportSource::accounts).at(0), ReportSource::accounts, u"balance"), ReportValue(qint64{1'500}));
}

TEST_F(CustomReports, ARepairWithOnlyAModelShowsTheModel) {
  RepairTicket ticket;
  ticket.clientId = u"r1"_s;
  ticket.shopId = testShopId;
  ticket.deviceModel = u"Note 13"_s;
  // The blank brand must not leave a space before the model.
  ticket.deviceBrand = u""_s;
  records.put(boxes::repairTickets, ticket);
  EXPECT_EQ(at(rowsOf(ReportSource::repairs).at(0), ReportSource::repairs, u"device"), ReportValue(u"Note 13"_s));
}

TEST_F(CustomReports, SavesLoadsAndDeletesPresetsOfTheShop) {
  auto reports = controller();
  reports->setName(u"  Qist buyers "_s);
  reports->addFilter({.field = u"status"_s, .op = ReportFilterOp::equals, .value = u"qist"_s});
  reports->savePreset();
  ASSERT_EQ(reports->saved().size(), 1u);
  // Saving gives the draft an id, and later saves find the preset to replace by that id, not by
  // its name.
  const QString id = reports->draft().id;
  EXPECT_EQ(id.size(), 36);
  // The blanks around the typed name are gone from the draft as well, not just from the stored
  // preset.
  EXPECT_EQ(reports->draft().name, u"Qist buyers"_s);

  // Saving again, and under another name, replaces it in place.
  reports->removeFilterAt(0);
  reports->setName(u"Every phone"_s);
  reports->savePreset();
  ASSERT_EQ(reports->saved().size(), 1u);
  EXPECT_EQ(reports->saved()[0].id, id);
  EXPECT_TRUE(reports->saved()[0].filters.empty());

  // Without this the draft would keep its id, and saving as Other would replace the first preset
  // instead of adding a second.
  reports->resetDraft();
  reports->setName(u"Other"_s);
  reports->savePreset();
  ASSERT_EQ(reports->saved().size(), 2u);

  // A page opened again reads them back and runs the one loaded.
  records.phone({.buyPrice = 20'000});
  auto again = controller();
  ASSERT_EQ(again->saved().size(), 2u);
  // Loading starts the run by itself, so the test waits for it without calling run.
  again->loadPreset(again->saved()[0]);
  finish(*again);
  ASSERT_TRUE(again->result());
  EXPECT_EQ(again->result()->rowCount(), 1);

  // Deletes the preset that is not loaded, which leaves the draft and its result alone. Deleting
  // the loaded one, next, clears both.
  again->deletePreset(again->saved()[1]);
  EXPECT_EQ(again->draft().id, id);
  EXPECT_TRUE(again->result());
  again->deletePreset(again->saved()[0]);
  EXPECT_TRUE(again->draft().isDraft());
  EXPECT_FALSE(again->result());
  EXPECT_TRUE(controller()->saved().empty());

  // Another shop keeps its own.
  Observable<QString> other{u"other-shop"_s};
  EXPECT_TRUE(CustomReportsController(shop.dovra, other, directory, invoices, expenseList, [] { return true; })
                  .saved()
                  .empty());
}

TEST_F(CustomReports, OneUnreadablePresetEmptiesTheListUntilTheNextSave) {
  Settings settings(shop.box(boxes::settings));
  // A list whose first entry is readable, a text that is not JSON, and an object where a list
  // belongs. All three give an empty list and none of them throws out of the constructor.
  for (const char* stored : {R"([{"name":"A"},{"name":"B","filters":[1]}])", "not json", R"({"name":"A"})"}) {
    shop.box(boxes::settings).putValue(setting::customReports(testShopId).name, QString::fromUtf8(stored));
    auto reports = controller();
    EXPECT_TRUE(reports->saved().empty()) << stored;
  }
  // The stored value is a number here, not a text, and must be taken as no presets too.
  shop.box(boxes::settings).putValue(setting::customReports(testShopId).name, qint64{7});
  auto reports = controller();
  EXPECT_TRUE(reports->saved().empty());
  reports->setName(u"Fresh"_s);
  reports->savePreset();
  // The save writes the list as it was loaded, empty, plus the new preset, so it replaces the
  // unreadable value.
  EXPECT_EQ(controller()->saved().size(), 1u);
}

TEST_F(CustomReports, EditsTheDraftAsTheBuilderAsks) {
  auto reports = controller();
  // The draft names no columns yet, which stands for the defaults. The first toggle writes the
  // defaults out and adds imei at the end; otherwise the report would shrink to that one column.
  reports->toggleColumn(u"imei"_s);
  EXPECT_EQ(reports->draft().columns,
            (QStringList{u"brand"_s, u"model"_s, u"status"_s, u"buyPrice"_s, u"sellPrice"_s, u"profit"_s, u"imei"_s}));
  reports->setSort(u"buyPrice"_s, false);
  reports->setName(u"Mine"_s);
  reports->run();
  finish(*reports);
  ASSERT_TRUE(reports->result());
  EXPECT_EQ(reports->result()->columnCount(), 7);

  // A new source drops the columns, the sort key and the result, since they belong to the old
  // fields. The name and the sort direction are kept.
  reports->setSource(ReportSource::people);
  EXPECT_TRUE(reports->draft().columns.isEmpty());
  EXPECT_EQ(reports->draft().sortBy, std::nullopt);
  EXPECT_FALSE(reports->draft().sortDescending);
  EXPECT_EQ(reports->draft().name, u"Mine"_s);
  EXPECT_FALSE(reports->result());

  reports->toggleColumn(u"name"_s);
  // Copies the list because toggling changes the draft's own. Taking every column off leaves it
  // empty.
  const QStringList chosen = reports->draft().columns;
  for (const QString& key : chosen) reports->toggleColumn(key);
  EXPECT_TRUE(reports->draft().columns.isEmpty());

  // Without the cost right, a stored report's cost columns are dropped at the run and its defaults leave them out.
  seeCost = false;
  // Set after the right was taken away, so the defaults written out by the next toggle lack
  // buyPrice and profit.
  reports->setSource(ReportSource::phones);
  reports->toggleColumn(u"imei"_s);
  EXPECT_EQ(reports->draft().columns, (QStringList{u"brand"_s, u"model"_s, u"status"_s, u"sellPrice"_s, u"imei"_s}));
}

TEST_F(CustomReports, PeopleComeFromTheSharedDirectoryAndARangeKeepsThoseWhoDealtInIt) {
  // Asif sells the shop two phones, for 20,000 and 9,000, and Ali buys one for 26,000. The amounts
  // expected below are therefore 29,000 and 26,000.
  records.phone({.buyPrice = 20'000,
                 .buyDate = day(2),
                 .seller = u"Asif"_s,
                 .sellDate = day(6),
                 .sellPrice = 26'000,
                 .buyer = u"Ali"_s});
  records.phone({.buyPrice = 9'000, .buyDate = day(3), .seller = u"Asif"_s});
  auto reports = controller();
  reports->setSource(ReportSource::people);
  reports->run();
  finish(*reports);
  EXPECT_EQ(column(*reports->result(), 0), (QStringList{u"Asif"_s, u"Ali"_s}));
  EXPECT_EQ(column(*reports->result(), 3), (QStringList{u"PKR 29,000"_s, u"PKR 26,000"_s}));

  ReportQuery ranged = reports->draft();
  // Between the 3rd and the 5th there is just Asif's second phone, so his count and amount are
  // worked out again for the range. Ali dealt on the 6th and is left out.
  ranged.dateFrom = day(3);
  ranged.dateTo = day(5);
  // Hands the result straight back, so unlike run it needs no wait.
  const ReportResult result = reports->resultOf(ranged);
  EXPECT_EQ(column(result, 0), QStringList{u"Asif"_s});
  EXPECT_EQ(column(result, 2), QStringList{u"1"_s});
  EXPECT_EQ(column(result, 3), QStringList{u"PKR 9,000"_s});
}

TEST(CustomReportPresets, AFailedWriteKeepsTheListAndTheDraft) {
  // Built here and not in the fixture because the shop must be given the file system that will
  // fail. It is declared first so that it outlives the shop using it.
  test::FaultyFileSystem files;
  test::ShopFixture shop{files};
  Observable<QString> shopId{testShopId};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  InvoiceBook invoices{shop.dovra};
  ExpenseList expenses{shop.box(boxes::expenses)};
  CustomReportsController reports(shop.dovra, shopId, directory, invoices, expenses, [] { return true; });
  reports.setName(u"Kept"_s);
  reports.savePreset();
  const ReportQuery kept = reports.draft();

  // Limits the failure to the settings, where presets are stored, and makes the next write there
  // fail.
  files.onlyOn(u"settings"_s);
  files.failAt(1);
  reports.setName(u"Renamed"_s);
  EXPECT_ANY_THROW(reports.savePreset());
  // The list still shows what is stored, while the draft keeps the new name and its id, so the
  // user can save again without typing it anew.
  EXPECT_EQ(reports.saved(), std::vector{kept});
  EXPECT_EQ(reports.draft().name, u"Renamed"_s);
  EXPECT_EQ(reports.draft().id, kept.id);

  // Armed again for the delete, whose write must also succeed before the preset leaves the list or
  // the draft is cleared.
  files.failAt(1);
  EXPECT_ANY_THROW(reports.deletePreset(kept));
  EXPECT_EQ(reports.saved(), std::vector{kept});
  EXPECT_EQ(reports.draft().id, kept.id);
}

}  // namespace
}  // namespace kelvaro
