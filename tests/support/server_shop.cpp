#include "support/server_shop.h"

#include <gtest/gtest.h>

namespace kelvaro::test {

ServerShop::ServerShop(std::chrono::milliseconds receiveTimeout, FileSystem& files)
    : shop(files),
      session(Services::put(std::make_unique<AuthService>(shop.credentials))),
      api(Services::put(std::make_unique<ApiService>(
          ApiService::Options{.baseUrl = server.baseUrl(), .receiveTimeout = receiveTimeout}))) {
  signUpOwner(QStringLiteral("owner@example.com"));
}

ServerShop::~ServerShop() {
  // The client first, so that no connection it keeps alive holds the server up.
  Services::clear();
}

void ServerShop::signIn(const DevServer::Account& account) {
  owner = account;
  userId = account.userId;
  shopId = account.shopId;
  session.saveSession({.token = account.token, .userId = userId, .shopId = shopId, .role = QStringLiteral("owner")});
}

QString ServerShop::signUpOwner(const QString& email) {
  // Signed out first, as a sign-in screen would be.
  if (session.isLoggedIn().value()) session.clearSession();
  signIn(server.createOwner(email));
  return shopId;
}

Json ServerShop::call(const std::string& method, const std::string& path, const Json& body) {
  auto [status, answer] = server.call(method, path, body, owner.token);
  if (status < 200 || status > 299) ADD_FAILURE() << method << " " << path << ": " << status << " " << answer.dump();
  return answer;
}

}  // namespace kelvaro::test
