/*
 * Posts a new shop to the server in one coroutine, then stores the returned record and rewrites
 * the session around it. A 422 answer leads to a second request for the account's existing shop,
 * which goes through the same `adopt`. The shared busy flag goes up before the first request and
 * comes down when the coroutine's locals are destroyed.
 */
#include "modules/onboarding/shop_setup.h"

#include <QUuid>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_model.h"
#include "l10n/app_trans.h"

namespace kelvaro {

namespace {

// Every new shop starts in this city; the page asks for none.
const QString startingCity = QStringLiteral("Quetta");

// Keeps the server's shop and makes it the session's. False when the answer holds no shop.
bool adopt(const Json& body) {
  if (!body.is_object() || !body.contains("shop") || !body["shop"].is_object()) return false;
  const ShopModel shop = ShopModel::fromJson(body["shop"]);
  if (shop.id.isEmpty()) return false;
  auto& session = Services::find<AuthService>();
  // The record is stored before the session names its id. Token and user are carried over, so just
  // the shop and role change.
  Services::find<DovraService>().box(boxes::shops).put(shop.id, shop);
  session.saveSession({.token = session.getToken().value_or(QString()),
                       .userId = session.userId().value(),
                       .shopId = shop.id,
                       .role = QStringLiteral("owner")});
  return true;
}

QString failureText(const QString& description) {
  return "Please check your connection and try again.\n(@v1)"_tr.trParams({{"v1", description}});
}

}  // namespace

ShopSetup::ShopSetup() : busy_(std::make_shared<Observable<bool>>(false)) {}

QCoro::Task<std::optional<QString>> ShopSetup::createShop(QString area, QString shopName, QString ownerName) {
  if (busy_->value()) co_return std::nullopt;
  // The coroutine holds its own share of the flag, so after a suspension it needs nothing from
  // `this`.
  const auto busy = busy_;
  busy->set(true);
  // The destructor lowers the flag on every `co_return` and on an exception, so no exit has to do
  // it by hand.
  struct Idle {
    std::shared_ptr<Observable<bool>> flag;
    ~Idle() { flag->set(false); }
  } idle{busy};

  auto& api = Services::find<ApiService>();
  Json body = Json::object();
  body["client_id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  body["name"] = shopName.trimmed().toStdString();
  body["city"] = startingCity.toStdString();
  body["address"] = area.trimmed().toStdString();
  body["owner_name"] = ownerName.trimmed().toStdString();
  try {
    const ApiResult created = co_await api.post(QStringLiteral("/shop"), body);
    if (created) {
      adopt(created->body);
      co_return std::nullopt;
    }
    if (created.error().status() == 422) {
      // The account has a shop already: take that one.
      const ApiResult existing = co_await api.get(QStringLiteral("/shop"));
      // When this second request fails or holds no shop, control falls through to the message of
      // the first one.
      if (existing && adopt(existing->body)) co_return std::nullopt;
    }
    co_return failureText(created.error().message());
  } catch (const std::exception& error) {
    co_return failureText(QString::fromUtf8(error.what()));
  }
}

}  // namespace kelvaro
