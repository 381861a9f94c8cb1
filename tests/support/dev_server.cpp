/*
 * Runs the development server inside the test process and reaches it in two ways: fault orders,
 * release offers and request counts go to the server object directly, while the account helpers
 * send real HTTP requests through `call`. The folder, the port and the collected console lines
 * belong to this object and not to the server behind it, so they outlive a `stop` and `start`.
 * Server threads add console lines while the test thread searches them, so both sides take
 * `consoleMutex_`.
 */
#include "support/dev_server.h"

#include <stdexcept>

#include <httplib.h>

namespace kelvaro::test {

DevServer::DevServer() {
  if (!folder_.isValid()) throw std::runtime_error("no temporary folder for the development server");
  open();
}

DevServer::~DevServer() = default;

// Used by the constructor and by `start`. Each run builds a new server object over the same file,
// so faults added to the previous object are gone.
void DevServer::open() {
  server_ = std::make_unique<dev::DevServer>(dev::DevServerOptions{
      .dataFile = dataFile().toStdString(),
      .host = "127.0.0.1",
      .port = port_,
      // Hashing as a real server would makes every sign-in of a test take a third of a second.
      .passwordIterations = 1000,
      .console =
          [this](const std::string& line) {
            // Runs on whichever thread of the server prints the line.
            std::lock_guard lock(consoleMutex_);
            console_.push_back(line);
          },
  });
  server_->start();
  // `port_` is 0 at the first opening, which leaves the choice to the system, so the real number
  // can be read only after `start`. Keeping it makes the next opening ask for the same port, and a
  // client's base URL stays valid across a restart.
  port_ = server_->port();
}

QUrl DevServer::baseUrl() const {
  return QUrl(QString::fromStdString(server_->baseUrl()));
}

void DevServer::fail(const std::string& pathPart, int status, int times) {
  server_->addFault(dev::Fault::failing(pathPart, status, times));
}

void DevServer::stall(const std::string& pathPart, std::chrono::milliseconds delay, int times) {
  server_->addFault(dev::Fault::stalling(pathPart, delay, times));
}

void DevServer::answerLate(const std::string& pathPart, std::chrono::milliseconds delay, int times) {
  server_->addFault(dev::Fault::answeringLate(pathPart, delay, times));
}

void DevServer::dropAnswer(const std::string& pathPart, int times) {
  server_->addFault(dev::Fault::dropping(pathPart, times));
}

void DevServer::answerRubbish(const std::string& pathPart, int times) {
  server_->addFault(dev::Fault::rubbish(pathPart, times));
}

void DevServer::answer(const std::string& pathPart, const Json& body, int status, int times) {
  server_->addFault(
      {.kind = dev::Fault::Kind::answer, .pathPart = pathPart, .status = status, .body = body.dump(), .times = times});
}

void DevServer::clearFaults() {
  server_->clearFaults();
}

void DevServer::offerRelease(dev::Release release) {
  server_->offerRelease(std::move(release));
}

void DevServer::stop() {
  server_.reset();
}

// Does nothing while the server runs, so faults that are already set stay set.
void DevServer::start() {
  if (!server_) open();
}

// Gives 0 while stopped, whatever was counted before; read the count before calling `stop`.
int DevServer::requests(const std::string& pathPart) const {
  return server_ ? server_->requestCount(pathPart) : 0;
}

std::optional<QString> DevServer::lastCode(const QString& email) const {
  std::lock_guard lock(consoleMutex_);
  const std::string to = "to " + email.toLower().toStdString() + ":";
  // Newest first, so a code that was sent again wins over the earlier one.
  for (auto line = console_.rbegin(); line != console_.rend(); ++line) {
    if (line->find(to) == std::string::npos) continue;
    // The code is taken as the last six characters of the line.
    return QString::fromStdString(line->substr(line->size() - 6));
  }
  return std::nullopt;
}

std::pair<int, Json> DevServer::call(const std::string& method, const std::string& path, const Json& body,
                                     const QString& token) {
  httplib::Client client("127.0.0.1", port_);
  httplib::Headers headers;
  if (!token.isEmpty()) headers.emplace("Authorization", "Bearer " + token.toStdString());
  const std::string full = "/api/v1" + path;
  const std::string content = body.dump();
  // GET sends no body, and any method not named here goes out as DELETE.
  httplib::Result result = method == "GET"     ? client.Get(full, headers)
                           : method == "POST"  ? client.Post(full, headers, content, "application/json")
                           : method == "PUT"   ? client.Put(full, headers, content, "application/json")
                           : method == "PATCH" ? client.Patch(full, headers, content, "application/json")
                                               : client.Delete(full, headers, content, "application/json");
  // Only a failed exchange, such as a refused connection or a time-out, throws. An HTTP error
  // status is returned for the caller to check.
  if (!result) throw std::runtime_error("the development server did not answer " + method + " " + path);
  // Parsing without exceptions: a body that is not JSON comes back as a null `Json`, with its
  // status kept.
  Json answer = Json::parse(result->body, nullptr, false);
  return {result->status, answer.is_discarded() ? Json() : answer};
}

// Set faults after the accounts exist: these requests meet them too, and any status but 201
// throws.
DevServer::Account DevServer::createOwner(const QString& email, const QString& shopName) {
  Account account{.email = email, .password = QStringLiteral("secret-pass")};
  const auto [status, answer] = call("POST", "/auth/register",
                                     {{"name", "Owner"},
                                      {"email", email.toStdString()},
                                      {"password", account.password.toStdString()},
                                      {"password_confirmation", account.password.toStdString()}});
  if (status != 201) throw std::runtime_error("registration failed: " + answer.dump());
  account.token = QString::fromStdString(answer["token"].get<std::string>());
  account.userId = QString::number(answer["user"]["id"].get<qint64>());
  if (!shopName.isEmpty()) {
    const auto [shopStatus, shop] =
        call("POST", "/shop",
             {{"client_id", "shop-" + email.toStdString()}, {"name", shopName.toStdString()}, {"city", "Quetta"}},
             account.token);
    if (shopStatus != 201) throw std::runtime_error("shop setup failed: " + shop.dump());
    account.shopId = QString::number(shop["shop"]["id"].get<qint64>());
  }
  return account;
}

// The owner's token decides which shop the cashier joins, so `owner` must come from an account
// created with a shop.
QString DevServer::addCashier(const Account& owner, const QString& email, const QString& pin) {
  const auto [status, answer] =
      call("POST", "/staff/create-cashier",
           {{"name", "Cashier"}, {"email", email.toStdString()}, {"pin", pin.toStdString()}}, owner.token);
  if (status != 201) throw std::runtime_error("adding a cashier failed: " + answer.dump());
  return QString::number(answer["staff"]["backend_id"].get<qint64>());
}

}  // namespace kelvaro::test
