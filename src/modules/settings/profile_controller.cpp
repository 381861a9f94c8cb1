/*
 * Holds the editable profile, shop details and module switches of the signed-in user, loaded from
 * the local boxes. Saving writes the local record and a pending edit for the server in one commit,
 * then asks for a sync, so it does not wait for the network. Shop data is written only for the
 * owner. A snapshot of the filled texts and a flag for touched switches keep a refresh from
 * overwriting unsaved input. Changing the password and deleting the account are coroutines that
 * wait for their request and share the loading flag with the profile save.
 */
#include "modules/settings/profile_controller.h"

#include <stdexcept>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/module_catalog.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/refusal_message.h"
#include "core/settings/settings_keys.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/pending_edits.h"
#include "core/sync/sync_service.h"
#include "data/models/opt_out_pages.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"
#include "l10n/app_trans.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Positions in `fields_` and in its snapshot `filled_`, so both follow this order.
enum FieldIndex {
  userNameField,
  userEmailField,
  userPhoneField,
  shopNameField,
  cityField,
  addressField,
  shopPhoneField
};

Settings settingsBox() {
  return Settings(Services::find<DovraService>().box(boxes::settings));
}

ValueList valuesOf(const QStringList& texts) {
  ValueList values;
  values.reserve(size_t(texts.size()));
  for (const QString& text : texts) values.emplace_back(text);
  return values;
}

/// `members` over the edit still waiting in `waiting`: a member already there takes the new value in its place.
ValueMap mergedOver(std::optional<PendingEdit> waiting, const ValueMap& members) {
  // Members that only the waiting edit has are kept, so a later save does not lose an earlier one
  // that is still unsent. Waiting {name: A, city: C} with new {name: B, phone: P} gives {name: B,
  // city: C, phone: P}.
  ValueMap merged = waiting ? std::move(waiting->members) : ValueMap();
  for (const auto& [name, value] : members) {
    const auto same = std::ranges::find(merged, name, &std::pair<Value, Value>::first);
    if (same == merged.end()) {
      merged.emplace_back(name, value);
    } else {
      same->second = value;
    }
  }
  return merged;
}

/// Writes the merged edit under its owner's key; an unsuffixed one of an older version is taken as the
/// session's and goes. Inside the caller's commit.
void leaveEdit(Settings settings, std::optional<PendingEdit> waiting, const SettingKey<std::optional<ValueMap>>& own,
               const SettingKey<std::optional<ValueMap>>& older, const ValueMap& members) {
  // The put replaces the whole stored edit, so `waiting` has to be read before it, as the callers
  // do in the argument list.
  settings.put(own, std::optional<ValueMap>(mergedOver(std::move(waiting), members)));
  if (settings.contains(older.name)) settings.remove(older.name);
}

// With no sync service registered this does nothing, and the edit stays in the settings.
void askForSync() {
  if (auto* sync = Services::maybeFind<SyncService>()) sync->triggerSync();
}

}  // namespace

// Until a shop record is read, `modulesLoaded_` is false, which `moduleOn` and `pageOn` take as
// everything on.
ProfileController::ProfileController(UserPrompts& prompts, int ownerHashRounds)
    : prompts_(prompts),
      ownerHashRounds_(ownerHashRounds),
      isLoading_(field(false)),
      creditLimitMode_(field(credit_limit_mode::off)),
      enabledModules_(set<QString>()),
      modulesLoaded_(field(false)) {
  fill();
}

// Gives callers the same controller while one of them still holds it and the user and shop are
// unchanged. The static pointer is weak, so it does not keep the controller alive by itself. A
// change of user or shop makes a new one, so one account's texts do not show up under another.
// `prompts` matters only when a controller is made; a reused one keeps its own and is not filled
// again here.
std::shared_ptr<ProfileController> ProfileController::shared(UserPrompts& prompts) {
  static std::weak_ptr<ProfileController> current;
  std::shared_ptr<ProfileController> controller = current.lock();
  const auto& session = Services::find<AuthService>();
  const QString owner = session.userId().value() + u'/' + session.shopId().value();
  if (!controller || controller->filledFor_ != owner) {
    controller = std::make_shared<ProfileController>(prompts);
    current = controller;
  }
  return controller;
}

bool ProfileController::isOwner() const {
  return Services::find<AuthService>().isOwner();
}

// Loads both records into the fields. When a record is not in its box, its fields and switches
// stay as they were.
void ProfileController::fill() {
  const auto& session = Services::find<AuthService>();
  const auto& dovra = Services::find<DovraService>();
  filledFor_ = session.userId().value() + u'/' + session.shopId().value();
  if (const auto user = dovra.box(boxes::users).get(session.userId().value())) {
    fields_[userNameField].set(user->name);
    fields_[userEmailField].set(user->email);
    fields_[userPhoneField].set(user->phone.value_or(QString()));
  }
  if (const auto shop = dovra.box(boxes::shops).get(session.shopId().value())) {
    fields_[shopNameField].set(shop->name);
    fields_[cityField].set(shop->city);
    fields_[addressField].set(shop->address.value_or(QString()));
    fields_[shopPhoneField].set(shop->phone);
    creditLimitMode_.set(shop->creditLimitMode);
    enabledModules_.clear();
    for (const QString& entry : shop->enabledModules.value_or(QStringList())) enabledModules_.add(entry);
    // A shop with no list has everything on, while an empty list counts as loaded and names
    // nothing, so the two must not be mixed up.
    modulesLoaded_.set(shop->enabledModules.has_value());
  }
  // The snapshot is taken after both records are in, so the loaded texts themselves do not count
  // as typed.
  for (size_t i = 0; i < fields_.size(); ++i) filled_[i] = fields_[i].value();
  switchedSinceFill_ = false;
  update();
}

// Compares the raw texts with the snapshot: a text typed and then put back counts as untouched,
// while an added space counts as typed.
bool ProfileController::typedSinceFill() const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].value() != filled_[i]) return true;
  }
  return false;
}

// One touched text or switch holds back the whole refill, because `fill` replaces texts and
// switches together.
void ProfileController::refresh() {
  if (typedSinceFill() || switchedSinceFill_) return;
  fill();
}

// Stores the texts on this machine and leaves them for the sync. True means the local save went
// through, not that the server has it.
bool ProfileController::save() {
  // The flag is shared with `changePassword` and `deleteAccount`, so a save is also refused while
  // one of those is running.
  if (isLoading_.value()) return false;
  isLoading_.set(true);
  try {
    auto& session = Services::find<AuthService>();
    auto& dovra = Services::find<DovraService>();
    const QString userId = session.userId().value();
    const QString shopId = session.shopId().value();
    const bool owner = session.isOwner();
    const auto trimmed = [this](int index) { return fields_[size_t(index)].value().trimmed(); };
    const QString phone = trimmed(userPhoneField);
    const QString address = trimmed(addressField);
    Settings settings = settingsBox();

    // Records and pending edits go in one commit, so a local change cannot be stored without the
    // edit that carries it to the server.
    dovra.dovra().commit([&] {
      dovra.box(boxes::users).update(userId, [&](UserModel& user) {
        user.name = trimmed(userNameField);
        user.email = trimmed(userEmailField);
        // An empty phone is stored as none here but goes into the edit as an empty text, so the
        // edit still carries that it was cleared. The shop's address is handled the same way.
        user.phone = phone.isEmpty() ? OptionalText() : OptionalText(phone);
      });
      leaveEdit(settings, pendingProfileEdit(settings, userId), setting::pendingProfileOf(userId),
                setting::pendingProfile,
                {{u"name"_s, trimmed(userNameField)}, {u"email"_s, trimmed(userEmailField)}, {u"phone"_s, phone}});
      // This leaves only the lambda: for a user who is not the owner, the commit still holds the
      // user's part.
      if (!owner) return;
      std::optional<QStringList> stored;
      dovra.box(boxes::shops).update(shopId, [&](ShopModel& shop) {
        shop.name = trimmed(shopNameField);
        shop.city = trimmed(cityField);
        shop.phone = trimmed(shopPhoneField);
        shop.address = address.isEmpty() ? OptionalText() : OptionalText(address);
        stored = shop.enabledModules;
      });
      // The credit limit mode and modules come from the stored record rather than the screen, so
      // switches not yet saved do not slip out with the profile. The values on the right apply
      // when there is no record or no list.
      const auto shop = dovra.box(boxes::shops).get(shopId);
      // The switches alone store nothing: the server gets the list the shop keeps.
      leaveEdit(
          settings, pendingShopEdit(settings, shopId), setting::pendingShopOf(shopId), setting::pendingShop,
          {{u"name"_s, trimmed(shopNameField)},
           {u"city"_s, trimmed(cityField)},
           {u"address"_s, address},
           {u"phone"_s, trimmed(shopPhoneField)},
           {u"credit_limit_mode"_s, shop ? shop->creditLimitMode : creditLimitMode_.value()},
           {u"enabled_modules"_s, valuesOf(shop && shop->enabledModules ? *shop->enabledModules : allModuleKeys())}});
    });
    if (const auto user = dovra.box(boxes::users).get(userId)) session.updateCurrentUser(user);
    // The saved texts become the new snapshot, so `refresh` may load again. Touched switches are
    // not saved here, and their flag stays set.
    for (size_t i = 0; i < fields_.size(); ++i) filled_[i] = fields_[i].value();
    askForSync();
    prompts_.success("Profile updated"_tr, "Your details are saved and will sync automatically."_tr);
    isLoading_.set(false);
    return true;
  } catch (const std::exception&) {
    prompts_.error("Error"_tr, "Could not save profile. Please try again."_tr);
    // The flag is dropped on failure too; left set, it would make every later `save` return false
    // at once.
    isLoading_.set(false);
    return false;
  }
}

bool ProfileController::moduleOn(const QString& moduleKey) const {
  return !modulesLoaded_.value() || enabledModules_.contains(moduleKey);
}

// Puts the switches into a temporary shop model, so the screen decides by the same `pageEnabled`
// rule as a stored shop, including switches not saved yet.
bool ProfileController::pageOn(const QString& pageKey) const {
  if (!modulesLoaded_.value()) return true;
  ShopModel edited;
  edited.enabledModules = QStringList(enabledModules_.begin(), enabledModules_.end());
  return edited.pageEnabled(pageKey, moduleOfPage(pageKey));
}

QStringList ProfileController::pagesOf(const QString& moduleKey) const {
  QStringList pages;
  for (const ModuleInfo& module : moduleCatalog()) {
    if (module.key != moduleKey) continue;
    for (const PageInfo& page : module.pages) pages.push_back(page.key);
  }
  return pages;
}

// Turns the unwritten "everything on" into a full list before the first switch changes. Without
// it, switching off one module would start from an empty set, and every other module would read as
// off once the list counts as loaded.
void ProfileController::materialiseAllOn() {
  for (const QString& key : allModuleKeys()) enabledModules_.add(key);
  for (const QString& key : allPageKeys()) enabledModules_.add(key);
  modulesLoaded_.set(true);
}

void ProfileController::toggleModule(const QString& moduleKey, bool on) {
  if (!modulesLoaded_.value()) materialiseAllOn();
  switchedSinceFill_ = true;
  if (on) {
    enabledModules_.add(moduleKey);
    for (const QString& page : pagesOf(moduleKey)) {
      enabledModules_.add(page);
      // A leftover off marker would contradict the page just switched on.
      enabledModules_.remove(offMarkerOf(page));
    }
  } else {
    enabledModules_.remove(moduleKey);
    for (const QString& page : pagesOf(moduleKey)) enabledModules_.remove(page);
  }
}

void ProfileController::togglePage(const QString& pageKey, bool on) {
  if (!modulesLoaded_.value()) materialiseAllOn();
  switchedSinceFill_ = true;
  const QString module = moduleOfPage(pageKey);
  // A module key with none of its pages named stands for all of them. They are written out before
  // one is changed, or the choice would be lost: {m} with pages m.a and m.b becomes {m, m.a, m.b},
  // and switching off m.a leaves {m, m.b}. Left as {m}, it would be expanded to both pages again
  // by `normalisedModules`.
  const QString prefix = module + u'.';
  const bool namesSomePage =
      std::ranges::any_of(enabledModules_, [&](const QString& e) { return e.startsWith(prefix); });
  if (enabledModules_.contains(module) && !namesSomePage) {
    for (const QString& page : pagesOf(module)) enabledModules_.add(page);
  }
  if (on) {
    enabledModules_.add(pageKey);
    enabledModules_.remove(offMarkerOf(pageKey));
    enabledModules_.add(module);
  } else {
    enabledModules_.remove(pageKey);
    // For an opt-out page a missing key is not enough, so the marker records that it was switched
    // off.
    if (isOptOutPage(pageKey)) enabledModules_.add(offMarkerOf(pageKey));
  }
}

// Makes the switches into the list that is stored, with module and page keys in agreement. None
// stays none, so a shop whose switches were never touched keeps everything on without a list.
std::optional<QStringList> ProfileController::normalisedModules() const {
  if (!modulesLoaded_.value()) return std::nullopt;
  QStringList list(enabledModules_.begin(), enabledModules_.end());
  const auto namesPageOf = [&](const ModuleInfo& module) {
    return std::ranges::any_of(module.pages, [&](const PageInfo& page) { return list.contains(page.key); });
  };
  // Expands bare module keys first: {m} becomes {m, m.a, m.b}. Modules without pages are left to
  // their own key.
  for (const ModuleInfo& module : moduleCatalog()) {
    if (module.pages.empty() || namesPageOf(module) || !list.contains(module.key)) continue;
    for (const PageInfo& page : module.pages) list.push_back(page.key);
  }
  // Runs over the expanded list, which `namesPageOf` reads by reference. A page without its module
  // brings the module in, so {m.a} becomes {m.a, m}, and modules that are always on are added even
  // when nothing named them.
  for (const ModuleInfo& module : moduleCatalog()) {
    if (namesPageOf(module)) {
      if (!list.contains(module.key)) list.push_back(module.key);
    } else if (!module.pages.empty()) {
      list.removeAll(module.key);
    }
    if (module.alwaysOn && !list.contains(module.key)) list.push_back(module.key);
  }
  return list;
}

void ProfileController::saveModules() {
  auto& session = Services::find<AuthService>();
  auto& dovra = Services::find<DovraService>();
  const QString shopId = session.shopId().value();
  // Nothing is written and no message is shown for a user who is not the owner or when the shop's
  // record is not here.
  if (!session.isOwner() || !dovra.box(boxes::shops).containsKey(shopId)) return;
  const std::optional<QStringList> list = normalisedModules();
  Settings settings = settingsBox();
  const bool written = tellingFailure(prompts_, [&] {
    dovra.dovra().commit([&] {
      dovra.box(boxes::shops).update(shopId, [&](ShopModel& shop) { shop.enabledModules = list; });
      // The credit limit mode is not among these members, so one still waiting from an earlier
      // save is kept by the merge.
      leaveEdit(settings, pendingShopEdit(settings, shopId), setting::pendingShopOf(shopId), setting::pendingShop,
                {{u"name"_s, fields_[shopNameField].value().trimmed()},
                 {u"city"_s, fields_[cityField].value().trimmed()},
                 {u"address"_s, fields_[addressField].value().trimmed()},
                 {u"phone"_s, fields_[shopPhoneField].value().trimmed()},
                 {u"enabled_modules"_s, valuesOf(list ? *list : allModuleKeys() + allPageKeys())}});
    });
  });
  // The switches keep what was chosen, for another try.
  if (!written) return;
  // Cleared only after the commit, so until then `refresh` cannot replace the chosen switches with
  // the stored ones.
  switchedSinceFill_ = false;
  askForSync();
  prompts_.success("Modules updated"_tr, "Changes are saved and will sync automatically."_tr);
}

bool ProfileController::saveCreditLimitMode(const QString& mode) {
  auto& session = Services::find<AuthService>();
  auto& dovra = Services::find<DovraService>();
  const QString shopId = session.shopId().value();
  if (!session.isOwner() || !dovra.box(boxes::shops).containsKey(shopId)) return false;
  Settings settings = settingsBox();
  const bool written = tellingFailure(prompts_, [&] {
    dovra.dovra().commit([&] {
      dovra.box(boxes::shops).update(shopId, [&](ShopModel& shop) { shop.creditLimitMode = mode; });
      // The modules are left out here, so a module change still waiting to be sent keeps its own
      // value.
      leaveEdit(settings, pendingShopEdit(settings, shopId), setting::pendingShopOf(shopId), setting::pendingShop,
                {{u"name"_s, fields_[shopNameField].value().trimmed()},
                 {u"city"_s, fields_[cityField].value().trimmed()},
                 {u"address"_s, fields_[addressField].value().trimmed()},
                 {u"phone"_s, fields_[shopPhoneField].value().trimmed()},
                 {u"credit_limit_mode"_s, mode}});
    });
  });
  if (!written) return false;
  // Set only once the commit is through, so after a failed write the screen still shows the stored
  // mode.
  creditLimitMode_.set(mode);
  askForSync();
  prompts_.success("Credit limit updated"_tr, "Changes are saved and will sync automatically."_tr);
  return true;
}

QCoro::Task<> ProfileController::changePassword(QString current, QString password) {
  // Keeps the controller alive across the waits, since `shared` holds it only weakly and the
  // screen may let go of it meanwhile.
  const auto self = shared_from_this();
  UserPrompts& prompts = prompts_;
  const int rounds = ownerHashRounds_;
  // Read before the first wait, so the renewal below goes to the user who asked even if the
  // session changes in between.
  const QString userId = Services::find<AuthService>().userId().value();
  isLoading_.set(true);
  // Three outcomes in one value: the outer optional is empty when the request failed, the inner
  // one is empty when the server answered, and it holds the current password when the change is
  // only queued.
  std::optional<std::optional<QString>> renewWith;
  try {
    const Json body = {{"current_password", current.toStdString()},
                       {"password", password.toStdString()},
                       {"password_confirmation", password.toStdString()}};
    const std::optional<Json> answer =
        co_await OfflineOutbox::send(u"post"_s, u"/auth/password"_s, OfflineOutbox::passwordKind, {.data = body});
    renewWith = answer ? std::optional<QString>() : std::optional<QString>(current);
  } catch (const ApiError& error) {
    prompts.info("Error"_tr, refusalMessage(error, "Could not change password. Check your current password."_tr));
  } catch (const std::exception&) {
    prompts.error("Error"_tr, "Something went wrong. Please try again."_tr);
  }
  // Success is told once the offline sign-in takes the new password too, not the old one a moment longer.
  if (renewWith) {
    co_await AuthNotifier::renewOwnerPassword(userId, *renewWith, password, rounds);
    // Without a current password inside, the server has already taken the change; with one, the
    // user is told that it is still to come.
    if (!renewWith->has_value()) {
      prompts.success("Password Changed"_tr, "Your password has been updated successfully."_tr);
    } else {
      prompts.success("Password Saved"_tr, "It will change on the server as soon as you are online."_tr);
    }
  }
  isLoading_.set(false);
}

// Gives none when the account is deleted, else the text to show. A refusal leaves the session and
// the remembered owner as they are.
QCoro::Task<std::optional<QString>> ProfileController::deleteAccount(QString confirmation) {
  const auto self = shared_from_this();
  isLoading_.set(true);
  std::optional<QString> outcome;
  try {
    // Taken before the request and before `clearSession`, because `forgetOwner` still needs the id
    // afterwards.
    const QString userId = Services::find<AuthService>().userId().value();
    // The one typed text goes out as both password and email, so the caller need not say which of
    // them it is.
    const ApiResult answer = co_await Services::find<ApiService>().remove(
        u"/auth/account"_s, Json{{"password", confirmation.toStdString()}, {"email", confirmation.toStdString()}});
    if (answer) {
      AuthNotifier::forgetOwner(userId);
      Services::find<AuthService>().clearSession();
    } else {
      outcome = refusalMessage(answer.error(), "You need an internet connection to delete your account."_tr);
    }
  } catch (const std::exception&) {
    outcome = "Something went wrong. Please try again."_tr;
  }
  isLoading_.set(false);
  co_return outcome;
}

}  // namespace kelvaro
