#pragma once

#include <QString>
#include <QUrl>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/services/services.h"
#include "data/json.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace kelvaro {

/// A status and the body of an answer of the shop server. A body that is empty arrives as null; one that is not
/// JSON arrives as a JSON string holding its text, so that callers see it as a wrong shape.
struct ApiResponse {
  int status = 0;
  Json body;
};

/// How a request failed. Only `badResponse` carries an answer.
enum class ApiErrorKind {
  /// The server answered with a status outside 200 to 299.
  badResponse,
  /// No connection could be made, or it broke before the answer was complete.
  connectionError,
  /// The connection was not made within the connect time-out.
  connectionTimeout,
  /// The request could not be sent within the receive time-out.
  sendTimeout,
  /// The answer stopped arriving for longer than the receive time-out.
  receiveTimeout,
  cancelled,
  badCertificate,
  /// Anything else, such as a session token that could not be read or an address that is refused.
  unknown,
};

/// The stable name of a kind, as the request log prints it: "badResponse", "connectionTimeout", ...
QString nameOf(ApiErrorKind kind);

/// A failed request. It is an exception type too, so that a caller may throw what it received.
class ApiError : public std::runtime_error {
public:
  ApiError(ApiErrorKind kind, QString message, std::optional<ApiResponse> response = std::nullopt);

  ApiErrorKind kind() const { return kind_; }
  /// The answer, for `badResponse` only.
  const std::optional<ApiResponse>& response() const { return response_; }
  /// The answer's status, or 0 when there is no answer.
  int status() const { return response_ ? response_->status : 0; }
  /// The server was not reached or did not answer in time: a missing answer, whatever the kind.
  bool isOffline() const { return !response_; }
  QString message() const { return message_; }

private:
  ApiErrorKind kind_;
  QString message_;
  std::optional<ApiResponse> response_;
};

using ApiResult = std::expected<ApiResponse, ApiError>;

/// Query parameters in their order; keys and values are percent-encoded when the address is built.
using QueryParams = std::vector<std::pair<QString, QString>>;

/// Called while a download runs, with the bytes received so far and the total, or 0 when the total is unknown.
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

/// `id` percent-encoded as one segment of a request path, to be joined as "/staff/" + segment. None for an id
/// that is empty, "." or "..", which must not be sent: it would name another path.
std::optional<QString> pathSegment(const QString& id);

/// The application's one client of the shop server: every call goes to the base address followed directly by the
/// path (so paths begin with "/"), with JSON headers, the session's bearer token when there is one, and the connect
/// and receive time-outs. Each request prints "[API] METHOD URL" and each failure one "[API ERROR]" line; neither
/// holds a token, a query or a body.
///
/// A request never throws: it completes with the answer for a status from 200 to 299 and with an `ApiError`
/// otherwise. A large answer is decoded off the UI thread. The service must outlive the requests it has started.
///
/// An answer of 401 to a request that carried the session's token, while that session is signed in, is not an
/// offline one and the path holds none of "/auth/login", "/auth/register", "/auth/forgot" and "/auth/google",
/// clears the session once and then calls the signed-out hook. A 401 to a token that a later sign-in has already
/// replaced clears nothing. The request still fails with its 401.
class ApiService final : public AppService {
public:
  struct Options {
    /// Its path ends "/api/v1".
    QUrl baseUrl;
    std::chrono::milliseconds connectTimeout{30'000};
    std::chrono::milliseconds receiveTimeout{30'000};
  };

  /// The build's server address and the standard time-outs.
  ApiService();
  explicit ApiService(Options options);
  ~ApiService() override;

  const QUrl& baseUrl() const { return options_.baseUrl; }
  /// How many requests the server has answered, with whatever status, since the client was made.
  quint64 answeredCount() const { return answered_; }

  QCoro::Task<ApiResult> get(QString path, QueryParams params = {});
  /// `data` is a JSON object or list; none sends no body.
  QCoro::Task<ApiResult> post(QString path, std::optional<Json> data = std::nullopt);
  QCoro::Task<ApiResult> put(QString path, Json data);
  QCoro::Task<ApiResult> patch(QString path, Json data);
  QCoro::Task<ApiResult> remove(QString path, std::optional<Json> data = std::nullopt);

  /// A GET of a whole address, such as the update feed. It carries the session's token only when the address lies
  /// under the base address; otherwise it is a request as any other.
  QCoro::Task<ApiResult> getUrl(QUrl url, QueryParams params = {});

  /// Fetches a whole http or https address, without the base address and without a token, into the file `target`,
  /// which takes the place of any file of that name only once every byte has arrived; a failed download leaves no
  /// file there. No time-out applies while data keeps arriving. `progress` may be empty.
  QCoro::Task<std::expected<void, ApiError>> download(QUrl url, QString target, DownloadProgress progress = {});

  /// Called after a 401 has cleared the session. Start-up sets it to go to the sign-in page.
  void setSignedOutHook(std::function<void()> hook) { signedOutHook_ = std::move(hook); }

protected:
  /// Builds the HTTP client. The session service is looked up for each request, so that either may come first.
  void onInit() override;

private:
  struct Sent;

  QCoro::Task<ApiResult> send(QByteArray method, QUrl url, QString logPath, std::optional<Json> data, bool withToken);
  QCoro::Task<ApiResult> finish(QNetworkReply* reply, Sent sent);
  void handleUnauthorized(const QString& path, const std::optional<QString>& sentToken);
  QUrl addressOf(const QString& path, const QueryParams& params) const;
  bool isUnderBase(const QUrl& url) const;

  Options options_;
  std::unique_ptr<QNetworkAccessManager> client_;
  std::function<void()> signedOutHook_;
  bool handlingUnauthorized_ = false;
  quint64 answered_ = 0;
  /// False once the service is gone, for the requests still decoding an answer.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvaro
