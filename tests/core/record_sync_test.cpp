/*
 * Checks RecordSync against a server made of plain functions, so each test decides what is
 * answered and what happens while a request is under way. RecordServer records the requests and
 * plays back pages; the GenericRecords fixture signs a user in, and its push() and pull() run one
 * whole exchange to the end. What was acknowledged and how far each download got is kept in the
 * settings box, which the tests read directly. The last test repeats a download on a disk that
 * fails at a later operation each time.
 */
#include "core/sync/record_sync.h"

#include <deque>
#include <map>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/sync/acknowledged_records.h"
#include "core/sync/record_changes.h"
#include "core/sync/record_kind.h"
#include "core/util/signal_wait.h"
#include "support/faulty_file_system.h"
#include "support/finish.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// The generic endpoints of a shop server, as far as one test needs them: it accepts every record pushed unless
/// told otherwise, and answers downloads from pages the test lines up per kind.
class RecordServer {
public:
  /// Every push body, in order.
  std::vector<Json> pushes;
  /// Every download query, in order.
  std::vector<RecordSync::Query> pulls;
  /// Decides a push's answer; by default every record is synced.
  std::function<Json(const Json& body)> answerPush = [](const Json& body) {
    // The ids listed under "synced" are what the client goes by: a record left out of the list
    // counts as not uploaded.
    Json synced = Json::array();
    for (const Json& record : body["records"]) synced.push_back(record["client_id"]);
    return Json{{"synced", synced}};
  };
  /// The pages each kind answers, one per request; a kind without pages has nothing new.
  std::map<QString, std::deque<Json>> pages;
  /// Runs while a request is in flight, after the event loop had a turn.
  std::function<void()> whileInFlight;

  // The functions hold a pointer to this server, so it has to outlive each RecordSync that uses
  // them. With tolerated set to isNotFound, a 404 is not reported as a failure.
  RecordSync::Transport transport() {
    return {.post = [this](QString path, Json body) { return post(std::move(path), std::move(body)); },
            .get = [this](QString path, RecordSync::Query query) { return get(std::move(path), std::move(query)); },
            .tolerated = &RecordSync::isNotFound};
  }

  // A marker and no real answer: post() and get() throw an ApiError with this status when they
  // meet the "fail" key. It works as an answer to a push and as a page alike.
  static Json failure(int status) { return Json{{"fail", status}}; }

  std::vector<Json> pushesOf(const std::string& kind) const {
    std::vector<Json> found;
    for (const Json& body : pushes) {
      if (body["kind"] == kind) found.push_back(body);
    }
    return found;
  }

private:
  QCoro::Task<Json> post(QString path, Json body) {
    EXPECT_EQ(path, u"/records/push"_s);
    // Noted before the wait, so pushes counts attempts, including those that fail afterwards.
    pushes.push_back(body);
    co_await inFlight();
    const Json answer = answerPush(body);
    if (answer.contains("fail")) throw errorOf(answer["fail"].get<int>());
    co_return answer;
  }

  QCoro::Task<Json> get(QString path, RecordSync::Query query) {
    EXPECT_EQ(path, u"/records"_s);
    pulls.push_back(query);
    co_await inFlight();
    // Relies on the kind being the first pair of the query. For a kind no test lined up, the
    // lookup makes an empty queue, which leads to the empty answer below.
    std::deque<Json>& waiting = pages[query.front().second];
    if (waiting.empty()) co_return Json{{"records", Json::array()}, {"has_more", false}, {"server_time", "T-end"}};
    // Copied, since pop_front() destroys the page it came from.
    const Json page = waiting.front();
    waiting.pop_front();
    if (page.contains("fail")) throw errorOf(page["fail"].get<int>());
    co_return page;
  }

  QCoro::Task<> inFlight() {
    // Even a wait of 0 ms goes back to the event loop, so the caller is really suspended when the
    // hook runs. The hook runs for each request, whatever its kind.
    co_await sleepFor(0ms);
    if (whileInFlight) whileInFlight();
  }

  static ApiError errorOf(int status) {
    return {ApiErrorKind::badResponse, u"refused"_s, ApiResponse{.status = status, .body = Json::object()}};
  }
};

// The same arguments give equal invoices. The tests rely on that when they use a second call as
// the server's copy of a stored one.
Invoice invoiceOf(const QString& id, const QString& shopId = u"shop1"_s) {
  Invoice invoice;
  invoice.clientId = id;
  invoice.shopId = shopId;
  invoice.number = u"INV-2026-"_s + id;
  invoice.date = DateTime::local(2026, 3, 9, 10, 0);
  invoice.total = 1'000;
  return invoice;
}

Json jsonOf(const Invoice& invoice) {
  return invoice.toJson();
}

Json pageOf(std::vector<Json> records, Json more = Json::object()) {
  Json page{{"records", std::move(records)}, {"has_more", false}, {"server_time", "T1"}};
  // Overrides the defaults: {"has_more", true} in more turns a last page into one with a
  // successor.
  for (const auto& [key, value] : more.items()) page[key] = value;
  return page;
}

QStringList clientIdsIn(const Json& body) {
  QStringList ids;
  for (const Json& record : body["records"]) ids.push_back(json::textOf(record["client_id"]));
  return ids;
}

class GenericRecords : public testing::Test {
protected:
  void SetUp() override { test::signIn(shop, test::userOf(u"7"_s, u"owner"_s)); }

  RecordSync exchange(RecordChanges* changes = nullptr) {
    // Built anew for each push or pull, so it takes the session of that moment; a test can sign
    // another user in between two calls.
    return {shop.dovra, server.transport(), SessionScope::current(), changes};
  }
  void push(RecordChanges* changes = nullptr) { test::finish(exchange(changes).pushAll()); }
  void pull() { test::finish(exchange().pullAll()); }

  Box<Invoice>& invoices() { return shop.box(boxes::invoices); }
  Box<Value>& settings() { return shop.box(boxes::settings); }

  test::ShopFixture shop;
  RecordServer server;
};

TEST_F(GenericRecords, ChangedRecordsOfTheShopGoUpOnceAndNothingElseIsSent) {
  invoices().put(u"a"_s, invoiceOf(u"a"_s));
  invoices().put(u"b"_s, invoiceOf(u"b"_s));
  invoices().put(u"other"_s, invoiceOf(u"other"_s, u"shop2"_s));

  push();
  ASSERT_EQ(server.pushes.size(), 1u) << "only invoices are changed";
  EXPECT_EQ(server.pushes[0]["kind"], "invoices");
  EXPECT_EQ(clientIdsIn(server.pushes[0]), (QStringList{u"a"_s, u"b"_s})) << "another shop's invoice stays here";
  EXPECT_EQ(server.pushes[0]["records"][0], jsonOf(invoiceOf(u"a"_s)));

  // Acknowledgements are kept in the settings box, so an unchanged revision shows that a push with
  // nothing to send does not write them again.
  const quint64 before = settings().revision();
  push();
  EXPECT_EQ(server.pushes.size(), 1u) << "acknowledged records do not go again";
  EXPECT_EQ(settings().revision(), before) << "and nothing is written";

  invoices().update(u"b"_s, [](Invoice& invoice) { invoice.note = u"paid later"_s; });
  push();
  ASSERT_EQ(server.pushes.size(), 2u);
  EXPECT_EQ(clientIdsIn(server.pushes[1]), QStringList{u"b"_s});
}

TEST_F(GenericRecords, AFailedBatchGoesAgainWhileTheOthersAreAcknowledged) {
  for (int i = 0; i < 450; ++i) {
    // Padded to three digits, so that the order of the ids as text is also their order as numbers.
    const QString id = u"inv-%1"_s.arg(i, 3, 10, QChar(u'0'));
    invoices().put(id, invoiceOf(id));
  }
  int batch = 0;
  // accept takes a copy of the default answer before the assignment replaces it; without the copy
  // the new function would have nothing to fall back on.
  server.answerPush = [&, accept = server.answerPush](const Json& body) {
    // batch is not reset for the second push(), whose batches are 4 and 5 and get the ordinary
    // answer.
    if (++batch == 2) return RecordServer::failure(500);
    Json answer = accept(body);
    if (batch == 3) answer["synced"].erase(answer["synced"].begin());  // the server passed over one record
    return answer;
  };

  // 450 invoices make batches of 200, 200 and 50. The error of the second is held back until the
  // third has gone.
  EXPECT_THROW(push(), ApiError);
  ASSERT_EQ(server.pushes.size(), 3u) << "every batch was tried";
  EXPECT_EQ(server.pushes[0]["records"].size(), 200u);
  EXPECT_EQ(server.pushes[1]["records"].size(), 200u);
  EXPECT_EQ(server.pushes[2]["records"].size(), 50u);

  push();
  ASSERT_EQ(server.pushes.size(), 5u);
  // 201 records are left, the 200 of the failed batch and inv-400, the first of the third. They
  // need two pushes, so the ids of both are joined.
  QStringList again = clientIdsIn(server.pushes[1]);
  again.push_back(u"inv-400"_s);
  EXPECT_EQ(clientIdsIn(server.pushes[3]) + clientIdsIn(server.pushes[4]), again)
      << "the failed batch and the record left out of 'synced'";
}

TEST_F(GenericRecords, AnUploadWithTheChangesFollowedEncodesOnlyWhatChanged) {
  // Made before the first put, so that it follows the box from the start.
  RecordChanges changes(shop.dovra);
  for (const QString& id : {u"a"_s, u"b"_s, u"c"_s}) invoices().put(id, invoiceOf(id));
  push(&changes);
  ASSERT_EQ(server.pushes.size(), 1u);

  // An edit just before the upload goes; one made while its push is in flight stays changed, for what went up is
  // not what is stored now.
  invoices().update(u"c"_s, [](Invoice& invoice) { invoice.total = 2'000; });
  // Edits once, during the first request, and takes itself away, so that later requests are left
  // alone.
  server.whileInFlight = [&] {
    invoices().update(u"c"_s, [](Invoice& invoice) { invoice.total = 3'000; });
    server.whileInFlight = nullptr;
  };
  push(&changes);
  ASSERT_EQ(server.pushes.size(), 2u);
  EXPECT_EQ(server.pushes[1]["records"][0]["total"], 2'000);

  push(&changes);
  ASSERT_EQ(server.pushes.size(), 3u);
  EXPECT_EQ(clientIdsIn(server.pushes[2]), QStringList{u"c"_s});
  EXPECT_EQ(server.pushes[2]["records"][0]["total"], 3'000);

  // Records that a download stored, and those of another shop, are no changes.
  server.pages[u"invoices"_s].push_back(pageOf({jsonOf(invoiceOf(u"d"_s))}));
  // This download is not told of changes, though changes still follows the box it writes to. The
  // push below has to find that d is stored just as it was received.
  pull();
  invoices().put(u"x"_s, invoiceOf(u"x"_s, u"shop2"_s));
  push(&changes);
  EXPECT_EQ(server.pushes.size(), 3u);
}

TEST_F(GenericRecords, TheFirstDownloadAsksForEverythingAndLaterOnesGoOnFromTheShopsCursors) {
  // The first page says more is to come, so its last_at and last_id become the next query's since
  // and after_id. The second ends the list: its server_time is kept as the new since, and the
  // after cursor goes.
  server.pages[u"invoices"_s] = {
      pageOf({jsonOf(invoiceOf(u"a"_s))}, {{"has_more", true}, {"last_id", 41}, {"last_at", "T0"}}),
      pageOf({jsonOf(invoiceOf(u"b"_s))}, {{"server_time", "T1"}}),
  };
  pull();
  // A pull asks for other kinds as well, so the invoice queries are picked out.
  const auto invoicePulls = [&] {
    std::vector<RecordSync::Query> found;
    for (const auto& query : server.pulls) {
      if (query.front().second == u"invoices"_s) found.push_back(query);
    }
    return found;
  };
  ASSERT_EQ(invoicePulls().size(), 2u);
  EXPECT_EQ(invoicePulls()[0], (RecordSync::Query{{u"kind"_s, u"invoices"_s}}));
  EXPECT_EQ(invoicePulls()[1],
            (RecordSync::Query{{u"kind"_s, u"invoices"_s}, {u"since"_s, u"T0"_s}, {u"after_id"_s, u"41"_s}}));
  EXPECT_TRUE(invoices().containsKey(u"a"_s) && invoices().containsKey(u"b"_s));
  // The key holds kind and shop, which gives each shop on the machine its own place in the
  // download.
  EXPECT_EQ(settings().get(u"rs_since_invoices_shop1"_s, Value()), Value(u"T1"_s));
  EXPECT_FALSE(settings().containsKey(u"rs_after_invoices_shop1"_s));

  pull();
  EXPECT_EQ(invoicePulls().back(), (RecordSync::Query{{u"kind"_s, u"invoices"_s}, {u"since"_s, u"T1"_s}}));

  // Another shop on the machine starts from the beginning.
  test::signIn(shop, [] {
    UserModel user = test::userOf(u"8"_s, u"owner"_s);
    user.shopId = u"shop2"_s;
    return user;
  }());
  // There is no cursor stored for shop2, so the query names the kind and nothing else.
  pull();
  EXPECT_EQ(invoicePulls().back(), (RecordSync::Query{{u"kind"_s, u"invoices"_s}}));
}

TEST_F(GenericRecords, TwentyPagesAtMostAndTheCursorsLeadTheNextRun) {
  // Pages 0 to 19 are read and page 20 stays in the queue. The list is not at its end, so both
  // cursors keep the values of page 19, and the next run can go on from there.
  for (int i = 0; i < 21; ++i) {
    server.pages[u"products"_s].push_back(
        pageOf({}, {{"has_more", true}, {"last_id", "p" + std::to_string(i)}, {"last_at", "T" + std::to_string(i)}}));
  }
  pull();
  EXPECT_EQ(server.pages[u"products"_s].size(), 1u) << "the 21st page waits for the next run";
  EXPECT_EQ(settings().get(u"rs_since_products_shop1"_s, Value()), Value(u"T19"_s));
  EXPECT_EQ(settings().get(u"rs_after_products_shop1"_s, Value()), Value(u"p19"_s));
}

TEST_F(GenericRecords, ADownloadReplacesALocalChangeOnlyWhereTheKindPrefersTheServers) {
  // Uploads everything, so that stored and acknowledged state agree and only the edits made after
  // it count as local changes.
  const auto acknowledge = [&] {
    server.pages.clear();
    push();
  };
  invoices().put(u"kept"_s, invoiceOf(u"kept"_s));
  invoices().put(u"cancelled"_s, invoiceOf(u"cancelled"_s));
  invoices().put(u"plain"_s, invoiceOf(u"plain"_s));
  Cheque cheque;
  cheque.clientId = u"ch"_s;
  cheque.shopId = u"shop1"_s;
  cheque.updatedAt = DateTime::local(2026, 3, 9, 9, 0);
  shop.box(boxes::cheques).put(u"ch"_s, cheque);
  AuditEvent event;
  event.clientId = u"au"_s;
  event.shopId = u"shop1"_s;
  event.summary = u"Sold a phone"_s;
  shop.box(boxes::auditEvents).put(u"au"_s, event);
  acknowledge();

  // Local changes, none of them acknowledged.
  invoices().update(u"kept"_s, [](Invoice& invoice) { invoice.note = u"local"_s; });
  invoices().update(u"cancelled"_s, [](Invoice& invoice) { invoice.note = u"local"_s; });
  // Changes the number without touching updatedAt, so the local cheque and the server's keep the
  // same time and the tie has to be settled.
  shop.box(boxes::cheques).update(u"ch"_s, [](Cheque& local) { local.number = u"local"_s; });
  shop.box(boxes::auditEvents).update(u"au"_s, [](AuditEvent& local) { local.summary = u"local"_s; });

  Invoice there = invoiceOf(u"kept"_s);
  there.note = u"server"_s;
  Invoice cancelled = invoiceOf(u"cancelled"_s);
  // The server's copy is cancelled while the local one has an edited note. The cancelling has to
  // win, and the note is lost with it.
  cancelled.isCancelled = true;
  Invoice plain = invoiceOf(u"plain"_s);
  plain.note = u"server"_s;
  Cheque sameTime = cheque;
  sameTime.number = u"server"_s;
  AuditEvent theirs = event;
  theirs.summary = u"server"_s;
  server.pages[u"invoices"_s].push_back(pageOf({jsonOf(there), jsonOf(cancelled), jsonOf(plain)}));
  server.pages[u"cheques"_s].push_back(pageOf({sameTime.toJson()}));
  server.pages[u"audit_events"_s].push_back(pageOf({theirs.toJson()}));
  pull();

  EXPECT_EQ(invoices().get(u"kept"_s)->note, u"local"_s) << "not cancelled there: the local edit stays";
  EXPECT_TRUE(invoices().get(u"cancelled"_s)->isCancelled) << "cancelled there wins";
  EXPECT_EQ(invoices().get(u"plain"_s)->note, u"server"_s) << "unchanged here: the server's copy";
  EXPECT_EQ(shop.box(boxes::cheques).get(u"ch"_s)->number, u"local"_s) << "an equal update time keeps the local copy";
  EXPECT_EQ(shop.box(boxes::auditEvents).get(u"au"_s)->summary, u"local"_s) << "audit events have no merge";

  push();
  const auto sent = server.pushesOf("invoices");
  ASSERT_FALSE(sent.empty());
  // The last push is the one to look at, since acknowledge() sent invoices earlier.
  EXPECT_EQ(clientIdsIn(sent.back()), QStringList{u"kept"_s}) << "what came down is acknowledged";
}

TEST_F(GenericRecords, ARecordReceivedAgainWritesNothingAndOneWithoutShopTakesTheSessions) {
  Json element = jsonOf(invoiceOf(u"a"_s));
  element.erase("shop_id");
  Json wrongType = jsonOf(invoiceOf(u"w"_s));
  wrongType["total"] = "lots";
  Json longId = jsonOf(invoiceOf(QString(300, u'x')));
  Json noId = jsonOf(invoiceOf(u"n"_s));
  noId.erase("client_id");
  // Two elements that are no objects, a total of the wrong type, an id of 300 characters and a
  // missing id are passed over one at a time; the good record behind them must still be stored.
  server.pages[u"invoices"_s] = {pageOf({42, "text", wrongType, longId, noId, element}), pageOf({element})};
  pull();
  EXPECT_EQ(invoices().length(), 1) << "what cannot be read is passed over";
  ASSERT_NE(invoices().get(u"a"_s), nullptr);
  EXPECT_EQ(invoices().get(u"a"_s)->shopId, u"shop1"_s);

  const quint64 before = invoices().revision();
  // The element again comes without a shop. It has to be completed before it is compared, or it
  // would differ from the stored invoice and be written a second time.
  pull();
  EXPECT_EQ(invoices().revision(), before) << "the same record is not written again";
  // The stored invoice has a shop id that the received one lacked, and still it must not count as
  // a local change.
  push();
  EXPECT_TRUE(server.pushesOf("invoices").empty());
}

TEST_F(GenericRecords, PagesStoredBeforeALaterFailureStayAcknowledged) {
  // The first page is stored and acknowledged before the second one fails. As the cursors have not
  // moved, the next run starts over and may receive that page again, which does no harm because an
  // equal record is not written.
  server.pages[u"invoices"_s] = {
      pageOf({jsonOf(invoiceOf(u"a"_s))}, {{"has_more", true}, {"last_id", "a"}, {"last_at", "T0"}}),
      RecordServer::failure(503),
  };
  EXPECT_THROW(pull(), ApiError) << "a failed download is reported";
  EXPECT_TRUE(invoices().containsKey(u"a"_s));
  EXPECT_FALSE(settings().containsKey(u"rs_since_invoices_shop1"_s)) << "the cursors stay as they were";

  push();
  EXPECT_TRUE(server.pushesOf("invoices").empty()) << "the first page's records are not changes of ours";
}

TEST_F(GenericRecords, NotFoundIsQuietButAnyOtherFailureIsThrownAfterEveryKind) {
  server.pages[u"products"_s].push_back(RecordServer::failure(404));
  server.pages[u"invoices"_s].push_back(RecordServer::failure(500));
  server.pages[u"audit_events"_s].push_back(pageOf({}));
  try {
    pull();
    FAIL() << "the 500 after the 404 must be reported";
  } catch (const ApiError& error) {
    // The 404 for products came first and must neither end the run nor take the place of the 500.
    EXPECT_EQ(error.status(), 500);
  }
  EXPECT_EQ(server.pages[u"audit_events"_s].size(), 0u) << "the last kind was still asked";

  server.pages[u"products"_s].push_back(RecordServer::failure(404));
  EXPECT_NO_THROW(pull());

  // A page of the wrong shape ends its kind quietly, with its cursors kept.
  settings().put(u"rs_since_loans_shop1"_s, u"T5"_s);
  // "records" is text where a list belongs. The server time T9 must not be kept, or whatever
  // changed between T5 and T9 would not be asked for again.
  server.pages[u"loans"_s].push_back(Json{{"records", "none"}, {"server_time", "T9"}});
  EXPECT_NO_THROW(pull());
  EXPECT_EQ(settings().get(u"rs_since_loans_shop1"_s, Value()), Value(u"T5"_s));
}

TEST_F(GenericRecords, NothingOfALateAnswerIsStoredOnceTheSessionIsAnother) {
  invoices().put(u"a"_s, invoiceOf(u"a"_s));
  // The session ends while the answer is on its way. The exchange holds the scope it was started
  // with, which is no longer the current one when the answer arrives.
  server.whileInFlight = [&] { test::sessionOf(shop).clearSession(); };
  push();
  EXPECT_EQ(server.pushes.size(), 1u) << "no further request";
  test::signIn(shop, test::userOf(u"7"_s, u"owner"_s));
  server.whileInFlight = nullptr;
  push();
  EXPECT_EQ(server.pushes.size(), 2u) << "the late answer acknowledged nothing";

  server.pages[u"invoices"_s].push_back(pageOf({jsonOf(invoiceOf(u"b"_s))}));
  // The sign-in happens during the first request, so the pull stops after that one and does not
  // ask for the other kinds.
  server.whileInFlight = [&] { test::signIn(shop, test::userOf(u"9"_s, u"cashier"_s)); };
  pull();
  EXPECT_FALSE(invoices().containsKey(u"b"_s));
  EXPECT_EQ(server.pulls.size(), 1u);
}

TEST_F(GenericRecords, TheStateOfOlderVersionsBecomesDigestsOnce) {
  invoices().put(u"a"_s, invoiceOf(u"a"_s));
  invoices().put(u"b"_s, invoiceOf(u"b"_s));
  // The older form is one setting per kind, a JSON object from client id to the text that was
  // pushed. The text for a matches what the invoice encodes to now; the one for b does not, so b
  // has to go up.
  const Json legacy{{"a", compactText(jsonOf(invoiceOf(u"a"_s))).toStdString()}, {"b", "{\"client_id\":\"b\"}"}};
  settings().put(u"rs_pushed_invoices"_s, QString::fromStdString(legacy.dump()));

  push();
  EXPECT_FALSE(settings().containsKey(u"rs_pushed_invoices"_s));
  ASSERT_EQ(server.pushes.size(), 1u);
  EXPECT_EQ(clientIdsIn(server.pushes[0]), QStringList{u"b"_s}) << "a was acknowledged as it is";
  // The new form has a key for each record, and a gets one although it was not sent.
  EXPECT_TRUE(settings().containsKey(AcknowledgedRecords::keyFor(u"invoices"_s, u"a"_s)));
}

// A download whose writes the disk fails at any step is reported, moves the cursors on only past what was kept, and
// comes in whole once the disk is well again.
TEST(GenericRecordsOnAFailingDisk, ADownloadTheDiskFailsIsReportedAndComesInOnTheNextRun) {
  // Counts the downloads that were reported as failed, so that the test cannot pass without having
  // seen one.
  int failures = 0;
  for (int n = 1;; ++n) {
    // Disk, shop and server are new in each round, so what an earlier fault left behind has no
    // part in the next.
    test::FaultyFileSystem disk;
    test::ShopFixture shop(disk);
    test::signIn(shop, test::userOf(u"7"_s, u"owner"_s));
    RecordServer server;
    server.pages[u"invoices"_s] = {pageOf({jsonOf(invoiceOf(u"a"_s))})};
    RecordSync exchange{shop.dovra, server.transport(), SessionScope::current(), nullptr};
    // Set after the sign-in, so the fault is aimed at the download's own disk operations.
    disk.failAt(n);
    bool threw = false;
    try {
      test::finish(exchange.pullAll());
    } catch (const std::exception&) {
      threw = true;
    }
    // Read while the fault is still set, before failAt(0) switches it off.
    const bool faulted = disk.faulted();
    disk.failAt(0);
    // The download finished without reaching operation n, so the faults have been through all its
    // steps and the loop can end.
    if (!faulted) {
      EXPECT_FALSE(threw);
      EXPECT_TRUE(shop.box(boxes::invoices).containsKey(u"a"_s));
      break;
    }
    if (!threw) continue;  // the store rode the fault out
    ++failures;
    const bool kept = shop.box(boxes::invoices).containsKey(u"a"_s);
    // A cursor without its record would be the bad outcome: the next run would ask for what came
    // later, and the invoice would not be sent again.
    EXPECT_TRUE(kept || !shop.box(boxes::settings).containsKey(u"rs_since_invoices_shop1"_s)) << n;
    // The first run took the page from the queue. When the invoice was not kept, the page is lined
    // up again, as a server would send it for a cursor that has not moved.
    if (!kept) server.pages[u"invoices"_s] = {pageOf({jsonOf(invoiceOf(u"a"_s))})};
    test::finish(exchange.pullAll());
    EXPECT_TRUE(shop.box(boxes::invoices).containsKey(u"a"_s)) << n;
  }
  EXPECT_GT(failures, 0);
}
}  // namespace
}  // namespace kelvaro
