#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvaro {

/// The credential store could not be asked, or did not answer. Never a sign that a name holds nothing.
class CredentialError : public std::runtime_error {
public:
  explicit CredentialError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// Small secrets that the operating system keeps for this user across restarts: the session and the store's key.
/// Values are texts. A call may wait briefly on the system's service; make them at start-up and on sign-in only.
class CredentialStore {
public:
  virtual ~CredentialStore() = default;

  /// The text kept under `name`, or none when nothing is. Throws `CredentialError` when the store cannot be read:
  /// a caller that would make a new secret where the old one is merely out of reach must not take that for none.
  virtual std::optional<QString> read(const QString& name) = 0;
  /// Keeps `value` under `name` in place of what was there. Throws `CredentialError`; the old value may then remain.
  virtual void write(const QString& name, const QString& value) = 0;
  /// Forgets `name`; nothing happens when nothing is kept under it. Throws `CredentialError`.
  virtual void remove(const QString& name) = 0;
};

/// The operating system's store: the Credential Manager on Windows, the secret service (through libsecret)
/// elsewhere. Only a build that talks to a server on this machine passes `fallbackFile`: it is used, created
/// readable by this user alone, when no secret service answers at all. It lies outside the data folder, so that a
/// copy of the data never carries its key.
std::unique_ptr<CredentialStore> systemCredentialStore(const std::optional<QString>& fallbackFile = std::nullopt);

/// The credentials in one file that only this user may read or write, replaced whole on every change. For builds
/// against a server on this machine, where no secret service may run.
std::unique_ptr<CredentialStore> fileCredentialStore(const QString& path);

}  // namespace kelvaro
