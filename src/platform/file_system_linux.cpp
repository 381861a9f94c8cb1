/*
 * Implements the file system on POSIX calls. Paths are encoded by nativeName, and a Descriptor
 * owns each open descriptor until it goes out of scope. Reads and writes loop, because the system
 * may handle fewer bytes than asked, and interrupted transfers are repeated. Failures become a
 * FileError whose text comes from errno or a library error code. The one instance behind
 * FileSystem::system holds no state of its own.
 */
#include <QFile>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
namespace {

// The default argument is evaluated where fail is called, so a caller must not make another system
// call between the failure and this.
[[noreturn]] void fail(const char* operation, const QString& path, int error = errno) {
  throw FileError(
      u"Cannot %1 %2: %3"_s.arg(QLatin1StringView(operation), path, QString::fromLocal8Bit(std::strerror(error))));
}

QByteArray nativeName(const QString& path) {
  return QFile::encodeName(path);
}

/// Retries a system call that a signal interrupted.
template <class Call>
auto retrying(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // A copy would close the same number twice, the second time perhaps after the system had given
  // it to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Not retried: Linux releases the number even when close reports an interruption.
  ~Descriptor() { ::close(fd_); }

  int get() const { return fd_; }

private:
  int fd_;
};

Descriptor openOrFail(const char* operation, const QString& path, int flags, mode_t mode = 0666) {
  // O_CLOEXEC keeps the descriptor out of programs that the process starts; the mode matters only
  // with O_CREAT and is narrowed by the umask.
  const int fd = retrying([&] { return ::open(nativeName(path).constData(), flags | O_CLOEXEC, mode); });
  if (fd < 0) fail(operation, path);
  return Descriptor(fd);
}

class PosixReadableFile final : public ReadableFile {
public:
  PosixReadableFile(const QString& path) : path_(path), fd_(openOrFail("open", path, O_RDONLY)) {}

  qsizetype read(qint64 offset, char* into, qsizetype count) override {
    qsizetype done = 0;
    while (done < count) {
      // pread takes its own offset and leaves the file position alone, so readers in several
      // threads do not disturb each other. With 60 bytes left and 100 asked for, the first round
      // gets 60, the next 0, and the result is 60.
      const ssize_t got =
          retrying([&] { return ::pread(fd_.get(), into + done, size_t(count - done), offset + done); });
      if (got < 0) fail("read", path_);
      if (got == 0) break;
      done += got;
    }
    return done;
  }

private:
  QString path_;
  Descriptor fd_;
};

class PosixWritableFile final : public WritableFile {
public:
  // O_APPEND puts each write at the current end, so append needs no seek after truncate.
  PosixWritableFile(const QString& path) : path_(path), fd_(openOrFail("open", path, O_WRONLY | O_CREAT | O_APPEND)) {}

  void append(QByteArrayView bytes) override {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote =
          retrying([&] { return ::write(fd_.get(), bytes.data() + done, size_t(bytes.size() - done)); });
      if (wrote < 0) fail("write to", path_);
      done += wrote;
    }
  }

  void truncate(qint64 length) override {
    if (retrying([&] { return ::ftruncate(fd_.get(), length); }) != 0) fail("truncate", path_);
  }

  void flush() override {
    // fdatasync includes the length, which reading the data back requires, but may leave out the
    // timestamps.
    if (retrying([&] { return ::fdatasync(fd_.get()); }) != 0) fail("flush", path_);
  }

private:
  QString path_;
  Descriptor fd_;
};

// flock belongs to the open file, so closing the descriptor is all it takes to release it.
class PosixFileLock final : public FileLock {
public:
  explicit PosixFileLock(int fd) : fd_(fd) {}

private:
  Descriptor fd_;
};

class PosixFileSystem final : public FileSystem {
public:
  bool exists(const QString& path) override {
    struct stat info{};
    return ::stat(nativeName(path).constData(), &info) == 0;
  }

  qint64 size(const QString& path) override {
    struct stat info{};
    if (::stat(nativeName(path).constData(), &info) != 0) fail("read the size of", path);
    return info.st_size;
  }

  QByteArray read(const QString& path) override {
    const Descriptor fd = openOrFail("open", path, O_RDONLY);
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0) fail("read the size of", path);
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t got = retrying([&] { return ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done)); });
      if (got < 0) fail("read", path);
      if (got == 0) break;
      done += got;
    }
    // The file may have shrunk since fstat; the uninitialised tail must not reach the caller.
    bytes.truncate(done);
    return bytes;
  }

  std::vector<FileInfo> list(const QString& folder) override {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(nativeName(folder).toStdString(), error);
    if (error) fail("list", folder, error.value());
    std::vector<FileInfo> infos;
    for (const fs::directory_entry& entry : entries) {
      struct stat info{};
      if (::stat(entry.path().c_str(), &info) != 0) continue;  // removed meanwhile
      const qint64 modified = qint64(info.st_mtim.tv_sec) * 1'000'000 + info.st_mtim.tv_nsec / 1000;
      infos.push_back({.name = QFile::decodeName(entry.path().filename().c_str()),
                       .isFolder = S_ISDIR(info.st_mode),
                       .size = S_ISDIR(info.st_mode) ? 0 : qint64(info.st_size),
                       .modified = DateTime::fromMicroseconds(modified)});
    }
    std::ranges::sort(infos, {}, &FileInfo::name);
    return infos;
  }

  std::unique_ptr<ReadableFile> openForRead(const QString& path) override {
    return std::make_unique<PosixReadableFile>(path);
  }

  std::unique_ptr<WritableFile> openForAppend(const QString& path) override {
    return std::make_unique<PosixWritableFile>(path);
  }

  std::unique_ptr<FileLock> tryLock(const QString& path) override {
    // A holder that lets go removes the file; a lock won on the removed file would guard nothing, so try again.
    for (;;) {
      const int fd = retrying([&] { return ::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); });
      if (fd < 0) fail("open", path);
      // From here the lock object owns the descriptor and closes it on every way out, another
      // round included.
      auto lock = std::make_unique<PosixFileLock>(fd);
      if (retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
        if (errno == EWOULDBLOCK) return nullptr;
        fail("lock", path);
      }
      struct stat held{}, named{};
      if (::fstat(fd, &held) != 0) fail("lock", path);
      // If the holder removed the file after the open above, `held` is that nameless file while
      // the path names a new one or nothing. Inode numbers are unique only within one device,
      // hence both comparisons.
      if (::stat(nativeName(path).constData(), &named) == 0 && named.st_ino == held.st_ino &&
          named.st_dev == held.st_dev) {
        return lock;
      }
    }
  }

  void createFolder(const QString& path) override {
    std::error_code error;
    std::filesystem::create_directories(nativeName(path).toStdString(), error);
    if (error) fail("create the folder", path, error.value());
  }

  void rename(const QString& from, const QString& to) override {
    if (::rename(nativeName(from).constData(), nativeName(to).constData()) != 0) fail("rename", from);
  }

  void link(const QString& from, const QString& to) override {
    if (::link(nativeName(from).constData(), nativeName(to).constData()) != 0) fail("link", from);
  }

  void remove(const QString& path) override {
    std::error_code error;
    std::filesystem::remove_all(nativeName(path).toStdString(), error);
    if (error) fail("remove", path, error.value());
  }

  void flushFolder(const QString& path) override {
    const Descriptor fd = openOrFail("open the folder", path, O_RDONLY | O_DIRECTORY);
    // Names live in the folder, not in the files, so flushing a file need not make its creation or
    // rename durable.
    if (retrying([&] { return ::fsync(fd.get()); }) != 0) fail("flush the folder", path);
  }
};

}  // namespace

FileSystem& FileSystem::system() {
  // Built on the first call, and only once even when several threads make it together.
  static PosixFileSystem system;
  return system;
}

}  // namespace kelvaro
