#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "modules/backup/backup_controller.h"
#include "platform/signal.h"

class QVBoxLayout;

namespace kelvaro {

struct SnapshotInfo;

/// The page of "/settings/backup": the manual sync and safety copy, the problems of both, the safety copies on this
/// computer and the return to one of them at the next start, the backup frequency, and a restore from a file.
/// Everything is read afresh from the services and the disk whenever something changes.
class BackupPage final : public QWidget {
public:
  explicit BackupPage(QWidget* parent = nullptr);
  ~BackupPage() override;

  /// "0 KB", "1024 KB", "1.0 MB": kilobytes rounded up below a megabyte, else megabytes with one decimal.
  static QString sizeText(qint64 bytes);
  /// Who made the copy, by its reason: the user, a restore, else an update.
  static QString kindText(const QString& reason);

protected:
  /// The copies on disk are read again whenever the page comes into view.
  void showEvent(QShowEvent* event) override;

private:
  void rebuild();
  QWidget* errorBanner();
  QWidget* backupNowCard();
  QWidget* safetySection();
  QWidget* frequencyCard();
  QWidget* restoreCard();
  void saveSafetyCopy();
  void restoreSnapshot(const SnapshotInfo& snapshot);

  BackupController controller_;
  QVBoxLayout* content_;
  bool saving_ = false;
  bool rebuildQueued_ = false;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
