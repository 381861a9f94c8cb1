/*
 * Carries out the backup page's actions over the backup, sync and copy services and turns each
 * outcome into a toast. Failures arrive in two ways, as result values and as exceptions, and both
 * end in the same kind of message. The coroutines take what they need after a wait into locals
 * first, since the page and its controller may close meanwhile.
 */
#include "modules/backup/backup_controller.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "l10n/app_trans.h"

namespace kelvaro {
namespace {

void inform(UserPrompts& prompts, QString title, QString message) {
  prompts.show({.kind = ToastKind::info, .title = std::move(title), .message = std::move(message)});
}

/// The whole file as UTF-8 text. Throws with the reason when it cannot be read.
QString readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(
        "The file could not be read (@reason)."_tr.trParams({{"reason", file.errorString()}}).toStdString());
  }
  const QByteArray bytes = file.readAll();
  // `readAll` reports no failure itself and returns what it got, so a read that broke off shows
  // only in the file's error state.
  if (file.error() != QFileDevice::NoError) {
    throw std::runtime_error(
        "The file could not be read (@reason)."_tr.trParams({{"reason", file.errorString()}}).toStdString());
  }
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder(bytes);
  // The decoder puts replacement characters in place of invalid bytes and carries on; without this
  // check a damaged text would go on to the restore.
  if (decoder.hasError()) throw std::runtime_error(QString("The file is not UTF-8 text."_tr).toStdString());
  return text;
}

}  // namespace

BackupController::BackupController(UserPrompts& prompts) : prompts_(prompts) {}

BackupService& BackupController::backup() {
  return Services::find<BackupService>();
}

QCoro::Task<> BackupController::restoreFromFile() {
  UserPrompts& prompts = prompts_;
  try {
    const std::optional<QString> path =
        co_await prompts.chooseFileToOpen({.title = "Choose a backup file"_tr, .filter = u"JSON (*.json)"_s});
    if (!path || path->isEmpty()) co_return;
    const Result<QString> restored = co_await backup().restoreFromFile(readText(*path));
    if (restored) {
      inform(prompts, "Restore Complete"_tr, *restored);
    } else {
      inform(prompts, "Restore Failed"_tr, friendlyError(restored.error().message));
    }
  } catch (const std::exception& error) {
    // The messages thrown by `readText` are translated texts encoded as UTF-8, so they are decoded
    // the same way here.
    inform(prompts, "Restore Failed"_tr, friendlyError(QString::fromUtf8(error.what())));
  }
}

QCoro::Task<> BackupController::manualBackupAndSync() {
  const std::shared_ptr<FieldValue<bool>> running = running_;
  UserPrompts& prompts = prompts_;
  // Nothing is awaited between this check and raising the flag, so a second click on the same
  // thread finds it already up.
  if (running->value() || backup().busy().value()) co_return;
  running->set(true);
  try {
    auto* sync = Services::maybeFind<SyncService>();
    // The time of the last sync is the evidence that this run synced: 10:00 before and 10:05 after
    // counts, 10:00 both times does not, and none before with any time after counts too.
    const std::optional<DateTime> before = sync ? sync->lastSyncAt().value() : std::nullopt;
    if (sync) co_await sync->sync();
    // Offline, in an offline session or beside a run already going, no sync ran although none failed.
    sync = Services::maybeFind<SyncService>();
    // The service was looked up again after the wait, because the pointer from before it may no
    // longer be valid.
    const bool synced = sync && sync->lastSyncAt().value() && sync->lastSyncAt().value() != before;
    const OptionalText syncError = sync ? sync->lastError().value() : std::nullopt;

    auto* dovra = Services::maybeFind<DovraService>();
    // Tried whether or not the sync worked, so a run without a connection can still leave a copy.
    const bool copied = dovra && dovra->snapshotNow().has_value();

    QString result;
    if (synced) {
      result =
          copied ? "Synced with the server and saved a safety copy on this computer."_tr : "Synced with the server."_tr;
    } else {
      result = copied ? "Saved a safety copy on this computer. Not synced with the server."_tr
                      : "Not synced with the server."_tr;
    }
    // A missing safety copy does not make the run an issue, it only shortens the text; a sync
    // error does, even when the sync time moved on.
    if (synced && !syncError) {
      inform(prompts, "Backup Complete"_tr, result);
    } else {
      if (syncError) result += u"\n\n"_s + "Server sync issue: @error"_tr.trParams({{"error", *syncError}});
      inform(prompts, "Backup Done — Sync Issue"_tr, result);
    }
  } catch (const std::exception& error) {
    inform(prompts, "Backup Failed"_tr, friendlyError(QString::fromUtf8(error.what())));
  }
  // Reached after the normal end and after a caught exception; a flag left up would turn away
  // every later run.
  running->set(false);
}

void BackupController::setFrequency(BackupFrequency frequency) {
  backup().setFrequency(frequency);
}

void BackupController::dismissError() {
  backup().clearError();
  if (auto* sync = Services::maybeFind<SyncService>()) sync->dismissErrors();
}

QString BackupController::friendlyError(const QString& failure) {
  QString text = failure;
  // The marker is 11 characters long: "Exception: no space" becomes "no space". Text without it
  // comes back unchanged.
  if (const qsizetype at = text.indexOf(u"Exception: "); at >= 0) text.remove(at, 11);
  return text;
}

}  // namespace kelvaro
