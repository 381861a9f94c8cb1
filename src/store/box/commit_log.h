#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>
#include <vector>

#include "store/backend/commit_journal.h"
#include "store/box/change_notifier.h"
#include "store/box/keystore.h"

class QObject;

namespace kelvaro {

class BoxBase;
class Dovra;

/// The commit under way in a store root: every batch written in it, so that a failure takes all of them back, in
/// memory and on the disk. A commit inside a commit joins it: its failure takes back its own writes and passes the
/// error on; the outer one decides about the rest.
///
/// A durable commit records the file lengths in the folder's journal before it first appends and flushes its files
/// at the end, so that it is whole or absent after a crash or a power cut too. A commit of one frame needs
/// neither: a torn frame is cut when the box opens.
///
/// A commit saved aside changes memory alone on the UI thread: its journal record, its appends and its flushes run
/// in that order on a thread of their own. Until they are over the commit stays under way in the background: its
/// events are held, and whatever next writes, flushes, compacts or closes waits for it first, so that nothing
/// written later can reach the disk before it, and nothing that a crash could still undo is built upon unseen.
class CommitLog {
public:
  /// Told on the UI thread, once a commit saved aside is on the disk (null), or was taken back (its error).
  using Saved = std::function<void(std::exception_ptr)>;

  explicit CommitLog(Dovra& root);
  CommitLog(const CommitLog&) = delete;
  CommitLog& operator=(const CommitLog&) = delete;
  ~CommitLog();

  bool isOpen() const { return depth_ > 0; }
  /// Whether a commit saved aside is still on its way to the disk.
  bool isSaving() const { return saving_ != nullptr; }

  /// Runs `work` as a commit. Its exception, or a refusal that it returns (an `std::expected` without a value),
  /// takes back everything it wrote. No events are delivered and nothing is compacted until the outermost commit
  /// is over. With `saved`, a durable commit that is the outermost one is saved aside, and `saved` called once it
  /// is on the disk; one that joins another is told once the outer one is. `saved` is not called when the work
  /// throws or refuses.
  template <class Work>
  std::invoke_result_t<Work> run(Work&& work, bool durable, Saved saved = {});

  /// Returns once no commit is saving aside any more: the last one is finished, or taken back.
  void awaitSaving() noexcept;
  /// Returns once what the commits so far let go of is freed.
  void awaitFreeing() noexcept;

  /// Applies one batch to the box's index and appends its encoded frames, `bytes`.
  void write(BoxBase& box, std::span<Frame> frames, QByteArrayView bytes);
  /// The same, of bytes that a commit saved aside may keep as they are until they are written, rather than copy, and
  /// of frames that the caller knows `batch` of.
  void write(BoxBase& box, std::span<Frame> frames, QByteArray&& bytes, Keystore::Batch batch = Keystore::Batch::any);

  /// Makes sure that a journal that a failed commit left recorded is resolved, its files cut back for good, before
  /// anything more is written to them or they are compacted. Throws `FileError` when the disk still fails.
  void settle(CommitJournal& journal);

private:
  struct Step {
    BoxBase* box;
    Keystore::Transaction transaction;
    qint64 lengthBefore;
  };

  /// A commit saved aside: what its thread writes, and how that ended.
  struct Saving;

  std::size_t enter(bool durable, Saved saved);
  /// Ends a level that succeeded; the outermost one makes the commit durable, or takes it back and throws.
  void leave();
  /// Ends a level that failed, taking back what it wrote.
  void abandon(std::size_t savepoint) noexcept;
  void rollBack(std::size_t savepoint) noexcept;
  void resolve(CommitJournal& journal);
  void record(BoxBase& box);
  /// `write`, which takes `owned`, the bytes themselves, when it can.
  void write(BoxBase& box, std::span<Frame> frames, QByteArrayView bytes, QByteArray* owned, Keystore::Batch batch);
  /// What a journal records for the commit under way: the length before it of each open box that it covers.
  std::vector<CommitJournal::Length> lengthsFor(const CommitJournal& journal, const BoxBase* box) const;
  /// Hands the disk's part of the outermost commit to a thread of its own.
  void saveAside();
  /// Ends the commit saved aside once its thread is done: finished, or taken back when the disk failed.
  void settleSaving() noexcept;
  /// Calls them on the UI thread, after this turn.
  void tell(std::vector<Saved> saved, std::exception_ptr error);
  qint64 lengthBeforeCommit(const BoxBase& box) const;
  void finish() noexcept;
  /// Frees what clears of most of a box set aside, on a thread of its own.
  void letGo(std::vector<std::unique_ptr<Keystore::SetAside>> setAside) noexcept;

  template <class R>
  static bool isRefusal(const R& result) {
    if constexpr (requires {
                    typename R::error_type;
                    result.has_value();
                  }) {
      return !result.has_value();
    } else {
      return false;
    }
  }

  Dovra& root_;
  int depth_ = 0;
  bool durable_ = false;
  /// The outermost commit is saved aside: its writes are kept here, one run of frames for each box it touched.
  bool aside_ = false;
  std::vector<std::pair<BoxBase*, QByteArray>> unwritten_;
  std::vector<Saved> saved_;
  std::shared_ptr<Saving> saving_;
  /// Where the end of a save aside is posted; of the UI thread.
  std::unique_ptr<QObject> home_;
  std::vector<Step> steps_;
  std::vector<BoxBase*> touched_;
  std::vector<CommitJournal*> journals_;
  std::optional<HeldDeliveries> held_;
  /// Frees the last of what was set aside; last, so that it is joined before the rest goes.
  std::jthread freeing_;
};

template <class Work>
std::invoke_result_t<Work> CommitLog::run(Work&& work, bool durable, Saved saved) {
  using Result = std::invoke_result_t<Work>;
  static_assert(!std::is_reference_v<Result>, "a commit returns a value");
  const std::size_t told = saved_.size();
  const std::size_t savepoint = enter(durable, std::move(saved));
  if constexpr (std::is_void_v<Result>) {
    try {
      std::invoke(std::forward<Work>(work));
    } catch (...) {
      saved_.resize(told);
      abandon(savepoint);
      throw;
    }
    leave();
  } else {
    std::optional<Result> result;
    try {
      result.emplace(std::invoke(std::forward<Work>(work)));
    } catch (...) {
      saved_.resize(told);
      abandon(savepoint);
      throw;
    }
    if (isRefusal(*result)) {
      saved_.resize(told);
      abandon(savepoint);
    } else {
      leave();
    }
    return *std::move(result);
  }
}

}  // namespace kelvaro
