#include "modules/startup/start_route.h"

#include "core/navigation/routes.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "core/util/time_limit.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"

namespace kelvaro {

QCoro::Task<StartRoute> resolveStartRoute(StartTimeLimits limits) {
  auto* session = Services::maybeFind<AuthService>();
  if (!session) co_return StartRoute{.path = route::login};
  session->loadSession();
  if (!session->isLoggedIn().value()) co_return StartRoute{.path = route::login};

  if (session->shopId().value().isEmpty()) {
    const bool healed = co_await tryHealMissingShop(limits.shopFetch);
    co_return StartRoute{.path = healed ? route::dashboard : route::shopSetup};
  }

  auto* sync = Services::maybeFind<SyncService>();
  if (!sync) co_return StartRoute{.path = route::dashboard};
  try {
    // The refresh goes on past the limit; the dashboard does not wait for it.
    co_await withinTimeLimit(sync->pullUserAndShopData(), limits.profileRefresh);
  } catch (const std::exception&) {
  }
  co_return StartRoute{.path = route::dashboard, .syncAfterFirstFrame = true};
}

QCoro::Task<bool> tryHealMissingShop(std::chrono::milliseconds limit) {
  auto* api = Services::maybeFind<ApiService>();
  auto* session = Services::maybeFind<AuthService>();
  if (!session || session->isOfflineSession().value() || !api) co_return false;
  const QString userId = session->userId().value();
  try {
    const std::optional<ApiResult> answer = co_await withinTimeLimit(api->get(u"/shop"_s), limit);
    if (!answer || !*answer) co_return false;
    // The session may have ended, or become another's, while the answer was on its way.
    session = Services::maybeFind<AuthService>();
    if (!session || !session->isLoggedIn().value() || session->userId().value() != userId) co_return false;

    const Json& object = json::member((*answer)->body, "shop");
    if (!object.is_object() || json::textOrEmpty(object, "id").isEmpty()) co_return false;
    const ShopModel shop = ShopModel::fromJson(object);
    Services::find<DovraService>().box(boxes::shops).put(shop.id, shop);
    session->saveSession({.token = session->getToken().value_or(QString()),
                          .userId = userId,
                          .shopId = shop.id,
                          .role = json::strictText(object, "role").value_or(user_role::cashier)});
    co_return true;
  } catch (const std::exception&) {
    co_return false;
  }
}

}  // namespace kelvaro
