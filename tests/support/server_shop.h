#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

#include <QCoro/QCoroTask>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "support/dev_server.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

/// The test shop with a development server of its own and the client and the session registered. It starts signed
/// in as the owner of a new shop on that server.
class ServerShop {
public:
  ServerShop();
  ServerShop(const ServerShop&) = delete;
  ServerShop& operator=(const ServerShop&) = delete;
  ~ServerShop();

  /// Signs the session in as `account`, which the server made.
  void signIn(const DevServer::Account& account);
  /// Registers a new owner with a shop on the server and signs the session in as them. Gives the shop's id.
  QString signUpOwner(const QString& email);

  /// A request straight to the server as the signed-in owner; fails the test on an error status.
  Json call(const std::string& method, const std::string& path, const Json& body = Json::object());

  /// Runs the task to its end, the event loop turning meanwhile, and gives its result or throws its failure.
  template <class T>
  static T finish(QCoro::Task<T> task) {
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    // Caught inside, as the nested loop would otherwise never hear that the task ended.
    const auto caught = [](QCoro::Task<T> running, auto& out, std::exception_ptr& error) -> QCoro::Task<> {
      try {
        if constexpr (std::is_void_v<T>) {
          co_await running;
          out.emplace(true);
        } else {
          out.emplace(co_await running);
        }
      } catch (...) {
        error = std::current_exception();
      }
    };
    QCoro::waitFor(caught(std::move(task), result, failure));
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) return *std::move(result);
  }

  ShopFixture shop;
  DevServer server;
  AuthService& session;
  ApiService& api;
  DevServer::Account owner;
  QString userId;
  QString shopId;
};

}  // namespace kelvaro::test
