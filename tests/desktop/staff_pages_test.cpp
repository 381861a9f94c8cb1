/*
 * Drives the staff and HR pages through their widgets against a development server and checks what
 * the person sees as well as what was stored. A test starts with signIn(), which fills owner; the
 * owner's token then authorises direct server calls that set up cashiers, roles and accounts
 * before the router opens the page. Answers arrive through the event loop, so results that depend
 * on the server are polled with waitUntil, while refusals made by the form itself are checked
 * straight after the click. The prompts object collects the toasts, which tell the tests how an
 * action ended.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/auth/sign_in_pages.h"
#include "desktop/desktop_fixture.h"
#include "desktop/staff/hrm_page.h"
#include "desktop/staff/role_form_dialog.h"
#include "desktop/staff/staff_page.h"
#include "modules/staff/hrm_controller.h"
#include "modules/staff/roles_controller.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The staff and HR pages of a shop on the development server, signed in as its owner.
class StaffPages : public test::DesktopFixture {
protected:
  // Writes the session straight into the credential store instead of going through the login form,
  // then waits until the app has taken it up. Both the dashboard route and the shell are awaited,
  // because the pages are opened inside that shell. A failed ASSERT here returns from this helper
  // alone.
  void signIn() {
    owner = server.createOwner(u"owner@example.com"_s);
    credentials.write(u"kvr_jwt_token"_s, owner.token);
    credentials.write(u"kvr_user_id"_s, owner.userId);
    credentials.write(u"kvr_shop_id"_s, owner.shopId);
    credentials.write(u"kvr_role"_s, u"owner"_s);
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  }
  // Matches the visible text exactly, so the label has to be the translated one. Where several
  // buttons carry the same text, the first one found wins; with no match the result is null.
  static QAbstractButton* button(const QWidget* within, const QString& label) {
    for (auto* each : within->findChildren<QAbstractButton*>()) {
      if (each->text() == label) return each;
    }
    return nullptr;
  }
  // Null when no modal window is open and also when the modal window is of another class, so
  // callers wait for a non-null result before they use it.
  static ui::DialogFrame* openDialog() { return dynamic_cast<ui::DialogFrame*>(QApplication::activeModalWidget()); }
  // Looks only at what the controller holds at this moment and asks the server for nothing, which
  // is why the tests poll it.
  bool hasRole(qint64 id) {
    const auto& roles = RolesController::get(prompts).roles();
    return std::ranges::any_of(roles, [&](const Role& role) { return role.id == id; });
  }
  /// The role choices of the add form and of every card of `page`.
  static QStringList roleChoices(const DesktopStaffManagementPage& page) {
    // Names repeat when several boxes offer the same role; the tests only ask whether a name is
    // contained.
    QStringList names;
    for (const QComboBox* box : page.findChildren<QComboBox*>()) {
      for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    }
    return names;
  }
  // Reads the app's own users box, not the server or the page's copy, so it shows what has reached
  // the stored record.
  std::shared_ptr<const UserModel> user(const QString& id) const {
    return Services::find<DovraService>().box(boxes::users).get(id);
  }

  // Filled by signIn(); its token, ids and email mean nothing before that call.
  test::DevServer::Account owner;
};

// The card keeps its own editable copy of a person's rights. Choosing a role has to replace that
// copy, unsaved edits included; if it did not, the later save would write the reports right back
// over the role's rights.
TEST_F(StaffPages, ARoleAssignedOnACardThenSavedLeavesTheRolesRights) {
  signIn();
  const QString cashierId = server.addCashier(owner, u"bilal@example.com"_s, u"4321"_s);
  const auto [status, created] =
      server.call("POST", "/roles", Json{{"name", "Seller"}, {"permissions", {"sales.view"}}}, owner.token);
  // The id is read from the reply only once the status confirms that the role was created.
  ASSERT_EQ(status, 201);
  const qint64 roleId = created["role"]["id"];

  router->go(route::settingsStaff);
  auto* page = waitFor<DesktopStaffManagementPage>();
  ASSERT_NE(page, nullptr);
  // Two rows are the owner and the cashier. The copy has to exist too, since the conditions
  // further down dereference it.
  ASSERT_TRUE(waitUntil([&] { return page->copyOf(cashierId) && page->accessRows().rowCount() == 2; }));
  // The role made just now, not only those the sign-in cached before it.
  ASSERT_TRUE(waitUntil([&] { return hasRole(roleId); }));

  // A right turned on in the card, not saved, then a role chosen.
  QWidget* card = page->findChild<QWidget*>(u"staff-"_s + cashierId);
  ASSERT_NE(card, nullptr);
  QAbstractButton* reports = button(card, "View reports"_tr);
  ASSERT_NE(reports, nullptr);
  reports->click();
  // Proves that the click reached the page's copy. Without this step, finding the right switched
  // off later would say nothing about the role.
  ASSERT_TRUE(waitUntil([&] { return page->copyOf(cashierId)->flags.canViewReports; }));
  page->assignRole(cashierId, roleId);
  // Two separate results: the stored record takes the role, and the page's copy drops the unsaved
  // right. Saving before the second would send the old copy.
  ASSERT_TRUE(waitUntil([&] { return user(cashierId)->roleId == roleId; }));
  ASSERT_TRUE(waitUntil([&] { return !page->copyOf(cashierId)->flags.canViewReports; }));

  // Looked up again because choosing a role builds the card anew, so the earlier pointer may no
  // longer be valid.
  card = page->findChild<QWidget*>(u"staff-"_s + cashierId);
  button(card, "Save permissions"_tr)->click();
  ASSERT_TRUE(waitUntil([&] {
    // Searches all titles rather than the last one, so it does not matter which other toasts were
    // raised around it.
    const auto titles = prompts.toastTitles();
    return std::ranges::find(titles, "Permissions Updated"_tr) != titles.end();
  }));
  // The save must keep both halves of the role: the right it withholds stays off, and its name
  // stays on the record.
  EXPECT_FALSE(user(cashierId)->canViewReports);
  EXPECT_EQ(user(cashierId)->roleName, u"Seller"_s);
}

// The app keeps running while one owner signs out and another signs in, so roles held in memory
// for the first shop could still be there. The test shows that the second shop's forms offer its
// own role and not the earlier one.
TEST_F(StaffPages, AfterSigningInToAnotherShopOnlyItsRolesAreOffered) {
  signIn();
  server.addCashier(owner, u"bilal@example.com"_s, u"4321"_s);
  const auto [status, first] =
      server.call("POST", "/roles", Json{{"name", "First shop's role"}, {"permissions", {"sales.view"}}}, owner.token);
  ASSERT_EQ(status, 201);
  router->go(route::settingsStaff);
  auto* page = waitFor<DesktopStaffManagementPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return hasRole(first["role"]["id"]); }));
  // The controller having the role does not yet mean that the combo boxes list it, so the page is
  // refreshed before they are read.
  page->refresh();
  // Establishes that the first role really was on offer; otherwise its absence at the end would
  // prove nothing.
  ASSERT_TRUE(roleChoices(*page).contains(u"First shop's role"_s));

  auto& session = Services::find<AuthService>();
  session.clearSession();
  ASSERT_TRUE(waitUntil([&] { return path() == route::login; }));
  // The second shop is created on the server only, and its owner then signs in by typing into the
  // login form, so the change of shop takes the same path as for a real user.
  const auto second = server.createOwner(u"second@example.com"_s, u"Saddar Mobiles"_s);
  server.addCashier(second, u"sana@example.com"_s, u"4321"_s);
  const auto [created, own] = server.call(
      "POST", "/roles", Json{{"name", "Second shop's role"}, {"permissions", {"sales.view"}}}, second.token);
  ASSERT_EQ(created, 201);
  auto* login = waitFor<LoginPage>();
  ASSERT_NE(login, nullptr);
  type(login->email()->edit(), second.email);
  type(login->password()->edit(), second.password);
  QTest::mouseClick(login->submit(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  // Makes sure that the session belongs to the second shop before its roles are judged.
  ASSERT_EQ(session.shopId().value(), second.shopId);

  router->go(route::settingsStaff);
  // The pointer from the first session is not reused; the page is awaited again.
  page = waitFor<DesktopStaffManagementPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->accessRows().rowCount() == 2; }));
  // Waiting for the second shop's role rules out a pass that comes merely from a list still empty.
  ASSERT_TRUE(waitUntil([&] { return hasRole(own["role"]["id"]); }));
  page->refresh();
  const QStringList offered = roleChoices(*page);
  EXPECT_TRUE(offered.contains(u"Second shop's role"_s)) << offered.join(u", "_s).toStdString();
  EXPECT_FALSE(offered.contains(u"First shop's role"_s)) << offered.join(u", "_s).toStdString();
}

// Covers both outcomes of the add form: a refusal keeps what was typed, while an accepted entry
// empties the fields without waiting for the server.
TEST_F(StaffPages, TheAddFormClearsAtOnceAndListsTheCashier) {
  signIn();
  router->go(route::settingsStaff);
  auto* page = waitFor<DesktopStaffManagementPage>();
  ASSERT_NE(page, nullptr);
  type(page->nameEdit(), u"Sana"_s);
  type(page->emailEdit(), u"sana@example.com"_s);
  page->addButton()->click();
  // No wait stands between the click and this check: the missing PIN is noticed locally.
  EXPECT_EQ(prompts.toasts.back().message, "Name, email and PIN are required"_tr);
  EXPECT_EQ(page->nameEdit()->text(), u"Sana"_s) << "kept for another try";

  type(page->pinEdit(), u"7531"_s);
  page->addButton()->click();
  EXPECT_TRUE(page->nameEdit()->text().isEmpty());
  EXPECT_TRUE(page->pinEdit()->text().isEmpty());
  // The fields were checked at once, but the new row is awaited. Two rows are the owner and Sana.
  ASSERT_TRUE(waitUntil([&] { return page->accessRows().rowCount() == 2; }));
}

/// The text under the field that holds `edit`.
QString errorUnder(const QLineEdit* edit) {
  // Climbs through the parents because the edit may sit at any depth inside its field. The nearest
  // enclosing TextInput answers.
  for (QWidget* up = edit->parentWidget(); up; up = up->parentWidget()) {
    if (auto* field = dynamic_cast<ui::TextInput*>(up)) return field->error();
  }
  // An edit outside such a field gives the same empty text as a field without an error.
  return {};
}

// Tries both ends of the allowed length, with six digits in the add form and four in the reset
// dialog, as well as input just outside it.
TEST_F(StaffPages, APinIsFourToSixDigitsInTheFormAndInTheResetDialog) {
  signIn();
  const QString cashierId = server.addCashier(owner, u"bilal@example.com"_s, u"4321"_s);
  router->go(route::settingsStaff);
  auto* page = waitFor<DesktopStaffManagementPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->accessRows().rowCount() == 2; }));

  type(page->nameEdit(), u"Sana"_s);
  type(page->emailEdit(), u"sana@example.com"_s);
  // The first entry has an allowed length but contains letters; the second has digits only but one
  // too many. The field is cleared each time because keyClicks adds to what is already there.
  for (const QString& typed : {u"12ab"_s, u"1234567"_s}) {
    page->pinEdit()->clear();
    page->pinEdit()->setFocus();
    QTest::keyClicks(page->pinEdit(), typed);
    QTest::keyClick(page->pinEdit(), Qt::Key_Return);
    EXPECT_EQ(errorUnder(page->pinEdit()), "A PIN is 4 to 6 digits."_tr) << typed.toStdString();
    EXPECT_EQ(page->nameEdit()->text(), u"Sana"_s) << "kept for another try";
  }
  // The loop leaves 1234567 in the field, so one Backspace makes it 123456, the longest PIN
  // allowed.
  QTest::keyClick(page->pinEdit(), Qt::Key_Backspace);
  EXPECT_TRUE(errorUnder(page->pinEdit()).isEmpty()) << "an edit clears the message";
  QTest::keyClick(page->pinEdit(), Qt::Key_Return);
  EXPECT_TRUE(page->nameEdit()->text().isEmpty()) << "six digits are taken";
  // The owner, Bilal and now Sana.
  ASSERT_TRUE(waitUntil([&] { return page->accessRows().rowCount() == 3; }));

  QWidget* card = page->findChild<QWidget*>(u"staff-"_s + cashierId);
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(button(card, "Reset PIN"_tr), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
  ui::DialogFrame* dialog = openDialog();
  QLineEdit* pin = dialog->findChild<QLineEdit*>();
  // Two digits are refused and the dialog stays open with them in place. Typing 34 behind them
  // gives 1234, the shortest PIN allowed.
  QTest::keyClicks(pin, u"12"_s);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(errorUnder(pin), "A PIN is 4 to 6 digits."_tr);
  QTest::keyClicks(pin, u"34"_s);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return prompts.toastTitles().back() == "PIN Updated"_tr; }));
}

// Choosing a role rebuilds the cards, which could throw the page back to another position or lose
// the keyboard focus. Three cashiers make the page tall enough to scroll, and the role is chosen
// by keyboard on the middle card.
TEST_F(StaffPages, ChoosingARoleLeavesTheCardsWhereTheyStood) {
  signIn();
  QStringList ids;
  for (const QString& email : {u"asad@example.com"_s, u"bilal@example.com"_s, u"chand@example.com"_s}) {
    ids << server.addCashier(owner, email, u"4321"_s);
  }
  const auto [status, created] =
      server.call("POST", "/roles", Json{{"name", "Seller"}, {"permissions", {"sales.view"}}}, owner.token);
  ASSERT_EQ(status, 201);
  router->go(route::settingsStaff);
  auto* page = waitFor<DesktopStaffManagementPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->accessRows().rowCount() == 4; }));
  const qint64 sellerId = created["role"]["id"];
  ASSERT_TRUE(waitUntil([&] {
    const auto& roles = RolesController::get(prompts).roles();
    return std::ranges::any_of(roles, [&](const Role& role) { return role.id == sellerId; });
  }));
  // Rebuilds the cards with the new role in their boxes before any position is measured.
  page->refresh();
  QApplication::processEvents();

  QScrollArea* scroll = nullptr;
  // Starts at a card and climbs, so the area found is the one that scrolls the cards and not some
  // other one on the page.
  for (QWidget* up = page->findChild<QWidget*>(u"staff-"_s + ids[0]); up && !scroll; up = up->parentWidget()) {
    scroll = qobject_cast<QScrollArea*>(up);
  }
  ASSERT_NE(scroll, nullptr);
  // Gives the place within the window, which changes both when the page scrolls and when the
  // layout moves. The card is looked up on each call because it may have been replaced.
  const auto placeOf = [&](const QString& id) {
    return page->findChild<QWidget*>(u"staff-"_s + id)->mapTo(page->window(), QPoint());
  };
  // The page settles first: the roles of this shop come in, and the columns find their places.
  ASSERT_TRUE(waitUntil([&] { return server.requests("/roles") > 0; }));
  // Scrolls to the end and compares the last cashier's place before and after 100 ms, stopping
  // once it holds still. The maximum is read again in each round since it grows or shrinks with
  // the layout; twenty rounds limit the wait to about two seconds.
  for (int tries = 0; tries < 20; ++tries) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QPoint before = placeOf(ids[2]);
    QTest::qWait(100);
    if (placeOf(ids[2]) == before) break;
  }
  const int scrolled = scroll->verticalScrollBar()->value();
  // If everything fitted the window, the position would be 0 before and after, and the comparison
  // below would prove nothing.
  ASSERT_GT(scrolled, 0);

  QWidget* card = page->findChild<QWidget*>(u"staff-"_s + ids[1]);
  auto* role = card->findChild<QComboBox*>();
  ASSERT_NE(role, nullptr);
  page->window()->activateWindow();
  // A widget reports focus only while its window is active, so the window has to come first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
  role->setFocus();
  ASSERT_TRUE(role->hasFocus());
  // From no choice down to the shop's role, past "No role".
  const int seller = role->findText(u"Seller"_s);
  // findText gives -1 for a missing entry, and index 0 is taken by "No role".
  ASSERT_GE(seller, 1);
  // The box starts without a choice, at index -1, so reaching index n takes n + 1 presses. With
  // Seller at 1, the first press lands on 0 and the second on 1.
  for (int step = 0; step <= seller; ++step) QTest::keyClick(role, Qt::Key_Down);
  ASSERT_TRUE(waitUntil([&] { return user(ids[1])->roleId == sellerId; }));
  // Gives the rebuilding and any scrolling it queues time to happen, so that the position is
  // compared afterwards.
  for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
  EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
  // The card made anew keeps the keyboard on the same person's role, rather than handing it to the next control,
  // where the page would scroll to.
  QWidget* rebuilt = page->findChild<QWidget*>(u"staff-"_s + ids[1]);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), rebuilt->findChild<QComboBox*>());
}

// Guards against paying a salary twice, and against misreading an amount typed with decimals:
// 25000.00 has to be stored as 25,000, not as 2,500,000.
TEST_F(StaffPages, APressTwiceOnPayRecordsOnePaymentOfTheGrossTypedInFull) {
  signIn();
  server.call("POST", "/accounts/push", Json{{"accounts", {{{"client_id", "cash"}, {"name", "Cash"}}}}}, owner.token);
  server.call("POST", "/hrm/employees", Json{{"name", "Bilal"}, {"monthly_salary", 30000}}, owner.token);
  router->go(route::hrm);
  auto* page = waitFor<DesktopHrmPage>();
  ASSERT_NE(page, nullptr);
  page->showTab(DesktopHrmPage::salariesTab);
  // The row is needed for pay(0), and the account pushed above has to have arrived before the
  // dialog opens.
  ASSERT_TRUE(waitUntil([&] { return page->salaryRows().rowCount() == 1 && !page->hrm().salaryAccounts().isEmpty(); }));

  page->pay(0);
  ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
  ui::DialogFrame* dialog = openDialog();
  // The first edit of the dialog; finding the monthly salary of 30,000 in it confirms that it is
  // the gross field.
  QLineEdit* gross = dialog->findChildren<QLineEdit*>().front();
  EXPECT_EQ(gross->text(), u"30000"_s);
  type(gross, u"25000.00"_s);
  // The slow answer keeps the payment unfinished while the second click comes and the button's
  // state is checked.
  server.stall("/hrm/salaries", std::chrono::milliseconds(300), 1);
  dialog->confirmButton()->click();
  dialog->confirmButton()->click();
  // Either way of blocking the button is accepted.
  EXPECT_TRUE(dialog->confirmButton()->isLoading() || !dialog->confirmButton()->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return page->hrm().salaryHistory().size() == 1 && !openDialog(); }));
  EXPECT_EQ(page->hrm().salaryHistory()[0].gross, 25'000);
  EXPECT_EQ(page->paymentRows().rowCount(), 1);
  // Asks the server as well, because the page's list alone would not show a second payment
  // recorded there. Year and month come from the page, so both look at the same period.
  const auto [status, month] = server.call("GET",
                                           "/hrm/salaries?year=" + std::to_string(page->hrm().salaryYear().value()) +
                                               "&month=" + std::to_string(page->hrm().salaryMonth().value()),
                                           Json::object(), owner.token);
  ASSERT_EQ(month["history"].size(), 1u);
  EXPECT_EQ(month["history"][0]["gross"], 25000);
}

// Follows the role form from ticking to saving: the count shown has to agree with the permissions
// that the created role ends up with.
TEST_F(StaffPages, TheRoleFormCountsWhatIsTickedAndCreatesTheRole) {
  signIn();
  router->go(route::hrm);
  auto* page = waitFor<DesktopHrmPage>();
  ASSERT_NE(page, nullptr);
  page->showTab(DesktopHrmPage::rolesTab);
  button(page, "New role"_tr)->click();
  ASSERT_TRUE(waitUntil([] { return openRoleForm() != nullptr && openRoleForm()->isVisible(); }));
  ui::DialogFrame* dialog = openRoleForm();
  // Only visible labels count, so a hidden label with the same text cannot satisfy the wait.
  const auto says = [&](const QString& text) {
    const auto labels = dialog->findChildren<QLabel*>();
    return std::ranges::any_of(labels,
                               [&](const QLabel* label) { return label->isVisible() && label->text() == text; });
  };

  button(dialog, "Select all"_tr)->click();
  ASSERT_TRUE(waitUntil([&] { return says("@v1 permissions selected"_tr.trParams({{"v1", 48}})); }));
  // Presses the first "View" button of the form, which unticks a single key: 48 - 1 = 47. The last
  // check shows that this key is khata.view.
  button(dialog, "View"_tr)->click();
  ASSERT_TRUE(waitUntil([&] { return says("@v1 permissions selected"_tr.trParams({{"v1", 47}})); }));

  dialog->confirmButton()->click();
  EXPECT_TRUE(dialog->isVisible()) << "a role needs a name";
  QLineEdit* name = dialog->findChildren<QLineEdit*>().front();
  EXPECT_EQ(errorUnder(name), "Enter a name."_tr) << "and says so";
  EXPECT_TRUE(name->hasFocus());
  QTest::keyClicks(name, u"Manager"_s);
  EXPECT_TRUE(errorUnder(name).isEmpty());
  dialog->confirmButton()->click();
  // The form may be gone or merely hidden after saving; both count as closed.
  ASSERT_TRUE(waitUntil([] { return !openRoleForm() || !openRoleForm()->isVisible(); }));
  EXPECT_EQ(prompts.toastTitles().back(), "Added"_tr) << "the new role is confirmed";
  const auto& roles = RolesController::get(prompts).roles();
  // Asserted before the list is indexed below.
  ASSERT_EQ(roles.size(), 1);
  EXPECT_EQ(roles[0].name, u"Manager"_s);
  EXPECT_EQ(roles[0].permissions.size(), 47);
  EXPECT_FALSE(roles[0].permissions.contains(u"khata.view"_s));
}

// An owner's role arrives with an empty permission list although it grants everything, so counting
// the listed keys would give the wrong figure on the card.
TEST_F(StaffPages, TheOwnersRoleCardCountsEveryPermission) {
  signIn();
  // As the shop's server lists it: the owner's role names no keys.
  server.answer("/roles", Json{{"roles",
                                {{{"id", 1},
                                  {"name", "Owner"},
                                  {"is_owner", true},
                                  {"is_system", true},
                                  {"permissions", Json::array()},
                                  {"module_counts", Json::object()}}}}});
  router->go(route::hrm);
  auto* page = waitFor<DesktopHrmPage>();
  ASSERT_NE(page, nullptr);
  page->showTab(DesktopHrmPage::rolesTab);
  const auto shown = [&](const QString& text) {
    const auto labels = page->findChildren<QLabel*>();
    return std::ranges::any_of(labels, [&](const QLabel* label) { return label->text() == text; });
  };
  // Waits for the role and for its drawn card; otherwise the missing "0/0" below could simply be
  // an empty page.
  ASSERT_TRUE(waitUntil([&] {
    const auto& roles = RolesController::get(prompts).roles();
    return std::ranges::any_of(roles, [](const Role& role) { return role.isOwner; }) && shown(u"Owner"_s);
  }));
  EXPECT_FALSE(shown(u"0/0"_s));
  EXPECT_TRUE(shown(u"5/5"_s)) << "the owner holds all five keys of a module";
}

}  // namespace
}  // namespace kelvaro
