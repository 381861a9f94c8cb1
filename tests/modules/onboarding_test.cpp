/*
 * Takes a fresh session through start-up, shop set-up and email confirmation against a development
 * server, and checks the result, the stored session and often the number of requests the server
 * received. The session and API services are registered with Services, because the calls under
 * test are not handed them. test::finish waits for an asynchronous result, so the steps run one
 * after another except where a test holds one back. Session state and server faults carry over
 * from step to step, which makes the order inside a test matter.
 */
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/navigation/routes.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "modules/auth/email_verification.h"
#include "modules/onboarding/shop_setup_notifier.h"
#include "modules/startup/start_route.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// A machine that has just started, with a server of its own.
class Onboarding : public testing::Test {
protected:
  // session and api are references set up after shop and server, as declared below. That order is
  // needed: one takes the shop's credentials and the other the server's address.
  Onboarding()
      : session(Services::put(std::make_unique<AuthService>(shop.credentials))),
        api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))) {}
  // The destructor body runs before the members are destroyed, so the services are cleared while
  // the credentials and the server they were built on still exist.
  ~Onboarding() override { Services::clear(); }

  /// Signed in with the account's token but, as after a sign-in that named none, without a shop.
  void signInWithoutShop(const QString& token, const QString& userId, const QString& role) {
    session.saveSession({.token = token, .userId = userId, .shopId = {}, .role = role});
  }

  test::ShopFixture shop;
  test::DevServer server;
  AuthService& session;
  ApiService& api;
};

TEST_F(Onboarding, TheStartRouteFollowsTheSession) {
  EXPECT_EQ(test::finish(resolveStartRoute()).path, route::login);

  // A token of this form marks an offline session, which goes to shop set-up without a request
  // even though it has no shop.
  signInWithoutShop(u"local_5"_s, u"5"_s, u"cashier"_s);
  EXPECT_EQ(test::finish(resolveStartRoute()).path, route::shopSetup);
  EXPECT_EQ(server.requests("/shop"), 0) << "an offline session asks nothing";

  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInWithoutShop(owner.token, owner.userId, u"owner"_s);
  // The first request to /shop is held for 400 ms while the route waits only 100 ms, so the lookup
  // times out and start-up falls back to shop set-up.
  server.stall("/shop", 400ms, 1);
  EXPECT_EQ(test::finish(resolveStartRoute({.shopFetch = 100ms})).path, route::shopSetup);

  // The stall was for one request only, so this lookup succeeds and fills in the session's shop
  // and role and the stored shop record.
  const StartRoute healed = test::finish(resolveStartRoute());
  EXPECT_EQ(healed.path, route::dashboard);
  EXPECT_EQ(session.shopId().value(), owner.shopId);
  EXPECT_EQ(session.role().value(), u"owner"_s);
  EXPECT_TRUE(shop.box(boxes::shops).containsKey(owner.shopId));

  // With a shop but no sync service, nothing more is done.
  EXPECT_EQ(test::finish(resolveStartRoute()).path, route::dashboard);

  // The answer that came too late still arrives, and is dropped.
  QEventLoop late;
  // Longer than the 400 ms stall, so the late reply lands while the fixture's objects are still
  // alive.
  QTimer::singleShot(500ms, &late, &QEventLoop::quit);
  late.exec();
}

TEST_F(Onboarding, AHealedShopWithoutARoleLeavesTheUserACashier) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signInWithoutShop(owner.token, owner.userId, u"owner"_s);
  // The answer names no role and gives the id as a number. The id is stored as text, and the role
  // drops to cashier although the session said owner before.
  server.answer("/shop", {{"shop", {{"id", 44}, {"name", "City Mobiles"}}}});
  EXPECT_TRUE(test::finish(tryHealMissingShop(1s)));
  EXPECT_EQ(session.shopId().value(), u"44"_s);
  EXPECT_EQ(session.role().value(), u"cashier"_s);

  // Three answers that cannot be used: no shop, a shop that is not an object, and a shop without
  // an id.
  for (const Json& body : {Json::object(), Json{{"shop", "x"}}, Json{{"shop", Json::object()}}}) {
    // Resets the session each round; otherwise the shop healed above would still be there and the
    // last check would fail.
    signInWithoutShop(owner.token, owner.userId, u"owner"_s);
    server.clearFaults();
    server.answer("/shop", body);
    EXPECT_FALSE(test::finish(tryHealMissingShop(1s))) << body.dump();
    EXPECT_TRUE(session.shopId().value().isEmpty());
  }
}

TEST_F(Onboarding, ANewOwnerCreatesTheFirstShop) {
  const auto owner = server.createOwner(u"new@example.com"_s, {});
  signInWithoutShop(owner.token, owner.userId, u"owner"_s);
  ShopSetupNotifier setup;

  // The empty first argument is the city, which is stored as Quetta, and the shop name is stored
  // without its outer spaces.
  const ShopSetupOutcome outcome = test::finish(setup.createShop(u""_s, u" Ali Mobiles "_s, u"Ali"_s));
  ASSERT_EQ(outcome.kind, ShopSetupOutcome::Kind::created) << outcome.message.toStdString();
  const QString shopId = session.shopId().value();
  ASSERT_FALSE(shopId.isEmpty());
  EXPECT_EQ(session.role().value(), u"owner"_s);
  const auto stored = shop.box(boxes::shops).get(shopId);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->name, u"Ali Mobiles"_s);
  EXPECT_EQ(stored->city, u"Quetta"_s);
  // busy must fall back to false when the creation ends, or a later attempt would be ignored.
  EXPECT_FALSE(setup.busy().value());
}

TEST_F(Onboarding, AnExistingShopIsAdoptedWithTheRoleItGives) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  server.addCashier(owner, u"cash@example.com"_s, u"4321"_s);
  // The cashier signs in directly at the server, so the session below can be given a valid token
  // and still have no shop.
  const auto [status, answer] =
      server.call("POST", "/auth/cashier-login", {{"email", "cash@example.com"}, {"pin", "4321"}});
  ASSERT_EQ(status, 200);
  signInWithoutShop(QString::fromStdString(answer["token"].get<std::string>()),
                    QString::number(answer["user"]["id"].get<qint64>()), u"cashier"_s);

  ShopSetupNotifier setup;
  // The user already belongs to a shop, so that one is adopted and the name asked for here is not
  // used. The outcome is still reported as created.
  const ShopSetupOutcome outcome = test::finish(setup.createShop(u"Saddar"_s, u"Another"_s, u"Me"_s));
  ASSERT_EQ(outcome.kind, ShopSetupOutcome::Kind::created) << outcome.message.toStdString();
  EXPECT_EQ(session.shopId().value(), owner.shopId);
  EXPECT_EQ(session.role().value(), u"cashier"_s) << "adopting a shop makes nobody its owner";
}

TEST_F(Onboarding, AFailedCreationChangesNothingAndSaysWhy) {
  const auto owner = server.createOwner(u"new@example.com"_s, {});
  signInWithoutShop(owner.token, owner.userId, u"owner"_s);
  ShopSetupNotifier setup;

  // The status says created, but neither body holds a usable shop, so the attempt has to count as
  // failed.
  for (const Json& body : {Json::object(), Json{{"shop", 7}}}) {
    server.clearFaults();
    server.answer("/shop", body, 201);
    const ShopSetupOutcome outcome = test::finish(setup.createShop({}, u"Ali Mobiles"_s, u"Ali"_s));
    EXPECT_EQ(outcome.kind, ShopSetupOutcome::Kind::failed) << body.dump();
    // Only the start is compared, because the detail in brackets depends on the failure.
    EXPECT_TRUE(outcome.message.startsWith(u"Please check your connection and try again.\n("_s));
  }
  // With the server stopped there is no reply at all, unlike the two malformed replies above. The
  // checks at the end cover all three failures.
  server.stop();
  const ShopSetupOutcome offline = test::finish(setup.createShop({}, u"Ali Mobiles"_s, u"Ali"_s));
  EXPECT_EQ(offline.kind, ShopSetupOutcome::Kind::failed);
  EXPECT_TRUE(session.shopId().value().isEmpty());
  EXPECT_TRUE(shop.box(boxes::shops).isEmpty());
}

// The stall keeps the first creation open while the second is tried. createShop therefore has to
// be marked busy before it first hands control back, or the second call would send a request of
// its own and the count would be two.
TEST_F(Onboarding, ASecondCreationWhileOneRunsIsIgnored) {
  const auto owner = server.createOwner(u"new@example.com"_s, {});
  signInWithoutShop(owner.token, owner.userId, u"owner"_s);
  ShopSetupNotifier setup;
  server.stall("/shop", 200ms, 1);
  auto first = setup.createShop({}, u"Ali Mobiles"_s, u"Ali"_s);
  EXPECT_EQ(test::finish(setup.createShop({}, u"Ali Mobiles"_s, u"Ali"_s)).kind, ShopSetupOutcome::Kind::ignored);
  EXPECT_EQ(test::finish(std::move(first)).kind, ShopSetupOutcome::Kind::created);
  EXPECT_EQ(server.requests("/shop"), 1);
}

TEST_F(Onboarding, ANewOwnerConfirmsTheAddressWithTheEmailedCode) {
  const auto owner = server.createOwner(u"new@example.com"_s, {});
  signInWithoutShop(owner.token, owner.userId, u"owner"_s);
  EmailVerification verification(shop.prompts);
  ASSERT_TRUE(test::finish(EmailVerification::isUnconfirmed()));

  // Five digits are refused before anything is sent, as the request count shows. Six wrong digits
  // have the right form and still leave an error.
  EXPECT_FALSE(test::finish(verification.confirm(u"12345"_s)));
  EXPECT_EQ(verification.error().value(), u"Enter the 6-digit code."_s);
  EXPECT_EQ(server.requests("/auth/verify-email"), 0);
  EXPECT_FALSE(test::finish(verification.confirm(u"000000"_s)));
  EXPECT_TRUE(verification.error().value().has_value());

  test::finish(verification.resend());
  test::finish(verification.resend());
  EXPECT_EQ(server.requests("/auth/resend-verification"), 2);
  // Read after both resends, so it is the latest code. It is then entered with spaces around it,
  // which confirm has to ignore.
  const std::optional<QString> code = server.lastCode(owner.email);
  ASSERT_TRUE(code);
  EXPECT_TRUE(test::finish(verification.confirm(u"  "_s + *code + u" "_s)));
  // Success also clears the error left by the failed attempts.
  EXPECT_EQ(verification.error().value(), std::nullopt);
  EXPECT_FALSE(test::finish(EmailVerification::isUnconfirmed()));
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Email confirmed"_s);
}

TEST_F(Onboarding, AnOfflineSessionIsNeverAskedToConfirm) {
  signInWithoutShop(u"local_5"_s, u"5"_s, u"cashier"_s);
  // False means that there is nothing to ask for, not that an address was confirmed; no request is
  // made to find out.
  EXPECT_FALSE(test::finish(EmailVerification::isUnconfirmed()));
  EXPECT_EQ(server.requests("/auth/me"), 0);
}

}  // namespace
}  // namespace kelvaro
