/*
 * Runs the outbox against a local server that the tests stop, start, stall or make fail, and
 * checks what is sent, what waits and what is given up. The fixture signs in an owner and
 * registers an `ApiService` that points at that server. `send` gives the server's answer when the
 * write went out and `nullopt` when it was queued; `flush` then works through the queue from the
 * oldest write on. Results are read from the stored queue, the recorded failures and the server's
 * own data. The session matters throughout, since a queued write belongs to a shop and a user.
 */
#include "core/sync/offline_outbox.h"

#include <set>

#include <gtest/gtest.h>

#include "core/services/auth_service.h"
#include "core/services/connectivity_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "platform/clock.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Account = test::DevServer::Account;

/// A network that the test switches on and off.
class SwitchedNetwork final : public NetworkStatus {
public:
  explicit SwitchedNetwork(bool* up) : up_(up) {}
  // The flag is read on each call, but flipping it raises no signal, since nothing here fires
  // `changed_`.
  ConnectionKinds current() override {
    return *up_ ? std::vector{ConnectionKind::wifi} : std::vector<ConnectionKind>{};
  }
  const Signal<ConnectionKinds>& changed() const override { return changed_; }

private:
  bool* up_;
  Signal<ConnectionKinds> changed_;
};

class Outbox : public testing::Test {
protected:
  void SetUp() override {
    owner = server.createOwner(u"owner@example.com"_s);
    cashierId = server.addCashier(owner, u"cashier@example.com"_s, u"4321"_s);
    signInAs(owner, u"owner"_s);
    Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}));
  }

  void signInAs(const Account& account, const QString& role) {
    test::sessionOf(shop).saveSession(
        {.token = account.token, .userId = account.userId, .shopId = account.shopId, .role = role});
  }

  // Logs in over the network, so the server must be running; a test that has stopped it must start
  // it again first.
  Account cashier() {
    const auto [status, answer] =
        server.call("POST", "/auth/cashier-login", {{"email", "cashier@example.com"}, {"pin", "4321"}});
    // ASSERT can't be used here: it returns without a value, and this function has one to return.
    EXPECT_EQ(status, 200);
    return {.token = QString::fromStdString(answer["token"].get<std::string>()),
            .userId = cashierId,
            .shopId = owner.shopId};
  }

  static std::optional<Json> send(QString method, QString path, QString kind, OfflineOutbox::Write write = {}) {
    return test::finish(OfflineOutbox::send(std::move(method), std::move(path), std::move(kind), std::move(write)));
  }
  static void flush() { test::finish(OfflineOutbox::flush()); }

  /// The kinds of the queued writes, oldest first.
  QStringList queued() {
    // Reads the stored text itself, so it lists the writes of every user and shop, where
    // `pendingCount` covers only those that concern the present session.
    QStringList kinds;
    const std::optional<Value> stored = shop.box(boxes::syncQueue).get(u"outbox_items"_s);
    if (!stored) return kinds;
    for (const Json& item : Json::parse(stored->as<QString>().toStdString()))
      kinds.push_back(json::textOf(item["kind"]));
    return kinds;
  }
  Json failures() { return Settings(shop.box(boxes::settings)).get(setting::outboxFailed); }

  // Asks with the owner's token whatever session is open, so it also works while a cashier is
  // signed in.
  Json onServer(const std::string& path) { return server.call("GET", path, Json::object(), owner.token).second; }

  test::DevServer server;
  test::ShopFixture shop;
  Account owner;
  QString cashierId;
};

TEST_F(Outbox, AWriteGoesAtOnceWhileNothingWaitsAndItsAnswerComesBack) {
  const std::optional<Json> answer = send(u"post"_s, u"/roles"_s, u"role"_s, {.data = Json{{"name", "Manager"}}});
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["role"]["name"], "Manager");
  EXPECT_TRUE(queued().isEmpty());

  // An answer that is a list comes back wrapped in an object under "data", so the caller gets an
  // object here too.
  server.answer("/demands", Json::array({1, 2}), 201, 1);
  EXPECT_EQ(send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "Pixel 8"}}}),
            (Json{{"data", {1, 2}}}));

  // A refusal reaches the caller, and nothing is queued.
  EXPECT_THROW(send(u"post"_s, u"/roles"_s, u"role"_s, {.data = Json{{"name", ""}}}), ApiError);
  // A write that goes at once fails to its caller even on a server error, whereas during a flush
  // such an error leaves the write queued.
  server.fail("/demands", 500, 1);
  EXPECT_THROW(send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "A"}}}), ApiError);
  EXPECT_TRUE(queued().isEmpty());
}

TEST_F(Outbox, WritesMadeOfflineGoInOrderWithTheServersIds) {
  server.stop();
  const qint64 temp = OfflineOutbox::newTempId();
  // The temporary id stands in the path here and in the body of the patch below; both must become
  // the id that the create's answer holds at "role.id".
  const QString rolePath = u"/roles/"_s + QString::number(temp);
  EXPECT_EQ(send(u"post"_s, u"/roles"_s, u"role"_s,
                 {.data = Json{{"name", "Manager"}}, .tempId = temp, .idPath = u"role.id"_s}),
            std::nullopt);
  EXPECT_EQ(send(u"put"_s, rolePath, u"role"_s, {.data = Json{{"name", "Senior"}}}), std::nullopt);
  server.start();
  EXPECT_EQ(
      send(u"patch"_s, u"/staff/"_s + cashierId + u"/permissions"_s, u"staff"_s, {.data = Json{{"role_id", temp}}}),
      std::nullopt)
      << "names a temporary id, and waits behind the others although the server is there";
  EXPECT_EQ(OfflineOutbox::pendingCount(), 3);
  EXPECT_EQ(OfflineOutbox::pending().value(), 3);

  flush();
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_EQ(OfflineOutbox::pending().value(), 0);
  const Json roles = onServer("/roles")["roles"];
  ASSERT_EQ(roles.size(), 1u);
  EXPECT_EQ(roles[0]["name"], "Senior");
  bool assigned = false;
  for (const Json& member : onServer("/staff")["staff"]) {
    // `role_id` was queued as the temporary id, so equality with the server's id proves that it
    // was replaced inside the body.
    if (json::textOf(member["id"]) == cashierId) assigned = member["role_id"] == roles[0]["id"];
  }
  EXPECT_TRUE(assigned);
  EXPECT_TRUE(failures().empty());
}

TEST_F(Outbox, ARefusedCreateIsRecordedAndTheWritesThatNeedItFailToo) {
  server.stop();
  const qint64 temp = OfflineOutbox::newTempId();
  // The server refuses the empty name, so this create never yields an id for the two writes after
  // it.
  send(u"post"_s, u"/roles"_s, u"role"_s, {.data = Json{{"name", ""}}, .tempId = temp, .idPath = u"role.id"_s});
  send(u"put"_s, u"/roles/"_s + QString::number(temp), u"role"_s, {.data = Json{{"name", "Senior"}}});
  send(u"patch"_s, u"/staff/"_s + cashierId + u"/permissions"_s, u"staff"_s, {.data = Json{{"role_id", temp}}});
  send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "Pixel 8"}}});
  // An unknown method is accepted into the queue and fails only at the flush.
  send(u"fetch"_s, u"/demands"_s, u"odd"_s);
  server.start();
  server.answer("/demands", Json::object(), 422, 1);

  flush();
  EXPECT_TRUE(queued().isEmpty());
  // `requests` counts by the start of the path, as the "/hrm" count in the last test shows, so an
  // update sent under "/roles/" would have made this 2.
  EXPECT_EQ(server.requests("/roles"), 1) << "the update never went";
  // The failures stand in queue order. The update with the failed id in its path fails as a
  // dependent change, while the patch with that id in its body gets a message of its own.
  EXPECT_EQ(failures(), (Json{"role: The name field is required.", "role: depends on a change that failed",
                              "staff: The role does not exist.", "demand: refused", "odd: Unknown method fetch"}));
  EXPECT_EQ(OfflineOutbox::takeUnreportedFailures().size(), 5);
  EXPECT_TRUE(OfflineOutbox::takeUnreportedFailures().isEmpty()) << "each failure is reported once";
}

TEST_F(Outbox, AFlushThatCannotReachTheServerKeepsTheWriteFirst) {
  server.stop();
  send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "First"}}});
  send(u"post"_s, u"/demands"_s, u"second"_s, {.data = Json{{"title", "Second"}}});
  // A flush stops at the first write it can't deliver, so "second" never overtakes "demand" and
  // the order survives all three setbacks below.
  flush();
  EXPECT_EQ(queued(), (QStringList{u"demand"_s, u"second"_s})) << "no connection";

  server.start();
  server.fail("/demands", 503, 1);
  flush();
  EXPECT_EQ(queued(), (QStringList{u"demand"_s, u"second"_s})) << "a server error";

  // An expired token: the write waits for the next session instead of being refused for good.
  server.fail("/demands", 401, 1);
  flush();
  EXPECT_EQ(queued(), (QStringList{u"demand"_s, u"second"_s}));
  EXPECT_TRUE(failures().empty());

  signInAs(owner, u"owner"_s);
  flush();
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_EQ(onServer("/demands")["demands"].size(), 2u);
}

TEST_F(Outbox, AnotherUsersWritesWaitForThemButADataResetFails) {
  server.stop();
  // The three writes fare differently under the cashier: the reset is refused and recorded as a
  // failure, the role is kept for the owner, and the password change isn't tried at all. Hence the
  // cashier has two pending, reset and role, out of three queued.
  send(u"post"_s, u"/shop/reset-data"_s, OfflineOutbox::resetKind,
       {.data = Json{{"confirm", "RESET"}, {"tables", {"demands"}}}});
  send(u"post"_s, u"/roles"_s, u"role"_s, {.data = Json{{"name", "Manager"}}});
  send(u"post"_s, u"/auth/password"_s, OfflineOutbox::passwordKind,
       {.data = Json{{"current_password", "secret-pass"},
                     {"password", "newer-pass-1"},
                     {"password_confirmation", "newer-pass-1"}}});
  server.start();

  signInAs(cashier(), u"cashier"_s);
  EXPECT_EQ(OfflineOutbox::pendingCount(), 2) << "the owner's password change is not the cashier's";
  flush();
  EXPECT_EQ(queued(), (QStringList{u"role"_s, u"password"_s})) << "refused for the cashier, kept for the owner";
  EXPECT_EQ(failures(), Json{"reset: This action is unauthorized."});
  EXPECT_EQ(server.requests("/auth/password"), 0);

  signInAs(owner, u"owner"_s);
  flush();
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_EQ(server.call("POST", "/auth/login", {{"email", "owner@example.com"}, {"password", "newer-pass-1"}}).first,
            200);
}

TEST_F(Outbox, ItemsOfAnotherShopNeitherWaitNorHoldBack) {
  const Account other = server.createOwner(u"other@example.com"_s, u"Hill Mobiles"_s);
  server.stop();
  signInAs(other, u"owner"_s);
  send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "Other shop"}}});
  server.start();

  signInAs(owner, u"owner"_s);
  EXPECT_EQ(OfflineOutbox::pendingCount(), 0);
  // A value means that it was sent at once: the other shop's item is still stored but doesn't make
  // this one wait.
  EXPECT_TRUE(send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "Ours"}}}));
  flush();
  EXPECT_EQ(queued(), QStringList{u"demand"_s}) << "only a session of that shop sends it";
  EXPECT_EQ(onServer("/demands")["demands"].size(), 1u);
}

TEST_F(Outbox, OfflineEverythingIsQueuedAndNothingIsSent) {
  bool up = false;
  // The server is running here, so zero requests at the end come from the network check and not
  // from failed attempts.
  Services::put(std::make_unique<ConnectivityService>(std::make_unique<SwitchedNetwork>(&up)));
  EXPECT_FALSE(OfflineOutbox::isOnline());
  EXPECT_EQ(send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "A"}}}), std::nullopt);
  flush();
  EXPECT_EQ(queued(), QStringList{u"demand"_s});
  EXPECT_EQ(server.requests("/demands"), 0);
}

TEST_F(Outbox, ReadsComeFromTheCacheWhenTheServerCannotOrShouldNotBeAsked) {
  // What an older version cached in the clear moves into the encrypted box at start-up, once.
  Box<Value>& settings = shop.box(boxes::settings);
  const QString oldEntry = u"api_cache_"_s + owner.shopId + u"_hrm_employees"_s;
  settings.put(oldEntry, u"{\"employees\":[{\"cnic\":\"42101-1234567-1\"}]}"_s);
  OfflineOutbox::moveCacheOutOfSettings();
  EXPECT_EQ(OfflineOutbox::readCache(u"hrm_employees"_s)["employees"][0]["cnic"], "42101-1234567-1");
  EXPECT_FALSE(settings.containsKey(oldEntry));
  EXPECT_TRUE(shop.box(boxes::syncQueue).containsKey(oldEntry));

  send(u"post"_s, u"/roles"_s, u"role"_s, {.data = Json{{"name", "Manager"}}});
  const std::optional<Json> online = test::finish(OfflineOutbox::fetch(u"/roles"_s, u"roles"_s));
  ASSERT_TRUE(online);
  EXPECT_EQ((*online)["roles"].size(), 1u);
  EXPECT_FALSE(settings.containsKey(u"api_cache_"_s + owner.shopId + u"_roles"_s));

  server.stop();
  EXPECT_EQ(test::finish(OfflineOutbox::fetch(u"/roles"_s, u"roles"_s)), online) << "the cached answer";
  EXPECT_EQ(test::finish(OfflineOutbox::fetch(u"/demands"_s, u"demands"_s)), std::nullopt) << "nothing cached";
  // `fetch` gives only objects, so a cached list counts as nothing cached.
  OfflineOutbox::writeCache(u"demands"_s, Json::array());
  EXPECT_EQ(test::finish(OfflineOutbox::fetch(u"/demands"_s, u"demands"_s)), std::nullopt) << "a list is no map";

  // With writes of the shop still queued, the server's list would not know them yet.
  send(u"post"_s, u"/roles"_s, u"role"_s, {.data = Json{{"name", "Queued"}}});
  server.start();
  // `fetch` first tries to empty the queue. The queued create gets the 503 and stays, so the list
  // isn't asked for and the cached one is returned: one request more, not two.
  server.fail("/roles", 503);
  const int asked = server.requests("/roles");
  EXPECT_EQ(test::finish(OfflineOutbox::fetch(u"/roles"_s, u"roles"_s)), online);
  EXPECT_EQ(server.requests("/roles"), asked + 1) << "only the queued write was tried";
}

TEST_F(Outbox, ACashierAddedOfflineTakesTheServersIdWithItsPin) {
  server.stop();
  const qint64 temp = OfflineOutbox::newTempId();
  // Until the server answers, the temporary id as text is the key of both the user and the PIN
  // setting; `extra` carries it along with the write, apart from the request's data.
  const QString localId = QString::number(temp);
  shop.box(boxes::users).put(localId, test::userOf(localId, u"cashier"_s));
  Settings(shop.box(boxes::settings)).put(setting::staffPin(localId), OptionalText(u"salt:digest"_s));
  send(u"post"_s, u"/staff/create-cashier"_s, OfflineOutbox::staffCreateKind,
       {.data = Json{{"name", "Asad"}, {"email", "asad@example.com"}, {"pin", "1234"}},
        .tempId = temp,
        .idPath = u"staff.backend_id"_s,
        .extra = Json{{"localId", localId.toStdString()}}});
  server.start();
  flush();

  QString serverId;
  for (const Json& member : onServer("/staff")["staff"]) {
    if (member["email"] == "asad@example.com") serverId = json::textOf(member["id"]);
  }
  ASSERT_FALSE(serverId.isEmpty());
  EXPECT_EQ(shop.box(boxes::users).get(localId), nullptr);
  ASSERT_NE(shop.box(boxes::users).get(serverId), nullptr);
  EXPECT_EQ(shop.box(boxes::users).get(serverId)->id, serverId);
  EXPECT_EQ(Settings(shop.box(boxes::settings)).get(setting::staffPin(serverId)), u"salt:digest"_s);
  EXPECT_EQ(Settings(shop.box(boxes::settings)).get(setting::staffPin(localId)), std::nullopt);
}

TEST_F(Outbox, TemporaryIdsAndWhereTheyAreRecognised) {
  const qint64 first = OfflineOutbox::newTempId();
  const qint64 second = OfflineOutbox::newTempId();
  EXPECT_LT(first, 0);
  EXPECT_LT(-first, 100'000'000'000);
  // The last two digits tell apart the ids of one millisecond, and dividing by 100 drops them.
  EXPECT_EQ(first / 100, second / 100) << "made in the same millisecond";

  // Ids made while the clock stands still, as a role and its copy made offline, are never the same.
  const ManualClock clock(DateTime::local(2026, 5, 1, 10, 30));
  std::set<qint64> made;
  for (int i = 0; i < 100; ++i) made.insert(OfflineOutbox::newTempId());
  ASSERT_EQ(made.size(), 100u);
  EXPECT_EQ(*made.begin() / 100, *made.rbegin() / 100) << "all of one millisecond";
  // Division rounds toward zero, so -4200 to -4299 all give -42, which is room for 100 ids. The
  // next id would lie from -4300 on and give -43, one less, though the clock hasn't moved.
  EXPECT_EQ(OfflineOutbox::newTempId() / 100, *made.begin() / 100 - 1) << "the next millisecond's, once it is full";

  // Five digits are no temporary id in a body, and such a write goes at once.
  EXPECT_TRUE(send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "A"}, {"qty", -12345}}}));
  EXPECT_FALSE(send(u"post"_s, u"/demands"_s, u"demand"_s, {.data = Json{{"title", "B"}, {"ref", -123456}}}));
}

TEST_F(Outbox, AFlushEndsWithTheSessionButFinishesTheWriteInFlight) {
  server.stop();
  send(u"post"_s, u"/demands"_s, u"first"_s, {.data = Json{{"title", "First"}}});
  send(u"post"_s, u"/demands"_s, u"second"_s, {.data = Json{{"title", "Second"}}});
  server.start();
  server.stall("/demands", 300ms, 1);

  // The task is kept and finished only after the session has changed, so that the first write is
  // still in flight at the switch; the stall gives the time for that.
  QCoro::Task<> flushing = OfflineOutbox::flush();
  signInAs(cashier(), u"cashier"_s);
  test::finish(std::move(flushing));
  EXPECT_EQ(queued(), QStringList{u"second"_s}) << "the first is never sent twice; the second waits";
  EXPECT_EQ(onServer("/demands")["demands"].size(), 1u);
}

TEST_F(Outbox, APrefetchFillsTheCacheAndEndsWithTheSession) {
  test::finish(OfflineOutbox::prefetch());
  for (const std::string path : {"/roles", "/demands", "/hrm/designations", "/hrm/employees", "/hrm/salaries"}) {
    EXPECT_EQ(server.requests(path), 1) << path;
  }
  EXPECT_TRUE(OfflineOutbox::readCache(u"roles"_s).is_object());

  // Roles are asked for first, so the stall holds the prefetch there while the session changes;
  // the other lists then keep their counts from the first run.
  server.stall("/roles", 300ms, 1);
  QCoro::Task<> prefetching = OfflineOutbox::prefetch();
  signInAs(cashier(), u"cashier"_s);
  test::finish(std::move(prefetching));
  EXPECT_EQ(server.requests("/roles"), 2);
  EXPECT_EQ(server.requests("/demands"), 1) << "nothing asked for the session that followed";
  EXPECT_EQ(server.requests("/hrm"), 3);
}

}  // namespace
}  // namespace kelvaro
