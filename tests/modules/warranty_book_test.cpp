/*
 * Checks the list of warranties built from phones sold and accessory sales, and the counts of
 * active, soon ending and expired ones. The fixture writes records straight into the shop's boxes,
 * where an id used again replaces its record. A book is a kept view that follows such changes, so
 * the tests compare it with a list or book made afresh from the same boxes. Books asked for their
 * counts and books asked for their items must agree, whichever is asked first.
 */
#include "modules/warranty/warranty_book.h"

#include <functional>

#include <gtest/gtest.h>

#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

class Warranties : public testing::Test {
protected:
  // Days may be zero or missing, and both mean no warranty. The buyer's name is blank on purpose,
  // so that the list has to fall back to "Walk-in".
  void soldPhone(QString id, std::optional<qint64> days, DateTime sold, QString shopId = u"s1"_s) {
    PhoneRecord phone;
    phone.clientId = id;
    phone.shopId = std::move(shopId);
    phone.brand = u"Vivo"_s;
    phone.model = u"Y21"_s;
    phone.imei = u"356000000000001"_s;
    phone.buyerName = u"   "_s;
    phone.sellDate = sold;
    phone.warrantyDays = days;
    shop.box(boxes::phones).put(id, phone);
  }
  // Calling it again with the same id changes the warranty of sales already recorded, since those
  // refer to the product by id.
  void product(QString id, std::optional<qint64> days) {
    Product made;
    made.clientId = id;
    made.name = u"Fast Charger"_s;
    made.warrantyDays = days;
    shop.box(boxes::products).put(id, made);
  }
  // The quantity is signed: a sale takes stock out and is negative, a return is positive.
  void movement(QString id, QString productId, QString kind, qint64 quantity, DateTime date) {
    StockMovement made;
    made.clientId = id;
    made.shopId = u"s1"_s;
    made.productId = std::move(productId);
    made.kind = std::move(kind);
    made.quantity = quantity;
    made.date = date;
    made.partyName = u"Ali"_s;
    shop.box(boxes::stockMovements).put(id, made);
  }

  ShopFixture shop;
};

// Seven of the eight phones and movements could go wrong in a different way: no days, zero days,
// another shop, a return, a product without warranty, a product that does not exist. For shop s1
// just p1 and m1 remain.
TEST_F(Warranties, ListTheWarrantiedPhonesAndAccessorySalesByExpiry) {
  const DateTime march1 = DateTime::local(2026, 3, 1, 10);
  soldPhone(u"p1"_s, 7, march1);
  soldPhone(u"p2"_s, 0, march1);
  soldPhone(u"p3"_s, std::nullopt, march1);
  soldPhone(u"p4"_s, 365, march1, u"s2"_s);
  product(u"charger"_s, 3);
  product(u"case"_s, 0);
  movement(u"m1"_s, u"charger"_s, u"sale"_s, -3, march1);
  movement(u"m2"_s, u"charger"_s, u"return_in"_s, 1, march1);
  movement(u"m3"_s, u"case"_s, u"sale"_s, -1, march1);
  movement(u"m4"_s, u"gone"_s, u"sale"_s, -1, march1);

  const std::vector<WarrantyItem> items = WarrantyBook::build(shop.dovra, u"s1"_s);
  ASSERT_EQ(items.size(), 2u);
  // The stock movement of -3 is shown as three pieces. It comes first because its 3 days end on 4
  // March, before the phone's 7 days on 8 March.
  EXPECT_EQ(items[0].item, u"3 × Fast Charger"_s);
  EXPECT_EQ(items[0].customer, u"Ali"_s);
  EXPECT_EQ(items[1].item, u"Vivo Y21"_s);
  EXPECT_EQ(items[1].customer, u"Walk-in"_s);
  EXPECT_EQ(items[1].expiresAt(), DateTime::local(2026, 3, 8, 10));
  // An empty shop id takes in all shops, which adds p4 of shop s2 to the two above.
  EXPECT_EQ(WarrantyBook::build(shop.dovra, {}).size(), 3u);
}

TEST_F(Warranties, TheKeptListFollowsEachChangeAsAListMadeAfreshWould) {
  const DateTime march1 = DateTime::local(2026, 3, 1, 10);
  soldPhone(u"p1"_s, 7, march1);
  // Sold 40 days earlier with 30 days of warranty, so it has already run out on 1 March.
  soldPhone(u"p2"_s, 30, march1.addDays(-40));
  product(u"charger"_s, 7);
  movement(u"m1"_s, u"charger"_s, u"sale"_s, -1, march1);
  const WarrantyBook book(shop.dovra, u"s1"_s);
  ASSERT_EQ(book.items().size(), 3u);
  // A book whose list nobody asks for keeps only what its counts need, and follows the same changes.
  const WarrantyBook counting(shop.dovra, u"s1"_s);
  EXPECT_EQ(counting.counts(march1), book.counts(march1));

  // Each step changes what some items are, or whether they are there at all; ties on one moment keep their order.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"a phone sold at the moment of another", [&] { soldPhone(u"p0"_s, 7, march1); }},
      {"an accessory sold at that moment too", [&] { movement(u"m0"_s, u"charger"_s, u"sale"_s, -2, march1); }},
      {"a warranty made longer", [&] { soldPhone(u"p2"_s, 400, march1.addDays(-40)); }},
      {"a phone deleted", [&] { shop.box(boxes::phones).remove(u"p1"_s); }},
      {"a sale of another shop", [&] { soldPhone(u"p9"_s, 7, march1, u"s2"_s); }},
      {"a sale taken back", [&] { shop.box(boxes::stockMovements).remove(u"m1"_s); }},
      {"a product's warranty changed", [&] { product(u"charger"_s, 90); }},
  };
  // Comparing after each step, not just at the end, names the change that the kept list failed to
  // follow.
  for (const auto& [what, step] : steps) {
    step();
    EXPECT_EQ(book.items(), WarrantyBook::build(shop.dovra, u"s1"_s)) << what;
    EXPECT_EQ(counting.counts(march1.addDays(2)), book.counts(march1.addDays(2))) << what;
  }
  // Three are left: p0 with 7 days, p2 with 400 days from 20 January, and m0 with the charger's
  // new 90 days. On 1 March p0 alone is ending soon.
  EXPECT_EQ(book.counts(march1), (WarrantyCounts{.active = 2, .endingSoon = 1, .expired = 0}));
  // On 9 March p0, which ended on the 8th, has expired; the other two are still active.
  EXPECT_EQ(book.counts(march1.addDays(8)), (WarrantyCounts{.active = 2, .endingSoon = 0, .expired = 1}));

  // Belongs to another shop, so the counts of both s1 books must not move.
  soldPhone(u"p3"_s, 7, march1, u"s2"_s);
  for (const DateTime on : {march1, march1.addDays(8), march1.addDays(500)}) {
    EXPECT_EQ(counting.counts(on), book.counts(on));
  }
  const WarrantyBook everyShop(shop.dovra, {});
  const WarrantyCounts counted = everyShop.counts(march1);
  // The three of s1 and the two phones of s2, p9 and p3, whose 7 days make them end soon as well.
  EXPECT_EQ(counted, (WarrantyCounts{.active = 2, .endingSoon = 3, .expired = 0}));
  // Asked after the counts on purpose: building the list later must not alter what the book
  // counts.
  ASSERT_EQ(everyShop.items().size(), 5u);
  EXPECT_EQ(everyShop.counts(march1), counted);
}

TEST_F(Warranties, TheKeptCountsTakeInASyncsManyChangesAtOnce) {
  const DateTime march1 = DateTime::local(2026, 3, 1, 10);
  product(u"charger"_s, 30);
  for (int n = 0; n < 12; ++n) {
    // Numbers are padded to two digits, so the ids sort as the numbers do, from p00 to p11.
    soldPhone(u"p%1"_s.arg(n, 2, 10, QChar(u'0')), 10 + n * 5, march1.addDays(-n));
    movement(u"m%1"_s.arg(n, 2, 10, QChar(u'0')), u"charger"_s, u"sale"_s, -1, march1.addDays(-3 * n));
  }
  const WarrantyBook counting(shop.dovra, u"s1"_s);
  // Counted once before the changes, so that they meet counts already made and not a book still to
  // be filled.
  counting.counts(march1);

  // Changed, no longer listed, gone and new, among the kept ones and on both sides of them.
  for (int n = 0; n < 12; n += 2) soldPhone(u"p%1"_s.arg(n, 2, 10, QChar(u'0')), n % 4 == 0 ? 0 : 90, march1);
  // Of the even phones above, p00, p04 and p08 now have zero days and drop out, while p02, p06 and
  // p10 get 90. This one is deleted outright.
  shop.box(boxes::phones).remove(u"p05"_s);
  // The id p00a sorts between p00 and p01, and p99 after all the others.
  soldPhone(u"p00a"_s, 7, march1);
  soldPhone(u"p99"_s, 7, march1.addDays(-20));
  for (int n = 0; n < 12; n += 3) shop.box(boxes::stockMovements).remove(u"m%1"_s.arg(n, 2, 10, QChar(u'0')));
  for (int n = 12; n < 22; ++n)
    movement(u"m%1"_s.arg(n, 2, 10, QChar(u'0')), u"charger"_s, u"sale"_s, -1, march1.addDays(-n));
  // The counting book was not asked between the changes, so it takes them all in at the first of
  // these dates. The later dates then move warranties from one state to the next without further
  // changes.
  for (const DateTime on : {march1, march1.addDays(8), march1.addDays(40)}) {
    EXPECT_EQ(counting.counts(on), WarrantyBook(shop.dovra, u"s1"_s).counts(on));
  }
}

TEST(WarrantyItem, DaysLeftCountCalendarDays) {
  const WarrantyItem phone{.soldAt = DateTime::local(2026, 3, 1, 10), .days = 7};
  // Midnight lies before the sale at 10 o'clock, yet the day itself counts: from 1 to 8 March is
  // 7.
  EXPECT_EQ(phone.daysLeft(DateTime::local(2026, 3, 1)), 7);
  EXPECT_EQ(phone.stateAt(DateTime::local(2026, 3, 1)), WarrantyState::expiringSoon);
  // Thirteen hours past the moment of expiry, but still the last day, so zero and not below.
  EXPECT_EQ(phone.daysLeft(DateTime::local(2026, 3, 8, 23)), 0);
  EXPECT_EQ(phone.daysLeft(DateTime::local(2026, 3, 9, 0, 30)), -1);
  EXPECT_EQ(phone.stateAt(DateTime::local(2026, 3, 9)), WarrantyState::expired);
  const WarrantyItem year{.soldAt = DateTime::local(2026, 3, 1, 10), .days = 365};
  EXPECT_EQ(year.stateAt(DateTime::local(2027, 1, 29)), WarrantyState::active);  // 31 days left
  // The warranty ends on 1 March 2027, which leaves 30 days here. Thirty or fewer is ending soon,
  // 31 is still active.
  EXPECT_EQ(year.stateAt(DateTime::local(2027, 1, 30)), WarrantyState::expiringSoon);
}

}  // namespace
}  // namespace kelvaro
