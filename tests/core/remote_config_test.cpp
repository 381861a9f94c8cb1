/*
 * Drives connectivity, the app configuration and the brand and expense catalogues against a
 * scripted server and a settings box. Tests that rely on kept values write them before they put
 * the service, which then starts from that copy. The configuration is refreshed by an awaited
 * call, while the catalogue services fetch on their own once put, so their tests run the event
 * loop until a stamp or a request count shows the outcome.
 */
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/services/app_config_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/remote_catalog.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "support/dev_server.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// Runs the event loop until `done` holds or five seconds have passed.
template <class Condition>
bool eventually(Condition done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asks once more, so a condition met during the last pass still counts after the time is up.
  return done();
}

// Runs for the full duration and cannot end early, which suits checks that something does not
// happen.
void settle(std::chrono::milliseconds duration) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < duration.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class FakeNetwork final : public NetworkStatus {
public:
  explicit FakeNetwork(ConnectionKinds kinds) : kinds_(std::move(kinds)) {}
  ConnectionKinds current() override { return kinds_; }
  const Signal<ConnectionKinds>& changed() const override { return changed_; }
  void become(ConnectionKinds kinds) {
    // Stored before the signal goes out, so a listener that asks current() gets the kinds it was
    // just told.
    kinds_ = kinds;
    changed_.notify(kinds);
  }

private:
  ConnectionKinds kinds_;
  Signal<ConnectionKinds> changed_;
};

TEST(Connectivity, CountsOnlyMobileWifiAndEthernetAndAMachineThatCannotTellAsOnline) {
  using enum ConnectionKind;
  // A vpn counts only beside a usable kind: vpn with ethernet is online, vpn alone is not. An
  // empty list means no connection, while nullopt means the platform cannot tell, which counts as
  // online.
  const std::pair<ConnectionKinds, bool> cases[] = {
      {std::vector{wifi}, true},
      {std::vector{mobile}, true},
      {std::vector{vpn, ethernet}, true},
      {std::vector{vpn}, false},
      {std::vector{bluetooth, other}, false},
      {std::vector{none}, false},
      {std::vector<ConnectionKind>{}, false},
      {std::nullopt, true},
  };
  for (const auto& [kinds, online] : cases) EXPECT_EQ(isUsable(kinds), online);
}

TEST(Connectivity, FollowsThePlatformFromTheFirstAnswerOn) {
  auto network = std::make_unique<FakeNetwork>(std::vector{ConnectionKind::vpn});
  // Taken before the move below empties `network`; the object itself does not move, so the
  // reference holds as long as the object lives.
  FakeNetwork& platform = *network;
  test::ShopFixture shop;
  const auto& connectivity = Services::put(std::make_unique<ConnectivityService>(std::move(network)));
  EXPECT_FALSE(connectivity.isOnline().value());
  platform.become(std::vector{ConnectionKind::wifi});
  EXPECT_TRUE(connectivity.isOnline().value());
  platform.become(std::vector<ConnectionKind>{});
  EXPECT_FALSE(connectivity.isOnline().value());
}

class RemoteConfiguration : public testing::Test {
protected:
  RemoteConfiguration() {
    Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}));
  }

  Settings settings() const { return Settings(shop.box(boxes::settings)); }

  // Built before the constructor body asks for its address, and destroyed after `shop`, as members
  // go in reverse order.
  test::DevServer server;
  test::ShopFixture shop;
};

TEST_F(RemoteConfiguration, TakesOnlyTheValuesOfTheRightFormAndKeepsThemForTheNextStart) {
  settings().put(setting::remoteFlag(u"ads_banner_enabled"_s, true), false);
  settings().put(setting::remoteFlag(u"ads_native_enabled"_s, true), false);
  settings().put(setting::remoteText(u"whatsapp_number"_s, {}), u"+923001112223"_s);
  settings().put(setting::remoteText(u"latest_app_version"_s, {}), u"1.4.0"_s);
  settings().put(setting::remoteText(u"min_app_version"_s, {}), u"1.0.0"_s);
  auto& config = Services::put(std::make_unique<AppConfigService>());
  EXPECT_FALSE(config.adsBannerEnabled().value()) << "the copy of the last start";

  // Flags accept "1", 1 and false here, but "true" leaves the stored false alone. Texts differ by
  // key: an empty number keeps the old one, an empty latest version replaces 1.4.0, and the number
  // 2 is no text, so 1.0.0 stays.
  server.answer("/app-config", {{"ads_enabled", "1"},
                                {"ads_banner_enabled", 0},
                                {"ads_interstitial_enabled", false},
                                {"ads_native_enabled", "true"},
                                {"ads_app_open_enabled", 1},
                                {"whatsapp_number", ""},
                                {"latest_app_version", ""},
                                {"min_app_version", 2},
                                {"force_update_message", "Please update."}});
  QCoro::waitFor(config.refresh());

  EXPECT_TRUE(config.adsEnabled().value());
  EXPECT_FALSE(config.adsBannerEnabled().value()) << "0 changes nothing";
  EXPECT_FALSE(config.adsInterstitialEnabled().value());
  EXPECT_FALSE(config.adsNativeEnabled().value()) << "\"true\" changes nothing";
  EXPECT_TRUE(config.adsAppOpenEnabled().value());
  EXPECT_EQ(config.supportWhatsappNumber().value(), u"+923001112223"_s) << "an empty number changes nothing";
  EXPECT_EQ(config.latestAppVersion().value(), QString()) << "an empty version clears the old one";
  EXPECT_EQ(config.minAppVersion().value(), u"1.0.0"_s);
  EXPECT_EQ(config.forceUpdateMessage().value(), u"Please update."_s);

  // Here and in the next check the flag passed along is the opposite of the expected one, so a
  // fallback cannot pass for a kept value.
  EXPECT_TRUE(settings().get(setting::remoteFlag(u"ads_enabled"_s, false))) << "kept for the next start";
  EXPECT_FALSE(settings().get(setting::remoteFlag(u"ads_interstitial_enabled"_s, true)));
  EXPECT_EQ(settings().get(setting::remoteText(u"force_update_message"_s, {})), u"Please update."_s);
}

TEST_F(RemoteConfiguration, KeepsEverythingWhenTheServerFailsOrAnswersRubbish) {
  auto& config = Services::put(std::make_unique<AppConfigService>());
  server.answerRubbish("/app-config", 1);
  QCoro::waitFor(config.refresh());
  server.fail("/app-config", 500, 1);
  QCoro::waitFor(config.refresh());
  EXPECT_TRUE(config.adsEnabled().value());
  // Reads the raw entry, because has_value() tells a missing entry from a stored one and a plain
  // flag does not.
  EXPECT_FALSE(shop.box(boxes::settings).get(u"cfg_ads_enabled"_s).has_value()) << "nothing was kept";
}

TEST_F(RemoteConfiguration, AKeptListWithoutNamesGivesTheBuiltInBrands) {
  // Goes through the box itself to store numbers where names belong. The fresh stamp below keeps a
  // fetch from replacing the list.
  shop.box(boxes::settings).put(setting::cachedBrands.name, Value(ValueList{Value(qint64(3)), Value(qint64(4))}));
  settings().put(setting::brandsLastSync, Clock::now().millisecondsSinceEpoch());
  const auto& brands = Services::put(std::make_unique<BrandService>());
  EXPECT_EQ(brands.names().value(), BrandService::builtIn());
  EXPECT_EQ(brands.names().value().size(), 13);
}

TEST_F(RemoteConfiguration, LeavesTheCatalogueAloneWithinADayOfTheLastFetch) {
  // 23 hours are 82,800,000 ms, short of the 86,400,000 of a day, so no fetch is due.
  settings().put(setting::brandsLastSync, Clock::now().millisecondsSinceEpoch() - 23 * 3'600'000);
  settings().put(setting::cachedBrands, QStringList{u"Nokia"_s});
  const auto& brands = Services::put(std::make_unique<BrandService>());
  settle(200ms);
  EXPECT_EQ(server.requests("/brands"), 0);
  EXPECT_EQ(brands.names().value(), QStringList{u"Nokia"_s});
}

TEST_F(RemoteConfiguration, RefreshesTheCatalogueADayAfterTheLastFetch) {
  const qint64 now = Clock::now().millisecondsSinceEpoch();
  // Exactly 24 hours: the boundary itself already counts as due.
  settings().put(setting::brandsLastSync, now - 24 * 3'600'000);
  // The 7 is no name and is skipped; the other two keep their order.
  server.answer("/brands", {{"brands", {"Itel", 7, "Sparx"}}}, 200, 1);
  const auto& brands = Services::put(std::make_unique<BrandService>());
  // The stamp must equal `now` to the millisecond, so this relies on Clock giving the same moment
  // throughout. The list is checked without further waiting, so it has to be in place once the
  // stamp is.
  ASSERT_TRUE(eventually([&] { return settings().get(setting::brandsLastSync) == now; }));
  EXPECT_EQ(brands.names().value(), (QStringList{u"Itel"_s, u"Sparx"_s}));
  EXPECT_EQ(settings().get(setting::cachedBrands), (QStringList{u"Itel"_s, u"Sparx"_s}));
}

TEST_F(RemoteConfiguration, AnEmptyCatalogueKeepsTheListAndStampsTheFetch) {
  const auto& categories = Services::put(std::make_unique<ExpenseCatalogService>());
  server.answer("/expense-categories", {{"categories", Json::array()}}, 200, 1);
  // A setting not yet stamped reads 0, so any other value shows that the empty answer counted as a
  // fetch.
  ASSERT_TRUE(eventually([&] { return settings().get(setting::expenseCatalogLastSync) != 0; }));
  EXPECT_EQ(categories.names().value(), ExpenseCatalogService::builtIn());
  EXPECT_EQ(expenseCategories(), ExpenseCatalogService::builtIn());
}

TEST_F(RemoteConfiguration, AFailedFetchStampsNothingSoTheNextStartTriesAgain) {
  server.fail("/expense-categories", 500, 1);
  Services::put(std::make_unique<ExpenseCatalogService>());
  ASSERT_TRUE(eventually([&] { return server.requests("/expense-categories") == 1; }));
  // The count only proves that the request arrived; the extra time lets a wrong stamp show itself
  // once the failure comes back.
  settle(100ms);
  EXPECT_EQ(settings().get(setting::expenseCatalogLastSync), 0);
}

}  // namespace
}  // namespace kelvaro
