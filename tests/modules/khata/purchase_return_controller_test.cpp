/*
 * Checks which purchase returns the controller lists, in what order, and how the date range, the
 * search and the total work together. Each entry is written straight into the box; the controller
 * is then built on the shop and its id, and the filters are changed one after another on that same
 * list.
 */
#include "modules/khata/purchase_return_controller.h"

#include <gtest/gtest.h>

#include "modules/khata/after_sale_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class PurchaseReturns : public testing::Test {
protected:
  void returned(const QString& id, DateTime at, Rupees price, const QString& seller, bool deleted = false,
                const QString& ownerShop = test::AfterSaleShop::shopId) {
    PurchaseReturnEntry entry;
    entry.clientId = id;
    entry.shopId = ownerShop;
    entry.phoneClientId = u"phone-"_s + id;
    entry.phoneLabel = u"Samsung A15"_s;
    entry.returnedAt = at;
    entry.buyPrice = price;
    entry.sellerName = seller;
    entry.reason = u"Faulty screen"_s;
    entry.isDeleted = deleted;
    shop.shop.box(boxes::purchaseReturns).put(id, entry);
  }
  // Reads through list, which is null until the test has built the controller.
  QStringList shown() {
    QStringList ids;
    for (const auto& entry : list->returns()) ids << entry->clientId;
    return ids;
  }

  test::AfterSaleShop shop;
  // Declared before list, so the controller is destroyed first and both the shop and this id
  // outlive it.
  Observable<QString> shopId{test::AfterSaleShop::shopId};
  std::unique_ptr<PurchaseReturnController> list;
};

TEST_F(PurchaseReturns, ListsTheShopsLiveReturnsNewestFirstAndNarrowsThem) {
  returned(u"a"_s, DateTime::local(2026, 3, 2, 9, 0), 10'000, u"City Mobiles"_s);
  returned(u"b"_s, DateTime::local(2026, 3, 5, 23, 50), 20'000, u"Hafeez"_s);
  returned(u"c"_s, DateTime::local(2026, 3, 5, 0, 5), 5'000, u"City Mobiles"_s);
  returned(u"gone"_s, DateTime::local(2026, 3, 5), 1, u"x"_s, true);
  returned(u"other"_s, DateTime::local(2026, 3, 5), 1, u"x"_s, false, u"shop2"_s);
  list = std::make_unique<PurchaseReturnController>(shop.shop.dovra, shopId);
  EXPECT_EQ(shown(), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
  // 10,000 + 20,000 + 5,000. The deleted entry and the other shop's are worth 1 each, so either
  // one slipping in would show in the sum.
  EXPECT_EQ(list->totalValueReturned(), 35'000);
  EXPECT_FALSE(list->hasActiveFilter());

  // Both ends are noon, yet 00:05 and 23:50 are kept: the bounds are widened to whole days.
  list->setDateRange(DateTime::local(2026, 3, 5, 12, 0), DateTime::local(2026, 3, 5, 12, 0));
  EXPECT_EQ(shown(), (QStringList{u"b"_s, u"c"_s})) << "one day, whatever the hour";
  list->setDateRange(std::nullopt, DateTime::local(2026, 3, 4));
  EXPECT_EQ(shown(), QStringList{u"a"_s});
  // The search narrows within the date range: c has the same seller but is dated 5 March, so it
  // stays out.
  list->setSearch(u"city"_s);
  EXPECT_EQ(shown(), QStringList{u"a"_s});
  EXPECT_EQ(list->totalValueReturned(), 10'000);
  list->clearFilters();
  // The words may match in different fields, here the seller and the reason, and all must match.
  // Every reason contains "screen", so matching just one word would list all three.
  list->setSearch(u"hafeez screen"_s);
  EXPECT_EQ(shown(), QStringList{u"b"_s});
  EXPECT_TRUE(list->hasActiveFilter());
  list->setSearch(u"nobody"_s);
  EXPECT_EQ(list->totalValueReturned(), 0);
}

}  // namespace
}  // namespace kelvaro
