#pragma once

#include <QByteArrayView>
#include <concepts>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "store/box/change_notifier.h"
#include "store/box/keystore.h"

namespace kelvaro {

class BoxBase;
class CommitJournal;
class Dovra;

/// The commit under way in a store root: every batch written in it, so that a failure takes all of them back, in
/// memory and on the disk. A commit inside a commit joins it: its failure takes back its own writes and passes the
/// error on; the outer one decides about the rest.
///
/// A durable commit records the file lengths in the folder's journal before it first appends and flushes its files
/// at the end, so that it is whole or absent after a crash or a power cut too. A commit of one frame needs
/// neither: a torn frame is cut when the box opens.
class CommitLog {
public:
  explicit CommitLog(Dovra& root) : root_(root) {}
  CommitLog(const CommitLog&) = delete;
  CommitLog& operator=(const CommitLog&) = delete;

  bool isOpen() const { return depth_ > 0; }

  /// Runs `work` as a commit. Its exception, or a refusal that it returns (an `std::expected` without a value),
  /// takes back everything it wrote. No events are delivered and nothing is compacted until the outermost commit
  /// is over.
  template <class Work>
  std::invoke_result_t<Work> run(Work&& work, bool durable);

  /// Applies one batch to the box's index and appends its encoded frames, `bytes`.
  void write(BoxBase& box, std::span<Frame> frames, QByteArrayView bytes);

  /// Makes sure that a journal that a failed commit left recorded is resolved, its files cut back for good, before
  /// anything more is written to them or they are compacted. Throws `FileError` when the disk still fails.
  void settle(CommitJournal& journal);

private:
  struct Step {
    BoxBase* box;
    Keystore::Transaction transaction;
    qint64 lengthBefore;
  };

  std::size_t enter(bool durable);
  /// Ends a level that succeeded; the outermost one makes the commit durable, or takes it back and throws.
  void leave();
  /// Ends a level that failed, taking back what it wrote.
  void abandon(std::size_t savepoint) noexcept;
  void rollBack(std::size_t savepoint) noexcept;
  void resolve(CommitJournal& journal);
  void record(BoxBase& box);
  qint64 lengthBeforeCommit(const BoxBase& box) const;
  void finish() noexcept;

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
  std::vector<Step> steps_;
  std::vector<BoxBase*> touched_;
  std::vector<CommitJournal*> journals_;
  std::optional<HeldDeliveries> held_;
};

template <class Work>
std::invoke_result_t<Work> CommitLog::run(Work&& work, bool durable) {
  using Result = std::invoke_result_t<Work>;
  static_assert(!std::is_reference_v<Result>, "a commit returns a value");
  const std::size_t savepoint = enter(durable);
  if constexpr (std::is_void_v<Result>) {
    try {
      std::invoke(std::forward<Work>(work));
    } catch (...) {
      abandon(savepoint);
      throw;
    }
    leave();
  } else {
    std::optional<Result> result;
    try {
      result.emplace(std::invoke(std::forward<Work>(work)));
    } catch (...) {
      abandon(savepoint);
      throw;
    }
    if (isRefusal(*result)) {
      abandon(savepoint);
    } else {
      leave();
    }
    return *std::move(result);
  }
}

}  // namespace kelvaro
