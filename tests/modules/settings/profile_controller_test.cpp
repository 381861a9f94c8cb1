/*
 * Checks what a profile save, a module switch and a password change leave behind in the stored
 * records, in the edits waiting in the settings box and in the toasts. ProfileSettings signs a
 * user in without a server, so a save is judged by the stored shop and the waiting edit.
 * OwnerPassword signs in through a development server first, because that sign-in leaves the
 * offline record which later sign-ins are tried against once the server is stopped. Both fixtures
 * clear the shared Services when they end, so a session does not reach the next test.
 */
#include "modules/settings/profile_controller.h"

#include <gtest/gtest.h>

#include "core/navigation/module_catalog.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/settings/settings_keys.h"
#include "core/sync/pending_edits.h"
#include "data/models/shop_model.h"
#include "modules/auth/auth_notifier.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/recording_prompts.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Keys are Values themselves, so the search is linear and passes over keys that are not text. The
// result points into the map given: with a temporary map it is valid only until the end of the
// full expression. Null means the key is absent.
const Value* memberOf(const ValueMap& map, const QString& key) {
  for (const auto& [name, value] : map) {
    if (const auto* text = name.getIf<QString>(); text && *text == key) return &value;
  }
  return nullptr;
}

// A null pointer or a value that is not a list gives an empty list. An item that is not text
// becomes an empty string instead of being dropped, so length and positions still match the source
// when lists are compared.
QStringList textsOf(const Value* value) {
  QStringList texts;
  if (const auto* list = value ? value->getIf<ValueList>() : nullptr) {
    for (const Value& item : *list) texts.push_back(item.getIf<QString>() ? *item.getIf<QString>() : QString());
  }
  return texts;
}

/// The owner of "shop1" signed in, with the shop's record as the server last sent it.
class ProfileSettings : public testing::Test {
protected:
  // enabledModules is left unset on purpose of the tests below: an absent list stands for a shop
  // with all modules on, which differs from an empty list.
  ProfileSettings() {
    ShopModel record;
    record.id = u"shop1"_s;
    record.name = u"City Mobiles"_s;
    record.city = u"Quetta"_s;
    record.phone = u"0300 1234567"_s;
    shop.box(boxes::shops).put(record.id, record);
    test::signIn(shop, test::userOf(u"1"_s, user_role::owner));
  }
  ~ProfileSettings() override { Services::clear(); }

  std::shared_ptr<ProfileController> controller() { return std::make_shared<ProfileController>(prompts, 1000); }
  Settings settings() const { return Settings(shop.box(boxes::settings)); }
  // ASSERT macros cannot be used in a function that returns a value, so a missing edit is recorded
  // as a failure and an empty map is returned for the caller to go on with.
  ValueMap waitingShopEdit() const {
    const auto edit = pendingShopEdit(settings(), u"shop1"_s);
    EXPECT_TRUE(edit);
    EXPECT_EQ(edit ? edit->key : QString(), u"pending_shop_shop1"_s);
    return edit ? edit->members : ValueMap();
  }
  // An empty optional means that the record holds no list. The record itself is dereferenced
  // unchecked because the constructor stored it.
  std::optional<QStringList> storedModules() const { return shop.box(boxes::shops).get(u"shop1"_s)->enabledModules; }

  test::ShopFixture shop;
  test::RecordingPrompts prompts;
};

// Three separate saves must merge into the single edit kept for shop1. If a later save replaced
// the edit instead of adding to it, the module list or the credit limit mode would be gone by the
// end.
TEST_F(ProfileSettings, AWaitingModuleChangeSurvivesACreditLimitChangeAndAProfileSave) {
  auto profile = controller();
  profile->togglePage(page_key::salesInvoices, false);
  profile->saveModules();
  const QStringList saved = storedModules().value();
  // Switching a page off has two effects on the list: its key goes, and an off marker for it comes
  // in.
  EXPECT_FALSE(saved.contains(page_key::salesInvoices));
  EXPECT_TRUE(saved.contains(offMarkerOf(page_key::salesInvoices)));

  profile->saveCreditLimitMode(credit_limit_mode::warn);
  // Switched but never saved: neither the shop nor the server may get it.
  profile->toggleModule(module_key::repairs, false);
  // The spaces around the city are there to be trimmed; both the waiting edit and the stored
  // record must hold "Lahore".
  profile->shopCity().set(u"  Lahore "_s);
  ASSERT_TRUE(profile->save());

  const ValueMap waiting = waitingShopEdit();
  // The list was captured before repairs was switched off, so a profile save that read the
  // switches instead of the stored list would differ here.
  EXPECT_EQ(textsOf(memberOf(waiting, u"enabled_modules"_s)), saved);
  EXPECT_EQ(*memberOf(waiting, u"credit_limit_mode"_s), Value(credit_limit_mode::warn));
  EXPECT_EQ(*memberOf(waiting, u"city"_s), Value(u"Lahore"_s));
  EXPECT_EQ(storedModules(), saved);
  EXPECT_EQ(shop.box(boxes::shops).get(u"shop1"_s)->city, u"Lahore"_s);
  EXPECT_EQ(prompts.toastTitles().back(), u"Profile updated"_s);
}

// An absent list has to be spelled out for the server while it stays absent in the stored record.
// A plain save sends the module keys; saving the switches sends the page keys as well.
TEST_F(ProfileSettings, AShopOfAllModulesUploadsOnlyWhatWasSaved) {
  auto profile = controller();
  ASSERT_TRUE(profile->save());
  EXPECT_EQ(textsOf(memberOf(waitingShopEdit(), u"enabled_modules"_s)), allModuleKeys()) << "the stored list: all";

  // Saving untouched switches keeps the list absent here and names every module and page for the server.
  profile->saveModules();
  EXPECT_FALSE(storedModules());
  // List comparison depends on order, so the module keys must come first and the page keys after
  // them.
  EXPECT_EQ(textsOf(memberOf(waitingShopEdit(), u"enabled_modules"_s)), allModuleKeys() + allPageKeys());
}

// Nothing is saved in this test: pageOn gives the state of a switch, and normalisedModules the
// list that the switches amount to at that moment.
TEST_F(ProfileSettings, TheSwitchesFollowTheModuleRules) {
  auto profile = controller();
  EXPECT_TRUE(profile->pageOn(page_key::salesInvoices));

  // A module switched off loses its pages; always-on modules stay whatever the list said.
  profile->toggleModule(module_key::repairs, false);
  profile->toggleModule(module_key::staff, false);
  EXPECT_FALSE(profile->pageOn(page_key::repairsList));
  QStringList list = profile->normalisedModules().value();
  EXPECT_FALSE(list.contains(module_key::repairs));
  EXPECT_FALSE(list.contains(page_key::repairsList));
  EXPECT_TRUE(list.contains(module_key::staff));

  // Unticking a module's last page lets its pages follow the module again, and saving names them all.
  profile->togglePage(page_key::quotationsList, false);
  EXPECT_TRUE(profile->pageOn(page_key::quotationsList));
  // The list held so far is a copy from before this toggle, so it has to be asked for again.
  list = profile->normalisedModules().value();
  EXPECT_TRUE(list.contains(page_key::quotationsList));

  // An opt-out page switched off stays off next to its listed siblings, and on again when ticked.
  profile->togglePage(page_key::accountingCheques, false);
  EXPECT_FALSE(profile->pageOn(page_key::accountingCheques));
  EXPECT_TRUE(profile->pageOn(page_key::accountingAccounts));
  profile->togglePage(page_key::accountingCheques, true);
  EXPECT_TRUE(profile->pageOn(page_key::accountingCheques));
  EXPECT_FALSE(profile->normalisedModules()->contains(offMarkerOf(page_key::accountingCheques)));
}

// Both rows are put under the bare setting names, without a shop or user id. After the save they
// must be gone from there and found under the ids of the signed-in session.
TEST_F(ProfileSettings, EditsWaitUnderTheirOwnersAndAnOlderUnsuffixedOneIsTakenAsTheSessions) {
  shop.box(boxes::settings).put(setting::pendingShop.name, ValueMap{{u"owner_name"_s, u"Asif"_s}});
  shop.box(boxes::settings).put(setting::pendingProfile.name, ValueMap{{u"name"_s, u"Old"_s}});
  auto profile = controller();
  profile->userName().set(u"Asif Khan"_s);
  ASSERT_TRUE(profile->save());

  EXPECT_FALSE(settings().contains(setting::pendingShop.name));
  EXPECT_FALSE(settings().contains(setting::pendingProfile.name));
  // The owner name came only from the older row, so finding it here shows that its members were
  // carried over. The profile's "Old" gives way to the name typed since.
  EXPECT_EQ(*memberOf(waitingShopEdit(), u"owner_name"_s), Value(u"Asif"_s));
  const auto mine = pendingProfileEdit(settings(), u"1"_s);
  ASSERT_TRUE(mine);
  EXPECT_EQ(*memberOf(mine->members, u"name"_s), Value(u"Asif Khan"_s));
  EXPECT_EQ(shop.box(boxes::users).get(u"1"_s)->name, u"Asif Khan"_s);

  // The next person to sign in here inherits nothing; a cashier's save leaves no shop edit.
  test::signIn(shop, test::userOf(u"2"_s, user_role::cashier));
  EXPECT_FALSE(pendingProfileEdit(settings(), u"2"_s));
  auto cashiers = controller();
  // The save reports success for a cashier, yet the shop's name must not move: only the owner's
  // saves reach the shop record here.
  cashiers->shopName().set(u"Taken over"_s);
  ASSERT_TRUE(cashiers->save());
  EXPECT_EQ(shop.box(boxes::shops).get(u"shop1"_s)->name, u"City Mobiles"_s);
  cashiers->saveCreditLimitMode(credit_limit_mode::block);
  // The fixture never sets a mode, so off is the untouched value and block would mean that the
  // cashier's choice got through.
  EXPECT_EQ(shop.box(boxes::shops).get(u"shop1"_s)->creditLimitMode, credit_limit_mode::off);
}

TEST_F(ProfileSettings, TheFieldsAreFilledAgainWhenShownUnlessSomethingWasTyped) {
  auto profile = controller();
  shop.box(boxes::shops).update(u"shop1"_s, [](ShopModel& s) { s.city = u"Karachi"_s; });
  profile->refresh();
  EXPECT_EQ(profile->shopCity().value(), u"Karachi"_s);

  // One typed field holds back the refill of the whole form, not just of itself: the store now
  // says Multan, but the city field keeps Karachi from the earlier refresh.
  profile->shopName().set(u"Typed"_s);
  shop.box(boxes::shops).update(u"shop1"_s, [](ShopModel& s) { s.city = u"Multan"_s; });
  profile->refresh();
  EXPECT_EQ(profile->shopName().value(), u"Typed"_s);
  EXPECT_EQ(profile->shopCity().value(), u"Karachi"_s);
}

/// An owner who signed in online once, so that this machine keeps an offline record of their password.
class OwnerPassword : public testing::Test {
protected:
  // Members are built in the order they are declared, not in the order written here, so shop and
  // server must stay declared above session, api and owner, which use them. The notifier follows
  // the ApiService being registered.
  OwnerPassword()
      : session(test::sessionOf(shop)),
        api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {
    // This sign-in goes to the running server; without it there would be no offline record for the
    // tests to check.
    EXPECT_TRUE(
        std::holds_alternative<AuthSignedIn>(test::finish(notifier.loginWithEmail(owner.email, owner.password))));
  }
  ~OwnerPassword() override { Services::clear(); }

  /// With the server stopped.
  bool signsInOffline(const QString& password) {
    // The session is dropped first so that the answer comes from this attempt and not from an
    // earlier sign-in. A successful attempt also signs the owner in again.
    session.clearSession();
    return std::holds_alternative<AuthSignedIn>(test::finish(notifier.loginWithEmail(owner.email, password)));
  }

  test::ShopFixture shop;
  test::DevServer server;
  AuthService& session;
  ApiService& api;
  test::DevServer::Account owner;
  AuthNotifier notifier{1000};
  test::RecordingPrompts prompts;
};

TEST_F(OwnerPassword, AChangeTheServerTookOpensTheOfflineSessionWithTheNewPasswordOnly) {
  auto profile = std::make_shared<ProfileController>(prompts, 1000);
  test::finish(profile->changePassword(owner.password, u"NewSecret99"_s));
  EXPECT_EQ(prompts.toastTitles().back(), u"Password Changed"_s);
  EXPECT_FALSE(profile->isLoading().value());
  server.stop();
  // The server is already stopped, so both attempts are answered from the offline record: the old
  // password must fail as well as the new one work.
  EXPECT_FALSE(signsInOffline(owner.password));
  EXPECT_TRUE(signsInOffline(u"NewSecret99"_s));
}

/// Notes the offline records' revision when the change is told a success.
class NotingPrompts final : public UserPrompts {
public:
  NotingPrompts(test::ShopFixture& shop, test::RecordingPrompts& inner) : shop_(shop), inner_(inner) {}

  // The revision is read before the toast is passed on, and the kind before the toast is moved
  // from. Toasts of another kind leave the note alone; a later success overwrites it.
  void show(Toast toast) override {
    if (toast.kind == ToastKind::success) revisionAtSuccess = shop_.box(boxes::syncQueue).revision();
    inner_.show(std::move(toast));
  }
  QCoro::Task<bool> confirm(Confirmation question) override { return inner_.confirm(std::move(question)); }
  QCoro::Task<bool> askOwnerApproval(QString reason) override { return inner_.askOwnerApproval(std::move(reason)); }
  QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest request) override {
    return inner_.chooseFileToSave(std::move(request));
  }
  QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest request) override {
    return inner_.chooseFileToOpen(std::move(request));
  }

  // Stays empty until a success is shown, which lets the test tell a missing toast from a revision
  // of zero.
  std::optional<quint64> revisionAtSuccess;

private:
  test::ShopFixture& shop_;
  test::RecordingPrompts& inner_;
};

// The rounds build on each other: the second starts from the password the first one set, and the
// server stays stopped from then on.
TEST_F(OwnerPassword, TheOfflineRecordIsRenewedBeforeTheChangeIsToldASuccess) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "queued");
    if (!online) server.stop();
    // Declared before the controller so that it is destroyed after it in each round, since the
    // controller works with these prompts.
    NotingPrompts noting(shop, prompts);
    auto profile = std::make_shared<ProfileController>(noting, 1000);
    const QString next = online ? u"NewSecret99"_s : u"Another123"_s;
    test::finish(profile->changePassword(online ? owner.password : u"NewSecret99"_s, next));
    ASSERT_TRUE(noting.revisionAtSuccess);
    // Equal revisions mean that the box was not written between the success toast and the end of
    // the task, so the record was already renewed when the user was told.
    EXPECT_EQ(*noting.revisionAtSuccess, shop.box(boxes::syncQueue).revision())
        << "nothing was left to write after the toast";
  }
  EXPECT_TRUE(signsInOffline(u"Another123"_s));
}

TEST_F(OwnerPassword, AQueuedChangeRenewsTheRecordOnlyWithTheRightCurrentPassword) {
  server.stop();
  auto profile = std::make_shared<ProfileController>(prompts, 1000);
  EXPECT_EQ(test::finish(profile->deleteAccount(owner.password)),
            u"You need an internet connection to delete your account."_s);
  EXPECT_TRUE(session.isLoggedIn().value());

  // With the server stopped the change is queued and the toast says saved even for a wrong current
  // password. The offline record must not follow it, or a guess would open the offline session.
  test::finish(profile->changePassword(u"wrong"_s, u"Guessed123"_s));
  EXPECT_EQ(prompts.toastTitles().back(), u"Password Saved"_s);
  EXPECT_FALSE(signsInOffline(u"Guessed123"_s));
  // Besides proving the old password still works, this signs the owner in again for the change
  // that follows.
  EXPECT_TRUE(signsInOffline(owner.password));

  test::finish(profile->changePassword(owner.password, u"NewSecret99"_s));
  EXPECT_FALSE(signsInOffline(owner.password));
  EXPECT_TRUE(signsInOffline(u"NewSecret99"_s));
}

TEST_F(OwnerPassword, ARefusalSaysTheServersWordsAndADeletedAccountSignsInWithNeither) {
  auto profile = std::make_shared<ProfileController>(prompts, 1000);
  test::finish(profile->changePassword(u"wrong"_s, u"NewSecret99"_s));
  EXPECT_EQ(prompts.toasts.back().message, u"The current password is incorrect."_s);
  EXPECT_EQ(test::finish(profile->deleteAccount(u"nope"_s)), u"The confirmation does not match."_s);
  // An empty optional means the account was deleted; a text is the reason it was not.
  EXPECT_EQ(test::finish(profile->deleteAccount(owner.password)), std::nullopt);
  EXPECT_FALSE(session.isLoggedIn().value());
  // Stopped so that the refusals below concern the offline record and not the server's answer.
  server.stop();
  EXPECT_FALSE(signsInOffline(owner.password));
  EXPECT_FALSE(signsInOffline(u"NewSecret99"_s));
}

}  // namespace
}  // namespace kelvaro
