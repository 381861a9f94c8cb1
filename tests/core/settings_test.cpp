/*
 * Checks typed settings kept in a stored box and the preferences built on them. Each key brings
 * its own default, which a read gives back when nothing usable is stored, while a write goes to
 * the box and has to outlast a reopening of the store. The preference tests follow a change from
 * the setter through the process-wide formatter or localizer and the signals to the stored value.
 * After reopen() the box is another one, so settings have to be taken anew with settings().
 */
#include "core/settings/settings.h"

#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "core/settings/app_preferences.h"
#include "core/settings/settings_keys.h"
#include "store/dovra.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The settings box of a store in a temporary folder, which a test can reopen as the next start would.
class SettingsTest : public testing::Test {
protected:
  SettingsTest() { reopen(); }
  ~SettingsTest() override {
    // The preferences are the process's: leave them as every other test expects them.
    AppLocalizer::setLanguage(Language::english);
    // Both values set here are the ones a fresh installation reads, so a test that changed them
    // leaves no trace in the next.
    PkrFormatter::setUsesLacCrore(true);
  }

  void reopen() {
    // The old store is let go before a new one opens the same folder, so the two do not hold its
    // files at once. What the test then reads has come from disk, not from the memory of the first
    // store.
    store.reset();
    store = std::make_unique<Dovra>();
    store->init(folder.path());
    box = &store->openBox<Value>(u"settings"_s);
  }
  Settings settings() const { return Settings(*box); }

  // Declared before the store, hence destroyed after it: the store is closed by the time its
  // folder is removed.
  QTemporaryDir folder;
  std::unique_ptr<Dovra> store;
  // Borrowed from `store` and replaced by each reopen(); a pointer kept from before would dangle.
  Box<Value>* box = nullptr;
};

TEST_F(SettingsTest, AFreshInstallationReadsTheDefaults) {
  const Settings fresh = settings();
  EXPECT_EQ(fresh.get(setting::lang), u"en"_s);
  EXPECT_EQ(fresh.get(setting::amountFormat), u"lac"_s);
  for (const QString& field : setting::receiptFields) EXPECT_TRUE(fresh.get(setting::receiptShow(field)));
  EXPECT_EQ(fresh.get(setting::invoiceStyle), u"classic"_s);
  EXPECT_EQ(fresh.get(setting::invoiceAccent), 0xFF1565C0);
  EXPECT_EQ(fresh.get(setting::ownerPinHash), std::nullopt);
  EXPECT_EQ(fresh.get(setting::expenseReminderHour), 22);
  EXPECT_EQ(fresh.get(setting::customReminders), Json::array());
  EXPECT_EQ(fresh.get(setting::backupFrequency), u"weekly"_s);
  EXPECT_EQ(fresh.get(setting::quickLinks).size(), 6);
  EXPECT_EQ(fresh.get(setting::expenseCategories).front(), u"Rent"_s);
  EXPECT_TRUE(fresh.get(setting::branches).empty());
  EXPECT_EQ(fresh.get(setting::currentBranch), std::nullopt);
  EXPECT_EQ(fresh.get(setting::mainBranchName), u"Main"_s);
  EXPECT_EQ(fresh.get(setting::myPermissions), std::nullopt);
  EXPECT_EQ(fresh.get(setting::demandsCache(u"s1"_s)), Json());
  EXPECT_EQ(fresh.get(setting::outboxIds), Json::object());
  EXPECT_EQ(fresh.get(setting::remoteFlag(u"show_drive_backup"_s, true)), true);
  EXPECT_EQ(box->length(), 0);  // reading writes nothing
}

TEST_F(SettingsTest, AValueOfAnotherFormReadsAsTheDefault) {
  // Some values have the wrong type, others the right type but a content outside the choices, such
  // as the language "fr". Near misses count as wrong too: 3.5 is not cut to the hour 3, and one
  // number among the quick links discards the whole list, not just that element.
  const std::vector<std::pair<QString, Value>> stored = {
      {u"lang"_s, u"fr"_s},
      {u"amount_format"_s, qint64(1)},
      {u"invoice_style"_s, u"fancy"_s},
      {u"invoice_accent"_s, u"blue"_s},
      {u"receipt_show_imei"_s, u"no"_s},
      {u"expense_reminder_hour"_s, 3.5},
      {u"custom_reminders"_s, u"[{"_s},       // does not decode
      {u"outbox_failed"_s, u"{\"a\": 1}"_s},  // decodes, but to a map where a list belongs
      {u"quick_links"_s, ValueList{u"/pos"_s, qint64(7)}},
      {u"my_permissions"_s, u"owner"_s},
      {u"main_branch_name"_s, Value()},
  };
  // Written by plain name, past the typed keys, because a typed put() may refuse such a value, as
  // it does with the invoice style "fancy".
  for (const auto& [key, value] : stored) box->putValue(key, value);
  const Settings read = settings();
  EXPECT_EQ(read.get(setting::lang), u"en"_s);
  EXPECT_EQ(read.get(setting::amountFormat), u"lac"_s);
  EXPECT_EQ(read.get(setting::invoiceStyle), u"classic"_s);
  EXPECT_EQ(read.get(setting::invoiceAccent), 0xFF1565C0);
  // The text "no" is not a boolean, so the default, true, holds; it is not taken for false.
  EXPECT_TRUE(read.get(setting::receiptShow(u"imei"_s)));
  EXPECT_EQ(read.get(setting::expenseReminderHour), 22);
  EXPECT_EQ(read.get(setting::customReminders), Json::array());
  EXPECT_EQ(read.get(setting::outboxFailed), Json::array());
  EXPECT_EQ(read.get(setting::quickLinks), setting::quickLinks.fallback);
  EXPECT_EQ(read.get(setting::myPermissions), std::nullopt);
  // A null stored under the key counts as no value, so the default name is read.
  EXPECT_EQ(read.get(setting::mainBranchName), u"Main"_s);
}

TEST_F(SettingsTest, WhatIsWrittenReadsBackAfterTheNextStart) {
  const ValueList branches = {ValueMap{{u"id"_s, u"b1"_s}, {u"name"_s, u"Saddar"_s}}};
  // The text list sits inside a map, so the comparison after the restart also covers how nested
  // values are stored.
  const ValueMap grant = {{u"user"_s, u"u7"_s}, {u"list"_s, QStringList{u"sales.create"_s}}};
  const Json holds = Json::array({{{"customer", "Ali"}, {"total", 45000}}});
  {
    // The inner scope ends `write` before reopen() destroys the store that its box belongs to.
    Settings write = settings();
    write.put(setting::receiptShow(u"buy_price"_s), false);
    write.put(setting::productBarcodeSeq, qint64(41));
    write.put(setting::mainBranchName, u"Shop No. 4"_s);
    write.put(setting::shopLogo(u"s1"_s), OptionalText(u"iVBORw0KGgo="_s));
    write.put(setting::dashboardHidden, QStringList{u"chart"_s});
    write.put(setting::branches, branches);
    write.put(setting::myPermissions, std::optional(grant));
    write.put(setting::posHolds, holds);
    write.put(setting::amountFormat, u"full"_s);
    write.put(setting::pendingShop, std::optional(ValueMap{{u"name"_s, u"City Mobiles"_s}}));
    // Putting an empty optional takes the key out of the box instead of storing a null; contains()
    // below tells the two apart, which get() could not.
    write.put(setting::pendingShop, std::optional<ValueMap>());  // uploaded: gone
  }
  reopen();
  const Settings read = settings();
  EXPECT_FALSE(read.get(setting::receiptShow(u"buy_price"_s)));
  // Each receipt field has a key of its own, so hiding one price leaves the other at its default.
  EXPECT_TRUE(read.get(setting::receiptShow(u"sell_price"_s)));
  EXPECT_EQ(read.get(setting::productBarcodeSeq), 41);
  EXPECT_EQ(read.get(setting::mainBranchName), u"Shop No. 4"_s);
  EXPECT_EQ(read.get(setting::shopLogo(u"s1"_s)), u"iVBORw0KGgo="_s);
  EXPECT_EQ(read.get(setting::shopLogo(u"s2"_s)), std::nullopt);  // each shop has its own
  EXPECT_EQ(read.get(setting::dashboardHidden), QStringList{u"chart"_s});
  EXPECT_EQ(read.get(setting::branches), branches);
  EXPECT_EQ(read.get(setting::myPermissions), grant);
  EXPECT_EQ(read.get(setting::posHolds), holds);
  EXPECT_EQ(read.get(setting::amountFormat), u"full"_s);
  EXPECT_FALSE(read.contains(u"pending_shop"_s));

  // Writing is stricter than reading: a value outside the choices throws instead of falling back
  // to the default, and the box must be left without the key.
  EXPECT_THROW(settings().put(setting::invoiceStyle, u"fancy"_s), std::invalid_argument);
  EXPECT_FALSE(read.contains(u"invoice_style"_s));
}

TEST_F(SettingsTest, AChangeOfAmountFormatRedrawsBeforeItIsStoredAndTheNextStartKeepsIt) {
  AppPreferences preferences(settings());
  preferences.load();
  EXPECT_EQ(preferences.amountFormat().value(), AmountFormat::lacCrore);
  EXPECT_TRUE(PkrFormatter::usesLacCrore());

  // Both watchers write to one list, so it shows their order as well as their calls. The first
  // entry proves that the formatter had switched when the format signal came, the second that the
  // box still held "lac" when the rebuild was asked for. Storing comes last.
  std::vector<QString> seen;
  const Connection formatWatch = preferences.amountFormat().changed().connect(
      [&] { seen.push_back(u"format: "_s + PkrFormatter::formatNoPrefix(1'250'000)); });
  const Connection rebuildWatch = preferences.rebuildRequested().connect(
      [&] { seen.push_back(u"rebuild, stored: "_s + settings().get(setting::amountFormat)); });
  preferences.setAmountFormat(AmountFormat::full);
  EXPECT_EQ(seen, (std::vector{u"format: 1,250,000"_s, u"rebuild, stored: lac"_s}));
  EXPECT_EQ(settings().get(setting::amountFormat), u"full"_s);

  // Set back by hand, since the formatter outlives the store. Without this the last check would
  // pass on the value left by setAmountFormat() even if load() applied nothing.
  PkrFormatter::setUsesLacCrore(true);
  reopen();
  AppPreferences nextStart(settings());
  nextStart.load();
  EXPECT_EQ(nextStart.amountFormat().value(), AmountFormat::full);
  EXPECT_FALSE(PkrFormatter::usesLacCrore());
}

TEST_F(SettingsTest, AChangeOfLanguageSwitchesTheTextsRedrawsAndStoresItsCode) {
  AppPreferences preferences(settings());
  preferences.load();
  EXPECT_EQ(AppPreferences::language(), Language::english);
  int rebuilds = 0;
  const Connection watch = preferences.rebuildRequested().connect([&] { ++rebuilds; });

  preferences.setLanguage(Language::romanUrdu);
  EXPECT_EQ(AppLocalizer::language(), Language::romanUrdu);
  EXPECT_EQ(settings().get(setting::lang), u"rur"_s);
  preferences.setLanguage(Language::romanUrdu);  // a tap on the chosen tile redraws too
  // One rebuild for each call, also for the second one, which changes nothing.
  EXPECT_EQ(rebuilds, 2);
  preferences.setLanguage(Language::urdu);
  EXPECT_EQ(settings().get(setting::lang), u"ur"_s);

  // Puts the process back to English, so that the Urdu found below can only come from load()
  // reading the stored code. The store stays open here; a second AppPreferences over the same box
  // plays the next start.
  AppLocalizer::setLanguage(Language::english);
  AppPreferences nextStart(settings());
  nextStart.load();
  EXPECT_EQ(AppLocalizer::language(), Language::urdu);
}

}  // namespace
}  // namespace kelvaro
