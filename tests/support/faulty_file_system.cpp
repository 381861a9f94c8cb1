/*
 * Passes each operation to the real disk and keeps beside it a model of what a power cut would
 * spare. Operations first go through `count`, which may throw the injected fault; those that
 * change files then update the model. The model has two independent halves: flushing a file saves
 * its bytes, and flushing its folder saves its name. `restorePower` writes the saved state back
 * over the disk. One mutex guards the counters and the model, open files included.
 */
#include "support/faulty_file_system.h"

#include <QFileInfo>

namespace kelvaro::test {

using namespace Qt::StringLiterals;

class FaultyFileSystem::File final : public WritableFile {
public:
  // `content` is shared with the name maps, so bytes appended after the file was renamed are still
  // followed under its new name.
  File(FaultyFileSystem& owner, QString path, std::shared_ptr<Content> content, std::unique_ptr<WritableFile> real)
      : owner_(owner), path_(std::move(path)), content_(std::move(content)), real_(std::move(real)) {}

  void append(QByteArrayView bytes) override {
    const std::scoped_lock lock(owner_.mutex_);
    try {
      owner_.count("append to", path_);
    } catch (const FileError&) {
      // A torn write: of 5 bytes, 2 reach the disk. They join `current` but not `durable`, so a
      // power cut drops them unless a later flush succeeds.
      const QByteArrayView part = bytes.first(bytes.size() / 2);
      real_->append(part);
      content_->current += part;
      throw;
    }
    real_->append(bytes);
    content_->current += bytes;
  }

  void truncate(qint64 length) override {
    const std::scoped_lock lock(owner_.mutex_);
    owner_.count("truncate", path_);
    real_->truncate(length);
    // Also covers a length beyond the end, where the model is filled with zeros.
    content_->current.resize(length, '\0');
  }

  void flush() override {
    const std::scoped_lock lock(owner_.mutex_);
    owner_.count("flush", path_);
    if (owner_.flushesToDisk_) real_->flush();
    // Saves the bytes only. A new file whose folder was not flushed is still removed by
    // `restorePower`.
    content_->durable = content_->current;
  }

private:
  FaultyFileSystem& owner_;
  // Stays the name the file was opened under, so `onlyOn` goes on matching that name after a
  // rename.
  QString path_;
  std::shared_ptr<Content> content_;
  std::unique_ptr<WritableFile> real_;
};

namespace {

class CountedReader final : public ReadableFile {
public:
  CountedReader(std::function<void()> count, std::unique_ptr<ReadableFile> real)
      : count_(std::move(count)), real_(std::move(real)) {}

  qsizetype read(qint64 offset, char* into, qsizetype n) override {
    count_();
    return real_->read(offset, into, n);
  }

private:
  std::function<void()> count_;
  std::unique_ptr<ReadableFile> real_;
};

// By the separator that paths are joined with on every system, not by the native one: on Windows that one is
// found in no path, and no name would be safe after a power cut however often its folder was flushed.
QString folderOf(const QString& path) {
  return path.left(path.lastIndexOf(u'/'));
}

}  // namespace

void FaultyFileSystem::arm(int n, bool powerCut) {
  const std::scoped_lock lock(mutex_);
  failAt_ = n;
  powerCut_ = powerCut;
  operations_ = 0;
  faulted_ = false;
}

bool FaultyFileSystem::faulted() const {
  const std::scoped_lock lock(mutex_);
  return faulted_;
}

int FaultyFileSystem::operations() const {
  const std::scoped_lock lock(mutex_);
  return operations_;
}

void FaultyFileSystem::onlyOn(const QString& part) {
  const std::scoped_lock lock(mutex_);
  only_ = part;
}

void FaultyFileSystem::count(const char* operation, const QString& path) {
  // An empty `only_` is contained in every path. Operations on other paths pass even while the
  // power is off.
  if (!path.contains(only_)) return;
  ++operations_;
  // The count is raised first, so it is at least 1 here and a `failAt_` of 0 matches nothing. With
  // `failAt(2)` the second operation throws and the third passes; with `cutPowerAt(2)` the third
  // throws as well.
  if (operations_ == failAt_) {
    faulted_ = true;
    powerOff_ = powerCut_;
  } else if (!powerOff_) {
    return;
  }
  throw FileError(u"Cannot %1 %2: injected fault"_s.arg(QLatin1StringView(operation), path));
}

// Must run before the disk is changed, or the change itself would be taken as safe. Later calls
// for the same path keep the first baseline.
void FaultyFileSystem::track(const QString& path) {
  // Folders are not followed: a folder renamed or removed stays so after a power cut, as if it had been flushed.
  if (tracked_.contains(path) || QFileInfo(path).isDir()) return;
  tracked_.insert(path);
  // A file that does not exist yet gets no durable name, which is how `restorePower` knows to
  // remove it.
  if (!disk_.exists(path)) return;
  const auto content = std::make_shared<Content>();
  content->current = content->durable = disk_.read(path);
  names_[path] = durableNames_[path] = content;
}

void FaultyFileSystem::restorePower() {
  const std::scoped_lock lock(mutex_);
  // Works on `disk_` directly, so the repair is neither counted nor failed.
  for (const QString& path : tracked_) {
    const auto durable = durableNames_.find(path);
    if (durable == durableNames_.end()) {
      disk_.remove(path);
    } else {
      disk_.write(path, durable->second->durable);
    }
  }
  names_.clear();
  for (const auto& [path, content] : durableNames_) {
    content->current = content->durable;
    names_[path] = content;
  }
  // `faulted_` and `operations_` keep their values, so a test can still ask about the fault
  // afterwards.
  failAt_ = 0;
  powerOff_ = false;
}

bool FaultyFileSystem::exists(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("look for", path);
  return disk_.exists(path);
}

qint64 FaultyFileSystem::size(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("read the size of", path);
  return disk_.size(path);
}

QByteArray FaultyFileSystem::read(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("read", path);
  return disk_.read(path);
}

std::vector<FileInfo> FaultyFileSystem::list(const QString& folder) {
  const std::scoped_lock lock(mutex_);
  count("list", folder);
  return disk_.list(folder);
}

std::unique_ptr<ReadableFile> FaultyFileSystem::openForRead(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("open", path);
  return std::make_unique<CountedReader>(
      [this, path] {
        // Runs at each later read, when `openForRead` has released the mutex; the mutex is not
        // recursive.
        const std::scoped_lock inner(mutex_);
        count("read", path);
      },
      disk_.openForRead(path));
}

std::unique_ptr<WritableFile> FaultyFileSystem::openForAppend(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("open", path);
  track(path);
  auto real = disk_.openForAppend(path);
  // A file opened twice shares one `Content`; a new one starts empty.
  auto& content = names_[path];
  if (!content) content = std::make_shared<Content>();
  return std::make_unique<File>(*this, path, content, std::move(real));
}

std::unique_ptr<FileLock> FaultyFileSystem::tryLock(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("lock", path);
  return disk_.tryLock(path);
}

void FaultyFileSystem::createFolder(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("create the folder", path);
  disk_.createFolder(path);
}

void FaultyFileSystem::rename(const QString& from, const QString& to) {
  const std::scoped_lock lock(mutex_);
  count("rename", from);
  track(from);
  track(to);
  disk_.rename(from, to);
  // `durableNames_` still holds the old state. If "box.tmp" is renamed onto "box" and the power
  // goes before the folder is flushed, "box" returns with its former bytes.
  if (const auto moved = names_.extract(from)) names_[to] = moved.mapped();
}

void FaultyFileSystem::link(const QString& from, const QString& to) {
  const std::scoped_lock lock(mutex_);
  count("link", from);
  track(from);
  track(to);
  disk_.link(from, to);
  // Both names now share one `Content`, so an append through either shows in both.
  if (const auto named = names_.find(from); named != names_.end()) names_[to] = named->second;
}

void FaultyFileSystem::remove(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("remove", path);
  track(path);
  disk_.remove(path);
  // The durable name remains, so the file comes back after a power cut until its folder is
  // flushed.
  names_.erase(path);
}

void FaultyFileSystem::flushFolder(const QString& path) {
  const std::scoped_lock lock(mutex_);
  count("flush the folder", path);
  if (flushesToDisk_) disk_.flushFolder(path);
  // Clearing the folder's names first is what makes removals and renames out of it last. It covers
  // direct children only, and a move between folders needs both flushed. A name saved here without
  // a flush of its new file comes back empty.
  std::erase_if(durableNames_, [&](const auto& entry) { return folderOf(entry.first) == path; });
  for (const auto& [name, content] : names_) {
    if (folderOf(name) == path) durableNames_[name] = content;
  }
}

}  // namespace kelvaro::test
