#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/text.h"
#include "store/box/box.h"
#include "store/box/commit_log.h"
#include "store/dovra_error.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

class CommitJournal;
class DovraCipher;

/// The record store: the data folder, its open boxes by name, the type adapters, and commits over several boxes.
/// Box names are lower-cased; each name is always asked for with the value type it was opened with. Everything
/// but the opening of boxes runs on the UI thread.
class Dovra : public TypeRegistry {
public:
  /// With the store's own adapters. The program has one, `instance()`; tests make their own.
  Dovra();
  /// Closes every box.
  ~Dovra() override;

  static Dovra& instance();

  /// Takes the data folder, creating it, and undoes a commit that a crash left half done there. Throws `FileError`
  /// when another process is using the folder. Boxes already open keep their files.
  void init(const QString& folder, FileSystem& fileSystem = FileSystem::system());

  /// The open box of that name, after opening it if need be: its lock taken, its file read and repaired. Throws
  /// `DovraError` before `init`, for a box open with another value type and for a file written under another key;
  /// `FileError` for a box open in another process or a failing disk; the decoding error of a frame that cannot be
  /// read. A failed open leaves nothing open.
  template <BoxValue T>
  Box<T>& openBox(const QString& name, const DovraCipher* cipher = nullptr);

  /// One box for `openBoxes`: `BoxRequest::of<PhoneRecord>("phones", &cipher)`.
  struct BoxRequest {
    QString name;
    const DovraCipher* cipher = nullptr;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<BoxBase>(Dovra&, const QString&, const DovraCipher*)> make;

    template <BoxValue T>
    static BoxRequest of(QString name, const DovraCipher* cipher = nullptr) {
      return {std::move(name), cipher, typeid(T), [](Dovra& root, const QString& lower, const DovraCipher* boxCipher) {
                return std::make_unique<Box<T>>(root, lower, boxCipher);
              }};
    }
  };
  /// Opens the boxes side by side. The ones that open stay open; then the first error, in the order asked, is
  /// thrown.
  void openBoxes(std::span<const BoxRequest> requests);

  /// Throws `DovraError` when no box of that name is open, or it is of another value type.
  template <BoxValue T>
  Box<T>& box(const QString& name);
  bool isBoxOpen(const QString& name) const;
  /// The open box of that name, whatever its value type, or null.
  BoxBase* boxWithoutCheck(const QString& name) const;
  std::vector<BoxBase*> openBoxes() const;

  /// Runs `work` so that what it writes, to any number of boxes, happens whole or not at all: after an exception
  /// or a refusal it returns (an `std::expected` without a value), after a crash and after a power cut. It returns
  /// once the writes are on the disk. A commit inside a commit joins it.
  template <class Work>
  std::invoke_result_t<Work> commit(Work&& work) {
    return commits_.run(std::forward<Work>(work), true);
  }
  bool isCommitting() const { return commits_.isOpen(); }

  /// `commit`, but the disk's part of it runs on a thread of its own: it returns once its writes are made in
  /// memory, and `saved` is called on this thread after the turn in which they reached the disk, with null, or with
  /// the error for which the commit was taken back, in memory too. Until then no box delivers its events, and the
  /// next write, flush or close waits for it. Not called when `work` throws or refuses; inside another commit, it
  /// joins it and is told once that one is on the disk.
  template <class Work>
  std::invoke_result_t<Work> commitAside(Work&& work, CommitLog::Saved saved) {
    return commits_.run(std::forward<Work>(work), true, std::move(saved));
  }
  /// Whether a commit aside is still on its way to the disk.
  bool isSaving() const { return commits_.isSaving(); }

  /// Whether a box that is worth compacting after a write has its file copied on a thread of its own, while the
  /// event loop turns, rather than before the write returns. Off at first; the program turns it on.
  bool compactsAside() const { return compactsAside_; }
  void setCompactsAside(bool aside) { compactsAside_ = aside; }

  /// Returns once every write so far would survive a power cut.
  void flush();
  /// Closes every box; throws the first failure once all are closed.
  void close();

  /// 32 bytes from the system's secure random source, for a new store key.
  static QByteArray generateSecureKey();

private:
  friend class BoxBase;
  friend class CommitLog;

  static QString lowerCased(const QString& name) { return name.toLower(); }
  [[noreturn]] static void throwWrongType(const QString& name, const BoxBase& box);
  /// The folder's journal, for a box to open in.
  std::shared_ptr<CommitJournal> journalForOpen() const;
  BoxBase& registerBox(std::unique_ptr<BoxBase> box);
  /// Called by a box that closes; it stays alive, closed, for whoever still holds it.
  void forget(BoxBase& box);
  CommitLog& commitLog() { return commits_; }

  FileSystem* fileSystem_ = nullptr;
  QString folder_;
  std::shared_ptr<CommitJournal> journal_;
  std::unordered_map<QString, std::unique_ptr<BoxBase>> boxes_;
  std::vector<std::unique_ptr<BoxBase>> closed_;
  CommitLog commits_{*this};
  bool compactsAside_ = false;
};

template <BoxValue T>
Box<T>& Dovra::openBox(const QString& name, const DovraCipher* cipher) {
  const QString lower = lowerCased(name);
  if (boxes_.contains(lower)) return box<T>(lower);
  const std::shared_ptr<CommitJournal> journal = journalForOpen();
  auto opened = std::make_unique<Box<T>>(*this, lower, cipher);
  opened->load(*fileSystem_, folder_, journal);
  return static_cast<Box<T>&>(registerBox(std::move(opened)));
}

template <BoxValue T>
Box<T>& Dovra::box(const QString& name) {
  const auto found = boxes_.find(lowerCased(name));
  if (found == boxes_.end()) throw DovraError(u"Box not found. Did you forget to call Dovra.openBox()?"_s);
  if (found->second->valueType() != typeid(T)) throwWrongType(found->first, *found->second);
  return static_cast<Box<T>&>(*found->second);
}

}  // namespace kelvaro
