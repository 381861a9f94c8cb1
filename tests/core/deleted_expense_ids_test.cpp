/*
 * Checks the list of deleted expense ids that is kept for each shop in the settings box. Two lists
 * for different shops share one store, which shows whether an id leaks from one to the other.
 */
#include "core/expenses/deleted_expense_ids.h"

#include <gtest/gtest.h>

#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

class DeletedExpenseIdsTest : public testing::Test {
protected:
  Settings settings() { return Settings(shop.box(boxes::settings)); }

  test::ShopFixture shop;
  DeletedExpenseIds mine{shop.dovra, u"shop-1"_s};
  DeletedExpenseIds theirs{shop.dovra, u"shop-2"_s};
};

TEST_F(DeletedExpenseIdsTest, EachShopQueuesItsOwnIdsOnce) {
  mine.add(u"e1"_s);
  mine.add(u"e2"_s);
  mine.add(u"e1"_s);
  theirs.add(u"e9"_s);

  EXPECT_EQ(mine.ids(), (QStringList{u"e1"_s, u"e2"_s}));
  EXPECT_EQ(theirs.ids(), QStringList{u"e9"_s});
  EXPECT_EQ(settings().get(setting::deletedExpenseIdsOf(u"shop-1"_s)), (QStringList{u"e1"_s, u"e2"_s}));
}

TEST_F(DeletedExpenseIdsTest, TheListOfAnOlderVersionBecomesTheFirstShopsToWriteAndNoOneElses) {
  settings().put(setting::deletedExpenseIds, QStringList{u"old"_s});
  EXPECT_EQ(mine.ids(), QStringList{u"old"_s});

  mine.add(u"e1"_s);
  // By now the old list is stored under shop-1's own key and the shared key is gone, so shop-2
  // finds nothing to take over.
  EXPECT_EQ(mine.ids(), (QStringList{u"old"_s, u"e1"_s}));
  EXPECT_TRUE(theirs.ids().isEmpty());
  EXPECT_FALSE(settings().contains(setting::deletedExpenseIds.name));
}

TEST_F(DeletedExpenseIdsTest, ConfirmedIdsLeaveAndOnesAddedMeanwhileStay) {
  mine.add(u"e1"_s);
  mine.add(u"e2"_s);
  mine.add(u"e3"_s);
  // Ids are taken out by value; emptying the list would lose e2.
  mine.remove({u"e1"_s, u"e3"_s});
  EXPECT_EQ(mine.ids(), QStringList{u"e2"_s});
}

}  // namespace
}  // namespace kelvaro
