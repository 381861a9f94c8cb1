#include "modules/products/catalog_lists.h"

#include <gtest/gtest.h>

#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class PickLists : public testing::Test {
protected:
  test::ShopFixture shop;
  test::RecordingSync sync;

  Result<> add(const QString& shopId, CatalogKind kind, const QString& name) {
    return CatalogLists::add(shop.dovra, sync, shopId, kind, name);
  }
  QStringList own(const QString& shopId, CatalogKind kind) {
    QStringList names;
    for (const CatalogItem& item : CatalogLists::items(shop.dovra, shopId, kind)) {
      if (item.isOwn()) names.push_back(item.name);
    }
    return names;
  }
  QString idOf(const QString& shopId, CatalogKind kind, const QString& name) {
    for (const CatalogItem& item : CatalogLists::items(shop.dovra, shopId, kind)) {
      if (item.name == name) return item.id.value_or(QString());
    }
    return {};
  }
};

TEST_F(PickLists, OwnNamesFollowTheBuiltInOnesSortedAndNeverRepeatOne) {
  for (const QString& name : {u" zebra "_s, u"Alpha"_s, u"beta"_s})
    ASSERT_TRUE(add(u"shopA"_s, CatalogKind::brand, name));
  const QStringList names = CatalogLists::names(shop.dovra, u"shopA"_s, CatalogKind::brand);
  EXPECT_EQ(names.first(13), QStringList(CatalogLists::builtInNames(CatalogKind::brand).begin(),
                                         CatalogLists::builtInNames(CatalogKind::brand).end()));
  EXPECT_EQ(names.mid(13), (QStringList{u"Alpha"_s, u"beta"_s, u"zebra"_s}));
  EXPECT_EQ(sync.requests, 3);

  const auto before = test::revisionsOf(shop);
  EXPECT_EQ(add(u"shopA"_s, CatalogKind::brand, u"samsung"_s).error().message,
            u"\"samsung\" is already in the list."_s);
  EXPECT_EQ(add(u"shopA"_s, CatalogKind::brand, u"ALPHA"_s).error().message, u"\"ALPHA\" is already in the list."_s);
  EXPECT_EQ(add(u"shopA"_s, CatalogKind::brand, u"  "_s).error().message, u"Enter a name."_s);
  EXPECT_EQ(test::revisionsOf(shop), before);

  // A row that repeats a built-in name, as another device may have sent, stays hidden.
  ShopExtra row;
  row.clientId = u"cl:synced"_s;
  row.shopId = u"shopA"_s;
  row.kind = shop_extra_kind::catalogItem;
  row.key = u"unit"_s;
  row.text = u"PCS"_s;
  shop.box(boxes::shopExtras).put(row.clientId, row);
  EXPECT_TRUE(own(u"shopA"_s, CatalogKind::unit).isEmpty());
}

TEST_F(PickLists, EachShopHasItsOwnNamesAndNoShopListsThemAll) {
  ASSERT_TRUE(add(u"shopA"_s, CatalogKind::color, u"Teal"_s));
  ASSERT_TRUE(add(u"shopB"_s, CatalogKind::color, u"Coral"_s));
  ASSERT_TRUE(add(u"shopB"_s, CatalogKind::expense, u"Tea"_s));
  EXPECT_EQ(own(u"shopB"_s, CatalogKind::color), QStringList{u"Coral"_s});
  EXPECT_EQ(own(u""_s, CatalogKind::color), (QStringList{u"Coral"_s, u"Teal"_s}));
  EXPECT_EQ(CatalogLists::names(shop.dovra, u"shopB"_s, CatalogKind::expense), QStringList{u"Tea"_s});
}

TEST_F(PickLists, RenamingAndRemovingChangeTheListOnly) {
  ASSERT_TRUE(add(u"shopA"_s, CatalogKind::category, u"Phone cover"_s));
  ASSERT_TRUE(add(u"shopA"_s, CatalogKind::category, u"Pouch"_s));
  const QString id = idOf(u"shopA"_s, CatalogKind::category, u"Phone cover"_s);

  ASSERT_TRUE(CatalogLists::rename(shop.dovra, sync, id, u"phone cover"_s));
  EXPECT_EQ(CatalogLists::rename(shop.dovra, sync, id, u"pouch"_s).error().message,
            u"\"pouch\" is already in the list."_s);
  EXPECT_EQ(CatalogLists::rename(shop.dovra, sync, id, u"Cases"_s).error().message,
            u"\"Cases\" is already in the list."_s);
  EXPECT_EQ(own(u"shopA"_s, CatalogKind::category), (QStringList{u"phone cover"_s, u"Pouch"_s}));

  CatalogLists::remove(shop.dovra, sync, id);
  CatalogLists::remove(shop.dovra, sync, u"cl:none"_s);
  EXPECT_EQ(own(u"shopA"_s, CatalogKind::category), QStringList{u"Pouch"_s});
  EXPECT_TRUE(shop.box(boxes::shopExtras).get(id)->isDeleted) << "the row stays, marked";
  EXPECT_EQ(CatalogLists::rename(shop.dovra, sync, id, u"Cover"_s).error().message, u"That item no longer exists."_s);
  ASSERT_TRUE(add(u"shopA"_s, CatalogKind::category, u"Phone cover"_s)) << "a removed name can come back";
  EXPECT_NE(idOf(u"shopA"_s, CatalogKind::category, u"Phone cover"_s), id);
  EXPECT_EQ(sync.requests, 5);
}

}  // namespace
}  // namespace kelvaro
