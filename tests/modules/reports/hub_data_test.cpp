/*
 * Loads snapshots of a small shop's records and checks what they hold, when a new one is made and
 * how they answer lookups by bill and by date. The tests write records into the shop's boxes
 * through helpers, then call load on the fixture's snapshots, which takes in the boxes, the chosen
 * branch and the shop id as they stand then. A later change shows only in a later load, so the
 * order of writes and loads matters. Records are compared by id where their choice and order
 * count, and by address where it counts that they are shared.
 */
#include "modules/reports/hub/hub_data.h"

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/ledger/ledger_directory.h"
#include "support/cash_records.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class HubSnapshot : public test::HubShop {
protected:
  // Keeps the list's own order, so comparing the result checks the order of the records as well as
  // which ones are there.
  template <class Record>
  static std::vector<QString> idsOf(const Records<Record>& list) {
    std::vector<QString> ids;
    for (const auto& record : list) ids.push_back(record->clientId);
    return ids;
  }

  // Bases are built before members, so shop already exists when this is made from it.
  test::CashRecords cash{shop};
};

TEST_F(HubSnapshot, HoldsTheLiveRecordsOfTheShopAndItsBranch) {
  records.phone({.id = u"p1"_s});
  records.phone({.id = u"p2"_s, .deleted = true});
  records.phone({.id = u"p3"_s});
  records.phone({.id = u"p4"_s, .shopId = u"shop-2"_s});
  records.voucher({.id = u"v1"_s, .amount = 500});
  records.voucher({.id = u"v2"_s, .amount = 500, .deleted = true});
  records.movement({.id = u"m1"_s, .quantity = -1});
  records.movement({.id = u"m2"_s, .quantity = -1, .deleted = true});
  records.movement({.id = u"m3"_s, .quantity = -1});
  records.product(u"a1"_s, u"Fast charger"_s);
  // The product helper is given only an id and a name, so a product of another shop is filled in
  // by hand.
  Product elsewhere;
  elsewhere.clientId = u"a2"_s;
  elsewhere.shopId = u"shop-2"_s;
  records.put(boxes::products, elsewhere);
  const QString e1 = cash.expense(700, u"Rent"_s);
  const QString e2 = cash.expense(300, u"Tea"_s);
  // Neither value makes an expense: one is plain text, the other a map with nothing but an id. The
  // count of two below shows that they are skipped and do not stop the load.
  shop.box(boxes::expenses).putValue(u"broken"_s, Value(u"not an expense"_s));
  shop.box(boxes::expenses).putValue(u"unreadable"_s, ValueMap{{u"id"_s, u"x"_s}});

  const auto all = snapshots.load();
  EXPECT_EQ(all->shopName(), u"Kelvaro"_s) << "no record of the shop";
  EXPECT_EQ(idsOf(all->phones()), (std::vector{u"p1"_s, u"p3"_s}));
  EXPECT_EQ(idsOf(all->vouchers()), std::vector{u"v1"_s});
  EXPECT_EQ(idsOf(all->movements()), (std::vector{u"m1"_s, u"m3"_s}));
  EXPECT_EQ(idsOf(all->products()), std::vector{u"a1"_s});
  ASSERT_EQ(all->expenses().size(), 2u);
  EXPECT_EQ(all->productById().value(u"a1"_s)->name, u"Fast charger"_s);
  EXPECT_EQ(all->phones().front().get(), shop.box(boxes::phones).get(u"p1"_s).get()) << "the box's own record";

  // With a branch chosen, only what was placed there stays: p3, m3 and e2 are moved to it, while
  // p1, m1 and e1 drop out of their lists. Vouchers and products are not narrowed by branch.
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  PhoneLocation::place(shop.dovra, test::testShopId, u"p3"_s, saddar);
  ExpenseBranch::stamp(shop.dovra, sync, test::testShopId, e2);
  shop.box(boxes::stockMovements).update(u"m3"_s, [&](StockMovement& movement) { movement.branchId = saddar; });
  const auto atSaddar = snapshots.load();
  EXPECT_EQ(idsOf(atSaddar->phones()), std::vector{u"p3"_s});
  EXPECT_EQ(idsOf(atSaddar->movements()), std::vector{u"m3"_s});
  ASSERT_EQ(atSaddar->expenses().size(), 1u);
  EXPECT_EQ(atSaddar->expenses().front().id, e2);
  EXPECT_EQ(idsOf(atSaddar->vouchers()), std::vector{u"v1"_s}) << "vouchers are of every branch";
  EXPECT_EQ(idsOf(atSaddar->products()), std::vector{u"a1"_s});
  // If both expenses had one id, finding e2 above would not show which of them was kept.
  EXPECT_NE(e1, e2);

  // An empty shop id lifts the limit to one shop, so a2 of shop-2 now joins a1.
  shopId.set({});
  const auto everyShop = snapshots.load();
  EXPECT_EQ(idsOf(everyShop->products()), (std::vector{u"a1"_s, u"a2"_s}));
}

TEST_F(HubSnapshot, IsLoadedAgainOnlyWhenWhatItReadsHasChanged) {
  records.phone({.id = u"p1"_s});
  ShopModel named;
  named.id = test::testShopId;
  named.name = u"Raza Mobiles"_s;
  shop.box(boxes::shops).put(test::testShopId, named);
  const auto first = snapshots.load();
  EXPECT_EQ(first->shopName(), u"Raza Mobiles"_s);
  // Taken after the first load, so that only directories built by later loads would raise it.
  const int builds = directory.builds();

  EXPECT_EQ(snapshots.load(), first);
  EXPECT_EQ(directory.builds(), builds) << "a second load builds no directory";
  EXPECT_EQ(snapshots.loads(), 1);

  // The changes run in this order and stay in effect: the instalment, the reversal and the
  // purchase return all name p1, put in at the start, and "all branches again" undoes the choice
  // just before it. They are functions so that each runs right before its own load.
  const auto changes = std::vector<std::pair<const char*, std::function<void()>>>{
      {"a phone bought", [&] { records.phone({.id = u"p2"_s}); }},
      {"an expense", [&] { cash.expense(100, u"Tea"_s); }},
      {"a product", [&] { records.product(u"a9"_s, u"Cable"_s); }},
      {"an invoice", [&] { records.invoice({.id = u"i9"_s}); }},
      {"an instalment", [&] { cash.instalment(u"p1"_s, 500); }},
      {"a sale returned", [&] { cash.reversal({.phone = u"p1"_s}); }},
      {"a phone sent back to its seller", [&] { cash.purchaseReturn(u"p1"_s, return_settlement::refund, 100); }},
      {"an account", [&] { cash.account(u"Meezan"_s, account_type::bank); }},
      {"a branch chosen", [&] { Branches::select(shop.dovra, Branches::add(shop.dovra, u"Saddar"_s)->id); }},
      {"all branches again", [&] { Branches::select(shop.dovra, std::nullopt); }},
      {"another shop", [&] { shopId.set(u"shop-2"_s); }},
  };
  // Each snapshot is compared with the one just before it, not with the first, so every change
  // must bring a new one by itself. The second load in the loop follows no change and must give
  // the same one back.
  auto last = first;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    const auto next = snapshots.load();
    EXPECT_NE(next, last);
    EXPECT_EQ(snapshots.load(), next);
    last = next;
  }
  EXPECT_EQ(first->phones().size(), 1u) << "a snapshot handed out stays as it was";
}

TEST_F(HubSnapshot, ASnapshotAfterAChangeHoldsWhatOneMadeAfreshHolds) {
  // Every list of a snapshot, as the records it holds.
  const auto contents = [](const HubData& data) {
    // The lists hold records of different types, so they are reduced to untyped addresses. Two
    // snapshots then match only if they hold the very same record objects in the same order.
    std::vector<std::vector<const void*>> lists;
    const auto add = [&](const auto& list) {
      auto& held = lists.emplace_back();
      for (const auto& record : list) held.push_back(record.get());
    };
    add(data.phones());
    add(data.vouchers());
    add(data.movements());
    add(data.products());
    add(data.everyProduct());
    add(data.invoiceRecords());
    add(data.invoicePlans());
    add(data.installments());
    add(data.reversals());
    add(data.purchaseReturns());
    add(data.contacts());
    add(data.accounts());
    QStringList expenses;
    // Expenses are held as entries, not through pointers, so they are compared by value: 300 for
    // tea becomes the id followed by ":300".
    for (const ExpenseEntry& entry : data.expenses()) expenses << entry.id + u':' + QString::number(entry.amount);
    return std::tuple(lists, expenses, data.locations(), data.branch(), &data.directory());
  };
  // Goes around snapshots, so nothing kept from an earlier load can help it. It uses the same
  // expense list and directory, which lets the directory's address be compared too.
  const auto fresh = [&] { return HubData::load(shop.dovra, shopId.value(), expenseList, directory); };

  records.phone({.id = u"p1"_s});
  records.phone({.id = u"p2"_s});
  records.voucher({.id = u"v1"_s, .amount = 500});
  const QString tea = cash.expense(300, u"Tea"_s);
  // Filled by the change that adds the branch and read by the one that places p2 there, so those
  // two must keep their order.
  QString saddar;
  const auto changes = std::vector<std::pair<const char*, std::function<void()>>>{
      {"a phone sold in place",
       [&] { shop.box(boxes::phones).update(u"p1"_s, [](PhoneRecord& phone) { phone.sellPrice = 9'000; }); }},
      {"a voucher", [&] { records.voucher({.id = u"v2"_s, .amount = 700}); }},
      {"a product", [&] { records.product(u"a1"_s, u"Cable"_s); }},
      {"an instalment", [&] { cash.instalment(u"p2"_s, 500); }},
      {"a branch chosen",
       [&] {
         saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
         Branches::select(shop.dovra, saddar);
       }},
      {"a phone moved to the branch shown",
       [&] { PhoneLocation::place(shop.dovra, test::testShopId, u"p2"_s, saddar); }},
      {"an expense stamped with it", [&] { ExpenseBranch::stamp(shop.dovra, sync, test::testShopId, tea); }},
      {"a movement there", [&] { records.movement({.id = u"m1"_s, .quantity = -1}); }},
      {"all branches again", [&] { Branches::select(shop.dovra, std::nullopt); }},
  };
  // Gives the snapshots something to carry over. Without this load the first change would be met
  // by a first reading, which has nothing old to get wrong.
  snapshots.load();
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    EXPECT_EQ(contents(*snapshots.load()), contents(*fresh()));
  }
  // The last change showed all branches again, so p1 is back beside p2, and p1 comes first.
  ASSERT_EQ(snapshots.load()->phones().size(), 2u);
  EXPECT_EQ(snapshots.load()->phones().front()->sellPrice, 9'000) << "the record changed in place";

  const auto before = snapshots.load();
  records.product(u"a2"_s, u"Charger"_s);
  const auto after = snapshots.load();
  // The lists themselves are compared by address: both snapshots share one voucher list, while the
  // new product gave the later one a product list of its own.
  EXPECT_EQ(&after->vouchers(), &before->vouchers()) << "a box that did not change is not read again";
  EXPECT_NE(&after->products(), &before->products());
}

TEST_F(HubSnapshot, FindsTheLiveInvoiceOfEachBill) {
  records.invoice({.id = u"i1"_s, .bill = u"b1"_s});
  records.invoice({.id = u"i2"_s, .bill = u"b2"_s, .cancelled = true});
  records.invoice({.id = u"i3"_s});
  records.invoice({.id = u"i4"_s, .bill = u"b1"_s});
  records.invoice({.id = u"i5"_s, .bill = u"b5"_s, .shopId = u"shop-2"_s});
  const auto data = snapshots.load();
  // For b1 the map holds i4, put in after i1. The cancelled i2 and the i3 without a bill are left
  // out, but i5 is in, so bills are not limited to the chosen shop.
  EXPECT_EQ(data->invoiceOfBill(), (QHash<QString, QString>{{u"b1"_s, u"i4"_s}, {u"b5"_s, u"i5"_s}}));
}

TEST(HubQueries, CompareCalendarDaysAndNameTheirRange) {
  const auto at = [](int day, int hour = 0, int minute = 0) { return DateTime::local(2026, 3, day, hour, minute); };
  // Both ends are 10:00 on the 9th, yet midnight and 23:59 of that day are in range: only the days
  // are compared, and both end days count.
  const HubQuery today{.from = at(9, 10), .to = at(9, 10)};
  EXPECT_TRUE(today.inRange(at(9)));
  EXPECT_TRUE(today.inRange(at(9, 23, 59)));
  EXPECT_FALSE(today.inRange(at(8, 23, 59)));
  EXPECT_FALSE(today.inRange(at(10)));
  // A missing end leaves that side open, and with neither end any date is in range.
  EXPECT_TRUE(HubQuery{.to = at(9)}.inRange(DateTime::local(2001, 1, 1)));
  EXPECT_TRUE(HubQuery{}.inRange(DateTime::local(2099, 1, 1)));

  EXPECT_EQ(today.rangeText(), u"09/03/2026 - 09/03/2026"_s);
  EXPECT_EQ(HubQuery{.from = at(5)}.rangeText(), u"From 05/03/2026"_s);
  EXPECT_EQ(HubQuery{.to = at(5)}.rangeText(), u"Until 05/03/2026"_s);
  EXPECT_EQ(HubQuery{}.rangeText(), u"All dates"_s);
}

TEST_F(HubSnapshot, FindsTheSameRecordsByDateAtItsFirstLookupAsFromItsIndexesAfter) {
  const auto at = [](int day, int hour = 0) { return DateTime::local(2026, 3, day, hour); };
  // The days are set around a range from the 5th until the 7th: one phone is only bought in it,
  // one only sold in it, one both, one is bought just as it ends, and one is sold an hour before
  // it starts.
  records.phone({.id = u"bought-in"_s, .buyDate = at(5, 9)});
  records.phone({.id = u"sold-in"_s, .buyDate = at(1), .sellDate = at(6)});
  records.phone({.id = u"both-in"_s, .buyDate = at(5), .sellDate = at(6, 23)});
  records.phone({.id = u"at-the-end"_s, .buyDate = at(7)});
  records.phone({.id = u"before"_s, .buyDate = at(2), .sellDate = at(4, 23)});
  records.movement({.id = u"m-in"_s, .quantity = -1, .date = at(5)});
  records.movement({.id = u"m-out"_s, .quantity = -1, .date = at(7)});
  cash.expense(700, u"Rent"_s);

  const auto snapshot = snapshots.load();
  // The start is included and the end is not: a movement dated at midnight on the 5th is found by
  // a range from the 5th, one at midnight on the 7th is not found by a range until the 7th.
  const auto phoneIds = [&](std::optional<DateTime> from, std::optional<DateTime> until) {
    std::vector<QString> ids;
    for (const PhoneRecord* phone : snapshot->phonesSoldOrBought(from, until)) ids.push_back(phone->clientId);
    return ids;
  };
  const auto movementIds = [&](std::optional<DateTime> from, std::optional<DateTime> until) {
    std::vector<QString> ids;
    for (const StockMovement* movement : snapshot->movementsDated(from, until)) ids.push_back(movement->clientId);
    return ids;
  };
  // From the 5th until before the 7th: each phone once, in the snapshot's order, whichever of its days falls there.
  const std::vector<QString> phones = phoneIds(at(5), at(7));
  EXPECT_EQ(phones, (std::vector{u"both-in"_s, u"bought-in"_s, u"sold-in"_s}));
  EXPECT_EQ(movementIds(at(5), at(7)), std::vector{u"m-in"_s});
  // The rent was given no date of its own. A start on the 10th, the day after the fixture's clock,
  // leaves it out, while a lookup without bounds keeps it.
  EXPECT_EQ(snapshot->expensesDated(at(10), std::nullopt).size(), 0u);
  // Repeats the lookups on the same snapshot, so that answers given after the first one are held
  // to the same results.
  for (int again = 0; again < 2; ++again) {
    EXPECT_EQ(phoneIds(at(5), at(7)), phones);
    // Here sold-in counts by its purchase on the 1st. It has the earliest day but comes second, so
    // the order is the snapshot's and not that of the dates.
    EXPECT_EQ(phoneIds(std::nullopt, at(5)), (std::vector{u"before"_s, u"sold-in"_s}));
    EXPECT_EQ(movementIds(at(5), at(7)), std::vector{u"m-in"_s});
    EXPECT_EQ(snapshot->expensesDated(at(10), std::nullopt).size(), 0u);
    EXPECT_EQ(snapshot->expensesDated(std::nullopt, std::nullopt).size(), 1u);
  }
}

}  // namespace
}  // namespace kelvaro
