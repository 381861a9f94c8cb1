#pragma once

#include <QString>
#include <memory>

#include <QCoro/QCoroTask>

#include "core/services/backup_service.h"
#include "core/state/screen_controller.h"

namespace kelvaro {

class UserPrompts;

/// The actions of the backup page: a restore from a file the user picks, the manual run that syncs and takes a
/// safety copy, the backup frequency and dismissing errors. It tells the outcome through toasts. A run goes on, and
/// is still told, when the page closes.
class BackupController {
public:
  /// `prompts` must outlive every run.
  explicit BackupController(UserPrompts& prompts);

  /// True while a manual run goes on.
  const FieldValue<bool>& isRunning() const { return *running_; }

  /// The backup service that start-up registers.
  static BackupService& backup();

  /// Asks for a ".json" file and restores it; nothing is shown when the user picks none.
  QCoro::Task<> restoreFromFile();
  /// Syncs, then takes a safety copy, and tells what happened. Does nothing while a run or a restore goes on.
  QCoro::Task<> manualBackupAndSync();
  void setFrequency(BackupFrequency frequency);
  /// Forgets the restore's and the sync's errors shown on the page.
  void dismissError();

  /// A failure's own text, without a leading "Exception: ".
  static QString friendlyError(const QString& failure);

private:
  UserPrompts& prompts_;
  std::shared_ptr<FieldValue<bool>> running_ = std::make_shared<FieldValue<bool>>(false);
};

}  // namespace kelvaro
