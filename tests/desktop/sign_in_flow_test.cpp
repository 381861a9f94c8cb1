/*
 * Walks through starting, registering, signing in and signing out in the running desktop program,
 * with a development server behind it. Tests fill in the real pages, press their buttons, and then
 * wait for the router's path and the current page, since answers from the server arrive through
 * the event loop. Session state, toasts and the cash book's shop are checked beside the path. The
 * start has to reach the sign-in page before a test moves elsewhere, which is why many begin by
 * waiting for LoginPage.
 */
#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <chrono>
#include <thread>

#include "core/access/access.h"
#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/auth/onboarding_pages.h"
#include "desktop/auth/sign_in_pages.h"
#include "desktop/desktop_fixture.h"
#include "desktop/shell/desktop_frame.h"
#include "desktop/shell/desktop_shell.h"
#include "desktop/shell/sidebar.h"
#include "desktop/startup/splash_view.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class SignInFlow : public test::DesktopFixture {
protected:
  // Returns as soon as the button is pressed, without waiting for an answer, so the same helper
  // serves refused sign-ins. The caller waits for what should follow, with landsOn or for a toast.
  void signIn(const QString& email, const QString& secret) {
    auto* login = waitFor<LoginPage>();
    ASSERT_TRUE(login) << "on " << path().toStdString();
    type(login->email()->edit(), email);
    type(login->password()->edit(), secret);
    QTest::mouseClick(login->submit(), Qt::LeftButton);
  }
  // Moves nothing itself. The path alone is not enough, because callers go on to use the page.
  bool landsOn(const QString& where) {
    return waitUntil([&] { return path() == where && app->currentPage(); });
  }
  AuthService& session() { return Services::find<AuthService>(); }
};

TEST_F(SignInFlow, AStartSlowerThanTheSplashStillLeavesTheSplash) {
  // A busy shop's store, or a slow machine, can take longer to open than the splash is meant to show; the splash page
  // is then built with its time already up.
  QElapsedTimer shownLongAgo;
  shownLongAgo.start();
  // The program made by the fixture goes first, so that two never share the router and the pages.
  app.reset();
  // Blocks the thread without running events. The page factory below copies the timer with its
  // start, so the splash is made with at least 450 ms already on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  pages.add(route::splash,
            {.make = [shownLongAgo](const Location&) { return std::make_unique<SplashPage>(shownLongAgo); }});
  app = std::make_unique<DesktopApp>(*router, pages);
  app->show();
  EXPECT_TRUE(waitFor<LoginPage>(5000)) << "on " << path().toStdString();
  EXPECT_EQ(path(), route::login);
}

TEST_F(SignInFlow, TheSignInPageOpensWithTheEmailFieldTakingTheKeys) {
  auto* login = waitFor<LoginPage>();
  ASSERT_TRUE(login);
  ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == login->email()->edit(); }, 2000));
  // The keys go to whatever holds the focus and not to the field by name, so the text arriving in
  // the email field proves where the focus is.
  QTest::keyClicks(QApplication::focusWidget(), u"owner@example.com"_s);
  EXPECT_EQ(login->email()->edit()->text(), u"owner@example.com"_s);
}

TEST_F(SignInFlow, ANewOwnerRegistersSetsUpTheShopAndIsShownTheNameAsTyped) {
  ASSERT_TRUE(waitFor<LoginPage>());
  navigator->push(route::registration);
  auto* form = waitFor<RegisterPage>();
  ASSERT_TRUE(form);
  // Markup and an ampersand, which a label could draw as bold text and a button could take for a
  // shortcut mark. The shop's owner is later given another name, Imran, so the sidebar must show
  // the one typed here.
  type(form->name()->edit(), u"<b>x</b>&y"_s);
  type(form->email()->edit(), u"new@example.com"_s);
  type(form->password()->edit(), u"secret-pass"_s);
  type(form->confirmation()->edit(), u"secret-pass"_s);
  QTest::mouseClick(form->submit(), Qt::LeftButton);

  auto* setup = waitFor<ShopSetupPage>();
  ASSERT_TRUE(setup);
  EXPECT_THAT(prompts.toastTitles(), testing::Contains(u"Welcome to Kelvaro!"_s));
  QTest::mouseClick(setup->submit(), Qt::LeftButton);
  EXPECT_FALSE(setup->shopName()->error().isEmpty()) << "a shop without a name is refused before any request";
  type(setup->shopName()->edit(), u"City Mobiles"_s);
  type(setup->ownerName()->edit(), u"Imran"_s);
  QTest::mouseClick(setup->submit(), Qt::LeftButton);

  ASSERT_TRUE(landsOn(route::dashboard));
  ASSERT_NE(app->shell(), nullptr);
  EXPECT_TRUE(session().isOwner());
  const auto buttons = app->shell()->sidebar()->findChildren<QAbstractButton*>();
  EXPECT_TRUE(std::ranges::any_of(buttons, [](const QAbstractButton* b) {
    return b->accessibleName() == u"<b>x</b>&y";
  })) << "the user card names the user as typed";
}

TEST_F(SignInFlow, TheRegistrationFormsErrorsGoOnceTheFieldsAreMended) {
  ASSERT_TRUE(waitFor<LoginPage>());
  navigator->push(route::registration);
  auto* form = waitFor<RegisterPage>();
  ASSERT_TRUE(form);
  // Three faults at once: the name is left empty, the address has no domain, and the confirmation
  // is one letter short of the password. The password itself is acceptable and must carry no
  // error.
  type(form->email()->edit(), u"new@"_s);
  type(form->password()->edit(), u"secret-pass"_s);
  type(form->confirmation()->edit(), u"secret-pas"_s);
  QTest::mouseClick(form->submit(), Qt::LeftButton);
  for (const ui::TextInput* field : {form->name(), form->email(), form->confirmation()})
    ASSERT_FALSE(field->error().isEmpty()) << "refused at first";
  EXPECT_TRUE(form->password()->error().isEmpty());

  type(form->name()->edit(), u"Imran"_s);
  type(form->email()->edit(), u"new@example"_s);
  EXPECT_FALSE(form->email()->error().isEmpty()) << "still no address";
  QTest::keyClicks(form->email()->edit(), u".com"_s);
  // The password is changed to match the confirmation, which is not touched. Its error can go only
  // if an edit of one field has the other checked again.
  type(form->password()->edit(), u"secret-pas"_s);
  for (const ui::TextInput* field : {form->name(), form->email(), form->password(), form->confirmation()})
    EXPECT_TRUE(field->error().isEmpty()) << "mended, the confirmation by the password changed to it";
  EXPECT_EQ(path(), route::registration) << "nothing is sent before the button";
}

TEST_F(SignInFlow, TheRegistrationPagesBackButtonReturnsToThePageUnderItAndOnlyThere) {
  ASSERT_TRUE(waitFor<LoginPage>());
  const auto pressBack = [&] {
    auto* form = waitFor<RegisterPage>();
    ASSERT_TRUE(form);
    const auto buttons = form->findChildren<QAbstractButton*>();
    const auto back =
        std::ranges::find_if(buttons, [](const QAbstractButton* b) { return b->accessibleName() == u"Back"; });
    ASSERT_NE(back, buttons.end());
    QTest::mouseClick(*back, Qt::LeftButton);
  };
  navigator->push(route::registration);
  pressBack();
  ASSERT_TRUE(landsOn(route::login));
  // Nothing lies under the sign-in page, so Back took the registration page off. Had it pushed the
  // sign-in page instead, the path would be the same but canPop would be true.
  EXPECT_FALSE(router->canPop()) << "the sign-in page is not laid a second time";

  // Opened by itself, the page has nothing to go back to and stays.
  navigator->resetTo(route::registration);
  pressBack();
  // The path is right from the start, so a wrong move needs a moment to show itself before the
  // check.
  QTest::qWait(50);
  EXPECT_EQ(path(), route::registration);
}

TEST_F(SignInFlow, TheVerifyEmailBarLeadsBackToThePageUnderItElseToSignIn) {
  ASSERT_TRUE(waitFor<LoginPage>());
  const auto pressBack = [&] {
    auto* page = waitFor<VerifyEmailPage>();
    ASSERT_TRUE(page);
    const auto buttons = page->findChildren<QAbstractButton*>();
    const auto back =
        std::ranges::find_if(buttons, [](const QAbstractButton* b) { return b->accessibleName() == u"Back"; });
    ASSERT_NE(back, buttons.end());
    QTest::mouseClick(*back, Qt::LeftButton);
  };
  navigator->push(route::verifyEmail);
  pressBack();
  ASSERT_TRUE(landsOn(route::login));
  EXPECT_FALSE(router->canPop());

  // With no page under it, this one does not stay put as the registration page does; Back must
  // lead to the sign-in page.
  navigator->resetTo(route::verifyEmail);
  pressBack();
  EXPECT_TRUE(landsOn(route::login)) << "opened by itself, it goes to the sign-in page";
}

TEST_F(SignInFlow, AnOwnerSignsOutAndBackInOnlineThenOfflineWithTheRecordsKept) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signIn(owner.email, owner.password);
  ASSERT_TRUE(landsOn(route::dashboard));
  EXPECT_FALSE(session().isOfflineSession().value());
  // Kept in a local because the session is cleared below, and the offline sign-in must come back
  // to this same shop.
  const QString shopId = session().shopId().value();
  ASSERT_NE(appCashBook(), nullptr);
  EXPECT_EQ(appCashBook()->shopId(), shopId) << "the cash book keeps the books of the shop signed in to";

  confirmLogout(app.get());
  ASSERT_TRUE(landsOn(route::login));
  EXPECT_FALSE(session().isLoggedIn().value());
  EXPECT_EQ(appCashBook()->shopId(), QString()) << "and of no shop while nobody is signed in";
  EXPECT_EQ(app->shell(), nullptr) << "no page of the shell outlives the session";
  EXPECT_TRUE(Services::find<DovraService>().box(boxes::shops).get(shopId)) << "signing out keeps the records";

  // Stopped after one full sign-in online, which the sign-in below depends on: with no server to
  // ask, the password can be checked only against what is stored here.
  server.stop();
  signIn(owner.email, owner.password);
  ASSERT_TRUE(landsOn(route::dashboard)) << "without a connection, from what the online sign-in left here";
  EXPECT_TRUE(session().isLoggedIn().value());
  EXPECT_EQ(session().shopId().value(), shopId);
  EXPECT_EQ(appCashBook()->shopId(), shopId);
}

TEST_F(SignInFlow, AWrongPasswordIsShownAndKeepsTheUserOnTheSignInPage) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signIn(owner.email, u"wrong-pass"_s);
  // The path is the sign-in page all along, so checking it at once would pass before the server
  // had answered. The toast marks the answer.
  ASSERT_TRUE(waitUntil([&] { return !prompts.toasts.empty(); }));
  EXPECT_EQ(prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(path(), route::login);
  EXPECT_FALSE(session().isLoggedIn().value());
}

TEST_F(SignInFlow, ACashierSignsInByPinSeesNoneOfTheOwnersPagesAndIsKeptOutOfForbiddenOnes) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  server.addCashier(owner, u"cash@example.com"_s, u"4321"_s);
  signIn(owner.email, owner.password);
  ASSERT_TRUE(landsOn(route::dashboard));
  router->go(route::settings);
  ASSERT_TRUE(landsOn(route::settings));
  // Turns null when the page is deleted, which lets the test see that the owner's page is gone and
  // not merely hidden behind the cashier's.
  const QPointer<QWidget> ownersPage = app->currentPage();

  confirmLogout(app.get());
  ASSERT_TRUE(landsOn(route::login));
  // The PIN goes into the same field as an owner's password.
  signIn(u"cash@example.com"_s, u"4321"_s);
  ASSERT_TRUE(landsOn(route::dashboard));
  EXPECT_FALSE(session().isOwner());
  ASSERT_TRUE(waitUntil([&] { return ownersPage.isNull(); })) << "the owner's pages went with the owner";

  // A page the cashier's role does not open, whichever the defaults are.
  const auto leaves = NavItems::all();
  // Has to run after the cashier is signed in, as it looks for a page closed to the current user.
  // The list is held in a local because the iterator points into it.
  const auto forbidden = std::ranges::find_if(leaves, [](const NavLeaf& leaf) { return !Access::canOpen(leaf.path); });
  ASSERT_NE(forbidden, leaves.end());

  router->go(forbidden->path);
  EXPECT_EQ(path(), route::noAccess) << "typed or jumped to, it shows the no-access page";
  EXPECT_EQ(router->currentBranch(), 0) << "in the dashboard's branch";
  EXPECT_TRUE(shown<NoAccessScreen>());

  router->go(route::dashboard);
  // Toasts from the steps before are cleared, so the single one counted below comes from the
  // refused push.
  prompts.toasts.clear();
  navigator->push(forbidden->path);
  EXPECT_EQ(path(), route::dashboard) << "pushed, it is refused where the user stands";
  ASSERT_EQ(prompts.toasts.size(), 1U);
  EXPECT_EQ(prompts.toasts.front().title, u"No access"_s);
}

TEST_F(SignInFlow, SigningOutFromAnyPageEndsOnTheSignInPage) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  signIn(owner.email, owner.password);
  ASSERT_TRUE(landsOn(route::dashboard));
  router->go(route::reportsProfitLoss);
  ASSERT_TRUE(landsOn(route::reportsProfitLoss));
  // As when the server rejects the session: the flag alone moves the router.
  session().clearSession();
  // Read with no wait, so the router has to move during clearSession itself and not on a later
  // turn of the event loop.
  EXPECT_EQ(path(), route::login);
}

}  // namespace
}  // namespace kelvaro
