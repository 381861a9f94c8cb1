/*
 * Sales and purchases are written into an in-test shop, read back as a ledger directory, and the
 * resulting list of people is checked for search, balances, sums, ranking and order. Records go in
 * first through the helpers; the list is then loaded from the directory, narrowed by a search and,
 * where a test needs it, sorted. Sums and best parties are worked out from the people handed to
 * them, so they follow the filter.
 */
#include "modules/reports/ledger_list.h"

#include <gtest/gtest.h>

#include "modules/ledger/ledger_directory_notifier.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class LedgerListTest : public testing::Test {
protected:
  // Leaving paid at -1 makes a plain sale with no instalments, while 0 or more makes a qist sale.
  // The max turns the -1 marker into 0, so it never reaches the record as a negative payment.
  void sell(const QString& buyer, OptionalText phone, Rupees price, Rupees paid = -1) {
    records.phone({.buyPrice = 1'000,
                   .sellDate = day(-1),
                   .sellPrice = price,
                   .buyer = buyer,
                   .buyerPhone = std::move(phone),
                   .qist = paid >= 0,
                   .installmentPaid = std::max<Rupees>(paid, 0)});
  }
  std::vector<QString> namesOf(const std::vector<const LedgerPerson*>& people) {
    std::vector<QString> names;
    for (const LedgerPerson* person : people) names.push_back(person->name());
    return names;
  }
  // Loads the directory afresh on every call, so sales recorded since the last call are seen
  // without a separate step.
  LedgerList& list() {
    listed.show(ledgers.directory());
    return listed;
  }

  // Members are built in declaration order: shop must come before records and ledgers, which are
  // constructed from it, and shopId before ledgers.
  ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  LedgerList listed;
};

// Prices fall from Asif to Chand, which fixes the expected order. Blanks around the search and
// letter case do not count, and "0" drops Bilal, who has no phone, without failing on him.
TEST_F(LedgerListTest, TheSearchLooksInNameAndPhoneAndAPersonWithoutAPhoneIsFoundByName) {
  sell(u"Asif Khan"_s, u"0300 1234567"_s, 30'000);
  sell(u"Bilal"_s, std::nullopt, 20'000);
  sell(u"Chand"_s, u"0321 9990000"_s, 10'000);

  const std::vector<std::pair<QString, std::vector<QString>>> searches = {
      {u""_s, {u"Asif Khan"_s, u"Bilal"_s, u"Chand"_s}},
      {u"  KHAN "_s, {u"Asif Khan"_s}},
      {u"0300"_s, {u"Asif Khan"_s}},
      {u"bil"_s, {u"Bilal"_s}},
      {u"0"_s, {u"Asif Khan"_s, u"Chand"_s}},
      {u"nobody"_s, {}},
  };
  for (const auto& [search, names] : searches) {
    EXPECT_EQ(namesOf(list().matching(false, search)), names) << search.toStdString();
  }
  // These records name buyers but no seller, so the other side of the ledger stays empty.
  EXPECT_TRUE(list().matching(true, u""_s).empty());
}

// Asif paid 8,500 of 10,000, which leaves 1,500 on the debit side. The plain sale leaves nothing,
// which must equal a default balance. Customers are looked up by phone here, the supplier without
// one by his name in lower case.
TEST_F(LedgerListTest, ABalanceReadsDrForWhatIsOwedToTheShopAndCrForWhatTheShopOwes) {
  sell(u"Asif"_s, u"0300 1"_s, 10'000, 8'500);
  sell(u"Settled"_s, u"0300 2"_s, 5'000);
  records.phone({.buyPrice = 3'000, .seller = u"Madina Traders"_s, .credit = 800});

  const auto book = ledgers.directory();
  EXPECT_EQ(LedgerBalance::of(*book->customer(u"0300 1"_s)),
            (LedgerBalance{.side = LedgerBalance::Side::debit, .amount = 1'500}));
  EXPECT_EQ(LedgerBalance::of(*book->customer(u"0300 2"_s)), LedgerBalance{});
  EXPECT_EQ(LedgerBalance::of(*book->supplier(u"madina traders"_s)),
            (LedgerBalance{.side = LedgerBalance::Side::credit, .amount = 800}));
}

// Buyer 10 pays 9,000 of 10,000 and is the one debtor. The second sale to the phone 0300 1 adds a
// phone but no person.
TEST_F(LedgerListTest, SumsAndTheBestPartiesFollowThePeopleListedInDirectoryOrder) {
  for (int i = 1; i <= 10; ++i) sell(u"Buyer %1"_s.arg(i), u"0300 %1"_s.arg(i), i * 1'000, i == 10 ? 9'000 : -1);
  sell(u"Buyer 1"_s, u"0300 1"_s, 500);

  const std::vector<const LedgerPerson*> everyone = list().matching(false, u""_s);
  ASSERT_EQ(everyone.size(), 10U);
  const LedgerSums sums = LedgerList::sumsOf(everyone);
  // The ten prices add up to 55,000 and the extra sale makes 55,500; less the 1,000 still owed,
  // 54,500 is paid.
  EXPECT_EQ(sums,
            (LedgerSums{.people = 10, .total = 55'500, .phones = 11, .debit = 1'000, .credit = 0, .paid = 54'500}));

  // The ranking stops at eight of the ten people. A share is measured against the largest total,
  // not the sum: Buyer 3 has 3,000 / 10,000 = 0.3.
  const std::vector<BestParty> best = LedgerList::bestOf(everyone);
  ASSERT_EQ(best.size(), 8U);
  EXPECT_EQ(best.front().person->name(), u"Buyer 10"_s);
  EXPECT_DOUBLE_EQ(best.front().share, 1.0);
  EXPECT_EQ(best.back().person->name(), u"Buyer 3"_s);
  EXPECT_DOUBLE_EQ(best.back().share, 0.3);
}

// The lower case "bilal" shows that names compare without regard to case, since by character code
// he would come after Danish. Sorting by amount must give back the directory order unchanged.
TEST_F(LedgerListTest, AnotherOrderSortsTheTableWhileTheBestPartiesKeepTheDirectoryOrder) {
  sell(u"bilal"_s, u"0300 2"_s, 20'000);
  sell(u"Asif"_s, u"0300 1"_s, 10'000);
  sell(u"Chand"_s, u"0300 3"_s, 30'000);
  sell(u"Danish"_s, u"0300 4"_s, 5'000);

  const std::vector<const LedgerPerson*> found = list().matching(false, u""_s);
  EXPECT_EQ(namesOf(found), (std::vector<QString>{u"Chand"_s, u"bilal"_s, u"Asif"_s, u"Danish"_s}));
  EXPECT_EQ(namesOf(list().sorted(false, PeopleSort::nameAsc, found)),
            (std::vector<QString>{u"Asif"_s, u"bilal"_s, u"Chand"_s, u"Danish"_s}));
  EXPECT_EQ(namesOf(list().sorted(false, PeopleSort::nameDesc, found)),
            (std::vector<QString>{u"Danish"_s, u"Chand"_s, u"bilal"_s, u"Asif"_s}));
  EXPECT_EQ(namesOf(list().sorted(false, PeopleSort::amount, found)), namesOf(found));
  // Filtered first or sorted first, the same people in the same order.
  EXPECT_EQ(namesOf(list().sorted(false, PeopleSort::nameAsc, list().matching(false, u"0300 "_s))),
            namesOf(list().sorted(false, PeopleSort::nameAsc, found)));
  // Each of the four names contains an "a", in either case, so this search must keep everyone.
  EXPECT_EQ(namesOf(list().sorted(false, PeopleSort::nameAsc, list().matching(false, u"a"_s))),
            (std::vector<QString>{u"Asif"_s, u"bilal"_s, u"Chand"_s, u"Danish"_s}));
  EXPECT_EQ(LedgerList::bestOf(found).front().person->name(), u"Chand"_s);
}

}  // namespace
}  // namespace kelvaro
