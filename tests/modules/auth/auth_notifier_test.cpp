/*
 * Exercises sign-in, registration and password reset through AuthNotifier against a development
 * server, a test store and a real AuthService. A test arranges accounts, stored records or server
 * faults, runs a request to its end, then compares the returned result with what the session and
 * the store boxes now hold. Two routes run through the tests: the server's answer, and the records
 * on the machine that take over once the server is stopped. The fixture's services sit in the
 * shared Services registry, so they are cleared after each test. Steps within a test build on one
 * another, above all the sign-outs and the moment the server stops.
 */
#include "modules/auth/auth_notifier.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branch_access.h"
#include "core/branches/branch_notifier.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/owner_approval.h"
#include "core/settings/settings_keys.h"
#include "data/models/user_model.h"
#include "support/captured_log.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// A machine with the sign-in page open: the store, the session (signed out) and the client of a server of its own.
class SignIn : public testing::Test {
protected:
  // The initialisers rely on the order in which the members are declared: the shop must exist
  // before its credentials go to the session, and the server before its address goes to the client
  // and it creates the owner.
  SignIn()
      : session(Services::put(std::make_unique<AuthService>(shop.credentials))),
        api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {}
  // The destructor body runs before the members are destroyed, so the registry lets go of its
  // services while the shop and the server still exist.
  ~SignIn() override { Services::clear(); }

  // Waits for the asynchronous sign-in to end, so the session can be read straight afterwards.
  // Tests that need to act during a sign-in call the notifier themselves.
  AuthResult login(const QString& email, const QString& password) {
    return test::finish(notifier.loginWithEmail(email, password));
  }

  /// A cashier known only to this machine, with a device PIN.
  UserModel localCashier(const QString& id, const QString& pin) {
    // The address is the same whatever the id, so two of these cashiers in the store at once would
    // share it. The PIN is kept apart from the user, in the settings box, as salt, colon and
    // digest.
    UserModel cashier;
    cashier.id = id;
    cashier.shopId = owner.shopId;
    cashier.name = u"Bilal"_s;
    cashier.email = u"bilal@example.com"_s;
    cashier.role = user_role::cashier;
    shop.box(boxes::users).put(id, cashier);
    const QString salt = u"c2FsdHNhbHRzYWx0"_s;
    shop.box(boxes::settings).put(setting::staffPin(id).name, salt + u':' + OwnerApproval::digest(salt, pin));
    return cashier;
  }

  // Empties the current user as well as the session, so that a later check for a current user
  // proves the next sign-in set it.
  void signOut() {
    session.clearSession();
    session.updateCurrentUser(nullptr);
  }

  // Keep shop and server ahead of the members below them, which are built from these two.
  test::ShopFixture shop;
  test::DevServer server;
  AuthService& session;
  ApiService& api;
  test::DevServer::Account owner;
  AuthNotifier notifier{1000};
};

// A result of another kind is reported as a non-fatal failure and gives an empty AuthFailed, so
// the calling test runs on. ASSERT macros cannot be used here because the function returns a
// value.
AuthFailed failureOf(const AuthResult& result) {
  if (const auto* failed = std::get_if<AuthFailed>(&result)) return *failed;
  ADD_FAILURE() << "the sign-in did not fail";
  return {};
}

TEST_F(SignIn, OwnerSignsInOnlineThenOfflineWithTheFullDigestAndNoSecretInTheLog) {
  // Built with its default argument, unlike the fixture's notifier, which is given 1000.
  AuthNotifier standard;
  test::CapturedLog log;

  const AuthResult online = test::finish(standard.loginWithEmail(u"owner@example.com"_s, owner.password));
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(online));
  EXPECT_TRUE(std::get<AuthSignedIn>(online).hasShop);
  // Taken before the sign-out clears it, to be compared with the token of the offline sign-in.
  const QString token = session.getToken().value_or(QString());
  EXPECT_EQ(session.shopId().value(), owner.shopId);
  EXPECT_EQ(session.role().value(), user_role::owner);
  ASSERT_NE(session.currentUser().value(), nullptr);
  EXPECT_EQ(session.currentUser().value()->id, owner.userId);

  // The online sign-in leaves a record under the owner's address in the sync queue box. The
  // offline sign-in below depends on it.
  const auto record = shop.box(boxes::syncQueue).get(AuthNotifier::ownerKey(u"owner@example.com"_s));
  ASSERT_TRUE(record && record->is<ValueMap>());
  EXPECT_FALSE(describe(*record).contains(owner.password));

  signOut();
  server.stop();
  const AuthResult offline = test::finish(standard.loginWithEmail(u"  Owner@Example.COM "_s, owner.password));
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(offline));
  EXPECT_EQ(session.getToken(), token);
  EXPECT_EQ(session.shopId().value(), owner.shopId);
  // An owner gets the server's own token back from the record and does not count as an offline
  // session, whereas a cashier let in by device PIN does.
  EXPECT_FALSE(session.isOfflineSession().value());
  // The current user is set, so that the owner's entries and the audit's names are there without a restart.
  ASSERT_NE(session.currentUser().value(), nullptr);
  EXPECT_EQ(session.currentUser().value()->id, owner.userId);

  signOut();
  // With the server stopped, a wrong password is reported as a missing connection, not as a wrong
  // password.
  EXPECT_EQ(failureOf(test::finish(standard.loginWithEmail(u"owner@example.com"_s, u"wrong-pass"_s))).title,
            u"No Connection"_s);

  // The log has been captured since before the first sign-in, so this covers all three attempts.
  for (const QString& secret : {owner.password, token, u"wrong-pass"_s}) EXPECT_FALSE(log.text().contains(secret));
}

TEST_F(SignIn, AnEarlierOwnerRecordStillSignsInWithTheRightPasswordOnly) {
  const QString salt = u"oldsalt"_s;
  // The earlier form is a single SHA-256 in hex over salt, colon and password, here
  // "oldsalt:pass-1234".
  const QString hash = QString::fromLatin1(
      QCryptographicHash::hash((salt + u":pass-1234"_s).toUtf8(), QCryptographicHash::Sha256).toHex());
  shop.box(boxes::syncQueue)
      .put(AuthNotifier::ownerKey(u"old@example.com"_s), ValueMap{{u"salt"_s, salt},
                                                                  {u"hash"_s, hash},
                                                                  {u"token"_s, u"tok"_s},
                                                                  {u"userId"_s, u"9"_s},
                                                                  {u"shopId"_s, u"4"_s},
                                                                  {u"role"_s, u"owner"_s}});
  // With no server to answer, the stored record alone decides.
  server.stop();

  // One character too many is enough to be refused, so the whole password counts.
  EXPECT_EQ(failureOf(login(u"old@example.com"_s, u"pass-12345"_s)).title, u"No Connection"_s);
  const AuthResult result = login(u"old@example.com"_s, u"pass-1234"_s);
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(result));
  EXPECT_EQ(session.userId().value(), u"9"_s);
  EXPECT_EQ(session.shopId().value(), u"4"_s);
}

TEST_F(SignIn, ACashierTypingThePinIsSignedInByTheServerAsACashier) {
  server.addCashier(owner, u"cash@example.com"_s, u"864209"_s);
  test::CapturedLog log;

  // The same entry point serves owners and cashiers; the PIN goes in as the password.
  const AuthResult result = login(u"cash@example.com"_s, u"864209"_s);
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(result));
  EXPECT_TRUE(std::get<AuthSignedIn>(result).hasShop);
  EXPECT_NE(session.role().value(), user_role::owner);
  EXPECT_FALSE(session.isOfflineSession().value());
  // Only an owner's online sign-in leaves an offline record.
  EXPECT_FALSE(shop.box(boxes::syncQueue).containsKey(AuthNotifier::ownerKey(u"cash@example.com"_s)));
  EXPECT_FALSE(log.text().contains(session.getToken().value_or(u"-"_s)));
  EXPECT_FALSE(log.text().contains(u"864209"_s));
}

TEST_F(SignIn, ACashierAnswerWithoutARoleLeavesTheCashierACashier) {
  // A refusal at the owner's address makes the notifier try the cashier one, so both answers are
  // set.
  server.answer("/auth/login", {{"message", "Invalid credentials."}}, 401);
  server.answer("/auth/cashier-login",
                {{"token", "t-1"}, {"user", {{"id", 31}, {"email", "c@example.com"}}}, {"shop", {{"id", 5}}}});

  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(login(u"c@example.com"_s, u"1111"_s)));
  EXPECT_EQ(session.role().value(), user_role::cashier);
  // The numeric id 31 in the answer becomes the text key "31" in the users box.
  EXPECT_EQ(shop.box(boxes::users).get(u"31"_s)->role, user_role::cashier);
}

TEST_F(SignIn, TheDevicePinCountsAfterARefusalOnlyForACashierTheServerCannotKnowYet) {
  struct Case {
    QString id;
    bool resetQueued;
    bool signsIn;
  };
  // The server is running and refuses all three. The device PIN then counts for the negative id
  // -512, and for 77 only while a PIN reset for it waits in the queue; without one, the server's
  // refusal stands.
  for (const Case& c : {Case{u"-512"_s, false, true}, Case{u"77"_s, false, false}, Case{u"77"_s, true, true}}) {
    SCOPED_TRACE(c.id.toStdString() + (c.resetQueued ? " with a queued reset" : ""));
    // Both ids share one address, so a cashier left from the case before could be matched in place
    // of this one.
    for (const QString& id : {u"-512"_s, u"77"_s}) shop.box(boxes::users).remove(id);
    localCashier(c.id, u"2468"_s);
    // The entry ties the reset to the cashier through the id in its path, and to the shop through
    // the owner's shop id.
    const Json queue =
        c.resetQueued
            ? Json::array({{{"shop", owner.shopId.toStdString()}, {"path", "/staff/77/reset-pin"}, {"method", "post"}}})
            : Json::array();
    // Written even when empty, so that no case inherits a queue from another.
    shop.box(boxes::syncQueue).put(u"outbox_items"_s, QString::fromStdString(queue.dump()));

    const AuthResult result = login(u"Bilal@example.com"_s, u"2468"_s);
    if (c.signsIn) {
      ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(result));
      // The token is made on the device from the id, for example "local_-512".
      EXPECT_EQ(session.getToken(), u"local_"_s + c.id);
      EXPECT_TRUE(session.isOfflineSession().value());
      ASSERT_NE(session.currentUser().value(), nullptr);
      EXPECT_EQ(session.currentUser().value()->id, c.id);
      // The session is shared by the cases, and a refused one expects to find nobody signed in.
      signOut();
    } else {
      EXPECT_EQ(failureOf(result).title, u"Login Failed"_s);
      EXPECT_FALSE(session.isLoggedIn().value());
    }
  }
}

TEST_F(SignIn, OfflineACashierSignsInWithTheDevicePinAndNotWithAnotherOrWhenRemoved) {
  const UserModel cashier = localCashier(u"12"_s, u"2468"_s);
  server.stop();

  // A wrong PIN offline reads the same as no connection.
  EXPECT_EQ(failureOf(login(u"bilal@example.com"_s, u"2469"_s)).title, u"No Connection"_s);
  const AuthResult result = login(u"bilal@example.com"_s, u"2468"_s);
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(result));
  EXPECT_EQ(session.getToken(), u"local_12"_s);
  EXPECT_EQ(session.role().value(), user_role::cashier);
  signOut();

  // The record and its PIN both stay in the store; the inactive flag alone must stop the sign-in.
  UserModel removed = cashier;
  removed.isActive = false;
  shop.box(boxes::users).put(removed.id, removed);
  EXPECT_EQ(failureOf(login(u"bilal@example.com"_s, u"2468"_s)).title, u"No Connection"_s);
}

TEST_F(SignIn, ACashierLimitedToTheMainBranchIsOfferedOnlyItOnlineAndOffline) {
  auto& branches = Services::put(std::make_unique<BranchNotifier>());
  // Together with the main branch this makes two, so a limited list can be told from a full one.
  ASSERT_TRUE(branches.add(u"Saddar"_s).has_value());
  test::RecordingSync sync;
  const QString onlineId = server.addCashier(owner, u"cash@example.com"_s, u"864209"_s);
  const QString offlineId = localCashier(u"12"_s, u"2468"_s).id;
  // One cashier is known to the server and the other only to this machine, so both routes meet the
  // same limit.
  for (const QString& id : {onlineId, offlineId}) {
    BranchAccess::set(shop.dovra, sync, owner.shopId, id, QStringList{branch_id::main});
  }
  const BranchState limited{
      .branches = {{branch_id::main, u"Main"_s}}, .currentId = branch_id::main, .canSeeAll = false};

  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(login(u"cash@example.com"_s, u"864209"_s)));
  EXPECT_EQ(branches.state().value(), limited);
  signOut();
  // Signing out lifts the limit: it narrows what the cashier is offered and does not remove the
  // branch.
  EXPECT_EQ(branches.state().value().branches.size(), 2u);

  server.stop();
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(login(u"bilal@example.com"_s, u"2468"_s)));
  // Makes sure that the device PIN let the cashier in before the branches are compared.
  ASSERT_TRUE(session.isOfflineSession().value());
  EXPECT_EQ(branches.state().value(), limited);
}

TEST_F(SignIn, FailuresAndMalformedAnswersBecomeMessagesAndLeaveTheSessionAlone) {
  struct Case {
    const char* what;
    // Stored as a function because the faults must be set inside the loop, after those of the
    // previous case are cleared.
    std::function<void(test::DevServer&)> arrange;
    AuthFailed expected;
  };
  const std::vector<Case> cases = {
      {"a 500",
       [](auto& s) { s.fail("/auth/login", 500); },
       {u"Login Failed"_s, u"Server error (500). Please try again."_s}},
      {"a 422 without a message",
       [](auto& s) {
         // Both addresses need the empty answer, since a refusal at the first leads on to the
         // second. With no message from the server, the notifier supplies its own.
         s.answer("/auth/login", Json::object(), 422);
         s.answer("/auth/cashier-login", Json::object(), 422);
       },
       {u"Login Failed"_s, u"Invalid credentials."_s}},
      {"a 401 with the server's message", [](auto&) {}, {u"Login Failed"_s, u"Invalid credentials."_s}},
      {"rubbish",
       [](auto& s) { s.answerRubbish("/auth/login"); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"a user that is no object",
       [](auto& s) { s.answer("/auth/login", {{"token", "t"}, {"user", 3}}); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"a flag that is no boolean",
       [](auto& s) { s.answer("/auth/login", {{"token", "t"}, {"user", {{"id", 1}, {"can_edit_shop", "yes"}}}}); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"permissions that are no list",
       [](auto& s) { s.answer("/auth/login", {{"token", "t"}, {"user", {{"id", 1}, {"permissions", "all"}}}}); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"a malformed cashier answer",
       [](auto& s) {
         // The refusal is only there to reach the cashier address, whose numeric token is the
         // malformed part.
         s.answer("/auth/login", Json::object(), 401);
         s.answer("/auth/cashier-login", {{"token", 5}, {"user", {{"id", 1}}}});
       },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"a user without an id",
       [](auto& s) { s.answer("/auth/login", {{"token", "t"}, {"user", Json::object()}}); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"a shop without an id",
       [](auto& s) { s.answer("/auth/login", {{"token", "t"}, {"user", {{"id", 1}}}, {"shop", Json::object()}}); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
      {"a shop that is no object",
       [](auto& s) { s.answer("/auth/login", {{"token", "t"}, {"user", {{"id", 1}}}, {"shop", "x"}}); },
       {u"Error"_s, u"Something went wrong. Please try again."_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Faults stay set on the server until cleared, and the case without any relies on its real
    // refusal.
    server.clearFaults();
    c.arrange(server);
    const AuthFailed failed = failureOf(login(u"owner@example.com"_s, u"not-the-password"_s));
    EXPECT_EQ(failed.title, c.expected.title);
    EXPECT_EQ(failed.message, c.expected.message);
    EXPECT_FALSE(session.isLoggedIn().value());
    // No user may be stored from an answer that fails, even where its token or user part could be
    // read.
    EXPECT_EQ(shop.box(boxes::users).length(), 0);
    EXPECT_FALSE(notifier.busy().value());
  }
}

TEST_F(SignIn, ASessionThatCannotBeKeptLeavesTheCurrentUserAsItWas) {
  // The delay holds the answer back long enough for the store to be made to fail while the request
  // is under way.
  server.stall("/auth/login", std::chrono::milliseconds(200));
  auto signingIn = notifier.loginWithEmail(u"owner@example.com"_s, owner.password);
  // The request has gone; the store fails only for the session it is to keep.
  shop.credentials.unreachable = true;
  EXPECT_EQ(failureOf(test::finish(std::move(signingIn))).title, u"Error"_s);
  EXPECT_FALSE(session.isLoggedIn().value());
  // The current user must not be set when the session itself could not be stored.
  EXPECT_EQ(session.currentUser().value(), nullptr);
}

TEST_F(SignIn, AnAnswerWithoutAShopSignsInWithoutOne) {
  // The empty second argument creates an owner who has no shop yet.
  const auto account = server.createOwner(u"new@example.com"_s, {});
  const AuthResult result = login(account.email, account.password);
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(result));
  EXPECT_FALSE(std::get<AuthSignedIn>(result).hasShop);
  // A missing shop shows as an empty id, and the role is still set.
  EXPECT_TRUE(session.shopId().value().isEmpty());
  EXPECT_EQ(session.role().value(), user_role::owner);
}

TEST_F(SignIn, ASecondSignInWhileOneRunsIsCancelledWithoutARequest) {
  server.stall("/auth/login", std::chrono::milliseconds(300));
  auto first = notifier.loginWithEmail(u"owner@example.com"_s, owner.password);
  // Busy is already set when the call returns, before anything waits for the result; that is what
  // turns the second call away.
  EXPECT_TRUE(notifier.busy().value());
  EXPECT_TRUE(std::holds_alternative<AuthCancelled>(login(u"owner@example.com"_s, owner.password)));
  EXPECT_TRUE(std::holds_alternative<AuthSignedIn>(test::finish(std::move(first))));
  // One request for two calls shows that the cancelled one never reached the server.
  EXPECT_EQ(server.requests("/auth/login"), 1);
  EXPECT_FALSE(notifier.busy().value());
}

TEST_F(SignIn, RegistrationSignsInTheNewOwnerWithoutAShop) {
  // The spaces around the name are there to be trimmed, as the check on "Sana" shows.
  const AuthResult result =
      test::finish(notifier.registerOwner(u" Sana "_s, u"sana@example.com"_s, u"long-pass-1"_s, u"long-pass-1"_s));
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(result));
  EXPECT_FALSE(std::get<AuthSignedIn>(result).hasShop);
  EXPECT_EQ(session.currentUser().value()->name, u"Sana"_s);

  signOut();
  // The address now belongs to an account, so the same registration is refused.
  const AuthFailed taken = failureOf(
      test::finish(notifier.registerOwner(u"Sana"_s, u"sana@example.com"_s, u"long-pass-1"_s, u"long-pass-1"_s)));
  EXPECT_EQ(taken.title, u"Registration Failed"_s);
}

TEST_F(SignIn, APasswordResetNeedsAnAddressAndTellsAMissingConnectionApart) {
  // The result is empty on success and holds the failure otherwise. An address that fails the
  // check ends here, as the request count of zero confirms.
  EXPECT_EQ(test::finish(notifier.forgotPassword(u"abc"_s))->message, u"Enter a valid email address"_s);
  EXPECT_EQ(server.requests("/auth/forgot-password"), 0);
  EXPECT_EQ(test::finish(notifier.forgotPassword(u"owner@example.com"_s)), std::nullopt);
  EXPECT_TRUE(server.lastCode(u"owner@example.com"_s).has_value());

  server.stop();
  EXPECT_EQ(test::finish(notifier.forgotPassword(u"owner@example.com"_s))->title, u"No Connection"_s);
  // Resending gives just a yes or no, so a stopped server shows as false without a title.
  EXPECT_FALSE(test::finish(notifier.resendVerification(u"owner@example.com"_s)));
  EXPECT_FALSE(notifier.busy().value());
}

// A stored PIN has two accepted forms: salt, colon and digest, or the bare digits.
TEST(DevicePin, MatchesItsCheckValueOrTheDigitsOfOlderVersions) {
  const QString salt = u"c2FsdHNhbHRzYWx0"_s;
  const QString check = salt + u':' + OwnerApproval::digest(salt, u"2468");
  EXPECT_TRUE(AuthNotifier::pinMatches(check, u"2468"_s));
  EXPECT_FALSE(AuthNotifier::pinMatches(check, u"2469"_s));
  // Typing the digest itself must not match; what is typed is always digested first.
  EXPECT_FALSE(AuthNotifier::pinMatches(check, OwnerApproval::digest(salt, u"2468")));
  EXPECT_TRUE(AuthNotifier::pinMatches(u"2468"_s, u"2468"_s));
  // Bare digits must match in full, so a longer entry that begins with them is refused.
  EXPECT_FALSE(AuthNotifier::pinMatches(u"2468"_s, u"24680"_s));
  // A stored value that is neither form matches nothing, not even the same text.
  EXPECT_FALSE(AuthNotifier::pinMatches(u"abc"_s, u"abc"_s));
}

}  // namespace
}  // namespace kelvaro
