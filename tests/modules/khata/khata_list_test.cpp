/*
 * Runs the list notifier on a real test store and checks its paging, its filter, its figures and
 * how it follows changes. Changes reach it by two paths: setters and a new branch take effect at
 * once, while records written to a box show up after a short pause, which needs a running event
 * loop. The tests therefore either call reopen after storing phones or wait with waitFor. The shop
 * id and branch observables are shared between the fixture and each notifier it makes.
 */
#include "modules/khata/khata_list.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/after_sale_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Spins an event loop for the given time instead of sleeping, because timers on this thread fire
// only while its events are processed; a plain sleep would leave the list's refresh pending.
void waitFor(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

class KhataList : public testing::Test {
protected:
  void buy(int count, const QString& prefix = u"p"_s) {
    for (int i = 0; i < count; ++i) shop.phone({.id = prefix + QString::number(i)});
  }

  test::AfterSaleShop shop;
  // These two observables are declared before the list, so they exist when it is built and are
  // destroyed after it.
  Observable<QString> shopId{test::AfterSaleShop::shopId};
  Observable<BranchState> branches;
  std::unique_ptr<KhataListNotifier> list = std::make_unique<KhataListNotifier>(shop.shop.dovra, shopId, branches);
  // A new notifier reads the stored phones straight away, so no wait is needed. It also starts
  // with a fresh filter and the first page.
  void reopen() { list = std::make_unique<KhataListNotifier>(shop.shop.dovra, shopId, branches); }
};

TEST_F(KhataList, ShowsTwentyRowsAtATimeUnlessTheFilterNarrows) {
  buy(45);
  reopen();
  EXPECT_EQ(list->state().visibleCount, 20);
  list->loadMore();
  EXPECT_EQ(list->state().visibleCount, 40);
  // The third page is cut to the 45 phones there are, and the fourth call changes nothing.
  list->loadMore();
  list->loadMore();
  EXPECT_EQ(list->state().visibleCount, 45);
  // A new sort goes back to the first page but, unlike a search, does not lift the paging.
  EXPECT_EQ(list->setSort(ListSort::nameAsc).visibleCount, 20);
  EXPECT_EQ(list->setSearch(u"a"_s).visibleCount, 45) << "a search shows every match";
  list->setBrand(u"Samsung"_s);
  list->setModel(u"A15"_s);
  EXPECT_EQ(list->setBrand(u"all"_s).filter.models, QStringList()) << "a new brand clears the model";
  // Clearing leaves the search text and the sort as they were.
  const auto& cleared = list->clearFilters();
  EXPECT_EQ(cleared.filter.search, u"a"_s);
  EXPECT_EQ(cleared.filter.sort, ListSort::nameAsc);
}

TEST_F(KhataList, FollowsTheBoxAfterAPauseKeepingThePage) {
  buy(45);
  reopen();
  list->loadMore();
  int told = 0;
  // Connected after loadMore, so that the counter sees just what the two new phones cause.
  const Connection connection = list->changed().connect([&] { ++told; });
  shop.phone({.id = u"late"_s, .sellDate = test::ShopFixture::startTime(), .sellPrice = 15'000});
  shop.phone({.id = u"later"_s});
  EXPECT_EQ(list->state().matchCount(), 45) << "nothing before the pause";
  // Longer than the pause the list waits for. The refresh keeps two pages, 40 of now 47 rows,
  // where a new sort would drop back to 20.
  waitFor(std::chrono::milliseconds(450));
  EXPECT_EQ(told, 1) << "one refresh for the burst";
  EXPECT_EQ(list->state().matchCount(), 47);
  EXPECT_EQ(list->state().visibleCount, 40);
  EXPECT_EQ(list->state().summary.soldCount, 1);
}

TEST_F(KhataList, SumsUpTheMatchesOfEveryStatus) {
  shop.phone({.id = u"a"_s, .buyPrice = 10'000});
  shop.phone({.id = u"r"_s, .buyPrice = 8'000, .returned = true});
  shop.phone({.id = u"s"_s, .buyPrice = 20'000, .sellDate = test::ShopFixture::startTime(), .sellPrice = 18'000});
  shop.phone({.id = u"q"_s,
              .buyPrice = 30'000,
              .sellDate = test::ShopFixture::startTime(),
              .sellPrice = 40'000,
              .qist = true,
              .installmentPaid = 5'000});
  shop.phone({.id = u"d"_s, .deleted = true});
  reopen();
  const KhataStatusSummary summary = list->setStatus(khata_status::sold).summary;
  // The status cuts the rows down to one, but the figures cover every status. Available is a and
  // r, costing 10,000 + 8,000. The qist total takes the full price of 40,000, not the 5,000 paid.
  // Profit is (18,000 - 20,000) + (40,000 - 30,000) = 8,000. The returned phone counts twice, as
  // available and as returned, and the deleted one nowhere.
  EXPECT_EQ(summary, (KhataStatusSummary{.availableCount = 2,
                                         .availableCost = 18'000,
                                         .soldCount = 1,
                                         .soldTotal = 18'000,
                                         .qistCount = 1,
                                         .qistTotal = 40'000,
                                         .returnedCount = 1,
                                         .profit = 8'000}));
  EXPECT_EQ(list->state().matchCount(), 1);
  EXPECT_EQ(KhataStatusSummary::of({}), KhataStatusSummary());
}

// The list keeps its places, figures and status of each phone between keystrokes: whatever it was asked before, each
// filter finds and sums what a list made for it alone does, also after a phone was sold.
TEST_F(KhataList, ANarrowedListWidenedAgainIsTheOneMadeAfresh) {
  shop.phone({.id = u"a"_s, .buyPrice = 10'000, .brand = u"Nokia"_s, .model = u"G21"_s});
  shop.phone({.id = u"s"_s, .buyPrice = 20'000, .sellDate = test::ShopFixture::startTime(), .sellPrice = 18'000});
  shop.phone({.id = u"q"_s,
              .buyPrice = 30'000,
              .sellDate = test::ShopFixture::startTime(),
              .sellPrice = 40'000,
              .qist = true,
              .model = u"A55"_s});
  shop.phone({.id = u"r"_s, .buyPrice = 8'000, .returned = true, .model = u"A05"_s});
  reopen();
  const auto ids = [](const KhataListState& state) {
    std::vector<QString> found;
    for (const auto& phone : state.phones()) found.push_back(phone->clientId);
    return found;
  };
  // Gives a second notifier on the same store the status, sort and search of the first, the parts
  // of the filter this test changes, then compares ids in order as well as figures. A setter added
  // to this test for another part must be copied here too.
  const auto sameAsAfresh = [&](const KhataListState& kept) {
    KhataListNotifier afresh(shop.shop.dovra, shopId, branches);
    afresh.setStatus(kept.filter.status);
    afresh.setSort(kept.filter.sort);
    const KhataListState& made = afresh.setSearch(kept.filter.search);
    EXPECT_EQ(ids(kept), ids(made)) << kept.filter.search.toStdString();
    EXPECT_EQ(kept.summary, made.summary) << kept.filter.search.toStdString();
  };
  sameAsAfresh(list->setSearch(u"s"_s));
  sameAsAfresh(list->setSearch(u"sam"_s));
  sameAsAfresh(list->setSearch(u"sam a5"_s));
  sameAsAfresh(list->setStatus(khata_status::available));
  sameAsAfresh(list->setSort(ListSort::nameDesc));
  // Emptying the search leaves status and sort in place: the available phones by name downwards,
  // so Samsung r comes before Nokia a.
  sameAsAfresh(list->setSearch({}));
  EXPECT_EQ(ids(list->state()), (std::vector<QString>{u"r"_s, u"a"_s}));

  // The sale is written to the box behind the list's back, so whatever it kept about this phone is
  // out of date. The wait below lets the refresh run before the lists are compared.
  shop.shop.box(boxes::phones).update(u"a"_s, [](PhoneRecord& phone) {
    phone.sellDate = test::ShopFixture::startTime();
    phone.sellPrice = 12'000;
  });
  waitFor(std::chrono::milliseconds(400));
  sameAsAfresh(list->state());
  sameAsAfresh(list->setStatus(khata_status::sold));
  EXPECT_EQ(ids(list->state()), (std::vector<QString>{u"s"_s, u"a"_s})) << "by name, last first";
  // In order: a sold for 12,000 after costing 10,000, s at a loss of 2,000, and q with a gain of
  // 10,000.
  EXPECT_EQ(list->state().summary.profit, 2'000 - 2'000 + 10'000);
}

TEST_F(KhataList, ListsReturnsToSuppliersFromTheirRecords) {
  shop.phone({.id = u"returned"_s, .deleted = true});
  shop.phone({.id = u"deleted"_s, .deleted = true});
  shop.phone({.id = u"in-stock"_s});
  PurchaseReturnEntry entry;
  entry.clientId = u"ret-1"_s;
  entry.shopId = test::AfterSaleShop::shopId;
  entry.phoneClientId = u"returned"_s;
  // Both phones look alike in the phone box; this entry alone tells the returned one from the
  // merely deleted one. KhataFilter::matchesStatus, by contrast, goes by the phone record and
  // cannot tell them apart.
  shop.shop.box(boxes::purchaseReturns).put(entry.clientId, entry);
  // The fixture built this list before the phones were stored, and neither reopen nor a wait comes
  // between, so a setter has to work on the current records.
  const auto& state = list->setStatus(khata_status::supplierReturned);
  ASSERT_EQ(state.matchCount(), 1);
  EXPECT_EQ(state.phones()[0]->clientId, u"returned"_s);
  EXPECT_EQ(state.summary.availableCount, 1) << "the figures leave deleted phones out";
}

TEST_F(KhataList, KeepsToTheBranchShownAndStartsOverWhenItChanges) {
  const QString branch = Branches::add(shop.shop.dovra, u"Saddar"_s)->id;
  shop.phone({.id = u"main-untagged"_s});
  shop.phone({.id = u"at-branch"_s});
  PhoneLocation::place(shop.shop.dovra, test::AfterSaleShop::shopId, u"at-branch"_s, branch);
  reopen();
  // Gives the filter something to lose, so that the reset below can be seen. With no branch chosen
  // yet, phones of both places are listed.
  list->setSearch(u"samsung"_s);
  EXPECT_EQ(list->state().matchCount(), 2);

  branches.set({.currentId = branch});
  EXPECT_EQ(list->state().filter, KhataFilter()) << "a change of branch resets the filter";
  ASSERT_EQ(list->state().matchCount(), 1);
  EXPECT_EQ(list->state().phones()[0]->clientId, u"at-branch"_s);
  // A phone that was never placed belongs to main.
  branches.set({.currentId = u"main"_s});
  ASSERT_EQ(list->state().matchCount(), 1);
  EXPECT_EQ(list->state().phones()[0]->clientId, u"main-untagged"_s);
}

}  // namespace
}  // namespace kelvaro
