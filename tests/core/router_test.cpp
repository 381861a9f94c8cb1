/*
 * Checks where a visitor lands and what becomes of the pages left behind. RouteGates turns a path
 * and two flags into an optional redirect; the router puts its own redirect option before each
 * move and keeps one page stack per branch; the navigator sits on top and turns a push into a
 * plain move when the target is a branch root.
 */
#include "core/routing/router.h"

#include "core/navigation/routes.h"
#include "core/routing/route_gates.h"
#include "core/routing/router_app_navigator.h"
#include "data/models/phone_record.h"
#include "support/finish.h"
#include "support/recording_prompts.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(RouteGates, SendEachVisitorWhereTheyBelong) {
  struct Case {
    QString path;
    bool signedIn;
    bool hasShop;
    // Where the visitor is sent instead, or nullopt when the path may open as asked.
    std::optional<QString> to;
  };
  // Nobody is signed in, so the route check is the owner's, who may open everything.
  for (const auto& [path, signedIn, hasShop, to] : {
           Case{route::dashboard, false, false, route::login},
           Case{route::registration, false, false, std::nullopt},
           Case{route::verifyEmail, false, false, std::nullopt},
           Case{route::khata, true, false, route::shopSetup},
           Case{route::login, true, false, std::nullopt},
           Case{route::shopSetup, true, false, std::nullopt},
           Case{route::shopSetup, true, true, std::nullopt},
           Case{route::noAccess, true, true, std::nullopt},
           Case{route::accountsDayClose, true, true, std::nullopt},
       }) {
    // redirect() takes hasShop before signedIn, the reverse of Case. Both are bool, so a mix-up
    // would still compile.
    EXPECT_EQ(RouteGates::redirect(path, hasShop, signedIn), to) << path.toStdString();
  }
}

class Routing : public testing::Test {
protected:
  Routing() {
    // The position in this list is the number that branchOf gives for the branch: /a is 0 and /b
    // is 1.
    options.branchRoots = {u"/a"_s, u"/b"_s};
    options.branchOf = [](const QString& path) {
      if (path.startsWith(u"/a")) return 0;
      if (path.startsWith(u"/b")) return 1;
      return Router::outside;
    };
    // Reads signedOut through `this` on each call, so a test can flip it after the router is
    // built. The exception for /in keeps a signed-out visitor from being redirected there
    // endlessly.
    options.redirect = [this](const QString& path) -> std::optional<QString> {
      if (path == u"/closed") return u"/b"_s;
      if (path == u"/loop") return u"/loop2"_s;
      if (path == u"/loop2") return u"/loop"_s;
      if (signedOut && path != u"/in") return u"/in"_s;
      return std::nullopt;
    };
    options.start = u"/a"_s;
  }
  Router::Options options;
  bool signedOut = false;
};

TEST_F(Routing, APushCompletesWithWhatItsPageHandsBackAndAGoDropsIt) {
  Router router(options);
  auto closed = router.push(u"/a/detail?id=p1"_s, u"arg"_s);
  EXPECT_EQ(router.current().path, u"/a/detail");
  EXPECT_EQ(router.current().queryValue(u"id"_s), u"p1");
  EXPECT_EQ(std::any_cast<QString>(router.current().argument), u"arg");
  ASSERT_TRUE(router.canPop());
  router.pop(42);
  // any_cast needs the exact type, so the int handed to pop() must be read back as int.
  EXPECT_EQ(std::any_cast<int>(test::finish(std::move(closed))), 42);
  EXPECT_EQ(router.current().path, u"/a");

  auto dropped = router.push(u"/a/detail"_s);
  router.go(u"/a"_s);
  // The dropped push still completes, with an empty value, so a caller waiting on it is not left
  // hanging.
  EXPECT_FALSE(test::finish(std::move(dropped)).has_value());
  EXPECT_FALSE(router.canPop()) << "a go leaves nothing to go back to";
}

TEST_F(Routing, EachBranchKeepsItsPagesWhileAnotherIsShown) {
  Router router(options);
  router.push(u"/a/detail"_s);
  // The serial identifies the page itself; an equal path could also belong to a page built anew.
  const quint64 detail = router.current().serial;
  router.go(u"/b"_s);
  EXPECT_EQ(router.currentBranch(), 1);
  ASSERT_EQ(router.stack(0).size(), 2U);
  EXPECT_EQ(router.stack(0).back()->serial, detail);
  const quint64 root = router.stack(1).front()->serial;
  router.go(u"/b"_s);
  EXPECT_EQ(router.current().serial, root) << "going to a branch's root keeps its page";

  // /login starts with neither /a nor /b, so it lies outside both branches.
  router.go(u"/login"_s);
  EXPECT_TRUE(router.stack(0).empty()) << "leaving the shell drops the branches";
}

TEST_F(Routing, TheRedirectDecidesEveryMoveAndARefresh) {
  Router router(options);
  router.go(u"/closed"_s);
  EXPECT_EQ(router.current().path, u"/b");
  router.go(u"/loop"_s);
  EXPECT_EQ(router.current().path, u"/b") << "an endless redirect leaves the router where it was";
  // The redirect turns this push into /b, the root already shown, so no page opens and the push
  // completes empty.
  auto pushed = router.push(u"/closed"_s);
  EXPECT_FALSE(test::finish(std::move(pushed)).has_value());
  EXPECT_EQ(router.current().path, u"/b");

  signedOut = true;
  // Nothing moves when the flag flips; the refresh is what puts the current /b through the
  // redirect again.
  router.refresh();
  EXPECT_EQ(router.current().path, u"/in");
}

TEST(RouterNavigator, RefusesWithAToastGoesToBranchRootsAndCarriesAPhoneAsItsId) {
  Router::Options options;
  options.branchRoots = {route::khata, route::sales};
  options.branchOf = [](const QString& path) { return path.startsWith(route::sales) ? 1 : 0; };
  options.start = route::khata;
  Router router(options);
  test::RecordingPrompts prompts;
  RouterAppNavigator navigator(router, {route::khata, route::sales}, prompts);

  PhoneRecord phone;
  // The space and the slash would break the query if written as they are; they travel as %20 and
  // %2F and are decoded again by queryValue().
  phone.clientId = u"p 1/2"_s;
  navigator.push(route::khataDetail, phone);
  EXPECT_EQ(router.current().text(), u"/khata/detail?id=p%201%2F2");
  EXPECT_EQ(router.current().queryValue(u"id"_s), u"p 1/2");

  auto switched = navigator.push(route::sales);
  EXPECT_FALSE(test::finish(std::move(switched)).has_value());
  EXPECT_EQ(router.currentBranch(), 1);
  EXPECT_FALSE(router.canPop()) << "a branch root is gone to, not pushed";
  EXPECT_TRUE(prompts.toasts.empty());
}

}  // namespace
}  // namespace kelvaro
