/*
 * Runs the sync service from end to end against a test server and checks both what was exchanged
 * and what the service reports: its error, last sync time, running flag and pending count. The
 * fixture puts the records straight into the shop's boxes, sets faults on the server, and then
 * `run()` drives one run to its end. Changes meant for the middle of a run are queued with
 * `meanwhile()` beforehand and fire while `run()` waits. The failing-disk test builds its own
 * server, because the file system has to be passed in at construction.
 */
#include "core/sync/sync_service.h"

#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/services/connectivity_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/util/signal_wait.h"
#include "support/faulty_file_system.h"
#include "support/finish.h"
#include "support/server_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::ServerShop;
using testing::HasSubstr;

class Network final : public NetworkStatus {
public:
  ConnectionKinds kinds = std::vector{ConnectionKind::wifi};
  Signal<ConnectionKinds> changes;

  ConnectionKinds current() override { return kinds; }
  const Signal<ConnectionKinds>& changed() const override { return changes; }
  void set(std::vector<ConnectionKind> now) {
    kinds = std::move(now);
    // `kinds` is set before listeners are told, so one that asks `current()` in its handler gets
    // the same answer.
    changes.notify(kinds);
  }
};

ContactEntry contact(const QString& id, const QString& shopId) {
  ContactEntry contact;
  contact.clientId = id;
  contact.shopId = shopId;
  contact.type = u"customer"_s;
  contact.name = u"Customer "_s + id;
  contact.createdAt = contact.updatedAt = DateTime::local(2026, 3, 9);
  return contact;
}

PhoneRecord unsyncedPhone(const QString& id, const QString& shopId) {
  PhoneRecord phone;
  phone.clientId = id;
  phone.shopId = shopId;
  phone.buyDate = phone.createdAt = phone.updatedAt = DateTime::local(2026, 3, 9);
  return phone;
}

class Syncing : public testing::Test {
protected:
  Syncing() {
    auto status = std::make_unique<Network>();
    // Taken before the move, which leaves `status` null. The object belongs to the connectivity
    // service from then on, and tests use this pointer only to switch the network.
    network = status.get();
    Services::put(std::make_unique<ConnectivityService>(std::move(status)));
    sync = &Services::put(std::make_unique<SyncService>());
  }

  void run() { test::finish(sync->sync()); }
  /// After `delay`, while the run is going on.
  void meanwhile(std::chrono::milliseconds delay, std::function<void()> change) {
    // Fires only while events are processed, so it has to be queued before `run()`, with a delay
    // shorter than the stall it should fall into.
    QTimer::singleShot(delay, std::move(change));
  }

  // Declared ahead of the box references, which are initialised from it. Members are initialised
  // in this order, and the constructor body that registers the services comes after them all.
  ServerShop server;
  Network* network = nullptr;
  SyncService* sync = nullptr;
  Box<ContactEntry>& contacts = server.shop.box(boxes::contacts);
  Box<PhoneRecord>& phones = server.shop.box(boxes::phones);
};

TEST_F(Syncing, ARunSendsWhatChangedAndBringsBackWhatTheServerHas) {
  contacts.put(u"c1"_s, contact(u"c1"_s, server.shopId));
  // Goes to the server by a direct call and not into the local box, so the voucher can only appear
  // locally if the run downloads it.
  server.call("POST", "/vouchers/push",
              {{"vouchers", {{{"client_id", "v1"}, {"type", "receive"}, {"amount", 500}, {"date", "2026-03-08"}}}}});

  run();

  EXPECT_EQ(sync->lastError().value(), std::nullopt);
  EXPECT_EQ(sync->lastSyncAt().value(), test::ShopFixture::startTime());
  EXPECT_FALSE(sync->isSyncing().value());
  EXPECT_TRUE(contacts.get(u"c1"_s)->isSynced);
  ASSERT_NE(server.shop.box(boxes::vouchers).get(u"v1"_s), nullptr);
  EXPECT_EQ(server.shop.box(boxes::vouchers).get(u"v1"_s)->amount, 500);
}

TEST_F(Syncing, ACallDuringARunIsNotQueued) {
  phones.put(u"p1"_s, unsyncedPhone(u"p1"_s, server.shopId));
  // The first push is held for 300 ms, and the trigger at 100 ms therefore lands inside the run.
  server.server.stall("/phones/push", 300ms, 1);
  meanwhile(100ms, [&] {
    EXPECT_TRUE(sync->isSyncing().value());
    sync->triggerSync();
  });

  run();

  EXPECT_EQ(server.server.requests("/phones/pull"), 1) << "one run only";
}

TEST_F(Syncing, OfflineOnlyTheCountIsDoneAndSignedOutNothing) {
  // Bluetooth alone counts as offline: the run counts the one pending phone but sends nothing and
  // leaves no sync time.
  network->set({ConnectionKind::bluetooth});
  phones.put(u"p1"_s, unsyncedPhone(u"p1"_s, server.shopId));
  const int requests = server.server.requests();

  run();
  EXPECT_EQ(sync->pendingCount().value(), 1);
  EXPECT_EQ(sync->lastSyncAt().value(), std::nullopt);

  // Back online, so the ended session is the only thing left that can stop the run. A second phone
  // is waiting, and a count would now give 2 instead of the old 1.
  network->set({ConnectionKind::ethernet});
  server.session.clearSession();
  phones.put(u"p2"_s, unsyncedPhone(u"p2"_s, server.shopId));
  run();
  EXPECT_EQ(sync->pendingCount().value(), 1) << "not even counted";
  EXPECT_EQ(server.server.requests(), requests);
}

TEST_F(Syncing, EveryStepMayFailAndTheRunStillEnds) {
  contacts.put(u"c1"_s, contact(u"c1"_s, server.shopId));
  server.server.stop();

  run();

  EXPECT_EQ(sync->lastSyncAt().value(), std::nullopt) << "a run that reached nothing did not sync";
  EXPECT_FALSE(sync->isSyncing().value());
  EXPECT_THAT(sync->lastError().value().value_or(QString()).toStdString(), HasSubstr(" failed: "));
  EXPECT_FALSE(contacts.get(u"c1"_s)->isSynced);
}

TEST_F(Syncing, AStepPastItsTimeLimitKeepsItsFamilyAwayUntilItEnds) {
  sync->setStepTimeLimit(200ms);
  contacts.put(u"c1"_s, contact(u"c1"_s, server.shopId));
  // The upload is given up after 200 ms, but its request stays out until 800 ms. A contacts
  // download in between could work on records whose upload is still undecided, so it is reported
  // as failed without sending a request.
  server.server.stall("/contacts/push", 800ms, 1);
  // `lastError` holds one value at a time, so every error is collected as it appears. Changes back
  // to no error are skipped.
  std::vector<std::string> errors;
  Connection watching = sync->lastError().changed().connect([&] {
    if (sync->lastError().value()) errors.push_back(sync->lastError().value()->toStdString());
  });

  run();

  EXPECT_THAT(errors, testing::Contains(testing::StartsWith("Contacts upload failed: ")));
  EXPECT_THAT(errors, testing::Contains(testing::StartsWith("Contacts download failed: ")));
  EXPECT_EQ(server.server.requests("/contacts"), 1) << "the download did not start";
  EXPECT_EQ(server.server.requests("/repairs"), 1) << "the steps after it did";

  // Waits a further 800 ms from the end of the run, which is past the moment the held answer is
  // due.
  test::finish([]() -> QCoro::Task<> { co_await sleepFor(800ms); }());
  EXPECT_TRUE(contacts.get(u"c1"_s)->isSynced) << "the late answer was still taken";
  errors.clear();
  sync->setStepTimeLimit(SyncService::stepTimeLimit);
  // With the old request finished and the normal limit back, the contacts steps are free to run
  // again and no step fails.
  run();
  EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(Syncing, ARunIsStaleAfterTwentySeconds) {
  test::finish(sync->syncIfStale());
  const int runs = server.server.requests("/auth/me");
  // At 19 s the last run is still fresh, and one second more makes it stale, so exactly 20 s
  // already counts. `/auth/me` is requested once per run and serves as the run counter.
  server.shop.clock.advance(19s);
  test::finish(sync->syncIfStale());
  EXPECT_EQ(server.server.requests("/auth/me"), runs);
  server.shop.clock.advance(1s);
  test::finish(sync->syncIfStale());
  EXPECT_EQ(server.server.requests("/auth/me"), runs + 1);
}

TEST_F(Syncing, ARunOfASessionThatEndedSendsNothingMore) {
  phones.put(u"p1"_s, unsyncedPhone(u"p1"_s, QString()));
  server.server.stall("/phones/push", 300ms, 1);
  // The new owner signs up at 100 ms, while the answer to the first session's push is due at 300
  // ms. The phone has no shop id that would tie it to the first shop, so only the session check
  // keeps it from being marked.
  meanwhile(100ms, [&] { server.signUpOwner(u"second@example.com"_s); });

  run();

  EXPECT_FALSE(phones.get(u"p1"_s)->isSynced) << "the answer came for a session that is over";
  EXPECT_EQ(sync->lastSyncAt().value(), std::nullopt);
  EXPECT_EQ(server.server.requests("/vouchers"), 0) << "no later group started";
  EXPECT_EQ(server.server.requests("/auth/me"), 0);
}

TEST_F(Syncing, PendingCountsTheShopsOwnChanges) {
  phones.put(u"mine"_s, unsyncedPhone(u"mine"_s, server.shopId));
  phones.put(u"theirs"_s, unsyncedPhone(u"theirs"_s, u"another-shop"_s));
  InstallmentEntry payment;
  payment.clientId = u"i1"_s;
  // A payment is counted by the shop of its phone. This one hangs on the other shop's phone and
  // stays out, which leaves the phone `mine` and the expense: 2. The expense has no `isSynced`
  // entry at all, and that counts as unsynced.
  payment.phoneClientId = u"theirs"_s;
  server.shop.box(boxes::installments).put(u"i1"_s, payment);
  server.shop.box(boxes::expenses).put(u"e1"_s, ValueMap{{u"id"_s, u"e1"_s}, {u"shopId"_s, server.shopId}});

  sync->updatePendingCount();

  EXPECT_EQ(sync->pendingCount().value(), 2);
}

TEST_F(Syncing, RefusedOfflineWritesAreShownOnce) {
  Settings settings(server.shop.box(boxes::settings));
  settings.put(setting::outboxFailed, Json::array({"salary: Not allowed.", "role: The name is taken."}));

  run();
  EXPECT_EQ(sync->lastError().value(), u"Offline changes failed: salary: Not allowed.; role: The name is taken."_s);

  // The second run finds no refused writes to report, so showing them has to take them off the
  // stored list.
  run();
  EXPECT_EQ(sync->lastError().value(), std::nullopt);
}

TEST(SyncingOnAFailingDisk, ADownloadThatCannotBeStoredIsReportedUnderItsLabel) {
  // Declared before the server that uses it, so it is destroyed after it.
  test::FaultyFileSystem disk;
  ServerShop server(30s, disk);
  SyncService& sync = Services::put(std::make_unique<SyncService>());
  server.call("POST", "/vouchers/push",
              {{"vouchers", {{{"client_id", "v1"}, {"type", "receive"}, {"amount", 500}, {"date", "2026-03-08"}}}}});
  std::vector<std::string> errors;
  Connection watching = sync.lastError().changed().connect([&] {
    if (sync.lastError().value()) errors.push_back(sync.lastError().value()->toStdString());
  });
  // Armed only after the server is set up and the voucher pushed, so that the fault is kept for
  // the run and hits the voucher storage alone.
  disk.onlyOn(u"vouchers"_s);
  disk.failAt(1);

  test::finish(sync.sync());

  EXPECT_TRUE(disk.faulted());
  EXPECT_THAT(errors, testing::ElementsAre(testing::StartsWith("Vouchers download failed: ")));
  EXPECT_EQ(sync.lastSyncAt().value(), test::ShopFixture::startTime()) << "the run itself went through";
}

}  // namespace
}  // namespace kelvaro
