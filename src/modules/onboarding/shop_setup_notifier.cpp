/*
 * Runs shop creation as a coroutine that reports a `ShopSetupOutcome` and writes only for the user
 * who started it. After each server answer the session is looked up again, and a changed or ended
 * one turns the outcome into `ignored`. Otherwise `adopt` stores the shop and rewrites the
 * session, and its exceptions become a `failed` outcome. The busy flag spans the whole run.
 */
#include "modules/onboarding/shop_setup_notifier.h"

#include <QUuid>
#include <stdexcept>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"
#include "l10n/app_trans.h"

namespace kelvaro {
namespace {

ShopSetupOutcome failedWith(const QString& description) {
  return {.kind = ShopSetupOutcome::Kind::failed,
          .message = "Please check your connection and try again.\n(@v1)"_tr.trParams({{"v1", description}})};
}

// Tells `adopt` which role to give: a created shop makes the user its owner, while an existing one
// uses the role in the answer, or the session's present role when the answer gives none.
enum class Origin { created, existing };

/// Stores the server's shop and makes it the session's. Throws, with nothing written, for an answer without a
/// readable shop.
void adopt(const Json& body, Origin origin, AuthService& session) {
  const Json& object = json::member(body, "shop");
  // Checked before the first write, so a throw leaves both the box and the session untouched.
  if (!object.is_object() || json::textOrEmpty(object, "id").isEmpty()) {
    throw std::runtime_error("The server's answer holds no shop.");
  }
  const ShopModel shop = ShopModel::fromJson(object);
  // A staff member's existing shop must not make them its owner.
  const QString role =
      origin == Origin::created ? user_role::owner : json::strictText(object, "role").value_or(session.role().value());
  Services::find<DovraService>().box(boxes::shops).put(shop.id, shop);
  session.saveSession({.token = session.getToken().value_or(QString()),
                       .userId = session.userId().value(),
                       .shopId = shop.id,
                       .role = role});
}

/// The session the creation began under, when it is still in force.
AuthService* sameSession(const QString& userId) {
  // Looked up afresh because the user may sign out, or another may sign in, while a request is
  // suspended. If A starts and B is signed in when the answer comes, the ids differ and the result
  // is null.
  auto* session = Services::maybeFind<AuthService>();
  return session && session->isLoggedIn().value() && session->userId().value() == userId ? session : nullptr;
}

}  // namespace

ShopSetupNotifier::ShopSetupNotifier() = default;

QCoro::Task<ShopSetupOutcome> ShopSetupNotifier::createShop(QString area, QString shopName, QString ownerName) {
  const std::shared_ptr<Observable<bool>> busy = busy_;
  if (busy->value()) co_return ShopSetupOutcome{.kind = ShopSetupOutcome::Kind::ignored};
  busy->set(true);
  // Starts as `created`, so the branches that succeed leave it alone.
  ShopSetupOutcome outcome;
  try {
    auto& session = Services::find<AuthService>();
    // A copy taken before the first suspension, to compare with whoever is signed in afterwards.
    const QString userId = session.userId().value();
    auto& api = Services::find<ApiService>();
    const Json body = {{"client_id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                       {"name", shopName.trimmed().toStdString()},
                       {"city", firstCity.toStdString()},
                       {"address", area.trimmed().toStdString()},
                       {"owner_name", ownerName.trimmed().toStdString()}};
    const ApiResult created = co_await api.post(u"/shop"_s, body);
    AuthService* current = sameSession(userId);
    if (!current) {
      outcome = {.kind = ShopSetupOutcome::Kind::ignored};
    } else if (created) {
      adopt(created->body, Origin::created, *current);
    } else if (created.error().status() == 422) {
      // The account has a shop already: that one becomes the session's.
      const ApiResult existing = co_await Services::find<ApiService>().get(u"/shop"_s);
      // The second request suspended as well, so the earlier check no longer holds.
      current = sameSession(userId);
      try {
        if (!current) {
          outcome = {.kind = ShopSetupOutcome::Kind::ignored};
        } else if (!existing) {
          outcome = failedWith(created.error().message());
        } else {
          adopt(existing->body, Origin::existing, *current);
        }
      } catch (const std::exception&) {
        // An unreadable existing shop is reported with the text of the 422 answer, not with the
        // text `adopt` throws.
        outcome = failedWith(created.error().message());
      }
    } else {
      outcome = failedWith(created.error().message());
    }
  } catch (const std::exception& error) {
    outcome = failedWith(QString::fromUtf8(error.what()));
  }
  // The branches above set `outcome` instead of returning, so that they all pass through here and
  // the flag is lowered before the caller gets the result.
  busy->set(false);
  co_return outcome;
}

}  // namespace kelvaro
