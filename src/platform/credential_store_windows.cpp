/*
 * Keeps secrets as generic credentials in the Windows Credential Manager, their values stored as
 * UTF-8 bytes. Reading, writing and removing derive the same target name from the key, so all
 * three meet on one entry. A missing entry is an ordinary outcome for reading and removing, while
 * their other errors become a CredentialError that carries the system's number.
 */
#include <windows.h>

#include <wincred.h>

#include "platform/credential_store.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// Each credential is a generic one of this user, named after the program and the key.
std::wstring targetOf(const QString& name) {
  return (u"Kelvaro/"_s + name).toStdWString();
}

[[noreturn]] void fail(const char* operation, const QString& name, DWORD error) {
  throw CredentialError(
      u"Cannot %1 %2 in the Credential Manager: error %3"_s.arg(QLatin1StringView(operation), name).arg(error));
}

class CredentialManagerStore final : public CredentialStore {
public:
  std::optional<QString> read(const QString& name) override {
    PCREDENTIALW found = nullptr;
    if (!CredReadW(targetOf(name).c_str(), CRED_TYPE_GENERIC, 0, &found)) {
      const DWORD error = GetLastError();
      if (error == ERROR_NOT_FOUND) return std::nullopt;
      fail("read", name, error);
    }
    QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(found->CredentialBlob), qsizetype(found->CredentialBlobSize));
    // CredReadW allocated this block, blob included, so it may go only after fromUtf8 has copied
    // the bytes out.
    CredFree(found);
    return value;
  }

  void write(const QString& name, const QString& value) override {
    // The structure only points at writable memory, so the name and the bytes stay in locals that
    // outlive the CredWriteW call.
    std::wstring target = targetOf(name);
    QByteArray secret = value.toUtf8();
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = DWORD(secret.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(secret.data());
    // The entry outlasts the logon session and stays on this computer.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteW(&credential, 0)) fail("keep", name, GetLastError());
  }

  void remove(const QString& name) override {
    if (CredDeleteW(targetOf(name).c_str(), CRED_TYPE_GENERIC, 0)) return;
    const DWORD error = GetLastError();
    if (error != ERROR_NOT_FOUND) fail("forget", name, error);
  }
};

}  // namespace

// The Credential Manager is part of every Windows installation, so no file ever stands in for it.
std::unique_ptr<CredentialStore> systemCredentialStore(const std::optional<QString>&) {
  return std::make_unique<CredentialManagerStore>();
}

std::unique_ptr<CredentialStore> fileCredentialStore(const QString&) {
  throw CredentialError(u"A credentials file is not used on Windows"_s);
}

}  // namespace kelvaro
