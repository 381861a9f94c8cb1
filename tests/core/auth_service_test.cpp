/*
 * Checks how AuthService keeps a session in the credential store and offers it as observable
 * values. saveSession writes to the store, loadSession reads it back and clearSession empties it,
 * while a second service on the same store plays the part of a restarted app. Between calls the
 * tests change the store or make it unreachable, which shows what the service answers from memory
 * and what from the store.
 */
#include "core/services/auth_service.h"

#include <gtest/gtest.h>

#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Session : public testing::Test {
protected:
  test::ShopFixture shop;
};

TEST_F(Session, SurvivesARestartAndEndsWithSignOut) {
  shop.box(boxes::users).put(u"u1"_s, test::userOf(u"u1"_s, u"owner"_s));
  test::sessionOf(shop).saveSession({.token = u"jwt-1"_s, .userId = u"u1"_s, .shopId = u"shop1"_s, .role = u"owner"_s});

  // Shares only the credential store with the session saved above, so everything it knows must
  // come from loadSession.
  AuthService next(shop.credentials);
  next.loadSession();
  EXPECT_TRUE(next.isLoggedIn().value());
  EXPECT_FALSE(next.isOfflineSession().value());
  EXPECT_EQ(next.shopId().value(), u"shop1"_s);
  EXPECT_EQ(next.userId().value(), u"u1"_s);
  EXPECT_TRUE(next.isOwner());
  ASSERT_NE(next.currentUser().value(), nullptr);
  EXPECT_EQ(next.currentUser().value()->name, u"u1 Khan"_s);
  EXPECT_EQ(next.getToken(), u"jwt-1"_s);

  next.clearSession();
  EXPECT_FALSE(next.isLoggedIn().value());
  EXPECT_EQ(next.shopId().value(), QString());
  EXPECT_EQ(next.currentUser().value(), nullptr);
  EXPECT_EQ(shop.credentials.values.size(), 1u) << "only the store key is left";
  shop.credentials.values[u"kvr_jwt_token"_s] = u"written-elsewhere"_s;
  EXPECT_EQ(next.getToken(), u"written-elsewhere"_s) << "the token is read again once forgotten";
}

TEST_F(Session, ALocalTokenWithoutShopOrRoleIsAnOfflineCashierWithNoShop) {
  // Only the token is kept. Its form alone makes the session an offline one, and the word "owner"
  // inside it grants nothing: a missing role is read as cashier.
  shop.credentials.values[u"kvr_jwt_token"_s] = u"local_owner_42"_s;

  AuthService session(shop.credentials);
  session.loadSession();
  EXPECT_TRUE(session.isLoggedIn().value());
  EXPECT_TRUE(session.isOfflineSession().value());
  EXPECT_FALSE(session.hasShop());
  EXPECT_EQ(session.role().value(), u"cashier"_s);
  EXPECT_EQ(session.currentUser().value(), nullptr) << "no user id, no record";
}

TEST_F(Session, NothingKeptAndNothingReadableAreDifferentAnswers) {
  AuthService session(shop.credentials);
  session.saveSession({.token = u"jwt"_s, .userId = u"u1"_s, .shopId = u"shop1"_s, .role = u"Owner"_s});
  EXPECT_FALSE(session.isOwner()) << "the role is compared exactly";

  shop.credentials.values.clear();
  session.loadSession();
  EXPECT_TRUE(session.isLoggedIn().value()) << "nothing kept: the values stay as they are";

  shop.credentials.unreachable = true;
  // loadSession does not throw here. It turns the signed-in value off but leaves the shop id as it
  // was, so a shop id alone does not prove that someone is signed in.
  session.loadSession();
  EXPECT_FALSE(session.isLoggedIn().value()) << "an unreadable store signs out";
  EXPECT_EQ(session.shopId().value(), u"shop1"_s);

  // Saving and clearing do report an unreachable store, so their callers must be ready for
  // CredentialError.
  EXPECT_THROW(session.clearSession(), CredentialError);
  EXPECT_THROW(session.saveSession({.token = u"t"_s}), CredentialError);
}

TEST_F(Session, ListenersHearOfANewSessionOnceItIsKeptAndWhole) {
  AuthService session(shop.credentials);
  int shopChanges = 0;
  // The two listeners pin down the order inside saveSession: the store is written before the shop
  // id changes, and role and user id are set before the signed-in value changes.
  const Connection shopHeard = session.shopId().changed().connect([&] {
    ++shopChanges;
    EXPECT_EQ(shop.credentials.values[u"kvr_shop_id"_s], u"shop2"_s);
  });
  const Connection signInHeard = session.isLoggedIn().changed().connect([&] {
    EXPECT_EQ(session.role().value(), u"cashier"_s);
    EXPECT_EQ(session.userId().value(), u"u2"_s);
  });

  session.saveSession({.token = u"jwt"_s, .userId = u"u2"_s, .shopId = u"shop2"_s, .role = u"cashier"_s});
  session.loadSession();
  EXPECT_EQ(shopChanges, 1) << "loading the same session again changes nothing";
}

}  // namespace
}  // namespace kelvaro
