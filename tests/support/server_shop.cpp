#include "support/server_shop.h"

#include <gtest/gtest.h>

namespace kelvaro::test {
namespace {

dev::DevServerOptions inMemory() {
  return {.dataFile = ":memory:", .port = 0, .passwordIterations = 1000, .console = [](const std::string&) {}};
}

ApiService& clientOf(dev::DevServer& server) {
  server.start();
  return Services::put(
      std::make_unique<ApiService>(ApiService::Options{.baseUrl = QUrl(QString::fromStdString(server.baseUrl()))}));
}

}  // namespace

ServerShop::ServerShop()
    : server(inMemory()),
      session(Services::put(std::make_unique<AuthService>(shop.credentials))),
      api(clientOf(server)) {
  shopId = signUpOwner(u"owner@example.com"_s);
}

ServerShop::~ServerShop() {
  // The client first, so that no connection it keeps alive holds the server up.
  Services::clear();
  server.stop();
}

Json ServerShop::call(const QByteArray& method, const QString& path, Json body) {
  const auto send = [&]() -> QCoro::Task<ApiResult> {
    if (method == "GET") co_return co_await api.get(path);
    if (method == "POST") co_return co_await api.post(path, body);
    if (method == "PATCH") co_return co_await api.patch(path, body);
    if (method == "PUT") co_return co_await api.put(path, body);
    co_return co_await api.remove(path);
  };
  ApiResult result = finish(send());
  if (!result) {
    ADD_FAILURE() << method.constData() << " " << path.toStdString() << ": " << result.error().what();
    return nullptr;
  }
  return std::move(result->body);
}

QString ServerShop::signUpOwner(const QString& email) {
  if (session.isLoggedIn().value()) session.clearSession();
  const Json signedUp = call("POST", u"/auth/register"_s,
                             {{"name", "Owner"}, {"email", email.toStdString()}, {"password", "secret-password"}});
  const QString token = QString::fromStdString(signedUp["token"].get<std::string>());
  userId = json::textOf(signedUp["user"]["id"]);
  session.saveSession({.token = token, .userId = userId, .shopId = {}, .role = u"owner"_s});
  const Json made = call("POST", u"/shop"_s, {{"name", "City Mobiles"}, {"city", "Lahore"}});
  const QString madeShop = json::textOf(made["shop"]["id"]);
  session.saveSession({.token = token, .userId = userId, .shopId = madeShop, .role = u"owner"_s});
  return madeShop;
}

}  // namespace kelvaro::test
