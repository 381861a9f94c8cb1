/*
 * Push and replace check access first, then fold path and argument into one location text for the
 * router. A push of a branch root skips that folding. Pop and reset go straight to the router.
 */
#include "core/routing/router_app_navigator.h"

#include "core/access/access.h"
#include "core/interaction/user_prompts.h"
#include "core/routing/router.h"
#include "data/models/phone_record.h"
#include "l10n/app_trans.h"

namespace kelvaro {

RouterAppNavigator::RouterAppNavigator(Router& router, QSet<QString> branchRoots, UserPrompts& prompts)
    : router_(router), branchRoots_(std::move(branchRoots)), prompts_(prompts) {}

bool RouterAppNavigator::refused(const QString& path) {
  // The query is cut off before the check: "/khata/detail?id=p1" is judged as "/khata/detail".
  if (Access::canOpen(Location::parse(path).path)) return false;
  prompts_.error("No access"_tr, Access::deniedMessage());
  return true;
}

QString RouterAppNavigator::locationFor(const QString& path, const std::any& args) {
  if (const auto* phone = std::any_cast<PhoneRecord>(&args)) {
    // Encoded so that an id such as "a&b" stays one query value, "a%26b".
    return path + QStringLiteral("?id=") + QString::fromLatin1(QUrl::toPercentEncoding(phone->clientId));
  }
  return path;
}

QCoro::Task<std::any> RouterAppNavigator::push(QString path, std::any args) {
  if (refused(path)) co_return std::any{};
  // Compared as whole text, query included.
  if (branchRoots_.contains(path)) {
    router_.go(path, std::move(args));
    co_return std::any{};
  }
  // Must come before `args` is moved from, as it reads the record inside.
  const QString location = locationFor(path, args);
  co_return co_await router_.push(location, std::move(args));
}

void RouterAppNavigator::replace(const QString& path, std::any args) {
  if (refused(path)) return;
  const QString location = locationFor(path, args);
  router_.replace(location, std::move(args));
}

bool RouterAppNavigator::pop() {
  // Tells the caller whether a page closed, since the router's `pop` returns nothing.
  if (!router_.canPop()) return false;
  router_.pop();
  return true;
}

void RouterAppNavigator::resetTo(const QString& path) {
  router_.go(path);
}

}  // namespace kelvaro
