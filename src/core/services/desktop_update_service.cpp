#include "core/services/desktop_update_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>

#include "core/config/build_options.h"
#include "core/interaction/user_prompts.h"
#include "core/services/api_service.h"
#include "core/services/dovra_service.h"
#include "core/util/off_thread.h"
#include "l10n/app_trans.h"
#include "platform/folders.h"
#include "platform/processes.h"

namespace kelvaro {
namespace {

/// The lower-case hexadecimal SHA-256 of the file; none when it cannot be read.
std::optional<QString> sha256Of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return std::nullopt;
  return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<bool> matchesDigest(QString path, OptionalText expected) {
  if (!expected || expected->isEmpty()) co_return false;
  const std::optional<QString> actual = co_await offUiThread([path] { return sha256Of(path); });
  co_return actual && *actual == expected->toLower();
}

/// The version as the feed compares it: "1.4.2+77" is sent as "1.4.2".
QString feedVersion(const QString& version) {
  return version.section(u'+', 0, 0);
}

}  // namespace

DesktopRelease DesktopRelease::fromJson(const Json& latest) {
  return {.version = json::textForm(latest, "version"),
          .url = json::textForm(latest, "url"),
          .sha256 = json::textOrAbsent(latest, "sha256"),
          .size = json::number(latest, "size", 0).value_or(0),
          .notes = json::textOrAbsent(latest, "notes")};
}

DesktopUpdateService::DesktopUpdateService()
    : DesktopUpdateService(Options{.version = QCoreApplication::applicationVersion(),
                                   .feedUrl = build::updateFeedUrl(),
                                   .downloadsIn = Folders::system().temporary()}) {}

DesktopUpdateService::DesktopUpdateService(Options options) : options_(std::move(options)) {}

DesktopUpdateService::~DesktopUpdateService() {
  *alive_ = false;
}

void DesktopUpdateService::start() {
  [](DesktopUpdateService* self) -> QCoro::Task<> { co_await self->check(); }(this);
  if (checkTimer_) return;
  checkTimer_ = std::make_unique<QTimer>();
  checkTimer_->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(checkPeriod));
  QObject::connect(checkTimer_.get(), &QTimer::timeout,
                   [this] { [](DesktopUpdateService* self) -> QCoro::Task<> { co_await self->check(); }(this); });
  checkTimer_->start();
}

QCoro::Task<> DesktopUpdateService::check(bool manual) {
  if (phase_.value() == UpdatePhase::downloading) co_return;
  const std::shared_ptr<bool> alive = alive_;
  phase_.set(UpdatePhase::checking);
  error_.set(std::nullopt);

  auto* api = Services::maybeFind<ApiService>();
  std::optional<ApiResult> answer;
  if (api) {
    answer = co_await api->getUrl(options_.feedUrl,
                                  {{u"platform"_s, u"windows"_s}, {u"version"_s, feedVersion(options_.version)}});
  }
  if (!*alive) co_return;
  // A download began while this answer was on its way; it must not be replaced under it.
  if (phase_.value() == UpdatePhase::downloading) co_return;

  try {
    if (!answer || !*answer) throw std::runtime_error("The update feed did not answer.");
    const Json& body = (*answer)->body;
    const Json& latest = json::member(body, "latest");
    if (json::trueOnly(body, "update_available") && latest.is_object()) {
      release_.set(DesktopRelease::fromJson(latest));
      forced_.set(json::trueOnly(body, "force"));
      phase_.set(UpdatePhase::available);
      [](DesktopUpdateService* self) -> QCoro::Task<> { co_await self->download(); }(this);
    } else {
      phase_.set(UpdatePhase::upToDate);
    }
  } catch (const std::exception&) {
    phase_.set(manual ? UpdatePhase::error : UpdatePhase::idle);
    if (manual) error_.set(checkFailed);
  }
}

QCoro::Task<> DesktopUpdateService::download() {
  if (!release_.value() || phase_.value() == UpdatePhase::downloading) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const DesktopRelease release = *release_.value();
  phase_.set(UpdatePhase::downloading);
  progress_.set(0.0);

  auto* api = Services::maybeFind<ApiService>();
  const QUrl url(release.url);
  const std::optional<QString> name = installerNameOf(url);
  if (!api || !name) {
    failDownload();
    co_return;
  }

  // A folder of its own each time, which only this user can read and write: nobody else can put a file in the
  // installer's place, and an earlier download of the same name is never overwritten in use.
  if (downloadFolder_) QDir(*downloadFolder_).removeRecursively();
  downloadFolder_.reset();
  installerPath_.reset();
  QTemporaryDir folder(QDir(options_.downloadsIn).filePath(u"kelvaro-update-XXXXXX"_s));
  if (!folder.isValid()) {
    failDownload();
    co_return;
  }
  folder.setAutoRemove(false);
  downloadFolder_ = folder.path();
  const QString target = folder.filePath(*name);

  const auto received = co_await api->download(url, target, [this, alive, release](qint64 got, qint64 total) {
    if (!*alive) return;
    const qint64 expected = total >= 1 ? total : release.size;
    if (expected > 0) progress_.set(std::clamp(double(got) / double(expected), 0.0, 1.0));
  });
  if (!*alive) co_return;
  if (!received) {
    failDownload();
    co_return;
  }
  const bool matches = co_await matchesDigest(target, release.sha256);
  if (!*alive) co_return;
  if (!matches) {
    QFile::remove(target);
    failDownload();
    co_return;
  }
  installerPath_ = target;
  phase_.set(UpdatePhase::ready);
}

QCoro::Task<> DesktopUpdateService::install() {
  if (!installerPath_ || phase_.value() != UpdatePhase::ready) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const QString installer = *installerPath_;
  const OptionalText digest = release_.value() ? release_.value()->sha256 : std::nullopt;

  // The file has waited since the download, perhaps for hours: it runs only as the feed described it.
  const bool matches = co_await matchesDigest(installer, digest);
  if (!*alive) co_return;
  if (phase_.value() != UpdatePhase::ready || installerPath_ != installer) co_return;
  if (!matches) {
    QFile::remove(installer);
    installerPath_.reset();
    failDownload();
    co_return;
  }

  const auto refuse = [this](const QString& message) {
    if (options_.prompts) options_.prompts->error("Update not installed"_tr, message);
  };
  try {
    if (auto* dovra = Services::maybeFind<DovraService>()) dovra->snapshotNow(u"before_update"_s);
  } catch (const std::exception&) {
    refuse("A safety copy of your data could not be saved, so the update was not started."_tr);
    co_return;
  }

  Processes& processes = options_.processes ? *options_.processes : Processes::system();
  if (!processes.startDetached(installer, {})) {
    refuse("The installer could not be started. Kelvaro stays open; try again later."_tr);
    co_return;
  }
  if (options_.quit) {
    options_.quit();
  } else {
    QCoreApplication::exit(0);
  }
}

std::optional<QString> DesktopUpdateService::installerNameOf(const QUrl& url) {
  const QString path = url.path(QUrl::FullyEncoded);
  const QString name = QUrl::fromPercentEncoding(path.section(u'/', -1).toUtf8());
  if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
      name.contains(u':')) {
    return std::nullopt;
  }
  return name;
}

void DesktopUpdateService::failDownload() {
  error_.set(downloadFailed);
  phase_.set(UpdatePhase::error);
}

}  // namespace kelvaro
