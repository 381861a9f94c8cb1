#pragma once

#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/result.h"
#include "core/services/services.h"
#include "data/json.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/text.h"

namespace kelvaro {

/// How often the user wants a backup. Stored and shown only: nothing schedules a backup from it.
enum class BackupFrequency { manual, daily, weekly, monthly };

QString nameOf(BackupFrequency frequency);
/// Weekly for a name that is none of the members'.
BackupFrequency backupFrequencyNamed(const QString& name);

/// What the backup page shows, and the restore of records from a backup file: a JSON object of record lists, one per
/// family, in the server's form. A restore only adds: a record is written when its box has none under its key, and
/// nothing on this computer is changed or deleted. The records take the session's shop.
///
/// It finds the storage service and the session in `Services`; the sync service when registered. All on the UI
/// thread; the file is decoded off it.
class BackupService final : public AppService {
public:
  /// The message of a file that is not a backup.
  static QString notABackup();

  /// The last backup made elsewhere, from the setting "last_drive_backup_at".
  const Observable<std::optional<DateTime>>& lastBackupAt() const { return lastBackupAt_; }
  /// True while a restore runs.
  const Observable<bool>& busy() const { return busy_; }
  /// The text of the last failed restore; cleared by a successful one and by `clearError`.
  const Observable<OptionalText>& lastError() const { return lastError_; }
  const Observable<BackupFrequency>& frequency() const { return frequency_; }

  /// Publishes it, then stores it. Throws when the write fails.
  void setFrequency(BackupFrequency frequency);
  void clearError() { lastError_.set(std::nullopt); }

  /// Merges the backup in `text` and gives the summary to show, translated. Refused, with `lastError` set, while
  /// another restore runs, for a text that is no JSON object holding one of "phones", "installments" and
  /// "expenses", and for a family that is no list or a phone, payment or expense of the wrong shape; the records
  /// written before such a failure stay. A record of the other families that cannot be read or written is skipped,
  /// and the summary says how many were.
  QCoro::Task<Result<QString>> restoreFromFile(QString text);

protected:
  /// Reads the two settings; the storage service must be registered.
  void onInit() override;

private:
  Result<QString> merge(const Json& payload);

  Observable<std::optional<DateTime>> lastBackupAt_;
  Observable<bool> busy_{false};
  Observable<OptionalText> lastError_;
  Observable<BackupFrequency> frequency_{BackupFrequency::weekly};
};

}  // namespace kelvaro
