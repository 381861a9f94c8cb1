#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/result.h"
#include "core/services/data_safety.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "platform/file_system.h"
#include "store/dovra.h"

namespace kelvaro {

class CredentialStore;
class DovraCipher;

/// The storage service: owns the data folder and every box of the shop's store for the whole run. It opens the
/// store before any other service exists, and hands out the boxes typed: `dovra.box(boxes::phones)`.
class DovraService : public AppService {
public:
  /// Where the credential store keeps the store key, as the base64 text of its 32 bytes.
  static inline const QString storeKeyName = QStringLiteral("kvr_dovra_enc_key");

  /// Over `root`, which must not be open on another folder; the key is kept in `credentials`.
  DovraService(Dovra& root, CredentialStore& credentials, FileSystem& files = FileSystem::system());
  /// Closes every box and lets go of the data folder.
  ~DovraService() override;

  /// Opens the store in the data folder, unless it is open already: takes the folder for this process, gets the
  /// store key (made on the first start), rolls back a commit that a crash left unfinished, carries out a scheduled
  /// restore, registers the record types, opens every box side by side and checks the record counts.
  ///
  /// Refused, with nothing in the folder changed, when another process has the folder ("Kelvaro is already
  /// open."), when the credential store cannot be read, and when it holds no key while an encrypted box file holds
  /// data; refused too while a restore that was begun cannot be finished. The program then shows the refusal and
  /// ends with exit code 1. Throws when the disk fails, the stored key is not one, or a box cannot be read; boxes
  /// that opened stay open.
  Result<> initDovra(const QString& folder);

  bool isOpen() const { return open_; }
  Dovra& dovra() const { return root_; }
  /// The safety copies of the data folder; null until `initDovra` has begun.
  DataSafety* dataSafety() const { return dataSafety_.get(); }
  /// What the checks around this start found; empty before `initDovra`.
  const SafetyReport& safetyReport() const { return safetyReport_; }

  /// The open box. Throws `DovraError` "Box not found. ..." before the store is open.
  template <BoxValue T>
  Box<T>& box(const StoreBox<T>& which) const {
    return root_.box<T>(which.name);
  }

  /// The keys in the box, soft-deleted records included, for the eight boxes whose counts are watched from one
  /// start to the next; 0 for any other box and one that is not open.
  qint64 recordCount(const QString& box) const;

  /// Flushes every box and takes a safety copy, "manual" unless another reason is given. None when there is nothing
  /// to copy or no data-safety object. Throws `FileError`.
  std::optional<SnapshotInfo> snapshotNow(const QString& reason = QStringLiteral("manual"));

protected:
  void onInit() override;

private:
  Result<QByteArray> storeKey(const QString& folder);
  /// An encrypted box file with data lies in the folder, in a safety copy or in a staged restore.
  bool holdsEncryptedData(const QString& folder);
  void openBoxes();
  void addRepairWarnings();

  Dovra& root_;
  CredentialStore& credentials_;
  FileSystem& files_;
  std::unique_ptr<FileLock> folderLock_;
  std::unique_ptr<DataSafety> dataSafety_;
  SafetyReport safetyReport_;
  std::unique_ptr<DovraCipher> cipher_;
  bool open_ = false;
};

}  // namespace kelvaro
