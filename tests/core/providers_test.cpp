/*
 * Checks that CurrentShop and RecordWatch give the present state of a box's record and announce
 * changes through changed(). After a write to a box the tests call deliverEvents(), which gives
 * the event loop a turn, before they look at the value or the count.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "core/providers/current_shop.h"
#include "core/providers/record_watch.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Providers : public testing::Test {
protected:
  test::ShopFixture shop;

  static void deliverEvents() { QCoreApplication::processEvents(); }
};

ShopModel shopNamed(const QString& id, const QString& name) {
  ShopModel made;
  made.id = id;
  made.name = name;
  return made;
}

TEST_F(Providers, TheCurrentShopFollowsTheSessionAndEveryChangeOfTheShops) {
  Box<ShopModel>& shops = shop.box(boxes::shops);
  shops.put(u"s1"_s, shopNamed(u"s1"_s, u"City Mobiles"_s));
  Observable<QString> shopId;
  const CurrentShop current(shopId, shops);
  int rebuilds = 0;
  const Connection counting = current.changed().connect([&] { ++rebuilds; });
  // No shop id is set yet, so there is no current shop although the box already holds one.
  EXPECT_EQ(current.value(), nullptr);

  shopId.set(u"s1"_s);
  EXPECT_EQ(current.value()->name, u"City Mobiles"_s);

  shops.put(u"s2"_s, shopNamed(u"s2"_s, u"Another shop"_s));
  deliverEvents();
  EXPECT_EQ(current.value()->name, u"City Mobiles"_s);
  // One for setting the shop id and one for putting s2; s1 was put before anything listened.
  EXPECT_EQ(rebuilds, 2) << "a change of any shop rebuilds it";

  shops.update(u"s1"_s, [](ShopModel& s) { s.name = u"City Mobiles & Repairs"_s; });
  deliverEvents();
  EXPECT_EQ(current.value()->name, u"City Mobiles & Repairs"_s);
}

TEST_F(Providers, AWatchedRecordThatIsSoftDeletedIsGoneAndEveryPutIsHeard) {
  Box<PhoneRecord>& phones = shop.box(boxes::phones);
  PhoneRecord phone;
  phone.clientId = u"p1"_s;
  phones.put(u"p1"_s, phone);
  const RecordWatch watch(phones, u"p1"_s);
  int heard = 0;
  const Connection counting = watch.changed().connect([&] { ++heard; });
  ASSERT_NE(watch.value(), nullptr);

  // The record put is equal to the stored one, and the watch reports it all the same.
  phones.put(u"p1"_s, phone);
  deliverEvents();
  EXPECT_EQ(heard, 1);

  // The record stays in the box under its key; the flag alone makes value() null, and listeners
  // hear of it.
  phones.update(u"p1"_s, [](PhoneRecord& p) { p.isDeleted = true; });
  deliverEvents();
  EXPECT_EQ(watch.value(), nullptr);
  EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace kelvaro
