/*
 * Checks the two small lists of the dashboard: the parties with the largest business, and the
 * state and value shown beside a phone. The first test goes through the store and the ledger
 * directory, while the second calls statusOf and valueOf on records built in memory and needs no
 * shop.
 */
#include "modules/dashboard/dashboard_lists.h"

#include <gtest/gtest.h>

#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

TEST(DashboardLists, TopSuppliersAreTheFiveLargestInProportionToTheFirst) {
  test::ShopFixture shop;
  test::ShopRecords records(shop);
  const Observable<QString> shopId(test::testShopId);
  const LedgerDirectoryNotifier ledgers(shop.dovra, shopId);
  const QStringList sellers = {u"Ali"_s, u"Bilal"_s, u"Danish"_s, u"Faraz"_s, u"Hamza"_s, u"Imran"_s};
  // Buying prices rise from 1,000 for Ali to 6,000 for Imran, so the largest comes last in the
  // store and the list has to be sorted. With six sellers for five places, Ali drops out.
  for (qsizetype i = 0; i < sellers.size(); ++i) records.phone({.buyPrice = 1'000 * (i + 1), .seller = sellers[i]});

  const auto directory = ledgers.directory();
  const std::vector<TopParty> top = DashboardLists::topParties(directory->suppliers());
  ASSERT_EQ(top.size(), 5U);
  EXPECT_EQ(top[0].person->name(), u"Imran"_s);
  EXPECT_DOUBLE_EQ(top[0].share, 1.0);
  EXPECT_EQ(top[4].person->name(), u"Bilal"_s);
  // Shares are measured against the first party, not the total: Bilal's 2,000 over Imran's 6,000.
  EXPECT_DOUBLE_EQ(top[4].share, 2.0 / 6.0);
  // No phone was sold, so there is no customer to list.
  EXPECT_TRUE(DashboardLists::topParties(directory->customers()).empty());
}

TEST(DashboardLists, ANewPhoneShowsItsStateAndValue) {
  using Status = DashboardLists::PhoneStatus;
  // Buying price 20,000 and selling price 30,000 are fixed, so the cases differ only in the flags
  // and in how much of the 30,000 is paid.
  const auto phone = [](bool sold, bool returned, bool qist, Rupees paid) {
    PhoneRecord record;
    record.buyPrice = 20'000;
    record.isReturned = returned;
    record.isInstallment = qist;
    record.installmentPaid = paid;
    if (sold) {
      record.sellDate = Clock::now();
      record.sellPrice = 30'000;
    }
    return record;
  };
  struct Case {
    PhoneRecord record;
    Status status;
  };
  // A sale outranks the returned flag. An instalment sale shows as qist while 10,000 of 30,000 is
  // paid and as sold once the whole price is in.
  const Case cases[] = {
      {phone(false, false, false, 0), Status::inStock}, {phone(false, true, false, 0), Status::returned},
      {phone(true, true, false, 0), Status::sold},      {phone(true, false, true, 10'000), Status::qist},
      {phone(true, false, true, 30'000), Status::sold},
  };
  for (const Case& c : cases) EXPECT_EQ(DashboardLists::statusOf(c.record), c.status);

  // An unsold phone is worth its cost, which is withheld when costs may not be shown. A sold one
  // shows its selling price either way.
  EXPECT_EQ(DashboardLists::valueOf(phone(false, false, false, 0), true), 20'000);
  EXPECT_EQ(DashboardLists::valueOf(phone(false, false, false, 0), false), std::nullopt);
  EXPECT_EQ(DashboardLists::valueOf(phone(true, false, false, 0), false), 30'000);
}

}  // namespace
}  // namespace kelvaro
