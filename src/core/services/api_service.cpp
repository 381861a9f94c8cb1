#include "core/services/api_service.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include "core/config/build_options.h"
#include "core/services/auth_service.h"
#include "core/util/off_thread.h"
#include "core/util/signal_wait.h"

namespace kelvaro {

namespace {

/// Answers from this size on are decoded on the thread pool: a sync page can hold thousands of records.
constexpr qsizetype kDecodeOffThreadFrom = 64 * 1024;

/// What an answer is read in: a piece is copied in well under a millisecond, and the most waiting at once.
constexpr qint64 pieceSize = 64 * 1024;
constexpr qint64 readBufferSize = 16 * pieceSize;

/// Paths whose 401 means a wrong password, not an expired session. A plain substring test.
constexpr std::array kExemptFromSignOut{"/auth/login", "/auth/register", "/auth/forgot", "/auth/google"};

Json decodeBody(const QByteArray& bytes) {
  if (bytes.isEmpty()) return nullptr;
  Json body = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
  if (body.is_discarded()) return Json(bytes.toStdString());
  return body;
}

/// The pieces of an answer, `size` bytes in all, as one; freed as they are copied.
QByteArray joined(std::vector<QByteArray> pieces, qsizetype size) {
  if (pieces.size() == 1) return std::move(pieces.front());
  QByteArray whole;
  whole.reserve(size);
  for (QByteArray& piece : pieces) whole += std::exchange(piece, {});
  return whole;
}

QByteArray encodeBody(const Json& body) {
  // Replaces bad UTF-8 in texts that came from a file or a peer rather than fail the whole request.
  return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QByteArray percentEncoded(const QString& text) {
  return QUrl::toPercentEncoding(text);
}

/// What a failed reply without an HTTP answer means.
ApiErrorKind kindOfTransportFailure(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::OperationCanceledError:
      return ApiErrorKind::cancelled;
    case QNetworkReply::TimeoutError:
      return ApiErrorKind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
      return ApiErrorKind::badCertificate;
    default:
      return ApiErrorKind::connectionError;
  }
}

/// Qt reports an HTTP error status as a content or server error; everything else is the transport's.
bool carriesHttpAnswer(QNetworkReply::NetworkError error) {
  return error == QNetworkReply::NoError ||
         (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
         (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

/// Deletes a reply once the request is over, unless its client went first and took it along.
struct ReplyOwner {
  explicit ReplyOwner(QNetworkReply* owned) : reply(owned) {}
  ReplyOwner(const ReplyOwner&) = delete;
  ReplyOwner& operator=(const ReplyOwner&) = delete;
  ~ReplyOwner() {
    if (reply) reply->deleteLater();
  }
  QPointer<QNetworkReply> reply;
};

/// Arms the connect, send and receive time-outs on a reply and aborts it when one runs out: the connect time-out
/// until the first byte of the request leaves, the receive time-out between any two signs of progress after that.
class Deadline {
public:
  Deadline(QNetworkReply* reply, std::chrono::milliseconds connect, std::chrono::milliseconds receive)
      : reply_(reply), receive_(receive) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, reply, [this] {
      expired_ = phase_;
      reply_->abort();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &timer_, [this](qint64 sent, qint64) {
      if (sent > 0 && phase_ == ApiErrorKind::connectionTimeout) phase_ = ApiErrorKind::sendTimeout;
      if (phase_ == ApiErrorKind::sendTimeout) timer_.start(receive_);
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &timer_, [this] { moveTo(ApiErrorKind::receiveTimeout); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer_, [this] { moveTo(ApiErrorKind::receiveTimeout); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &timer_,
                     [this] { moveTo(ApiErrorKind::receiveTimeout); });
    timer_.start(connect);
  }

  /// The time-out that ended the reply, if one did.
  std::optional<ApiErrorKind> expired() const { return expired_; }
  void stop() { timer_.stop(); }

private:
  void moveTo(ApiErrorKind phase) {
    phase_ = phase;
    timer_.start(receive_);
  }

  QNetworkReply* reply_;
  std::chrono::milliseconds receive_;
  QTimer timer_;
  ApiErrorKind phase_ = ApiErrorKind::connectionTimeout;
  std::optional<ApiErrorKind> expired_;
};

/// The address without its query, which may hold a cursor or an e-mail address.
QString loggedAddress(const QUrl& url) {
  return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

/// Qt's text of a failure, which names the whole address, with the address as the log shows it.
QString errorTextOf(QNetworkReply* reply) {
  QString text = reply->errorString();
  for (const auto format : {QUrl::PrettyDecoded, QUrl::FullyEncoded}) {
    text.replace(reply->url().toString(format), loggedAddress(reply->url()));
  }
  return text;
}

QString messageOf(ApiErrorKind kind, QNetworkReply* reply) {
  switch (kind) {
    case ApiErrorKind::connectionTimeout:
      return QStringLiteral("The connection timed out.");
    case ApiErrorKind::sendTimeout:
      return QStringLiteral("Sending the request timed out.");
    case ApiErrorKind::receiveTimeout:
      return QStringLiteral("Receiving the answer timed out.");
    default:
      return errorTextOf(reply);
  }
}

}  // namespace

QString nameOf(ApiErrorKind kind) {
  switch (kind) {
    case ApiErrorKind::badResponse:
      return QStringLiteral("badResponse");
    case ApiErrorKind::connectionError:
      return QStringLiteral("connectionError");
    case ApiErrorKind::connectionTimeout:
      return QStringLiteral("connectionTimeout");
    case ApiErrorKind::sendTimeout:
      return QStringLiteral("sendTimeout");
    case ApiErrorKind::receiveTimeout:
      return QStringLiteral("receiveTimeout");
    case ApiErrorKind::cancelled:
      return QStringLiteral("cancelled");
    case ApiErrorKind::badCertificate:
      return QStringLiteral("badCertificate");
    case ApiErrorKind::unknown:
      return QStringLiteral("unknown");
  }
  return QStringLiteral("unknown");
}

ApiError::ApiError(ApiErrorKind kind, QString message, std::optional<ApiResponse> response)
    : std::runtime_error(message.toStdString()),
      kind_(kind),
      message_(std::move(message)),
      response_(std::move(response)) {}

std::optional<QString> pathSegment(const QString& id) {
  if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return std::nullopt;
  return QString::fromLatin1(percentEncoded(id));
}

struct ApiService::Sent {
  QByteArray method;
  QString logUrl;
  QString path;
  std::optional<QString> token;
};

ApiService::ApiService() : ApiService(Options{.baseUrl = build::serverUrl()}) {}

ApiService::ApiService(Options options) : options_(std::move(options)) {}

ApiService::~ApiService() {
  *alive_ = false;
}

void ApiService::onInit() {
  AppService::onInit();
  client_ = std::make_unique<QNetworkAccessManager>();
}

QUrl ApiService::addressOf(const QString& path, const QueryParams& params) const {
  // Joined as text, without a separator, so that the path is sent exactly as the caller wrote it.
  QString address = options_.baseUrl.toString(QUrl::FullyEncoded) + path;
  if (!params.empty()) {
    QByteArray query;
    for (const auto& [key, value] : params) {
      if (!query.isEmpty()) query += '&';
      query += percentEncoded(key) + '=' + percentEncoded(value);
    }
    address += QLatin1Char('?') + QString::fromLatin1(query);
  }
  return QUrl(address, QUrl::StrictMode);
}

bool ApiService::isUnderBase(const QUrl& url) const {
  const QUrl& base = options_.baseUrl;
  if (url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port()) return false;
  const QString basePath = base.path();
  return url.path() == basePath ||
         url.path().startsWith(basePath.endsWith(QLatin1Char('/')) ? basePath : basePath + u'/');
}

QCoro::Task<ApiResult> ApiService::get(QString path, QueryParams params) {
  return send("GET", addressOf(path, params), path, std::nullopt, true);
}

QCoro::Task<ApiResult> ApiService::post(QString path, std::optional<Json> data) {
  return send("POST", addressOf(path, {}), path, std::move(data), true);
}

QCoro::Task<ApiResult> ApiService::put(QString path, Json data) {
  return send("PUT", addressOf(path, {}), path, std::move(data), true);
}

QCoro::Task<ApiResult> ApiService::patch(QString path, Json data) {
  return send("PATCH", addressOf(path, {}), path, std::move(data), true);
}

QCoro::Task<ApiResult> ApiService::remove(QString path, std::optional<Json> data) {
  return send("DELETE", addressOf(path, {}), path, std::move(data), true);
}

QCoro::Task<ApiResult> ApiService::getUrl(QUrl url, QueryParams params) {
  const bool underBase = isUnderBase(url);
  const QString path = url.path();
  if (!params.empty()) {
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [key, value] : params) {
      if (!query.isEmpty()) query += '&';
      query += percentEncoded(key) + '=' + percentEncoded(value);
    }
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  }
  return send("GET", std::move(url), path, std::nullopt, underBase);
}

QCoro::Task<ApiResult> ApiService::send(QByteArray method, QUrl url, QString path, std::optional<Json> data,
                                        bool withToken) {
  Sent sent{.method = method, .logUrl = loggedAddress(url), .path = std::move(path)};
  qDebug().noquote() << "[API]" << method << sent.logUrl;

  const auto refuse = [&](QString message) {
    qDebug().noquote() << "[API ERROR] type=unknown status=null url=" + sent.logUrl + " message=" + message +
                              " underlying=null";
    return std::unexpected(ApiError(ApiErrorKind::unknown, std::move(message)));
  };
  if (!client_) co_return refuse(QStringLiteral("The server client is not started."));
  if (!url.isValid()) co_return refuse(QStringLiteral("The request address is not valid."));
  if (withToken && !build::isAllowedServerAddress(url)) {
    co_return refuse(QStringLiteral("The server address must use https."));
  }

  QNetworkRequest request(url);
  request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Content-Type", "application/json");
  // A redirect elsewhere would take the token with it.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  if (AuthService* session = Services::maybeFind<AuthService>(); withToken && session) {
    try {
      sent.token = session->getToken();
    } catch (const std::exception& error) {
      co_return refuse(QStringLiteral("The session could not be read: ") + QString::fromUtf8(error.what()));
    }
    if (sent.token) request.setRawHeader("Authorization", "Bearer " + sent.token->toUtf8());
  }

  const QByteArray body = data ? encodeBody(*data) : QByteArray();
  QNetworkReply* reply = data || method == "POST" ? client_->sendCustomRequest(request, method, body)
                                                  : client_->sendCustomRequest(request, method);
  co_return co_await finish(reply, sent);
}

QCoro::Task<ApiResult> ApiService::finish(QNetworkReply* reply, Sent sent) {
  const ReplyOwner owned{reply};
  Deadline deadline(reply, options_.connectTimeout, options_.receiveTimeout);
  // The answer is taken as it arrives, a piece at each turn of the event loop: a long one read whole at the end kept
  // the window from turning while it was copied.
  std::vector<QByteArray> pieces;
  qsizetype received = 0;
  const auto take = [&] {
    // In pieces of a size that the allocator hands out from what it holds: one of many megabytes is new memory,
    // and copying into it costs a fault for every page.
    while (reply->bytesAvailable() > 0) {
      QByteArray piece = reply->read(pieceSize);
      if (piece.isEmpty()) break;
      received += piece.size();
      pieces.push_back(std::move(piece));
    }
  };
  {
    // Held to a little at a time, the answer comes in as it is taken: a long one that arrived while the window was
    // busy would otherwise wait whole for one turn of the event loop to copy it.
    reply->setReadBufferSize(readBufferSize);
    const QObject reading;
    QObject::connect(reply, &QIODevice::readyRead, &reading, take);
    if (!reply->isFinished()) co_await nextSignal(reply, &QNetworkReply::finished);
  }
  deadline.stop();

  const QNetworkReply::NetworkError error = reply->error();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const auto fail = [&](ApiErrorKind kind, QString message, std::optional<ApiResponse> response) {
    qDebug().noquote() << "[API ERROR] type=" + nameOf(kind) +
                              " status=" + (response ? QString::number(response->status) : QStringLiteral("null")) +
                              " url=" + sent.logUrl + " message=" + message + " underlying=" +
                              (error == QNetworkReply::NoError ? QStringLiteral("null") : errorTextOf(reply));
    return std::unexpected(ApiError(kind, std::move(message), std::move(response)));
  };

  if (const auto expired = deadline.expired()) co_return fail(*expired, messageOf(*expired, reply), std::nullopt);
  if (status == 0 || !carriesHttpAnswer(error)) {
    const ApiErrorKind kind = kindOfTransportFailure(error);
    co_return fail(kind, messageOf(kind, reply), std::nullopt);
  }

  ++answered_;
  take();
  ApiResponse response{.status = status};
  if (received >= kDecodeOffThreadFrom) {
    const std::shared_ptr<bool> alive = alive_;
    response.body = co_await offUiThread(
        [pieces = std::move(pieces), received] mutable { return decodeBody(joined(std::move(pieces), received)); });
    if (!*alive) co_return std::unexpected(ApiError(ApiErrorKind::cancelled, QStringLiteral("The client was closed.")));
  } else {
    response.body = decodeBody(joined(std::move(pieces), received));
  }

  if (status >= 200 && status <= 299) co_return std::move(response);
  if (status == 401) handleUnauthorized(sent.path, sent.token);
  co_return fail(ApiErrorKind::badResponse, QStringLiteral("The server answered with status %1.").arg(status),
                 std::move(response));
}

void ApiService::handleUnauthorized(const QString& path, const std::optional<QString>& sentToken) {
  AuthService* session = Services::maybeFind<AuthService>();
  if (handlingUnauthorized_ || !session || !sentToken) return;
  if (session->isOfflineSession().value() || !session->isLoggedIn().value()) return;
  for (const char* exempt : kExemptFromSignOut) {
    if (path.contains(QLatin1String(exempt))) return;
  }
  handlingUnauthorized_ = true;
  try {
    // Only the session that the server refused: a request of an earlier session may answer late.
    if (session->getToken() == sentToken) {
      session->clearSession();
      if (signedOutHook_) signedOutHook_();
    }
  } catch (const std::exception& failure) {
    qDebug().noquote() << "[API ERROR] signing out after 401 failed:" << failure.what();
  }
  handlingUnauthorized_ = false;
}

QCoro::Task<std::expected<void, ApiError>> ApiService::download(QUrl url, QString target, DownloadProgress progress) {
  const QString logUrl = loggedAddress(url);
  qDebug().noquote() << "[API] GET" << logUrl;
  const auto fail = [&](ApiErrorKind kind, QString message, int status = 0) {
    qDebug().noquote() << "[API ERROR] type=" + nameOf(kind) +
                              " status=" + (status ? QString::number(status) : QStringLiteral("null")) +
                              " url=" + logUrl + " message=" + message + " underlying=null";
    return std::unexpected(
        ApiError(kind, std::move(message), status ? std::optional(ApiResponse{.status = status}) : std::nullopt));
  };
  const QString scheme = url.scheme().toLower();
  if (!client_) co_return fail(ApiErrorKind::unknown, QStringLiteral("The server client is not started."));
  if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
    co_return fail(ApiErrorKind::unknown, QStringLiteral("Only http and https addresses are downloaded."));
  }

  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) co_return fail(ApiErrorKind::unknown, file.errorString());

  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = client_->get(request);
  const ReplyOwner owned{reply};
  Deadline deadline(reply, options_.connectTimeout, options_.receiveTimeout);
  bool writeFailed = false;
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    const QByteArray chunk = reply->readAll();
    if (!writeFailed && file.write(chunk) != chunk.size()) {
      writeFailed = true;
      reply->abort();
    }
  });
  if (progress) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&progress](qint64 received, qint64 total) { progress(received, std::max<qint64>(total, 0)); });
  }
  if (!reply->isFinished()) co_await nextSignal(reply, &QNetworkReply::finished);
  deadline.stop();
  QObject::disconnect(reply, nullptr, nullptr, nullptr);

  if (writeFailed) {
    file.cancelWriting();
    co_return fail(ApiErrorKind::unknown, file.errorString());
  }
  if (const auto expired = deadline.expired()) {
    file.cancelWriting();
    co_return fail(*expired, messageOf(*expired, reply));
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
    file.cancelWriting();
    const bool answered = status != 0 && carriesHttpAnswer(reply->error());
    if (answered) {
      co_return fail(ApiErrorKind::badResponse, QStringLiteral("The server answered with status %1.").arg(status),
                     status);
    }
    co_return fail(kindOfTransportFailure(reply->error()), errorTextOf(reply));
  }
  const QByteArray rest = reply->readAll();
  if (file.write(rest) != rest.size() || !file.commit()) co_return fail(ApiErrorKind::unknown, file.errorString());
  co_return {};
}

}  // namespace kelvaro
