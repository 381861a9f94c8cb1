#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "platform/credential_store.h"
#include "store/dovra.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {

/// The credential store of a benchmark's store: the same store key on every run, and nothing else, so nobody is
/// signed in. Writes are dropped.
class FixedKey final : public CredentialStore {
public:
  std::optional<QString> read(const QString& name) override {
    if (name == DovraService::storeKeyName) return QString::fromLatin1(QByteArray(32, 'k').toBase64());
    return std::nullopt;
  }
  void write(const QString&, const QString&) override {}
  void remove(const QString&) override {}
};

/// The credential store of a benchmark that signs in: the same store key on every run, and the session kept in
/// memory.
class KeptCredentials final : public CredentialStore {
public:
  std::optional<QString> read(const QString& name) override {
    if (name == DovraService::storeKeyName) return QString::fromLatin1(QByteArray(32, 'k').toBase64());
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
  }
  void write(const QString& name, const QString& value) override { values_[name] = value; }
  void remove(const QString& name) override { values_.erase(name); }

private:
  std::map<QString, QString> values_;
};

/// A sync that never runs: the benchmarks measure the shop's own work.
class NoSync final : public SyncTrigger {
public:
  void triggerSync() override {}
};

/// A user who sees no toast and declines every question.
class NoPrompts final : public UserPrompts {
public:
  void show(Toast) override {}
  QCoro::Task<bool> confirm(Confirmation) override { co_return false; }
  QCoro::Task<bool> askOwnerApproval(QString) override { co_return false; }
  QCoro::Task<std::optional<QString>> chooseFileToSave(FileRequest) override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> chooseFileToOpen(FileRequest) override { co_return std::nullopt; }
};

/// A store of the benchmark's own in a folder below TMPDIR, opened under `FixedKey` with every box, and removed at
/// the end.
struct BenchStore {
  BenchStore() {
    if (!dovra.initDovra(folder.path(QStringLiteral("data"))))
      throw std::runtime_error("the measured shop did not open");
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  TemporaryFolder folder;
  FixedKey key;
  Dovra root;
  DovraService dovra{root, key};
};

}  // namespace kelvaro::bench
