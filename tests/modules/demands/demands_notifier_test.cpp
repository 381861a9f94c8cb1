/*
 * Checks customer demands from their JSON form up to the notifier that lists, adds, toggles and
 * deletes them. The notifier tests run against a development server that can be stopped, started
 * or told to refuse, while the settings box holds the notifier's cached list. Work done offline
 * shows in the state at once and waits in the outbox until it is flushed. The ordering test needs
 * no server and works on a state built by hand.
 */
#include "modules/demands/demands_notifier.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/sync/offline_outbox.h"
#include "platform/clock.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Reading is lenient about types: the text "15" becomes the id 15 and the number 5 becomes the
// title "5". Text that is no number leaves the id empty instead of failing.
TEST(CustomerDemand, ReadsWhatTheServerLeftOutAsItsDefaults) {
  const CustomerDemand read = CustomerDemand::fromJson(Json{{"id", "15"}, {"title", 5}});
  EXPECT_EQ(read.id, 15);
  EXPECT_EQ(read.title, u"5"_s);
  EXPECT_EQ(read.type, u"complaint"_s);
  EXPECT_EQ(read.priority, u"medium"_s);
  EXPECT_EQ(read.status, u"pending"_s);
  EXPECT_EQ(read.customerName, std::nullopt);
  EXPECT_EQ(read.createdAt, std::nullopt);
  EXPECT_EQ(CustomerDemand::fromJson(Json{{"id", "abc"}}).id, std::nullopt);

  // The round trip covers a negative id, as a demand not yet sent has, and both a UTC and a local
  // time. Each must come back equal.
  const CustomerDemand full{.id = -42,
                            .type = u"demand"_s,
                            .title = u"iPhone 13"_s,
                            .customerPhone = u"0300"_s,
                            .status = u"completed"_s,
                            .completedAt = DateTime::utc(2026, 3, 9, 12),
                            .createdAt = DateTime::local(2026, 3, 8, 9, 30)};
  EXPECT_EQ(CustomerDemand::fromJson(full.toJson()), full);
}

TEST(CustomerDemand, SendsOnlyTheTextsThatHoldSomethingTrimmed) {
  const CustomerDemand demand{.id = 7,
                              .type = u"demand"_s,
                              .title = u"Wants a Note 13"_s,
                              .customerName = u"  "_s,
                              .description = u" 256GB, blue "_s,
                              .status = u"completed"_s,
                              .createdAt = DateTime::local(2026, 3, 8)};
  // The blank customer name is dropped and the description loses its outer spaces. Id, status and
  // creation time stay out of the body although they are set here, while the priority goes along
  // with its default.
  EXPECT_EQ(
      demand.toRequestBody(),
      (Json{{"type", "demand"}, {"title", "Wants a Note 13"}, {"description", "256GB, blue"}, {"priority", "medium"}}));
}

/// The owner of a shop on the development server, with the shop's demands.
class Demands : public testing::Test {
protected:
  // The members are built in the order they are declared, so the server is there to give its
  // address and to create the owner. The notifier is made in the body, once the session of that
  // owner is saved.
  Demands()
      : api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {
    test::sessionOf(shop).saveSession(
        {.token = owner.token, .userId = owner.userId, .shopId = owner.shopId, .role = user_role::owner});
    demands = made();
  }
  // This runs before the members are destroyed, so the registered services go while the shop and
  // the server still exist.
  ~Demands() override { Services::clear(); }

  // Each notifier made here shares the same settings box, so a later one can find the list that an
  // earlier one cached.
  std::shared_ptr<DemandsNotifier> made() {
    return std::make_shared<DemandsNotifier>(owner.shopId, shop.box(boxes::settings), shop.prompts);
  }
  CustomerDemand demand(const QString& title, const QString& type = demand_type::demand) const {
    return {.type = type, .title = title, .priority = u"high"_s};
  }
  std::vector<QString> titles() const {
    std::vector<QString> list;
    for (const auto& each : demands->state().visibleDemands()) list.push_back(each.title);
    return list;
  }

  test::ShopFixture shop;
  test::DevServer server;
  ApiService& api;
  test::DevServer::Account owner;
  std::shared_ptr<DemandsNotifier> demands;
};

TEST_F(Demands, OneLoggedOfflineShowsAtOnceAndTakesTheServersIdOnceSent) {
  EXPECT_TRUE(test::finish(demands->addDemand(demand(u"Online"_s))));
  ASSERT_EQ(demands->state().demands.size(), 1u);
  EXPECT_GT(*demands->state().demands.front().id, 0);

  server.stop();
  shop.clock.advance(std::chrono::minutes(5));
  EXPECT_TRUE(test::finish(demands->addDemand(demand(u"Offline"_s))));
  // Found by its title, so the test does not depend on where a new demand is put in the list.
  const auto queued = std::ranges::find(demands->state().demands, u"Offline"_s, &CustomerDemand::title);
  ASSERT_NE(queued, demands->state().demands.end());
  // A negative id marks a demand the server has not numbered yet.
  EXPECT_LT(*queued->id, 0);
  EXPECT_EQ(queued->createdAt, Clock::now());
  test::finish(demands->refresh());
  EXPECT_EQ(demands->state().demands.size(), 2u) << "an offline refresh keeps the list";

  server.start();
  // The outbox is flushed before the refresh, so the server's answer already holds the offline
  // demand. The list must then still have two entries: the local copy with its negative id is
  // replaced, not kept beside the new one.
  test::finish(OfflineOutbox::flush());
  test::finish(demands->refresh());
  ASSERT_EQ(demands->state().demands.size(), 2u);
  for (const CustomerDemand& each : demands->state().demands) EXPECT_GT(*each.id, 0) << each.title.toStdString();
}

TEST_F(Demands, ATickMarksItDoneNowAndAnotherOpensItAgain) {
  test::finish(demands->addDemand(demand(u"Note 13"_s)));
  test::finish(demands->toggleStatus(demands->state().demands.front()));
  // A copy, because the next toggle changes the list and the old completion time is compared
  // afterwards.
  const CustomerDemand done = demands->state().demands.front();
  EXPECT_TRUE(done.isCompleted());
  EXPECT_EQ(done.completedAt, Clock::now());

  server.stop();
  test::finish(demands->toggleStatus(done));
  const CustomerDemand open = demands->state().demands.front();
  EXPECT_EQ(open.status, u"pending"_s);
  EXPECT_EQ(open.completedAt, done.completedAt) << "nothing else is sent, so the local copy keeps it";
  EXPECT_EQ(open.title, u"Note 13"_s);
}

TEST_F(Demands, ADeleteTheServerRefusesPutsTheDemandBackAndIsPassedOn) {
  test::finish(demands->addDemand(demand(u"First"_s)));
  shop.clock.advance(std::chrono::minutes(1));
  test::finish(demands->addDemand(demand(u"Second"_s)));
  const std::vector<QString> before = titles();
  // The server refuses one request, so the first delete throws and the same delete succeeds when
  // it is tried again below.
  server.fail("/demands/", 422, 1);
  EXPECT_THROW(test::finish(demands->deleteDemand(demands->state().demands.back())), ApiError);
  EXPECT_EQ(titles(), before) << "back where it was";

  test::finish(demands->deleteDemand(demands->state().demands.back()));
  EXPECT_EQ(titles(), std::vector<QString>{before.front()});
  // This demand has no id. Deleting it neither throws nor touches the list.
  test::finish(demands->deleteDemand(demand(u"Never sent"_s)));
  EXPECT_EQ(titles(), std::vector<QString>{before.front()});
}

TEST_F(Demands, ANotifierMadeAgainShowsTheCachedListBeforeAnyRefresh) {
  test::finish(demands->addDemand(demand(u"Note 13"_s)));
  test::finish(demands->addDemand(demand(u"Screen cracked"_s, demand_type::complaint)));
  // With the server stopped before the second notifier is made, what it shows can come only from
  // the cache.
  server.stop();
  const auto again = made();
  ASSERT_EQ(again->state().demands.size(), 2u);
  EXPECT_EQ(again->state().countForType(demand_type::complaint), 1);
  EXPECT_EQ(again->state().activeTab, demand_type::demand);
  test::finish(again->refresh());
  EXPECT_EQ(again->state().demands.size(), 2u) << "offline, with no answer cached, the list stays";
}

TEST_F(Demands, WithoutTheRightToLogOneNothingIsSent) {
  const UserModel cashier = test::userOf(u"cashier"_s, u"cashier"_s);
  // The session changes after the notifier was made, so the refusal shows that the right is looked
  // up when a demand is added, not when the notifier is built.
  test::sessionOf(shop).saveSession(
      {.token = owner.token, .userId = cashier.id, .shopId = owner.shopId, .role = user_role::cashier});
  Access::remember(cashier.id, QStringList{u"followups.view"_s});
  // Counted beforehand, since requests may already have been made under the owner. The test needs
  // no new one, not a total of zero.
  const int before = server.requests("/demands");
  EXPECT_FALSE(test::finish(demands->addDemand(demand(u"Note 13"_s))));
  EXPECT_EQ(server.requests("/demands"), before);
  EXPECT_TRUE(demands->state().demands.empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"No access"_s);
}

TEST(DemandsState, NameOrdersTakeTheCustomerElseTheTitleAndKeepTiesInStoredOrder) {
  DemandsState state{.demands = DemandsNotifier::inStoredOrder({
                         {.id = 1, .type = u"demand"_s, .title = u"zeta"_s, .customerName = u" bilal "_s},
                         {.id = 2, .type = u"demand"_s, .title = u"Case"_s, .customerName = u"  "_s},
                         {.id = 3, .type = u"complaint"_s, .title = u"Aaa"_s},
                         {.id = 4, .type = u"demand"_s, .title = u"Adeel"_s, .status = u"completed"_s},
                     })};
  state.sort = ListSort::nameAsc;
  std::vector<qint64> ids;
  for (const auto& each : state.visibleDemands()) ids.push_back(*each.id);
  // Id 3 belongs to the other tab. The rest compare as Adeel, bilal and Case: outer spaces and
  // letter case do not matter, the blank customer of id 2 gives way to its title, and a completed
  // demand gets no special place.
  EXPECT_EQ(ids, (std::vector<qint64>{4, 1, 2}));
  state.sort = ListSort::dateNewest;
  ids.clear();
  for (const auto& each : state.visibleDemands()) ids.push_back(*each.id);
  // None of these has a creation time, so ids 1 and 2 tie and keep their stored order.
  EXPECT_EQ(ids, (std::vector<qint64>{1, 2, 4})) << "open before done";
}

}  // namespace
}  // namespace kelvaro
