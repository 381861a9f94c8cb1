#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <typeindex>
#include <utility>
#include <vector>

#include "store/backend/storage_backend.h"
#include "store/binary/binary_writer.h"
#include "store/box/box_event.h"
#include "store/box/box_index.h"
#include "store/box/change_journal.h"
#include "store/box/change_notifier.h"
#include "store/box/keystore.h"
#include "store/object/record_pool.h"

namespace kelvaro {

class CommitJournal;
class Dovra;

/// How a batch of several entries reaches the disk. `flushed`: before the write returns, so that it is whole or
/// absent after a crash or a power cut too. `unflushed`: when the system gets to it, as a single put does; a crash
/// may keep some of its entries and lose the rest, for writes that can be made again, such as the marks of what the
/// server has taken.
enum class Durability { flushed, unflushed };

/// The deletions of many keys of one box, found and encoded ahead of the commit that writes them, for the box as it
/// stood at one revision: see `BoxBase::prepareDeletions`. Moves only.
class PreparedDeletions {
public:
  PreparedDeletions();
  PreparedDeletions(PreparedDeletions&&) noexcept;
  PreparedDeletions& operator=(PreparedDeletions&&) noexcept;
  ~PreparedDeletions();

  /// The keys, in the order given.
  const std::vector<BoxKey>& keys() const { return keys_; }

private:
  friend class BoxBase;
  struct Encoded;

  const BoxBase* box_ = nullptr;
  quint64 revision_ = 0;
  std::vector<BoxKey> keys_;
  /// None when the keys were not in key order, each once.
  std::unique_ptr<Encoded> encoded_;
};

/// A named collection of entries, each a key with a value, kept in one box file and held whole in memory. Reads
/// come from memory and never fail but on a closed box. A write changes memory and reaches the file before it
/// returns; when it throws, memory and file are as they were. Everything runs on the UI thread.
///
/// Change events are gathered: whatever changed in one turn of the event loop, or in one commit, arrives later as
/// one batch. `Box<T>` adds the typed reads and writes.
class BoxBase {
public:
  BoxBase(const BoxBase&) = delete;
  BoxBase& operator=(const BoxBase&) = delete;
  virtual ~BoxBase();

  /// In lower case; the box file is named after it.
  const QString& name() const { return name_; }
  bool isOpen() const { return open_; }

  qsizetype length() const;
  bool isEmpty() const { return length() == 0; }
  bool containsKey(const BoxKey& key) const;
  /// The keys in key order: integers first, then texts by UTF-16 code unit. A live view: a change invalidates it.
  auto keys() const {
    checkOpen();
    return keystore_.entries() |
           std::views::transform([](const Keystore::Entries::Entry& entry) -> const BoxKey& { return entry.key; });
  }

  /// Raised by every change, undos included: what was worked out at one revision holds until it moves.
  quint64 revision() const { return keystore_.revision(); }

  /// What the open repaired, if anything.
  const std::optional<RepairReport>& repairReport() const { return backend_->repairReport(); }

  /// The gathered events of every change.
  const Signal<std::span<const BoxEvent>>& changed() const { return notifier_.changed(); }
  /// The events of one key, one call each.
  Connection watch(const BoxKey& key, std::function<void(const BoxEvent&)> listener) const;
  /// The keys changed from the first call on, kept by the box through every change; the same journal each time.
  const ChangeJournal& changeJournal();

  /// The value stored under `key`, or null; valid until the next change of the box.
  const Value* valueOf(const BoxKey& key) const;
  /// Throws `DovraError` for a key out of range (integers 0 to 4,294,967,295, texts of at most 255 bytes in
  /// UTF-8) or a value that no adapter writes, and for a record stored in another box or under another key; the
  /// disk's `FileError` when the write fails. Nothing has changed then.
  void putValue(const BoxKey& key, Value value);
  /// All or nothing, in the order given.
  void putAllValues(std::vector<std::pair<BoxKey, Value>> entries, Durability durability = Durability::flushed);
  /// Deleting an absent key does nothing.
  void remove(const BoxKey& key);
  /// The present keys among `keys`, all or nothing.
  void removeAll(std::span<const BoxKey> keys);
  /// Makes and encodes the deletions of `keys`, which were each in the box when it stood at `revision`, as a walk
  /// along it then finds them. Reads the keys alone, so that it may run on any thread while the box moves on, or
  /// closes, though not once its store is closed.
  PreparedDeletions prepareDeletions(std::vector<BoxKey> keys, quint64 revision) const;
  /// As `removeAll` of their keys: writes what was made when the box still stands at their revision, in key order,
  /// and finds the keys that are present again when it moved on meanwhile.
  void removeAll(PreparedDeletions&& deletions);

  /// Returns once every write so far would survive a power cut.
  void flush();
  /// Rewrites the file without its dead frames, if it holds any. Not inside a commit.
  void compact();
  /// Flushes and closes; afterwards reads and writes throw "Box has already been closed.". Not inside a commit.
  void close();

  /// The value type of the box, for the store root's checks.
  std::type_index valueType() const { return valueType_; }
  const QString& valueTypeName() const { return valueTypeName_; }

protected:
  BoxBase(Dovra& root, QString name, const DovraCipher* cipher, std::type_index valueType, QString valueTypeName);

  /// Throws `DovraError` "Box has already been closed." when it is.
  void checkOpen() const;
  const Keystore& keystore() const { return keystore_; }
  /// Where the records put into the box are made, while it is open.
  const std::shared_ptr<RecordPool>& recordPool() const { return records_; }
  qint64 autoIncrement() { return keystore_.autoIncrement(); }
  /// Keeps the index current from now on and returns it; an index of that name that exists already is returned
  /// instead. Unlike every other call, it may run on several threads at once, for several indexes of the box, while
  /// nothing writes to it.
  IndexMaintainer& adoptIndex(const QString& name, const std::function<std::unique_ptr<IndexMaintainer>()>& make);
  /// Moves the frames into the index.
  void writeBatch(std::span<Frame> frames, Durability durability = Durability::flushed);
  /// As `writeBatch`, of frames encoded already, with their lengths, into `bytes`.
  void commitBatch(std::span<Frame> frames, QByteArrayView bytes, Durability durability);
  /// A deletion for each of `keys` that is present, in the order given. Reads the entries alone.
  std::vector<Frame> deletionsOf(std::span<const BoxKey> keys) const;

private:
  friend class CommitLog;
  friend class Dovra;

  /// The pieces, one for each of a few threads, that a batch of so many deletions is made in; 1 or none for one
  /// made here alone.
  static size_t piecesFor(size_t keys);
  /// Makes and encodes the deletion of each key that `findPresent(piece, found)` passes to `found`, in `pieces`
  /// pieces of `keys`, each on a thread. Reads what `findPresent` reads alone.
  template <class FindPresent>
  void encodeDeletions(std::span<const BoxKey> keys, size_t pieces, PreparedDeletions::Encoded& encoded,
                       const FindPresent& findPresent) const;
  /// Writes the encoded deletions as one batch, which leaves them empty.
  void commitDeletions(PreparedDeletions::Encoded& encoded, Keystore::Batch batch);

  /// `close` in two steps, for the store to let go of the records of all its boxes at once: the first leaves the
  /// records, told that they are out of the box, in memory; it must be open and outside a commit. The second lets go
  /// of them: the box's own memory alone, so that it may run on any thread, each box on one.
  void closeKeepingRecords();
  void releaseRecords() { keystore_.release(); }
  /// Locks and reads the file. Pure file work: may run on any thread.
  void load(FileSystem& fileSystem, const QString& folder, std::shared_ptr<CommitJournal> journal);
  void compactIfWorthIt() noexcept;
  /// Takes the next step of a compaction aside, once its copy is done: on the box's thread, outside a commit.
  void finishCompaction() noexcept;

  Dovra& root_;
  QString name_;
  const DovraCipher* cipher_;
  std::type_index valueType_;
  QString valueTypeName_;
  ChangeNotifier notifier_;
  Keystore keystore_;
  std::shared_ptr<RecordPool> records_ = std::make_shared<RecordPool>();
  /// Where the end of a compaction's copy is posted; made on the thread that writes the box, and outliving the
  /// backend, which waits for the copy.
  std::unique_ptr<QObject> compactionHome_;
  std::unique_ptr<StorageBackend> backend_;
  std::shared_ptr<CommitJournal> journal_;
  std::vector<std::pair<QString, std::unique_ptr<IndexMaintainer>>> indexes_;
  /// Guards `indexes_` while indexes are added on several threads.
  mutable std::mutex indexing_;
  std::optional<BinaryWriter> writer_;
  bool open_ = false;
};

}  // namespace kelvaro
