/*
 * Implements the file system on the Windows API. nativeName turns a path into UTF-16, openOrFail
 * opens it with full sharing, and Handle closes it. Offsets and sizes of 64 bits are split into or
 * joined from 32-bit halves, and transfers are cut into pieces that a 32-bit count can hold.
 * Failures become a FileError. The lock works on the same kind of handle, and the one instance
 * behind FileSystem::system holds no state.
 */
#include <windows.h>

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/file_system.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
namespace {

QString systemMessage(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the function stores the address of a buffer it allocates, hence the cast
  // of &text and the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, as there are
  // no arguments for them.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // System messages usually end in a line break, which trimmed takes off; a code without a message
  // shows as its number.
  QString message = length ? QString::fromWCharArray(text, qsizetype(length)).trimmed() : u"error %1"_s.arg(error);
  LocalFree(text);
  return message;
}

// The default argument reads the error at the call, so nothing that might set another error may
// come between the failing function and this.
[[noreturn]] void fail(const char* operation, const QString& path, DWORD error = GetLastError()) {
  throw FileError(u"Cannot %1 %2: %3"_s.arg(QLatin1StringView(operation), path, systemMessage(error)));
}

/// The path as Windows takes it: UTF-16 with its own separators, so that names outside ASCII keep every letter.
std::wstring nativeName(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

class Handle {
public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  // The source is left with INVALID_HANDLE_VALUE, which the destructor skips, so one handle is
  // closed once.
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&&) = delete;
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  HANDLE get() const { return handle_; }

private:
  HANDLE handle_;
};

// Others may read, write, rename and delete the file while it is open, as on other systems; a rename over an open
// file is still refused by Windows, which the callers know.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Handle openOrFail(const char* operation, const QString& path, DWORD access, DWORD disposition, DWORD flags = 0) {
  const HANDLE handle = CreateFileW(nativeName(path).c_str(), access, shareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail(operation, path);
  return Handle(handle);
}

/// Reads from `offset` without moving a shared file position, so that threads may read one file at once.
qsizetype readAt(HANDLE file, const QString& path, qint64 offset, char* into, qsizetype count) {
  qsizetype done = 0;
  while (done < count) {
    OVERLAPPED at{};
    const qint64 from = offset + done;
    // For 5,000,000,000 the high half is 1 and the low half 705,032,704.
    at.Offset = DWORD(from & 0xFFFFFFFF);
    at.OffsetHigh = DWORD(from >> 32);
    // ReadFile counts in 32 bits, so a larger request goes in rounds of at most 1 GiB.
    const DWORD wanted = DWORD(std::min<qsizetype>(count - done, 1 << 30));
    DWORD got = 0;
    if (!ReadFile(file, into + done, wanted, &got, &at)) {
      const DWORD error = GetLastError();
      // With an explicit offset, reading at or past the end is an error, not a read of zero bytes;
      // here it just ends the loop.
      if (error == ERROR_HANDLE_EOF) break;
      fail("read", path, error);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

qint64 sizeOf(HANDLE file, const QString& path) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) fail("read the size of", path);
  return size.QuadPart;
}

class WindowsReadableFile final : public ReadableFile {
public:
  explicit WindowsReadableFile(const QString& path)
      : path_(path), file_(openOrFail("open", path, GENERIC_READ, OPEN_EXISTING)) {}

  qsizetype read(qint64 offset, char* into, qsizetype count) override {
    return readAt(file_.get(), path_, offset, into, count);
  }

private:
  QString path_;
  Handle file_;
};

class WindowsWritableFile final : public WritableFile {
public:
  explicit WindowsWritableFile(const QString& path)
      : path_(path), file_(openOrFail("open", path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS)) {}

  void append(QByteArrayView bytes) override {
    LARGE_INTEGER end{};
    // truncate and earlier writes move the handle's position, so each append first goes to the
    // end; the rounds below then advance it themselves.
    if (!SetFilePointerEx(file_.get(), LARGE_INTEGER{}, &end, FILE_END)) fail("write to", path_);
    qsizetype done = 0;
    while (done < bytes.size()) {
      const DWORD wanted = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 30));
      DWORD wrote = 0;
      if (!WriteFile(file_.get(), bytes.data() + done, wanted, &wrote, nullptr)) fail("write to", path_);
      done += wrote;
    }
  }

  void truncate(qint64 length) override {
    LARGE_INTEGER to{};
    to.QuadPart = length;
    // SetEndOfFile cuts at the current position, so the seek must come first.
    if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.get())) {
      fail("truncate", path_);
    }
  }

  void flush() override {
    if (!FlushFileBuffers(file_.get())) fail("flush", path_);
  }

private:
  QString path_;
  Handle file_;
};

/// The lock is the file's whole range, taken on a handle that the process keeps until the lock goes.
class WindowsFileLock final : public FileLock {
public:
  explicit WindowsFileLock(Handle&& file) : file_(std::move(file)) {}
  ~WindowsFileLock() override {
    OVERLAPPED whole{};
    // The range must equal the one tryLock took: offset zero, both length halves MAXDWORD. This
    // body runs before file_ is destroyed, so the handle is still open.
    UnlockFileEx(file_.get(), 0, MAXDWORD, MAXDWORD, &whole);
  }

private:
  Handle file_;
};

DateTime fromFileTime(FILETIME time) {
  // Windows counts 100 ns steps from 1601; the program counts microseconds from 1970.
  constexpr qint64 from1601To1970 = 11'644'473'600LL * 1'000'000;
  // The halves join into one count. 116,444,736,000,000,000 steps are 11,644,473,600,000,000
  // microseconds, which the subtraction turns into 0, the start of 1970.
  const qint64 steps = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return DateTime::fromMicroseconds(steps / 10 - from1601To1970);
}

class WindowsFileSystem final : public FileSystem {
public:
  bool exists(const QString& path) override {
    return GetFileAttributesW(nativeName(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  qint64 size(const QString& path) override {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(nativeName(path).c_str(), GetFileExInfoStandard, &info)) fail("read the size of", path);
    return (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  }

  QByteArray read(const QString& path) override {
    const Handle file = openOrFail("open", path, GENERIC_READ, OPEN_EXISTING);
    QByteArray bytes(qsizetype(sizeOf(file.get(), path)), Qt::Uninitialized);
    // Cut to what was read, in case the file shrank after its size was taken.
    bytes.truncate(readAt(file.get(), path, 0, bytes.data(), bytes.size()));
    return bytes;
  }

  std::vector<FileInfo> list(const QString& folder) override {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = nativeName(joinPath(folder, u"*"_s));
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) fail("list", folder);
    std::vector<FileInfo> infos;
    do {
      const QString name = QString::fromWCharArray(found.cFileName);
      if (name == u"."_s || name == u".."_s) continue;
      const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      infos.push_back({.name = name,
                       .isFolder = isFolder,
                       .size = isFolder ? 0 : (qint64(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
                       .modified = fromFileTime(found.ftLastWriteTime)});
    } while (FindNextFileW(search, &found));
    // FindNextFileW returns false both at the end and on failure, and only the error code tells
    // them apart. It is saved first because FindClose may change it.
    const DWORD ended = GetLastError();
    FindClose(search);
    if (ended != ERROR_NO_MORE_FILES) fail("list", folder, ended);
    std::ranges::sort(infos, {}, &FileInfo::name);
    return infos;
  }

  std::unique_ptr<ReadableFile> openForRead(const QString& path) override {
    return std::make_unique<WindowsReadableFile>(path);
  }

  std::unique_ptr<WritableFile> openForAppend(const QString& path) override {
    return std::make_unique<WindowsWritableFile>(path);
  }

  std::unique_ptr<FileLock> tryLock(const QString& path) override {
    Handle file = openOrFail("open", path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    OVERLAPPED whole{};
    // The range may reach past the end of the file, so even an empty file can be locked.
    // FAIL_IMMEDIATELY makes the call return at once when the lock is held.
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
      const DWORD error = GetLastError();
      // Someone else holds the lock; returning closes the handle just opened.
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return nullptr;
      fail("lock", path, error);
    }
    return std::make_unique<WindowsFileLock>(std::move(file));
  }

  void createFolder(const QString& path) override {
    std::error_code error;
    std::filesystem::create_directories(nativeName(path), error);
    // The library gives its own error code, not the system's: read as a system code, a full disk said "Out of paper".
    if (error) {
      throw FileError(u"Cannot create the folder %1: %2"_s.arg(path, QString::fromLocal8Bit(error.message())));
    }
  }

  // MOVEFILE_COPY_ALLOWED is left out, so moving a file to another volume fails instead of turning
  // into a copy that could stop halfway.
  void rename(const QString& from, const QString& to) override {
    // Written through, so that the new name is on the disk when this returns.
    if (!MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      fail("rename", from);
    }
  }

  void link(const QString& from, const QString& to) override {
    // The new name comes first here, the reverse of this method's own order.
    if (!CreateHardLinkW(nativeName(to).c_str(), nativeName(from).c_str(), nullptr)) fail("link", from);
  }

  void remove(const QString& path) override {
    std::error_code error;
    std::filesystem::remove_all(nativeName(path), error);
    if (error) fail("remove", path, DWORD(error.value()));
  }

  // Windows keeps a folder's names with the files' own metadata, which `flush` and a written-through rename make
  // durable; a folder cannot be flushed on its own.
  void flushFolder(const QString& path) override {
    // Only the folder's existence is checked, so a wrong path still raises an error, as it would
    // where folders are flushed.
    if (!exists(path)) fail("flush the folder", path, ERROR_PATH_NOT_FOUND);
  }
};

}  // namespace

FileSystem& FileSystem::system() {
  // Built once, on the first call, even when several threads make it together.
  static WindowsFileSystem system;
  return system;
}

}  // namespace kelvaro
