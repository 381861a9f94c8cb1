#include "core/services/dovra_service.h"

#include <QFileInfo>
#include <algorithm>

#include "data/models/record_registry.h"
#include "l10n/app_trans.h"
#include "platform/credential_store.h"
#include "store/crypto/dovra_aes_cipher.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// Locked for the whole run, so that a second process on the folder changes nothing in it. The name ends neither
/// in ".lock" nor in ".dovrac", whose files a restore deletes.
const QString folderLockName = u"kelvaro.instance"_s;

bool isEncryptedWithData(const FileInfo& file) {
  return !file.isFolder && file.name.endsWith(u".dovra"_s) && file.name != box_name::settings + u".dovra"_s &&
         file.size > 0;
}

}  // namespace

DovraService::DovraService(Dovra& root, CredentialStore& credentials, FileSystem& files)
    : root_(root), credentials_(credentials), files_(files) {}

DovraService::~DovraService() {
  try {
    // The boxes were opened with this service's cipher, so they go with it.
    if (cipher_) root_.close();
  } catch (const std::exception& error) {
    qWarning("Closing the store failed: %s", error.what());
  }
}

void DovraService::onInit() {
  AppService::onInit();
}

Result<> DovraService::initDovra(const QString& folder) {
  if (open_) return {};
  files_.createFolder(folder);
  folderLock_ = files_.tryLock(joinPath(folder, folderLockName));
  if (!folderLock_) return refuse("Kelvaro is already open."_tr);
  const auto refused = [this](Refusal refusal) {
    qWarning("The store was not opened: %s", qUtf8Printable(refusal.message));
    folderLock_.reset();
    return std::unexpected(std::move(refusal));
  };

  // The key comes first: a start refused for want of it has changed nothing at all.
  dataSafety_ = std::make_unique<DataSafety>(folder, files_);
  const Result<QByteArray> key = storeKey(folder);
  if (!key) return refused(key.error());

  // Rolls back a commit that a crash left unfinished, before anything copies or replaces a box file.
  root_.init(folder, files_);
  // A compaction after a sale copies the file aside, so that the till does not wait on it.
  root_.setCompactsAside(true);
  Result<SafetyReport> report = dataSafety_->beforeOpen();
  if (!report) return refused(std::move(report.error()));
  safetyReport_ = std::move(*report);

  registerRecordAdapters(root_);
  cipher_ = std::make_unique<DovraAesCipher>(*key);
  openBoxes();
  open_ = true;

  dataSafety_->afterOpen(safetyReport_, [this](const QString& box) { return recordCount(box); });
  addRepairWarnings();
  return {};
}

Result<QByteArray> DovraService::storeKey(const QString& folder) {
  const auto unreachable = [](const CredentialError& error) {
    return refuse(
        "Kelvaro cannot reach the system's credential store, where the key to the shop's data is kept "
        "(@reason). Nothing was changed: unlock the credential store, then start Kelvaro again."_tr.trParams(
            {{"reason", QString::fromUtf8(error.what())}}));
  };

  std::optional<QString> stored;
  try {
    stored = credentials_.read(storeKeyName);
  } catch (const CredentialError& error) {
    return unreachable(error);
  }
  if (stored) {
    auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw std::runtime_error("The store key in the credential store is not base64.");
    return std::move(*decoded);
  }

  // Without its key the data cannot be read, and a new key would only hide that: the files stay as they are until
  // the old key is back. Copies count too, and a restore waiting to be put in place.
  if (holdsEncryptedData(folder)) {
    return refuse(
        "The key to this shop's data is missing from this computer's credential store, so Kelvaro cannot "
        "read the data. Nothing was changed. Start Kelvaro from the user account that used it before, "
        "or put the key back."_tr);
  }

  QByteArray key = Dovra::generateSecureKey();
  try {
    credentials_.write(storeKeyName, QString::fromLatin1(key.toBase64()));
  } catch (const CredentialError& error) {
    return unreachable(error);
  }
  return key;
}

bool DovraService::holdsEncryptedData(const QString& folder) {
  // The box files lie in the folder itself, in each safety copy and in a staged restore: two levels at most.
  const auto below = [this](const QString& path, int depth, const auto& self) -> bool {
    for (const FileInfo& file : files_.list(path)) {
      if (isEncryptedWithData(file)) return true;
      if (file.isFolder && depth > 0 && self(joinPath(path, file.name), depth - 1, self)) return true;
    }
    return false;
  };
  return below(folder, 2, below);
}

void DovraService::openBoxes() {
  std::vector<Dovra::BoxRequest> requests;
  boxes::forEach([&]<BoxValue T>(const StoreBox<T>& which) {
    // The settings stay readable without the key: the language is needed before anything else.
    const DovraCipher* cipher = which.name == box_name::settings ? nullptr : cipher_.get();
    requests.push_back(Dovra::BoxRequest::of<T>(which.name, cipher));
  });
  root_.openBoxes(requests);
}

void DovraService::addRepairWarnings() {
  boxes::forEach([&](const auto& which) {
    const BoxBase* box = root_.boxWithoutCheck(which.name);
    if (!box || !box->repairReport()) return;
    const RepairReport& repair = *box->repairReport();
    safetyReport_.warnings << "@box: repaired, @bytes damaged bytes left out and kept in @file"_tr.trParams(
        {{"box", which.name}, {"bytes", repair.lostBytes()}, {"file", QFileInfo(repair.damagedCopy).fileName()}});
  });
}

qint64 DovraService::recordCount(const QString& box) const {
  if (std::ranges::none_of(DataSafety::watchedBoxes, [&box](const QString* watched) { return *watched == box; })) {
    return 0;
  }
  const BoxBase* open = root_.boxWithoutCheck(box);
  return open && open->isOpen() ? open->length() : 0;
}

std::optional<SnapshotInfo> DovraService::snapshotNow(const QString& reason) {
  if (!dataSafety_) return std::nullopt;
  boxes::forEach([&](const auto& which) {
    if (BoxBase* box = root_.boxWithoutCheck(which.name); box && box->isOpen()) box->flush();
  });
  return dataSafety_->createSnapshot(reason);
}

}  // namespace kelvaro
