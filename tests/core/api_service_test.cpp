/*
 * Drives the real `ApiService` over HTTP against a local development server that can be told to
 * fail, stall, drop or garble its answers. A test usually signs in through the fixture, makes the
 * client with `client`, sets up the server's misbehaviour and then waits for the request with
 * `QCoro::waitFor`. The results show which kind of failure reaches the caller, when a 401 ends the
 * session, what is logged, and how pages and downloads arrive. `signOuts` counts the calls of the
 * signed-out hook and is how tests tell one sign-out from several.
 */
#include "core/services/api_service.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/services/auth_service.h"
#include "support/captured_log.h"
#include "support/dev_server.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// Runs the event loop for a while, so that requests in flight make progress.
void spin(std::chrono::milliseconds duration) {
  // A nested loop rather than a sleep: a sleeping thread would handle no network events, and the
  // requests would stand still.
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
}

using test::CapturedLog;

// `server` is declared before `shop`, so it is destroyed after it and can still be reached while
// the shop is torn down.
class ServerClient : public testing::Test {
protected:
  ApiService& client(ApiService::Options options = {}) {
    // Only an empty address is filled in, so a test may point the client elsewhere by giving its
    // own.
    if (options.baseUrl.isEmpty()) options.baseUrl = server.baseUrl();
    test::sessionOf(shop);
    auto& api = Services::put(std::make_unique<ApiService>(std::move(options)));
    // The hook captures the fixture and counts every call, so a test that expects one sign-out
    // also catches a second.
    api.setSignedOutHook([this] { ++signOuts; });
    return api;
  }

  /// Signs the owner in on this machine with the server's token.
  AuthService& signInAs(const test::DevServer::Account& account) {
    AuthService& session = test::sessionOf(shop);
    session.saveSession(
        {.token = account.token, .userId = account.userId, .shopId = account.shopId, .role = u"owner"_s});
    return session;
  }

  test::DevServer server;
  test::ShopFixture shop;
  int signOuts = 0;
};

TEST_F(ServerClient, SendsTheSessionsTokenAndDecodesTheAnswer) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInAs(owner);
  ApiService& api = client();

  const auto me = QCoro::waitFor(api.get(u"/auth/me"_s));
  ASSERT_TRUE(me.has_value()) << me.error().what();
  EXPECT_EQ(me->status, 200);
  EXPECT_EQ(me->body["user"]["email"], "owner@example.com");
  EXPECT_EQ(me->body["shop"]["name"], "City Mobiles");

  // The price is 2^53 + 1, the first whole number a double cannot hold: read as a double it would
  // come back as 9007199254740992.
  const auto pushed = QCoro::waitFor(
      api.post(u"/phones/push"_s,
               Json{{"phones", {{{"client_id", "p1"}, {"brand", "Tecno"}, {"price", 9'007'199'254'740'993}}}}}));
  ASSERT_TRUE(pushed.has_value());
  EXPECT_EQ(pushed->body["synced"], Json({"p1"}));
  const auto pulled = QCoro::waitFor(api.get(u"/phones/pull"_s, {{u"limit"_s, u"500"_s}}));
  ASSERT_TRUE(pulled.has_value());
  EXPECT_EQ(pulled->body["phones"][0]["price"], 9'007'199'254'740'993) << "integers keep their 64 bits";
}

TEST_F(ServerClient, TellsFailuresApartByKindAndAnswer) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInAs(owner);
  // The short receive timeout lets the stalled answer below, held for two seconds, fail after 300
  // ms.
  ApiService& api = client({.connectTimeout = 2000ms, .receiveTimeout = 300ms});

  const auto missing = QCoro::waitFor(api.get(u"/no-such-path"_s));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind(), ApiErrorKind::badResponse);
  EXPECT_EQ(missing.error().status(), 404);
  EXPECT_FALSE(missing.error().isOffline());

  // The last argument limits the fault to one request, so the next step on the same path starts
  // with a server that behaves.
  server.fail("/brands", 503, 1);
  const auto failing = QCoro::waitFor(api.get(u"/brands"_s));
  ASSERT_FALSE(failing.has_value());
  EXPECT_EQ(failing.error().status(), 503);
  EXPECT_TRUE(failing.error().response()->body.is_object()) << "the answer's body comes with the failure";

  server.answerRubbish("/brands", 1);
  const auto rubbish = QCoro::waitFor(api.get(u"/brands"_s));
  ASSERT_TRUE(rubbish.has_value()) << "a 200 is a success whatever its body";
  EXPECT_TRUE(rubbish->body.is_string()) << "a body that is not JSON reaches the caller as a wrong shape";

  server.stall("/brands", 2s, 1);
  const auto stalled = QCoro::waitFor(api.get(u"/brands"_s));
  ASSERT_FALSE(stalled.has_value());
  EXPECT_EQ(stalled.error().kind(), ApiErrorKind::receiveTimeout);
  EXPECT_TRUE(stalled.error().isOffline());

  // Stopping comes last, because no step after it could get an answer. With nothing listening the
  // connection itself fails, so there is no HTTP status and `status()` is 0.
  server.stop();
  const auto unreachable = QCoro::waitFor(api.get(u"/brands"_s));
  ASSERT_FALSE(unreachable.has_value());
  EXPECT_EQ(unreachable.error().kind(), ApiErrorKind::connectionError);
  EXPECT_EQ(unreachable.error().status(), 0);
  EXPECT_TRUE(test::sessionOf(shop).isLoggedIn().value()) << "being offline signs nobody out";
}

TEST_F(ServerClient, AnAnswerLostAfterTheServerDidTheWorkFailsWithoutAnAnswer) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInAs(owner);
  ApiService& api = client({.connectTimeout = 2000ms, .receiveTimeout = 300ms});
  // Each push carries its own `client_id`, so the two vouchers can be told apart on the server and
  // count as two.
  const auto push = [&](const char* id) {
    return QCoro::waitFor(api.post(u"/vouchers/push"_s, Json{{"vouchers", {{{"client_id", id}}}}}));
  };

  server.dropAnswer("/vouchers/push", 1);
  const auto dropped = push("v1");
  ASSERT_FALSE(dropped.has_value());
  EXPECT_EQ(dropped.error().kind(), ApiErrorKind::connectionError);
  EXPECT_TRUE(dropped.error().isOffline());

  // The answer comes 1500 ms late against a timeout of 300 ms, so the client has given up before
  // it arrives.
  server.answerLate("/vouchers/push", 1500ms, 1);
  const auto late = push("v2");
  ASSERT_FALSE(late.has_value());
  EXPECT_EQ(late.error().kind(), ApiErrorKind::receiveTimeout);

  // Asked of the server directly, past the client under test. Both vouchers are there although
  // both calls failed, so a caller must not read such a failure as proof that nothing was written.
  const auto stored = server.call("GET", "/vouchers", {}, owner.token).second["vouchers"];
  ASSERT_EQ(stored.size(), 2u) << "both reached the server";
}

TEST_F(ServerClient, RefusesToSendTheShopsDataToAPlainRemoteAddress) {
  // The account is made up on the spot, with no server behind it; being signed in gives the client
  // a token that it could send.
  signInAs({.token = u"jwt"_s, .userId = u"1"_s, .shopId = u"1"_s});
  ApiService& api = client({.baseUrl = QUrl(u"http://shop.example.com/api/v1"_s)});
  const auto result = QCoro::waitFor(api.get(u"/auth/me"_s));
  ASSERT_FALSE(result.has_value());
  // The kind is `unknown` and not `connectionError`, which sets the refusal apart from a server
  // that could not be reached.
  EXPECT_EQ(result.error().kind(), ApiErrorKind::unknown);
}

// One row of the 401 table: the path that is refused, whether the session was made offline, and
// whether the refusal must end it.
struct UnauthorizedCase {
  const char* path;
  bool offlineSession;
  bool signsOut;
};

TEST_F(ServerClient, A401EndsTheSessionOnceUnlessItAnsweredASignInOrAnOfflineSession) {
  // A 401 from the first four paths answers the sign-in attempt itself and says nothing about the
  // session. `/auth/cashier-login` looks alike but does end it, as an ordinary path does. The last
  // two rows share a path and differ only in the session, so the offline one alone explains the
  // different outcome.
  const UnauthorizedCase cases[] = {
      {"/auth/login", false, false},           {"/auth/register", false, false},
      {"/auth/forgot-password", false, false}, {"/auth/google/callback", false, false},
      {"/auth/cashier-login", false, true},    {"/phones/push", false, true},
      {"/phones/push", true, false},
  };
  const auto owner = server.createOwner(u"owner@example.com"_s);
  ApiService& api = client();
  for (const UnauthorizedCase& refusal : cases) {
    SCOPED_TRACE(refusal.path);
    // Signed in anew for every row, since the row before may have ended the session.
    AuthService& session = signInAs(owner);
    if (refusal.offlineSession) {
      // Replaces the session just saved by one with a `local_` token, the kind the client must not
      // end on a 401.
      session.saveSession({.token = u"local_7"_s, .userId = u"7"_s, .shopId = owner.shopId, .role = u"cashier"_s});
    }
    // Reset for each row, as the counter otherwise carries over and the expected 0 or 1 would not
    // hold.
    signOuts = 0;
    server.fail(refusal.path, 401, 1);
    const auto result = QCoro::waitFor(api.post(QString::fromLatin1(refusal.path), Json::object()));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status(), 401) << "the caller still gets its 401";
    EXPECT_EQ(!session.isLoggedIn().value(), refusal.signsOut);
    EXPECT_EQ(signOuts, refusal.signsOut ? 1 : 0);
  }
}

TEST_F(ServerClient, ABurstOf401sSignsOutOnce) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInAs(owner);
  ApiService& api = client();
  // Given no count, so that both requests below are refused.
  server.fail("/phones", 401);

  // Both requests are started before either is waited for, so each goes out while the session is
  // still alive. Waiting for the first one here would end the session before the second was sent,
  // and the burst would not be tested.
  auto first = api.get(u"/phones/pull"_s);
  auto second = api.get(u"/phones/pull"_s);
  EXPECT_FALSE(QCoro::waitFor(first).has_value());
  EXPECT_FALSE(QCoro::waitFor(second).has_value());
  EXPECT_EQ(signOuts, 1);
  EXPECT_FALSE(test::sessionOf(shop).isLoggedIn().value());
}

TEST_F(ServerClient, ALate401OfAnEarlierSessionLeavesTheNewOneSignedIn) {
  const auto first = server.createOwner(u"first@example.com"_s);
  const auto second = server.createOwner(u"second@example.com"_s, u"Second Shop"_s);
  AuthService& session = signInAs(first);
  ApiService& api = client();
  // The two faults work together on one request: its 401 is held back for 400 ms, which leaves
  // time to change the session meanwhile.
  server.stall("/auth/me", 400ms, 1);
  server.fail("/auth/me", 401, 1);

  auto late = api.get(u"/auth/me"_s);
  // The wait has to stay well under the 400 ms stall, so that the second owner signs in before the
  // first one's refusal arrives.
  spin(150ms);  // the request is on its way with the first token
  signInAs(second);
  EXPECT_FALSE(QCoro::waitFor(late).has_value());
  EXPECT_TRUE(session.isLoggedIn().value());
  // The user id is checked too, as being signed in alone would not show whose session survived.
  EXPECT_EQ(session.userId().value(), second.userId);
  EXPECT_EQ(signOuts, 0);
}

TEST_F(ServerClient, GoesOutWithoutAuthorizationWhileNobodyIsSignedIn) {
  server.createOwner(u"owner@example.com"_s);
  ApiService& api = client();
  const auto me = QCoro::waitFor(api.get(u"/auth/me"_s));
  ASSERT_FALSE(me.has_value());
  EXPECT_EQ(me.error().status(), 401);
  // There is no session to end, so the refusal must not call the hook.
  EXPECT_EQ(signOuts, 0);
}

TEST_F(ServerClient, LogsEachRequestAndFailureWithoutTheTokenOrTheQuery) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInAs(owner);
  ApiService& api = client();
  server.fail("/phones/pull", 500, 1);
  // Set up after the sign-in and just before the request, so that the text holds this request's
  // lines and no earlier ones.
  const CapturedLog log;
  (void)QCoro::waitFor(api.get(u"/phones/pull"_s, {{u"since"_s, u"secret-cursor"_s}}));

  // The address is expected in the log up to its path; the checks below make sure that the query's
  // value and the token are left out of both lines.
  EXPECT_TRUE(log.text().contains(u"[API] GET "_s + server.baseUrl().toString() + u"/phones/pull"_s))
      << log.text().toStdString();
  EXPECT_TRUE(log.text().contains(u"[API ERROR] type=badResponse status=500 url="_s)) << log.text().toStdString();
  EXPECT_FALSE(log.text().contains(owner.token));
  EXPECT_FALSE(log.text().contains(u"secret-cursor"_s));
}

// Over a megabyte: more than the client holds at once, so that it is taken in as it arrives.
TEST_F(ServerClient, DecodesALargePageOffTheUiThread) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInAs(owner);
  ApiService& api = client();
  Json phones = Json::array();
  // 800 phones with 2,000 characters of notes each make about 1.6 million characters, enough to
  // pass the megabyte.
  for (int i = 0; i < 800; ++i) {
    phones.push_back({{"client_id", "phone-" + std::to_string(i)}, {"notes", std::string(2'000, 'x')}});
  }
  ASSERT_TRUE(QCoro::waitFor(api.post(u"/phones/push"_s, Json{{"phones", phones}})).has_value());

  // The limit of 1000 lies above the 800 stored, so that everything comes in a single large page.
  const auto page = QCoro::waitFor(api.get(u"/phones/pull"_s, {{u"limit"_s, u"1000"_s}}));
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->body["phones"].size(), 800u);
  // The last entry is checked whole, since a page cut short or joined wrongly would show at its
  // end.
  EXPECT_EQ(page->body["phones"][799]["client_id"], "phone-799");
  EXPECT_EQ(page->body["phones"][799]["notes"], std::string(2'000, 'x'));
}

TEST_F(ServerClient, DownloadsIntoTheFileOnlyOnceEveryByteHasArrived) {
  const std::string installer(300'000, 'k');
  server.offerRelease({.version = "9.0.0", .fileName = "Kelvaro-9.0.0.exe", .bytes = installer});
  ApiService& api = client();
  const QString target = shop.folders.temporary() + u"/Kelvaro.exe"_s;

  const auto feed = QCoro::waitFor(api.getUrl(QUrl(server.baseUrl().toString() + u"/desktop-update"_s),
                                              {{u"platform"_s, u"windows"_s}, {u"version"_s, u"1.0.0"_s}}));
  ASSERT_TRUE(feed.has_value());
  ASSERT_EQ(feed->body["update_available"], true);
  const QUrl address(QString::fromStdString(feed->body["latest"]["url"].get<std::string>()));

  qint64 lastReceived = 0, lastTotal = 0;
  // The callback keeps only its latest figures, so after the download they tell the final count;
  // earlier calls may report any share of the 300,000 bytes.
  const auto done = QCoro::waitFor(api.download(address, target, [&](qint64 received, qint64 total) {
    lastReceived = received;
    lastTotal = total;
  }));
  ASSERT_TRUE(done.has_value()) << done.error().what();
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), installer);
  EXPECT_EQ(lastReceived, 300'000);
  EXPECT_EQ(lastTotal, 300'000);
  // Closed because `QFile::open` fails on a file that is already open, and the same object is
  // opened again below.
  file.close();

  QUrl missing = address;
  // Only the path changes, so the request still reaches the running server and gets its 404 rather
  // than a failed connection.
  missing.setPath(u"/downloads/other.exe"_s);
  const auto failed = QCoro::waitFor(api.download(missing, target));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().status(), 404);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The size is that of the first download, so the body of the 404 answer was not written over it.
  EXPECT_EQ(file.size(), 300'000) << "a failed download leaves the file that was there";

  // The source file exists and could be read, so a failure here can only come from the `file`
  // scheme being turned down.
  const auto local = QCoro::waitFor(api.download(QUrl::fromLocalFile(target), target + u".copy"_s));
  EXPECT_FALSE(local.has_value()) << "only http and https are fetched";
}

// Encoding turns a slash into %2F, so `../staff/7` stays one odd segment and cannot climb to
// another path. Dots are not changed by percent-encoding, and a segment that is exactly `.` or
// `..` is a step in a URL, so those two are refused outright. An empty id is refused as well, as
// it would leave no segment at all.
TEST(PathSegment, EncodesAnIdAsOneSegmentAndRefusesThoseThatNameAnotherPath) {
  EXPECT_EQ(pathSegment(u"42"_s), u"42"_s);
  EXPECT_EQ(pathSegment(u"../staff/7"_s), u"..%2Fstaff%2F7"_s);
  EXPECT_EQ(pathSegment(u"a b?c#d"_s), u"a%20b%3Fc%23d"_s);
  EXPECT_EQ(pathSegment(QString()), std::nullopt);
  EXPECT_EQ(pathSegment(u"."_s), std::nullopt);
  EXPECT_EQ(pathSegment(u".."_s), std::nullopt);
}

}  // namespace
}  // namespace kelvaro
