#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/result.h"
#include "core/util/phone_import.h"
#include "data/models/phone_record.h"
#include "platform/file_system.h"
#include "platform/signal.h"
#include "platform/text.h"

namespace kelvaro {

class AuthService;
class DovraService;
class SyncTrigger;
class UserPrompts;

/// The stock import screen without its widgets: a file is picked and read into a preview of the phones that will
/// be added and the rows that will be skipped with their reasons; only an explicit import writes, one new phone per
/// ready row, all in one commit. Tells `changed` after every change of its state and `finished` after an import.
class StockImport {
public:
  /// Every argument must outlive it.
  StockImport(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync,
              FileSystem& files = FileSystem::system());
  StockImport(const StockImport&) = delete;
  StockImport& operator=(const StockImport&) = delete;
  /// A file dialog still open then finds it gone and does nothing.
  ~StockImport() { *alive_ = false; }

  /// The last file read with rows; none before and after a file without rows. A failed read leaves it.
  const std::optional<ImportResult>& preview() const { return preview_; }
  const OptionalText& fileName() const { return fileName_; }
  /// What the screen shows in red, translated; none when all went well.
  const OptionalText& error() const { return error_; }
  bool isBusy() const { return busy_; }
  const Signal<>& changed() const { return changed_; }
  const Signal<>& finished() const { return finished_; }

  /// Asks for a CSV or text file and reads it against the current shop's phones (every shop's without one).
  /// Cancelling changes nothing; an unreadable file keeps the earlier preview and shows "That file could not be
  /// read. Upload a .csv file."; a file without rows shows "No rows found. ...". Does nothing while busy.
  QCoro::Task<> pickFile();
  /// As `pickFile`, for a text already read.
  void read(const QString& name, const QString& text);

  /// Writes the ready rows of the preview as new phones of the current shop, each placed in the current branch,
  /// with one time of creation, in one commit; then asks for one sync, toasts "Imported" and tells `finished`.
  /// Returns how many were added; 0, with nothing written, without a preview of ready rows or while busy. Refused,
  /// with nothing written, without "khata.create" (after the toast) and when a ready row's buy date is locked. A
  /// failing disk throws with nothing written and the screen free again.
  Result<qsizetype> commit();

  /// The display text of a rejected row's error key, translated.
  static QString describe(const QString& errorKey);
  /// "Only the first 2,000 rows were read; … more were left out." when a file had more rows; none otherwise.
  static OptionalText unreadNotice(const ImportResult& result);
  /// The phone a ready row becomes.
  static PhoneRecord phoneOf(const ImportRow& row, const QString& shopId, DateTime now);

private:
  void setBusy(bool busy);

  DovraService& dovra_;
  AuthService& session_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  FileSystem& files_;
  std::optional<ImportResult> preview_;
  OptionalText fileName_;
  OptionalText error_;
  bool busy_ = false;
  Signal<> changed_;
  Signal<> finished_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvaro
