#pragma once

#include <QString>
#include <chrono>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "support/dev_server.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

/// The test shop with a development server of its own and the client and the session registered. It starts signed
/// in as the owner of a new shop on that server.
class ServerShop {
public:
  /// The client waits `receiveTimeout` for an answer; a shorter wait lets a test lose a late answer quickly. The
  /// store is kept on `files`, which must outlive it.
  explicit ServerShop(std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30),
                      FileSystem& files = FileSystem::system());
  ServerShop(const ServerShop&) = delete;
  ServerShop& operator=(const ServerShop&) = delete;
  ~ServerShop();

  /// Signs the session in as `account`, which the server made.
  void signIn(const DevServer::Account& account);
  /// Registers a new owner with a shop on the server and signs the session in as them. Gives the shop's id.
  QString signUpOwner(const QString& email);

  /// A request straight to the server as the signed-in owner; fails the test on an error status.
  Json call(const std::string& method, const std::string& path, const Json& body = Json::object());

  ShopFixture shop;
  DevServer server;
  AuthService& session;
  ApiService& api;
  DevServer::Account owner;
  QString userId;
  QString shopId;
};

}  // namespace kelvaro::test
