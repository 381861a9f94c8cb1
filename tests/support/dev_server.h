#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/json.h"
#include "dev_server/dev_server.h"

namespace kelvaro::test {

/// The development server, started in this process on a free loopback port over a data file of its own, for one
/// test. It can be made to fail, stall or answer rubbish, restarted on the same port and data, and stopped to stand
/// for a machine without a connection. Its requests are served on its own threads, so the test's event loop stays
/// free for the client.
///
///   test::DevServer server;
///   const auto owner = server.createOwner("owner@example.com");
///   ApiService api({.baseUrl = server.baseUrl()});
class DevServer {
public:
  /// A signed-in account on the server, made without the client.
  struct Account {
    QString token;
    QString userId;
    /// Empty for an account without a shop.
    QString shopId;
    QString email;
    QString password;
  };

  /// Starts serving. Throws when it cannot.
  DevServer();
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  /// "http://127.0.0.1:PORT/api/v1".
  QUrl baseUrl() const;
  int port() const { return port_; }
  /// The SQLite file that holds the server's data.
  QString dataFile() const { return folder_.filePath(QStringLiteral("server.sqlite")); }

  /// The next `times` requests whose path contains `pathPart` (all when empty) answer `status` at once.
  void fail(const std::string& pathPart, int status = 500, int times = -1);
  /// ... are answered only after `delay`.
  void stall(const std::string& pathPart, std::chrono::milliseconds delay, int times = -1);
  /// ... are carried out, but answered only after `delay`: past the client's time-out, the answer is lost.
  void answerLate(const std::string& pathPart, std::chrono::milliseconds delay, int times = -1);
  /// ... are carried out, but the connection drops before the answer is complete.
  void dropAnswer(const std::string& pathPart, int times = -1);
  /// ... answer 200 with a body that is not JSON.
  void answerRubbish(const std::string& pathPart, int times = -1);
  /// ... answer `status` with `body`, such as an answer of the wrong shape.
  void answer(const std::string& pathPart, const Json& body, int status = 200, int times = -1);
  void clearFaults();
  void offerRelease(dev::Release release);

  /// Stops serving: connections are refused until `start`. The data stays.
  void stop();
  /// Serves again on the same port and data file, with no faults.
  void start();

  /// Requests that reached the server, faults included, whose path contains `pathPart`.
  int requests(const std::string& pathPart = {}) const;
  /// The last e-mail code the server printed for `email`, or none.
  std::optional<QString> lastCode(const QString& email) const;

  /// Registers an owner with the password "secret-pass" and, when `shopName` is not empty, a shop.
  Account createOwner(const QString& email, const QString& shopName = QStringLiteral("City Mobiles"));
  /// Adds a cashier with `pin` to the owner's shop and gives its server id.
  QString addCashier(const Account& owner, const QString& email, const QString& pin);
  /// A request straight to the server, without the client: the status and the body.
  std::pair<int, Json> call(const std::string& method, const std::string& path, const Json& body = Json::object(),
                            const QString& token = {});

private:
  void open();

  QTemporaryDir folder_;
  int port_ = 0;
  std::unique_ptr<dev::DevServer> server_;
  mutable std::mutex consoleMutex_;
  std::vector<std::string> console_;
};

}  // namespace kelvaro::test
