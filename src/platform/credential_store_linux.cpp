/*
 * Keeps named secrets in the secret service through libsecret, or in a JSON file. The service
 * store asks libsecret first; when no service answers and a fallback path was given, it creates a
 * file store and sends that call and the later ones there. The file store holds no state but its
 * path: each call loads the whole file, and a change writes a complete replacement. Failures
 * surface as `CredentialError`, so an absent name stays distinct from a store that cannot be read.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/credential_store.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// ---- The file, for builds against a server on this machine ----

[[noreturn]] void failFile(const char* operation, const QString& path, int error = errno) {
  throw CredentialError(u"Cannot %1 the credentials file %2: %3"_s.arg(QLatin1StringView(operation), path,
                                                                       QString::fromLocal8Bit(std::strerror(error))));
}

class FileCredentialStore final : public CredentialStore {
public:
  explicit FileCredentialStore(QString path) : path_(std::move(path)) {}

  std::optional<QString> read(const QString& name) override {
    // Undefined means the name is absent; a name kept with an empty text still returns a value.
    const QJsonValue value = load().value(name);
    if (value.isUndefined()) return std::nullopt;
    return value.toString();
  }

  void write(const QString& name, const QString& value) override {
    // Loading first keeps the other names, and a damaged file makes this throw before anything is
    // overwritten.
    QJsonObject all = load();
    all.insert(name, value);
    save(all);
  }

  void remove(const QString& name) override {
    QJsonObject all = load();
    if (!all.contains(name)) return;
    all.remove(name);
    save(all);
  }

private:
  /// Everything kept; an empty object when the file does not exist yet.
  QJsonObject load() const {
    const QByteArray native = QFile::encodeName(path_);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      // Only a missing file counts as empty. Taking a permission error for that would let the next
      // write replace credentials that still exist.
      if (errno == ENOENT) return {};
      failFile("open", path_);
    }
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        // Closing may change `errno`, so the cause is saved first.
        const int error = errno;
        ::close(fd);
        failFile("read", path_, error);
      }
      if (got == 0) break;
      bytes.append(buffer, got);
    }
    ::close(fd);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A file of zero bytes fails to parse and ends up here too, as does valid JSON whose top level
    // is an array.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
      throw CredentialError(u"The credentials file %1 is damaged"_s.arg(path_));
    }
    return document.object();
  }

  /// Writes a new file, readable by this user alone, and puts it in the old one's place in one step.
  void save(const QJsonObject& all) const {
    const std::filesystem::path target(QFile::encodeName(path_).toStdString());
    std::error_code created;
    std::filesystem::create_directories(target.parent_path(), created);
    if (created) failFile("create the folder of", path_, created.value());

    // The new file lies beside the old one because a rename replaces in one step only within a
    // filesystem.
    const QString temporary = path_ + u".new"_s;
    const QByteArray nativeTemporary = QFile::encodeName(temporary);
    ::unlink(nativeTemporary.constData());
    // The mode applies only to a file that this call creates. Removing any leftover and then
    // demanding exclusive creation ensures that an older file with wider permissions is not
    // reused.
    const int fd = ::open(nativeTemporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) failFile("create", temporary);
    const QByteArray bytes = QJsonDocument(all).toJson(QJsonDocument::Compact);
    qsizetype done = 0;
    while (done < bytes.size()) {
      // A write may take fewer bytes than offered: if 60 of 100 are accepted, the next round
      // starts at offset 60 with 40 left.
      const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(nativeTemporary.constData());
        failFile("write", temporary, error);
      }
      done += wrote;
    }
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // final name on an incomplete file.
    if (::fsync(fd) != 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(nativeTemporary.constData());
      failFile("flush", temporary, error);
    }
    ::close(fd);
    // Readers see either the old file or the new one, never a mixture. On failure the old file
    // stays as it was.
    if (::rename(nativeTemporary.constData(), target.c_str()) != 0) {
      const int error = errno;
      ::unlink(nativeTemporary.constData());
      failFile("replace", path_, error);
    }
    // Flushing the folder makes the rename itself last through a power cut. Errors are ignored
    // here, as the new file is already in place.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }

  QString path_;
};

// ---- The secret service ----

const SecretSchema* schema() {
  // Built once and kept for the life of the program, so the returned pointer stays valid.
  static const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = "app.kelvaro.Credential";
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    // A null name ends the attribute list.
    made.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &schema;
}

// Frees the error on every way out of a call, including when `fail` throws; the message has copied
// the text by then.
struct ErrorHolder {
  GError* error = nullptr;
  ErrorHolder() = default;
  ErrorHolder(const ErrorHolder&) = delete;
  ErrorHolder& operator=(const ErrorHolder&) = delete;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
};

/// The error says that nothing answers on the session bus for secrets, as opposed to a service that refused.
bool isNoService(const GError* error) {
  // Any I/O error except a cancellation counts as no answer. D-Bus errors are picked one by one,
  // so a refusal such as access denied falls to the default and is reported.
  if (error->domain == G_IO_ERROR) return error->code != G_IO_ERROR_CANCELLED;
  if (error->domain != G_DBUS_ERROR) return false;
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_NO_REPLY:
    case G_DBUS_ERROR_TIMEOUT:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
      return true;
    default:
      return false;
  }
}

class SecretServiceStore final : public CredentialStore {
public:
  explicit SecretServiceStore(std::optional<QString> fallbackFile) : fallbackFile_(std::move(fallbackFile)) {}

  std::optional<QString> read(const QString& name) override {
    // Once the fallback is chosen the service is not asked again, so reads and writes stay in the
    // same place.
    if (fallback_) return fallback_->read(name);
    const QByteArray key = name.toUtf8();
    ErrorHolder failure;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &failure.error, "name", key.constData(), nullptr);
    // The error must be looked at before the result: a null result means that nothing is kept only
    // when no error was set.
    if (failure.error) {
      // When this returns true, `fallback_` has just been set, so the same request can be repeated
      // on it.
      if (useFallback(failure.error)) return fallback_->read(name);
      fail("read", name, failure.error);
    }
    if (!found) return std::nullopt;
    // The text is copied before libsecret's own buffer is released with its matching function.
    QString value = QString::fromUtf8(found);
    secret_password_free(found);
    return value;
  }

  void write(const QString& name, const QString& value) override {
    if (fallback_) return fallback_->write(name, value);
    const QByteArray key = name.toUtf8();
    const QByteArray secret = value.toUtf8();
    const QByteArray label = u"Kelvaro: %1"_s.arg(name).toUtf8();
    ErrorHolder failure;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(), nullptr,
                               &failure.error, "name", key.constData(), nullptr);
    if (failure.error) {
      if (useFallback(failure.error)) return fallback_->write(name, value);
      fail("keep", name, failure.error);
    }
  }

  void remove(const QString& name) override {
    if (fallback_) return fallback_->remove(name);
    const QByteArray key = name.toUtf8();
    ErrorHolder failure;
    // Clearing a name that is not there sets no error, so only the error is checked and the
    // removal passes quietly.
    secret_password_clear_sync(schema(), nullptr, &failure.error, "name", key.constData(), nullptr);
    if (failure.error) {
      if (useFallback(failure.error)) return fallback_->remove(name);
      fail("forget", name, failure.error);
    }
  }

private:
  /// Switches to the file for the rest of the run when the build allows one and no service answered.
  bool useFallback(const GError* error) {
    // Without a fallback path, or when a service answered but refused, the caller gets the error
    // instead.
    if (!fallbackFile_ || !isNoService(error)) return false;
    qWarning("No secret service answers (%s); keeping credentials in %s", error->message,
             qUtf8Printable(*fallbackFile_));
    // Nothing is copied over from the service: the file starts with whatever it already held.
    fallback_ = fileCredentialStore(*fallbackFile_);
    return true;
  }

  [[noreturn]] static void fail(const char* operation, const QString& name, const GError* error) {
    throw CredentialError(u"Cannot %1 %2 in the secret service: %3"_s.arg(QLatin1StringView(operation), name,
                                                                          QString::fromUtf8(error->message)));
  }

  std::optional<QString> fallbackFile_;
  std::unique_ptr<CredentialStore> fallback_;
};

}  // namespace

// Making the store contacts no service; the first read, write or removal does, and only then can
// the fallback come into use.
std::unique_ptr<CredentialStore> systemCredentialStore(const std::optional<QString>& fallbackFile) {
  return std::make_unique<SecretServiceStore>(fallbackFile);
}

std::unique_ptr<CredentialStore> fileCredentialStore(const QString& path) {
  return std::make_unique<FileCredentialStore>(path);
}

}  // namespace kelvaro
