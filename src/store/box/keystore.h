#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "store/binary/frame.h"
#include "store/box/box_index.h"
#include "store/box/change_notifier.h"
#include "store/util/indexable_skip_list.h"

namespace kelvaro {

class BoxBase;

/// The in-memory index of one box: the last frame of every live key, in key order. It binds the records it stores
/// to their box and key, counts the frames of the file that hold no live entry any more, hands out integer keys,
/// keeps the box's indexes current and tells the box's notifier of every change.
class Keystore {
public:
  using Entries = IndexableSkipList<BoxKey, Frame>;

  /// What the caller knows of a batch. `presentDeletions`: deletions of present keys, in key order, each once, as a
  /// walk along the box finds them, which a clear of most of the box then need not check beforehand.
  enum class Batch { any, presentDeletions };

  /// What a batch that deleted most of the box at once set aside: the entries as they were, and what each index
  /// held. Once the batch stands it is the box's own memory alone, its records told that they left the box, so that
  /// it may be freed on any thread.
  struct SetAside {
    Entries entries;
    std::vector<std::unique_ptr<IndexMaintainer::Contents>> indexes;
    std::size_t removed = 0;
    qint64 deletedBefore = 0;
  };

  /// What one batch changed, enough to take it back.
  class Transaction {
  public:
    bool isEmpty() const { return steps_.empty() && !cleared_; }

  private:
    friend class Keystore;
    struct Step {
      BoxKey key;
      std::optional<Frame> displaced;
      qint64 deletedBefore = 0;
    };
    std::vector<Step> steps_;
    std::unique_ptr<SetAside> cleared_;
  };

  Keystore(BoxBase& box, ChangeNotifier& notifier) : box_(box), notifier_(notifier) {}
  Keystore(const Keystore&) = delete;
  Keystore& operator=(const Keystore&) = delete;

  const Frame* get(const BoxKey& key) const { return entries_.find(key); }
  qsizetype length() const { return entries_.length(); }
  const Entries& entries() const { return entries_; }

  /// Fills the empty index with the frames of the box file, in file order and without events: a later frame of a
  /// key replaces an earlier one and a deletion removes it, each counting one dead frame when it displaces one.
  void load(std::vector<Frame> frames);

  /// Applies the frames in order, moving them into the index. Throws `DovraError` when a frame holds a record that
  /// is stored in another box or under another key; the frames before it are taken back then, so that the batch
  /// changes nothing. A large batch of deletions in key order that takes most of the box builds the index of what
  /// is left instead, and sets the old one aside, in time that grows with the box but not with its indexes. Such a
  /// clear of a `presentDeletions` batch whose keys the box does not all hold throws `DovraError`, with nothing
  /// changed.
  Transaction beginTransaction(std::span<Frame> frames, Batch batch = Batch::any);
  /// Takes a batch back. Batches must be cancelled newest first. A record put back is bound to its key again.
  void cancelTransaction(Transaction& transaction);
  /// Ends a batch that stands: what it displaced is let go, and its memory is kept for the next batch. Returns what
  /// a clear of most of the box set aside, if it was one, for the caller to free on any thread.
  [[nodiscard]] std::unique_ptr<SetAside> endTransaction(Transaction&& transaction) noexcept;

  /// The next free integer key: one above the highest integer key stored or handed out so far.
  qint64 autoIncrement() { return ++lastIntKey_; }

  /// Frames in the file that were replaced or deleted since it was last compacted.
  qint64 deletedEntries() const { return deletedEntries_; }
  void resetDeletedEntries(qint64 left = 0) { deletedEntries_ = left; }

  /// Raised by every change, undos included.
  quint64 revision() const { return revision_; }

  /// Frame offsets after the file was rewritten; `offsetOf` gives the new one of each live frame.
  template <class NewOffset>
  void moveFrames(NewOffset offsetOf) {
    for (auto& entry : entries_) entry.value.offset = offsetOf(entry.value);
  }

  /// Lets go of every entry, without events, and empties the indexes: what a closed box keeps of them.
  void release();
  /// Tells each record that it is out of the box, as `release` does: the part of it that may reach records of
  /// other boxes, through the lists that hold them. After it, `release` touches the box's own memory alone.
  void disposeRecords();

  /// Fills a new index with the entries now. Reads the entries alone, so that several indexes of one box may be
  /// filled at once on several threads while nothing writes.
  void fill(IndexMaintainer& index) const;
  /// Keeps a filled index current from now on.
  void keep(IndexMaintainer& index);

private:
  /// Applies one frame, checked already, and records what it displaced. `key` is the frame's, held apart by the
  /// caller, since the frame moves into the index.
  std::optional<Frame> apply(const BoxKey& key, Frame&& frame);
  /// Whether the batch is one that `clearMost` applies.
  bool clearsMost(std::span<const Frame> frames, Batch batch) const;
  void clearMost(std::span<const Frame> frames, Batch batch, Transaction& transaction);
  void undoClear(SetAside& cleared) noexcept;
  void checkBinding(const Frame& frame) const;
  void indexChange(const BoxKey& key, const Frame* before, const Frame* after);
  /// Every entry in key order, as the indexes take them in or let them go.
  std::vector<IndexMaintainer::Entry> indexEntries() const;
  void undo(Transaction::Step& step);

  BoxBase& box_;
  ChangeNotifier& notifier_;
  Entries entries_;
  std::vector<IndexMaintainer*> indexes_;
  /// The steps of an ended batch, emptied, so that a put allocates none of its own.
  std::vector<Transaction::Step> spareSteps_;
  qint64 deletedEntries_ = 0;
  qint64 lastIntKey_ = -1;
  quint64 revision_ = 0;
};

}  // namespace kelvaro
