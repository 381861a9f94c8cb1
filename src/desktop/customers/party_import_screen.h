#pragma once

#include <QStandardItemModel>
#include <QWidget>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/util/party_import.h"
#include "platform/observable.h"

class QVBoxLayout;

namespace kelvaro {

class DovraService;
class FileSystem;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PushButton;
class ChipView;
}  // namespace ui

/// The page of "/customers/import": a CSV or text file of customers and suppliers is chosen and shown as the
/// contacts it will add and the rows it will skip with their reasons; only the import button writes, all of them in
/// one commit. The file stays held, so choosing the side of rows without a type reads it again.
class PartyImportScreen final : public QWidget {
public:
  /// Every argument must outlive the page.
  PartyImportScreen(DovraService& dovra, const Observable<QString>& shopId, UserPrompts& prompts, SyncTrigger& sync,
                    FileSystem& files, QWidget* parent = nullptr);
  ~PartyImportScreen() override;

  /// Reads a file's text as if it had been chosen under `name`.
  void read(const QString& name, const QString& text);
  /// The side given to rows without a type: "customer" or "supplier".
  void setDefaultType(const QString& type);
  QCoro::Task<> pick();
  /// Writes the ready rows; a failing store says so and keeps the preview.
  void commit();

  const std::optional<PartyImportResult>& result() const { return result_; }
  const QString& error() const { return error_; }
  ui::PushButton* fileButton() const { return file_; }
  /// Null without a result.
  ui::PushButton* importButton() const { return import_; }
  const QStandardItemModel& readyRows() const { return ready_; }
  const QStandardItemModel& skippedRows() const { return skipped_; }

private:
  void parse();
  void refresh();
  void setBusy(bool busy);

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  FileSystem& files_;
  QString defaultType_;
  std::optional<PartyImportResult> result_;
  std::optional<QString> fileName_;
  QString error_;
  bool busy_ = false;
  QString text_;
  QStandardItemModel ready_;
  QStandardItemModel skipped_;
  QVBoxLayout* parts_;
  ui::PushButton* file_ = nullptr;
  ui::PushButton* import_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvaro
