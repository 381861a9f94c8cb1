/*
 * Checks how loans, phones and stored expenses are tied to a branch by rows in the shopExtras box,
 * and how the selected branch then filters them. The selection made by Branches::select is shared
 * state: stamping reads it when a record is made and the scoped lists read it when records are
 * shown, so the order of the calls decides each result. RecordingSync counts the sync requests
 * that the writes cause.
 */
#include <gtest/gtest.h>

#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/branches/record_branch.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class BranchTags : public testing::Test {
protected:
  test::ShopFixture shop;
  test::RecordingSync sync;

  // The ids stand in for the records, with an identity function as the id getter, so the filter
  // can be tested without storing a loan or a cheque.
  QStringList scopedIds(const RecordBranch& kind, const QStringList& ids) {
    const std::vector<QString> kept = kind.scoped(shop.dovra, ids, [](const QString& id) { return id; });
    return QStringList(kept.begin(), kept.end());
  }
};

TEST_F(BranchTags, ARecordIsTaggedWithTheBranchItWasMadeInAndShownThereOnly) {
  // stamp returns true only when it writes a tag. With one branch, with no selection or with main
  // selected it returns false and asks for no sync, which is why the count is still 1 after l3.
  EXPECT_FALSE(RecordBranch::loans.stamp(shop.dovra, sync, u"shop1"_s, u"l0"_s)) << "only the main branch";
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  const QString clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
  EXPECT_FALSE(RecordBranch::loans.stamp(shop.dovra, sync, u"shop1"_s, u"l1"_s)) << "all branches shown";
  Branches::select(shop.dovra, u"main"_s);
  EXPECT_FALSE(RecordBranch::loans.stamp(shop.dovra, sync, u"shop1"_s, u"l2"_s));
  Branches::select(shop.dovra, saddar);
  EXPECT_TRUE(RecordBranch::loans.stamp(shop.dovra, sync, u"shop1"_s, u"l3"_s));
  EXPECT_EQ(sync.requests, 1);
  // The box key joins a prefix for the kind and the record's id; the row's own key field holds the
  // branch.
  const auto row = shop.box(boxes::shopExtras).get(u"lb:l3"_s);
  EXPECT_EQ(row->kind, u"loanbranch"_s);
  EXPECT_EQ(row->key, saddar);
  EXPECT_EQ(row->refId, u"l3"_s);

  const QStringList all = {u"l1"_s, u"l2"_s, u"l3"_s};
  EXPECT_EQ(scopedIds(RecordBranch::loans, all), QStringList{u"l3"_s});
  EXPECT_TRUE(scopedIds(RecordBranch::cheques, all).isEmpty()) << "another kind's tags count for nothing";
  Branches::select(shop.dovra, clifton);
  EXPECT_TRUE(scopedIds(RecordBranch::loans, all).isEmpty());
  Branches::select(shop.dovra, u"main"_s);
  // A record without a tag counts as main's, so l1 and l2 show here although nothing was written
  // for them.
  EXPECT_EQ(scopedIds(RecordBranch::loans, all), (QStringList{u"l1"_s, u"l2"_s}));
  Branches::select(shop.dovra, std::nullopt);
  EXPECT_EQ(scopedIds(RecordBranch::loans, all), all);
}

TEST_F(BranchTags, APhoneIsInTheMainBranchUntilPlacedElsewhere) {
  EXPECT_EQ(PhoneLocation::of(shop.dovra, u"p1"_s), u"main"_s);
  PhoneLocation::set(shop.dovra, sync, u"shop1"_s, u"p1"_s, u"br7"_s);
  EXPECT_EQ(PhoneLocation::of(shop.dovra, u"p1"_s), u"br7"_s);
  // An empty branch brings the phone back to main but keeps its row. The row also stays with
  // shop1, though shop2 is passed here.
  PhoneLocation::set(shop.dovra, sync, u"shop2"_s, u"p1"_s, u""_s);
  EXPECT_EQ(PhoneLocation::of(shop.dovra, u"p1"_s), u"main"_s);
  EXPECT_EQ(shop.box(boxes::shopExtras).get(u"pl:p1"_s)->shopId, u"shop1"_s) << "the row keeps its shop";
  EXPECT_TRUE(PhoneLocation::isInTransit(u"transit:xfer:1:2"));
  EXPECT_EQ(sync.requests, 2);

  PhoneLocation::set(shop.dovra, sync, u"shop2"_s, u"p2"_s, u"br7"_s);
  // The row of p1 still belongs to shop1, so shop2's map has p2 alone; without a shop both rows
  // are counted, even though p1 is back in main.
  EXPECT_EQ(PhoneLocation::map(shop.dovra, u"shop2"_s).keys(), QList<QString>{u"p2"_s});
  EXPECT_EQ(PhoneLocation::map(shop.dovra).size(), 2);
}

TEST_F(BranchTags, StoredExpensesOfAnotherBranchOrNoMapAtAllAreLeftOut) {
  // The third value is no map, so it has no id by which a tag could be found.
  const ValueList values = {ValueMap{{u"id"_s, u"e1"_s}}, ValueMap{{u"id"_s, u"e2"_s}}, Value(u"broken"_s)};
  const auto ids = [&] {
    QStringList found;
    for (const Value& value : ExpenseBranch::scopedRaw(shop.dovra, values)) {
      // Reads the first pair of the map, so the id has to stay first in the values above.
      found.push_back(value.is<ValueMap>() ? value.as<ValueMap>().front().second.as<QString>() : u"?"_s);
    }
    return found;
  };
  // With only the main branch nothing is filtered, and even the broken value comes through.
  EXPECT_EQ(ids(), (QStringList{u"e1"_s, u"e2"_s, u"?"_s}));
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  ExpenseBranch::stamp(shop.dovra, sync, u"shop1"_s, u"e2"_s);
  EXPECT_EQ(ids(), QStringList{u"e2"_s});
  Branches::select(shop.dovra, u"main"_s);
  // e1 has no tag and falls to main, but the broken value is left out of main's list as it was of
  // Saddar's.
  EXPECT_EQ(ids(), QStringList{u"e1"_s});
}

}  // namespace
}  // namespace kelvaro
