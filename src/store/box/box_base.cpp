#include "store/box/box_base.h"

#include <QTimer>
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/parallel.h"
#include "platform/text.h"
#include "store/backend/commit_journal.h"
#include "store/backend/compaction_strategy.h"
#include "store/binary/binary_writer.h"
#include "store/dovra.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

constexpr qint64 maxIntegerKey = 0xFFFF'FFFF;
constexpr qsizetype maxKeyBytes = 255;
constexpr qsizetype keptWriterBytes = 1 << 20;

/// The frame format holds integer keys in 4 bytes and the length of a text key in one.
void checkKey(const BoxKey& key) {
  if (!key.isText()) {
    if (key.integer() < 0 || key.integer() > maxIntegerKey) {
      throw DovraError(u"The key %1 is out of range: integer keys lie from 0 to 4294967295."_s.arg(key.integer()));
    }
  } else if (key.text().size() * 3 > maxKeyBytes && key.text().toUtf8().size() > maxKeyBytes) {
    throw DovraError(u"The key \"%1\" is too long: text keys hold at most 255 bytes in UTF-8."_s.arg(key.text()));
  }
}

/// Calls `found` with each of `keys` that is present in the box, in the order given. Reads the entries alone.
template <class Found>
void forEachPresent(const Keystore& keystore, std::span<const BoxKey> keys, Found&& found) {
  const Keystore::Entries& entries = keystore.entries();
  // Many keys in order, as a search of the box gives them, are met in one walk along the box rather than each
  // looked up from its start: clearing most of a large box would otherwise spend most of its time finding them.
  constexpr size_t walkedPerKey = 16;
  if (keys.size() * walkedPerKey >= size_t(entries.length()) && std::ranges::is_sorted(keys)) {
    auto entry = keys.empty() ? entries.end() : entries.lowerBound(keys.front());
    for (const BoxKey& key : keys) {
      while (entry != entries.end() && entry->key < key) ++entry;
      if (entry != entries.end() && entry->key == key) found(key);
    }
  } else {
    for (const BoxKey& key : keys) {
      if (keystore.get(key)) found(key);
    }
  }
}

/// Room for frames that several threads make at once, each in a stretch of its own: a vector would have made every
/// frame on one thread first. Holds the frames of the stretches in `made` and lets go of them.
struct FrameRoom {
  explicit FrameRoom(size_t capacity) : frames(std::allocator<Frame>().allocate(capacity)), capacity(capacity) {}
  FrameRoom(const FrameRoom&) = delete;
  FrameRoom& operator=(const FrameRoom&) = delete;
  ~FrameRoom() {
    for (const auto& [start, count] : made) std::destroy_n(frames + start, count);
    std::allocator<Frame>().deallocate(frames, capacity);
  }

  /// Moves the stretches together, which moves nothing when each is as long as its room; returns the frames.
  std::span<Frame> closeUp() noexcept {
    size_t end = 0;
    for (auto& [start, count] : made) {
      for (size_t i = 0; i < count && start != end; ++i) {
        std::construct_at(frames + end + i, std::move(frames[start + i]));
        std::destroy_at(frames + start + i);
      }
      start = std::exchange(end, end + count);
    }
    return {frames, end};
  }

  Frame* frames;
  size_t capacity;
  /// The first frame and the count of each stretch made.
  std::vector<std::pair<size_t, size_t>> made;
};

}  // namespace

struct PreparedDeletions::Encoded {
  explicit Encoded(size_t capacity) : room(capacity) {}

  FrameRoom room;
  std::span<Frame> frames;
  QByteArray bytes;
};

PreparedDeletions::PreparedDeletions() = default;
PreparedDeletions::PreparedDeletions(PreparedDeletions&&) noexcept = default;
PreparedDeletions& PreparedDeletions::operator=(PreparedDeletions&&) noexcept = default;
PreparedDeletions::~PreparedDeletions() = default;

BoxBase::BoxBase(Dovra& root, QString name, const DovraCipher* cipher, std::type_index valueType, QString valueTypeName)
    : root_(root),
      name_(std::move(name)),
      cipher_(cipher),
      valueType_(valueType),
      valueTypeName_(std::move(valueTypeName)),
      keystore_(*this, notifier_) {}

BoxBase::~BoxBase() = default;

void BoxBase::load(FileSystem& fileSystem, const QString& folder, std::shared_ptr<CommitJournal> journal) {
  backend_ = std::make_unique<StorageBackend>(fileSystem, folder, name_, cipher_);
  backend_->open(root_, keystore_);
  journal_ = std::move(journal);
  open_ = true;
}

void BoxBase::checkOpen() const {
  if (!open_) throw DovraError(u"Box has already been closed."_s);
}

qsizetype BoxBase::length() const {
  checkOpen();
  return keystore_.length();
}

bool BoxBase::containsKey(const BoxKey& key) const {
  checkOpen();
  return keystore_.get(key) != nullptr;
}

Connection BoxBase::watch(const BoxKey& key, std::function<void(const BoxEvent&)> listener) const {
  checkOpen();
  return notifier_.watch(key, std::move(listener));
}

const Value* BoxBase::valueOf(const BoxKey& key) const {
  checkOpen();
  const Frame* frame = keystore_.get(key);
  return frame ? &*frame->value : nullptr;
}

void BoxBase::putValue(const BoxKey& key, Value value) {
  Frame frame = Frame::put(key, std::move(value));
  writeBatch(std::span(&frame, 1));
}

void BoxBase::putAllValues(std::vector<std::pair<BoxKey, Value>> entries, Durability durability) {
  std::vector<Frame> frames;
  frames.reserve(entries.size());
  for (auto& [key, value] : entries) frames.push_back(Frame::put(std::move(key), std::move(value)));
  writeBatch(frames, durability);
}

void BoxBase::remove(const BoxKey& key) {
  if (!containsKey(key)) return;
  Frame frame = Frame::deletion(key);
  writeBatch(std::span(&frame, 1));
}

void BoxBase::removeAll(std::span<const BoxKey> keys) {
  checkOpen();
  if (keys.empty()) return;
  const size_t pieces = piecesFor(keys.size());
  if (pieces <= 1) {
    std::vector<Frame> frames = deletionsOf(keys);
    writeBatch(frames);
    return;
  }
  PreparedDeletions::Encoded encoded(keys.size());
  encodeDeletions(keys, pieces, encoded, [this](std::span<const BoxKey> piece, const auto& found) {
    forEachPresent(keystore_, piece, found);
  });
  commitDeletions(encoded, Keystore::Batch::any);
}

PreparedDeletions BoxBase::prepareDeletions(std::vector<BoxKey> keys, quint64 revision) const {
  PreparedDeletions deletions;
  deletions.box_ = this;
  deletions.revision_ = revision;
  deletions.keys_ = std::move(keys);
  const std::vector<BoxKey>& held = deletions.keys_;
  // Only keys in key order, each once, let the box take the batch without looking for them.
  if (held.empty() || std::ranges::adjacent_find(held, std::ranges::greater_equal()) != held.end()) return deletions;
  deletions.encoded_ = std::make_unique<PreparedDeletions::Encoded>(held.size());
  encodeDeletions(held, std::max<size_t>(piecesFor(held.size()), 1), *deletions.encoded_,
                  [](std::span<const BoxKey> piece, const auto& found) {
                    for (const BoxKey& key : piece) found(key);
                  });
  return deletions;
}

void BoxBase::removeAll(PreparedDeletions&& deletions) {
  checkOpen();
  if (deletions.box_ != this || deletions.revision_ != revision() || !deletions.encoded_) {
    removeAll(std::span<const BoxKey>(deletions.keys_));
    return;
  }
  // The box stands as it did when the keys were found: each is present, in key order.
  commitDeletions(*deletions.encoded_, Keystore::Batch::presentDeletions);
}

size_t BoxBase::piecesFor(size_t keys) {
  // A large batch is found and encoded in pieces, one on each of a few threads, while this one waits for them: the
  // entries are only read, and the work is mostly waiting for memory, which the threads overlap.
  constexpr size_t keysPerPiece = 16'384;
  return std::min((keys + keysPerPiece - 1) / keysPerPiece, sharedThreads());
}

template <class FindPresent>
void BoxBase::encodeDeletions(std::span<const BoxKey> keys, size_t pieces, PreparedDeletions::Encoded& encoded,
                              const FindPresent& findPresent) const {
  // Each piece makes its frames in its own stretch of one room, as long as its keys, and encodes them: the frames
  // need no moving but where a key was absent, and the pieces' bytes are joined on the threads too.
  FrameRoom& room = encoded.room;
  const auto startOf = [&](size_t piece) { return keys.size() * piece / pieces; };
  std::vector<std::optional<BinaryWriter>> writers(pieces);
  room.made.resize(pieces);
  forEachInParallel(pieces, [&](size_t piece) {
    const size_t start = startOf(piece);
    Frame* next = room.frames + start;
    findPresent(keys.subspan(start, startOf(piece + 1) - start),
                [&](const BoxKey& key) { std::construct_at(next++, Frame::deletion(key)); });
    const std::span<Frame> own(room.frames + start, next);
    room.made[piece] = {start, own.size()};
    for (const Frame& frame : own) checkKey(frame.key);
    BinaryWriter& writer = writers[piece].emplace(root_, qsizetype(own.size()) * 32);
    for (Frame& frame : own) frame.length = writer.writeFrame(frame, cipher_);
  });
  qsizetype size = 0;
  for (const std::optional<BinaryWriter>& writer : writers) size += writer->size();
  QByteArray& bytes = encoded.bytes;
  bytes = QByteArray(size, Qt::Uninitialized);
  std::vector<char*> at(pieces);
  at[0] = bytes.data();
  for (size_t piece = 1; piece < pieces; ++piece) at[piece] = at[piece - 1] + writers[piece - 1]->size();
  forEachInParallel(pieces, [&](size_t piece) {
    std::ranges::copy(writers[piece]->bytes(), at[piece]);
    writers[piece].reset();
  });
  encoded.frames = room.closeUp();
}

void BoxBase::commitDeletions(PreparedDeletions::Encoded& encoded, Keystore::Batch batch) {
  const std::span<Frame> frames = encoded.frames;
  if (frames.empty()) return;
  // The bytes are the commit's to keep: a commit saved aside holds them until its thread writes them, uncopied.
  CommitLog& log = root_.commitLog();
  log.run([&] { log.write(*this, frames, std::move(encoded.bytes), batch); }, frames.size() > 1);
}

std::vector<Frame> BoxBase::deletionsOf(std::span<const BoxKey> keys) const {
  std::vector<Frame> frames;
  frames.reserve(keys.size());
  forEachPresent(keystore_, keys, [&](const BoxKey& key) { frames.push_back(Frame::deletion(key)); });
  return frames;
}

void BoxBase::writeBatch(std::span<Frame> frames, Durability durability) {
  checkOpen();
  if (frames.empty()) return;
  for (const Frame& frame : frames) checkKey(frame.key);
  // Encoded first: a value that cannot be written fails the batch before anything changes. The writer's buffer is
  // kept for the next batch, unless a large one made it large.
  if (!writer_ || writer_->size() > keptWriterBytes) writer_.emplace(root_);
  BinaryWriter& writer = *writer_;
  writer.truncate(0);
  for (Frame& frame : frames) frame.length = writer.writeFrame(frame, cipher_);
  commitBatch(frames, writer.bytes(), durability);
}

void BoxBase::commitBatch(std::span<Frame> frames, QByteArrayView bytes, Durability durability) {
  if (frames.empty()) return;
  CommitLog& log = root_.commitLog();
  log.run([&] { log.write(*this, frames, bytes); }, frames.size() > 1 && durability == Durability::flushed);
}

void BoxBase::flush() {
  if (!open_) return;
  root_.commitLog().awaitSaving();
  root_.commitLog().settle(*journal_);
  backend_->flush();
}

void BoxBase::compact() {
  checkOpen();
  if (root_.commitLog().isOpen()) throw DovraError(u"A box cannot be compacted inside a commit."_s);
  root_.commitLog().awaitSaving();
  root_.commitLog().settle(*journal_);
  backend_->cancelCompaction();
  if (keystore_.deletedEntries() == 0) return;
  backend_->compact(keystore_);
}

void BoxBase::compactIfWorthIt() noexcept {
  if (!open_ || !journal_->isClear() || backend_->isCompacting()) return;
  if (!defaultCompactionStrategy(keystore_.length(), keystore_.deletedEntries())) return;
  try {
    if (!root_.compactsAside()) {
      backend_->compact(keystore_);
      return;
    }
    if (!compactionHome_) compactionHome_ = std::make_unique<QObject>();
    backend_->startCompaction(keystore_, [this, home = compactionHome_.get()] {
      QMetaObject::invokeMethod(home, [this] { finishCompaction(); }, Qt::QueuedConnection);
    });
  } catch (...) {
    // The write that asked for it stands; the next one asks again.
  }
}

void BoxBase::finishCompaction() noexcept {
  if (!open_ || !backend_->isCompacting()) return;
  if (root_.commitLog().isOpen()) {
    // A commit that turns the event loop: the offsets it may cut back to must stay as they are until it is over.
    QTimer::singleShot(0, compactionHome_.get(), [this] { finishCompaction(); });
    return;
  }
  if (root_.commitLog().isSaving()) {
    // What a commit saving aside appends is not in the file yet: the copy could not take it.
    QTimer::singleShot(1, compactionHome_.get(), [this] { finishCompaction(); });
    return;
  }
  if (!journal_->isClear()) {
    // A commit still to be settled, at the next write; that write asks for a compaction again.
    backend_->cancelCompaction();
    return;
  }
  try {
    backend_->finishCompaction(keystore_);
  } catch (...) {
    // The box file is as it was; the next write asks again.
  }
}

void BoxBase::close() {
  if (!open_) return;
  if (root_.commitLog().isOpen()) throw DovraError(u"A box cannot be closed inside a commit."_s);
  root_.commitLog().awaitSaving();
  try {
    closeKeepingRecords();
  } catch (...) {
    releaseRecords();
    throw;
  }
  releaseRecords();
}

void BoxBase::closeKeepingRecords() {
  open_ = false;
  notifier_.close();
  keystore_.disposeRecords();
  // The store keeps a closed box for whoever still refers to it, but nobody can read its records any more.
  const auto forget = [this] {
    writer_.reset();
    // Its records go next, or with whoever still holds them, and the pool's memory with them.
    records_->letGo();
    records_.reset();
    root_.forget(*this);
  };
  try {
    backend_->close();
  } catch (...) {
    forget();
    throw;
  }
  forget();
}

const ChangeJournal& BoxBase::changeJournal() {
  static const QString name = QStringLiteral("~changes");
  const bool made = [&] {
    const std::scoped_lock lock(indexing_);
    return std::ranges::any_of(indexes_, [](const auto& index) { return index.first == name; });
  }();
  auto& journal = dynamic_cast<ChangeJournal&>(adoptIndex(name, [] { return std::make_unique<ChangeJournal>(); }));
  // Taking the index in told it of every entry there is; none of them is a change.
  if (!made) journal.startHere();
  return journal;
}

IndexMaintainer& BoxBase::adoptIndex(const QString& name,
                                     const std::function<std::unique_ptr<IndexMaintainer>()>& make) {
  const auto existing = [&]() -> IndexMaintainer* {
    for (const auto& [held, index] : indexes_) {
      if (held == name) return index.get();
    }
    return nullptr;
  };
  {
    const std::scoped_lock lock(indexing_);
    if (IndexMaintainer* index = existing()) return *index;
  }
  // Filled outside the lock: the entries are only read, so that the indexes of one box fill on as many threads.
  std::unique_ptr<IndexMaintainer> made = make();
  keystore_.fill(*made);
  const std::scoped_lock lock(indexing_);
  // Another thread may have added the same one meanwhile.
  if (IndexMaintainer* index = existing()) return *index;
  auto& [_, index] = indexes_.emplace_back(name, std::move(made));
  keystore_.keep(*index);
  return *index;
}

}  // namespace kelvaro
