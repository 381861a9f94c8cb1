#include "core/util/list_sort.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

struct Row {
  QString name;
  std::optional<DateTime> date;
  QString id;  // what the expectations name the row by
};

DateTime day(int n) {
  return DateTime::fromMicroseconds(qint64(n) * 86'400'000'000, true);
}

std::vector<QString> idsAfter(ListSort sort, const std::vector<Row>& rows) {
  std::vector<QString> ids;
  for (const Row& row : sort.apply(rows, &Row::name, &Row::date)) ids.push_back(row.id);
  return ids;
}

// Names that tie once trimmed and lower-cased, one that sorts after every Latin name, and dates with gaps.
const std::vector<Row> shop = {
    {u"bilal"_s, day(3), u"a"_s}, {u"  Ali "_s, std::nullopt, u"b"_s}, {u"Émile"_s, day(1), u"c"_s},
    {u"ALI"_s, day(3), u"d"_s},   {u"zara"_s, std::nullopt, u"e"_s},   {u"Bilal"_s, day(2), u"f"_s},
};

struct Case {
  ListSort sort;
  std::vector<QString> ids;
};

TEST(ListSort, OrdersByNameOrDateAndKeepsTheOrderOfTies) {
  const std::vector<Case> cases = {
      // "ali" ties for b and d, "bilal" for a and f: both keep their given order, in both directions.
      {ListSort::nameAsc, {u"b"_s, u"d"_s, u"a"_s, u"f"_s, u"e"_s, u"c"_s}},
      {ListSort::nameDesc, {u"c"_s, u"e"_s, u"a"_s, u"f"_s, u"b"_s, u"d"_s}},
      // Undated rows come last either way, in their given order; equal dates keep theirs.
      {ListSort::dateNewest, {u"a"_s, u"d"_s, u"f"_s, u"c"_s, u"b"_s, u"e"_s}},
      {ListSort::dateOldest, {u"c"_s, u"f"_s, u"a"_s, u"d"_s, u"b"_s, u"e"_s}},
  };
  for (const Case& c : cases) EXPECT_EQ(idsAfter(c.sort, shop), c.ids) << c.sort.toString().toStdString();
}

TEST(ListSort, NamesThatBeginAlikeCompareByTheRest) {
  const std::vector<Row> people = {
      {u"Muhammad Usman"_s, {}, u"usman"_s}, {u"muhammad ali"_s, {}, u"ali"_s}, {u" MUHAMMAD"_s, {}, u"m1"_s},
      {u"Muhammad Ali "_s, {}, u"ali2"_s},   {u"Muhammad"_s, {}, u"m2"_s},      {u"Muhammad Älam"_s, {}, u"alam"_s},
      {u"Muhammad Zia"_s, {}, u"zia"_s},
  };
  EXPECT_EQ(idsAfter(ListSort::nameAsc, people),
            (std::vector{u"m1"_s, u"m2"_s, u"ali"_s, u"ali2"_s, u"usman"_s, u"zia"_s, u"alam"_s}));
  EXPECT_EQ(idsAfter(ListSort::nameDesc, people),
            (std::vector{u"alam"_s, u"zia"_s, u"usman"_s, u"ali"_s, u"ali2"_s, u"m1"_s, u"m2"_s}));
}

TEST(ListSort, ComparesDatesAsInstantsAndLeavesTheGivenListAlone) {
  // The same instant held in local time and in UTC is one date.
  const std::vector<Row> rows = {{u"x"_s, day(5).toLocal(), u"x"_s}, {u"y"_s, day(5), u"y"_s}};
  EXPECT_EQ(idsAfter(ListSort::dateNewest, rows), (std::vector{u"x"_s, u"y"_s}));

  const std::vector<Row> before = shop;
  (void)idsAfter(ListSort::nameDesc, shop);
  EXPECT_EQ(shop.size(), before.size());
  EXPECT_EQ(shop.front().id, u"a"_s);
  EXPECT_TRUE(ListSort(ListSort::nameAsc).apply(std::vector<Row>{}, &Row::name, &Row::date).empty());
}

TEST(ListSort, ReadsEachRecordOnceAndOnlyWhatTheOrderNeeds) {
  std::vector<Row> rows;
  for (int i = 0; i < 500; ++i) rows.push_back({QString::number(i * 7919 % 500), day(i % 13), {}});
  int names = 0;
  int dates = 0;
  const auto name = [&](const Row& row) {
    ++names;
    return row.name;
  };
  const auto date = [&](const Row& row) {
    ++dates;
    return row.date;
  };
  (void)ListSort(ListSort::nameAsc).apply(rows, name, date);
  EXPECT_EQ(names, 500);
  EXPECT_EQ(dates, 0);
  (void)ListSort(ListSort::dateOldest).apply(rows, name, date);
  EXPECT_EQ(names, 500);
  EXPECT_EQ(dates, 500);
}

TEST(ListSort, HasFourLabelledOrdersNewestFirstByDefault) {
  EXPECT_EQ(ListSort(), ListSort::dateNewest);
  std::vector<std::string_view> labels;
  for (const ListSort sort : ListSort::all) labels.push_back(sort.label().source());
  EXPECT_EQ(labels, (std::vector<std::string_view>{"Newest first", "Oldest first", "Name A to Z", "Name Z to A"}));
  EXPECT_EQ(ListSort(ListSort::nameDesc).toString(), u"ListSort.nameDesc"_s);
}

}  // namespace
}  // namespace kelvaro
