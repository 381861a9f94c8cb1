#include "store/box/commit_log.h"

#include <algorithm>

#include "platform/parallel.h"
#include "store/backend/commit_journal.h"
#include "store/box/box_base.h"
#include "store/dovra.h"

namespace kelvaro {

std::size_t CommitLog::enter(bool durable) {
  if (depth_++ == 0) held_.emplace();
  // A durable commit joined by a plain one stays durable; one that joins a plain one makes it durable from its
  // next write on.
  durable_ = durable_ || durable;
  return steps_.size();
}

void CommitLog::write(BoxBase& box, std::span<Frame> frames, QByteArrayView bytes) {
  settle(*box.journal_);
  if (durable_) {
    for (BoxBase* touched : touched_) record(*touched);
    record(box);
  }
  StorageBackend& backend = *box.backend_;
  const qint64 lengthBefore = backend.length();
  qint64 offset = lengthBefore;
  for (Frame& frame : frames) {
    frame.offset = offset;
    offset += frame.length;
  }
  Keystore::Transaction transaction = box.keystore_.beginTransaction(frames);
  if (transaction.isEmpty()) return;
  steps_.push_back({&box, std::move(transaction), lengthBefore});
  if (std::ranges::find(touched_, &box) == touched_.end()) touched_.push_back(&box);
  backend.append(bytes);
}

void CommitLog::leave() {
  if (--depth_ > 0) return;
  if (durable_) {
    try {
      // Each box's file waits for its disk on a thread of its own, so that the waits overlap.
      forEachInParallel(touched_.size(), [this](size_t i) { touched_[i]->backend_->flush(); }, touched_.size());
      for (CommitJournal* journal : journals_) journal->clear();
    } catch (...) {
      rollBack(0);
      finish();
      throw;
    }
  }
  std::vector<BoxBase*> touched;
  touched.swap(touched_);
  finish();
  for (BoxBase* box : touched) box->compactIfWorthIt();
  touched.clear();
  if (touched_.empty()) touched_.swap(touched);  // keeps its capacity for the next commit
}

void CommitLog::abandon(std::size_t savepoint) noexcept {
  rollBack(savepoint);
  if (--depth_ == 0) finish();
}

void CommitLog::rollBack(std::size_t savepoint) noexcept {
  for (std::size_t i = steps_.size(); i > savepoint; --i) {
    Step& step = steps_[i - 1];
    step.box->keystore_.cancelTransaction(step.transaction);
  }
  for (std::size_t i = savepoint; i < steps_.size(); ++i) {
    const auto earlier = steps_.begin() + std::ptrdiff_t(savepoint);
    const auto here = steps_.begin() + std::ptrdiff_t(i);
    const bool first = std::none_of(earlier, here, [&](const Step& step) { return step.box == here->box; });
    if (first) here->box->backend_->cutBack(here->lengthBefore);
  }
  steps_.resize(savepoint);
}

void CommitLog::finish() noexcept {
  for (CommitJournal* journal : journals_) {
    if (journal->isClear()) continue;
    try {
      resolve(*journal);
    } catch (...) {
      // Stays recorded: it is settled before the next write, or at the next start.
    }
  }
  for (Step& step : steps_) step.box->keystore_.endTransaction(std::move(step.transaction));
  steps_.clear();
  touched_.clear();
  journals_.clear();
  durable_ = false;
  held_.reset();
}

void CommitLog::settle(CommitJournal& journal) {
  if (!journal.isClear() && std::ranges::find(journals_, &journal) == journals_.end()) resolve(journal);
}

void CommitLog::resolve(CommitJournal& journal) {
  // The files must be cut back for good before the journal that would cut them is gone.
  for (BoxBase* box : root_.openBoxes()) {
    if (box->journal_.get() == &journal) box->backend_->flush();
  }
  journal.clear();
}

qint64 CommitLog::lengthBeforeCommit(const BoxBase& box) const {
  const auto first = std::ranges::find(steps_, &box, &Step::box);
  return first == steps_.end() ? box.backend_->length() : first->lengthBefore;
}

void CommitLog::record(BoxBase& box) {
  CommitJournal& journal = *box.journal_;
  if (journal.covers(box.name_)) return;
  std::vector<CommitJournal::Length> lengths;
  for (const BoxBase* open : root_.openBoxes()) {
    if (open->journal_.get() == &journal && !journal.covers(open->name_)) {
      lengths.push_back({open->name_, lengthBeforeCommit(*open)});
    }
  }
  if (std::ranges::none_of(lengths, [&](const auto& length) { return length.box == box.name_; })) {
    lengths.push_back({box.name_, lengthBeforeCommit(box)});
  }
  if (std::ranges::find(journals_, &journal) == journals_.end()) journals_.push_back(&journal);
  journal.record(lengths);
}

}  // namespace kelvaro
