/*
 * Five ways of ordering ledger people are run over one list built to contain ties and a missing
 * date. The people are made directly from records and figures, with no shop behind them, and
 * compared by key, since two of the names differ only in case and blanks. The menu of orders is
 * checked for its labels, arrow directions and values.
 */
#include "modules/reports/people_sort.h"

#include <gmock/gmock.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

LedgerPerson person(const QString& key, const QString& name, Rupees total, std::optional<DateTime> last) {
  LedgerPersonRecords records;
  records.key = key;
  records.name = name;
  LedgerPerson::Figures figures;
  figures.totalAmount = total;
  figures.lastActivity = last;
  return {std::move(records), std::move(figures)};
}

// Takes the list by const reference and reads the keys from what apply returns, so the caller can
// check afterwards that its own list kept its order.
std::vector<QString> keysAfter(PeopleSort sort, const std::vector<LedgerPerson>& people) {
  std::vector<QString> keys;
  for (const LedgerPerson& p : sort.apply(people)) keys.push_back(p.key());
  return keys;
}

TEST(PeopleSort, OrdersThePeopleAndLeavesTheGivenListAlone) {
  const auto day = [](int d) { return DateTime::local(2026, 3, d); };
  // Two parties named Bazaar (one in other case and blanks), one with no activity at all.
  const std::vector<LedgerPerson> people = {
      person(u"b1"_s, u"Bazaar"_s, 500, day(3)),       person(u"apex"_s, u"  apex "_s, 900, day(1)),
      person(u"none"_s, u"Zain"_s, 100, std::nullopt), person(u"b2"_s, u"bazaar "_s, 900, day(3)),
      person(u"c"_s, u"Chaudhry"_s, 50, day(9)),
  };
  // Ties keep the order of the given list. Apex and b2 both have 900 and apex was given first.
  // Under nameDesc b1 still comes before b2, so that order is not simply nameAsc reversed. The
  // person with no activity comes last by latest and by oldest alike.
  const struct {
    PeopleSort sort;
    std::vector<QString> keys;
  } cases[] = {
      {PeopleSort::amount, {u"apex"_s, u"b2"_s, u"b1"_s, u"none"_s, u"c"_s}},
      {PeopleSort::nameAsc, {u"apex"_s, u"b1"_s, u"b2"_s, u"c"_s, u"none"_s}},
      {PeopleSort::nameDesc, {u"none"_s, u"c"_s, u"b1"_s, u"b2"_s, u"apex"_s}},
      {PeopleSort::latest, {u"c"_s, u"b1"_s, u"b2"_s, u"apex"_s, u"none"_s}},
      {PeopleSort::oldest, {u"apex"_s, u"b1"_s, u"b2"_s, u"c"_s, u"none"_s}},
  };
  for (const auto& c : cases) EXPECT_EQ(keysAfter(c.sort, people), c.keys) << int(c.sort);
  EXPECT_EQ(people.front().key(), u"b1"_s);
}

// Position matters: labels, arrows and values are read by index, so a reordered menu fails here.
TEST(PeopleSort, OffersItsFiveOrdersWithTheirArrows) {
  const auto options = PeopleSort::options();
  ASSERT_EQ(options.size(), 5u);
  std::vector<QString> labels;
  std::vector<bool> ascending;
  for (const auto& option : options) {
    labels.push_back(option.label);
    ascending.push_back(option.ascending);
  }
  EXPECT_EQ(labels, (std::vector{u"Highest amount first"_s, u"Name A to Z"_s, u"Name Z to A"_s,
                                 u"Latest activity first"_s, u"Oldest activity first"_s}));
  EXPECT_EQ(ascending, (std::vector{false, true, false, false, true}));
  EXPECT_EQ(options[3].value, PeopleSort::latest);
}

}  // namespace
}  // namespace kelvaro
