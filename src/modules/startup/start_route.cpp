#include "modules/startup/start_route.h"

#include "core/navigation/routes.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "core/util/time_limit.h"
#include "data/models/shop_model.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;

constexpr auto shopFetchLimit = 5s;
constexpr auto refreshLimit = 4s;

struct Fetched {
  std::optional<ApiResult> answer;
};

QCoro::Task<> fetchShop(ApiService* api, std::shared_ptr<Fetched> into) {
  into->answer = co_await api->get(u"/shop"_s);
}

}  // namespace

QCoro::Task<bool> healMissingShop() {
  auto& auth = Services::find<AuthService>();
  auto* api = Services::maybeFind<ApiService>();
  if (auth.isOfflineSession().value() || !api) co_return false;

  auto fetched = std::make_shared<Fetched>();
  if (!co_await withinTime(fetchShop(api, fetched), shopFetchLimit)) co_return false;
  if (!fetched->answer || !*fetched->answer) co_return false;
  try {
    const Json& body = (*fetched->answer)->body;
    if (!body.is_object() || !body.contains("shop") || !body["shop"].is_object()) co_return false;
    const Json& object = body["shop"];
    const ShopModel shop = ShopModel::fromJson(object);
    if (shop.id.isEmpty()) co_return false;
    auto* dovra = Services::maybeFind<DovraService>();
    if (!dovra) co_return false;
    dovra->box(boxes::shops).put(shop.id, shop);
    const auto role = object.contains("role") && object["role"].is_string()
                          ? QString::fromStdString(object["role"].get<std::string>())
                          : u"cashier"_s;
    auth.saveSession({.token = auth.getToken().value_or(QString()),
                      .userId = auth.userId().value(),
                      .shopId = shop.id,
                      .role = role});
    co_return true;
  } catch (const std::exception& error) {
    qWarning("The account's shop could not be taken over: %s", error.what());
    co_return false;
  }
}

QCoro::Task<StartRoute> resolveStartRoute() {
  auto& auth = Services::find<AuthService>();
  auth.loadSession();
  if (!auth.isLoggedIn().value()) co_return StartRoute{.path = route::login};
  if (!auth.hasShop()) {
    const bool healed = co_await healMissingShop();
    co_return StartRoute{.path = healed ? route::dashboard : route::shopSetup};
  }
  auto* sync = Services::maybeFind<SyncService>();
  if (sync) co_await withinTime(sync->pullUserAndShopData(), refreshLimit);
  co_return StartRoute{.path = route::dashboard, .syncAfterFirstFrame = sync != nullptr};
}

}  // namespace kelvaro
