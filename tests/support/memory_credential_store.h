#pragma once

#include <QString>
#include <map>

#include "platform/credential_store.h"

namespace kelvaro::test {

/// A credential store in memory. While `unreachable` is set every call throws, as a locked or absent system
/// service would; `writes` counts the successful writes and removals.
class MemoryCredentialStore final : public CredentialStore {
public:
  std::map<QString, QString> values;
  bool unreachable = false;
  int writes = 0;

  std::optional<QString> read(const QString& name) override {
    check();
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }

  void write(const QString& name, const QString& value) override {
    check();
    values[name] = value;
    ++writes;
  }

  void remove(const QString& name) override {
    check();
    values.erase(name);
    ++writes;
  }

private:
  void check() const {
    if (unreachable) throw CredentialError(QStringLiteral("The credential store does not answer"));
  }
};

}  // namespace kelvaro::test
