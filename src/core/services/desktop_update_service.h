#pragma once

#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/services/services.h"
#include "data/json.h"
#include "platform/observable.h"
#include "platform/text.h"

class QTimer;

namespace kelvaro {

class Processes;
class UserPrompts;

enum class UpdatePhase {
  idle,
  checking,
  upToDate,
  available,
  downloading,
  /// The installer is downloaded and its digest matched the feed's.
  ready,
  /// A manual check or a download failed.
  error,
};

/// One release that the update feed offers.
struct DesktopRelease {
  /// "null" when the feed gives none, as for `url`.
  QString version;
  QString url;
  /// The installer's SHA-256 in hexadecimal; the only thing the installer is trusted by.
  OptionalText sha256;
  qint64 size = 0;
  OptionalText notes;

  /// Throws `JsonTypeError` for a "size" that is no number.
  static DesktopRelease fromJson(const Json& latest);
  friend bool operator==(const DesktopRelease&, const DesktopRelease&) = default;
};

/// Keeps the program up to date: asks the update feed for a newer release at start and every six hours, downloads
/// the installer into a new folder private to the user, checks it against the feed's SHA-256 and, when the user
/// asks, checks it once more, takes the safety copy "before_update", starts it and ends the program.
///
/// It finds the server client and the storage service in `Services` when it needs them. All on the UI thread;
/// digests are computed off it. While a download runs no other download or check starts, and the answer of a
/// check that arrives meanwhile is dropped.
class DesktopUpdateService final : public AppService {
public:
  static constexpr std::chrono::seconds checkPeriod{21'600};
  static inline const QString checkFailed = QStringLiteral("Could not check for updates. Try again when online.");
  static inline const QString downloadFailed =
      QStringLiteral("The update could not be downloaded. We will try again later.");

  struct Options {
    /// The running program's version; what follows a "+" is not sent.
    QString version;
    QUrl feedUrl;
    /// Where the private download folders are made.
    QString downloadsIn;
    /// Starts the installer; the system's when null.
    Processes* processes = nullptr;
    /// Tells the user that an installer was not started; nothing is shown when null.
    UserPrompts* prompts = nullptr;
    /// Ends the program once the installer runs; the application's event loop with code 0 when empty.
    std::function<void()> quit;
  };

  /// The build's feed, the application's version and the temporary folder.
  DesktopUpdateService();
  explicit DesktopUpdateService(Options options);
  ~DesktopUpdateService() override;

  const Observable<UpdatePhase>& phase() const { return phase_; }
  /// From 0.0 to 1.0 while downloading; it keeps its last value until the next download.
  const Observable<double>& progress() const { return progress_; }
  /// The release of the last check that found one.
  const Observable<std::optional<DesktopRelease>>& release() const { return release_; }
  /// The English message of the last failed manual check or download.
  const Observable<OptionalText>& error() const { return error_; }
  const Observable<bool>& forced() const { return forced_; }
  /// The downloaded and checked installer.
  const std::optional<QString>& installerPath() const { return installerPath_; }

  /// Checks at once, without waiting, and then every `checkPeriod` for the life of the service.
  void start();
  /// Asks the feed; a release it offers is downloaded at once. A failed check is shown only when `manual`.
  /// Does nothing while downloading.
  QCoro::Task<> check(bool manual = false);
  /// Downloads and checks the offered release. Does nothing without one or while downloading.
  QCoro::Task<> download();
  /// In phase `ready` only: checks the installer's digest again (a mismatch deletes it and ends in `error`), takes
  /// the safety copy "before_update", starts the installer and ends the program. When the copy or the start fails,
  /// an error toast says so, nothing is started or ended, and the phase stays `ready`.
  QCoro::Task<> install();

  /// The last segment of the address's path, percent-decoded, when it can serve as a plain file name: none when it
  /// is empty, "." or "..", or holds "/", "\" or ":".
  static std::optional<QString> installerNameOf(const QUrl& url);

private:
  void failDownload();

  Options options_;
  std::unique_ptr<QTimer> checkTimer_;
  std::optional<QString> installerPath_;
  /// The folder of the last download, removed when the next one starts.
  std::optional<QString> downloadFolder_;
  /// False once the service is gone, for the awaits still under way.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  Observable<UpdatePhase> phase_{UpdatePhase::idle};
  Observable<double> progress_{0.0};
  Observable<std::optional<DesktopRelease>> release_;
  Observable<OptionalText> error_;
  Observable<bool> forced_{false};
};

}  // namespace kelvaro
