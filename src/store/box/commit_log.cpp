#include "store/box/commit_log.h"

#include <QObject>
#include <algorithm>
#include <thread>

#include "platform/parallel.h"
#include "store/backend/commit_journal.h"
#include "store/box/box_base.h"
#include "store/dovra.h"

namespace kelvaro {

struct CommitLog::Saving {
  struct Write {
    StorageBackend* backend;
    qint64 at;
    QByteArray bytes;
  };

  /// The journal records, the appends and the flushes, in that order; the first failure ends it, in `error`.
  void save() noexcept;

  std::vector<std::pair<CommitJournal*, std::vector<CommitJournal::Length>>> records;
  std::vector<Write> writes;
  std::vector<Saved> saved;
  std::exception_ptr error;
  std::thread worker;
};

CommitLog::CommitLog(Dovra& root) : root_(root) {}

CommitLog::~CommitLog() {
  awaitSaving();
}

std::size_t CommitLog::enter(bool durable, Saved saved) {
  if (depth_ == 0) {
    // Whatever comes next lands on the disk after the commit before, and builds on it only once it is there.
    awaitSaving();
    held_.emplace();
    aside_ = saved != nullptr && durable;
  }
  ++depth_;
  if (saved) saved_.push_back(std::move(saved));
  // A durable commit joined by a plain one stays durable; one that joins a plain one makes it durable from its
  // next write on.
  durable_ = durable_ || durable;
  return steps_.size();
}

void CommitLog::write(BoxBase& box, std::span<Frame> frames, QByteArrayView bytes) {
  write(box, frames, bytes, nullptr, Keystore::Batch::any);
}

void CommitLog::write(BoxBase& box, std::span<Frame> frames, QByteArray&& bytes, Keystore::Batch batch) {
  write(box, frames, QByteArrayView(bytes), &bytes, batch);
}

void CommitLog::write(BoxBase& box, std::span<Frame> frames, QByteArrayView bytes, QByteArray* owned,
                      Keystore::Batch batch) {
  settle(*box.journal_);
  // A commit saved aside records its journal on the thread aside.
  if (durable_ && !aside_) {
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
  Keystore::Transaction transaction = box.keystore_.beginTransaction(frames, batch);
  if (transaction.isEmpty()) return;
  steps_.push_back({&box, std::move(transaction), lengthBefore});
  if (std::ranges::find(touched_, &box) == touched_.end()) touched_.push_back(&box);
  if (!aside_) {
    backend.append(bytes);
    return;
  }
  // Memory alone: the appends and the flushes follow on the thread aside, at the place kept for them here.
  auto unwritten = std::ranges::find(unwritten_, &box, &std::pair<BoxBase*, QByteArray>::first);
  if (unwritten == unwritten_.end()) unwritten = unwritten_.insert(unwritten_.end(), {&box, QByteArray()});
  if (owned && unwritten->second.isEmpty()) {
    unwritten->second = std::move(*owned);
  } else {
    unwritten->second.append(bytes);
  }
  backend.reserve(bytes.size());
}

void CommitLog::leave() {
  if (--depth_ > 0) return;
  if (aside_ && !steps_.empty()) {
    saveAside();
    return;
  }
  if (durable_) {
    try {
      // Each box's file waits for its disk on a thread of its own, so that the waits overlap.
      forEachInParallel(touched_.size(), [this](size_t i) { touched_[i]->backend_->flush(); }, touched_.size());
      for (CommitJournal* journal : journals_) journal->clear();
    } catch (...) {
      rollBack(0);
      tell(std::exchange(saved_, {}), std::current_exception());
      finish();
      throw;
    }
  }
  tell(std::exchange(saved_, {}), nullptr);
  std::vector<BoxBase*> touched;
  touched.swap(touched_);
  finish();
  for (BoxBase* box : touched) box->compactIfWorthIt();
  touched.clear();
  if (touched_.empty()) touched_.swap(touched);  // keeps its capacity for the next commit
}

void CommitLog::saveAside() {
  auto saving = std::make_shared<Saving>();
  // The lengths before the commit, worked out here, where the boxes live; the thread aside writes them.
  for (BoxBase* box : touched_) {
    CommitJournal* journal = box->journal_.get();
    if (std::ranges::find(journals_, journal) != journals_.end()) continue;
    journals_.push_back(journal);
    saving->records.emplace_back(journal, lengthsFor(*journal, nullptr));
  }
  saving->writes.reserve(unwritten_.size());
  for (auto& [box, bytes] : unwritten_) {
    saving->writes.push_back({box->backend_.get(), box->backend_->length() - bytes.size(), std::move(bytes)});
  }
  unwritten_.clear();
  saving->saved = std::exchange(saved_, {});
  if (!home_) home_ = std::make_unique<QObject>();
  saving_ = saving;
  try {
    saving->worker = std::thread([&work = *saving, done = std::weak_ptr(saving), home = home_.get(), this] {
      work.save();
      QMetaObject::invokeMethod(
          home,
          [this, done] {
            if (const std::shared_ptr<Saving> saving = done.lock(); saving && saving == saving_) settleSaving();
          },
          Qt::QueuedConnection);
    });
  } catch (...) {
    // No thread to save on: the disk's work is done here, as for a commit that is not saved aside.
    saving->save();
    settleSaving();
  }
}

void CommitLog::Saving::save() noexcept {
  try {
    for (auto& [journal, lengths] : records) journal->record(lengths);
    for (const Write& write : writes) write.backend->writeReserved(write.at, write.bytes);
    // Each box's file waits for its disk on a thread of its own, so that the waits overlap.
    forEachInParallel(writes.size(), [this](size_t i) { writes[i].backend->flush(); }, writes.size());
    for (auto& [journal, lengths] : records) journal->clear();
  } catch (...) {
    error = std::current_exception();
  }
}

void CommitLog::awaitSaving() noexcept {
  if (saving_) settleSaving();
}

void CommitLog::settleSaving() noexcept {
  const std::shared_ptr<Saving> saving = std::move(saving_);
  if (saving->worker.joinable()) saving->worker.join();
  if (saving->error) rollBack(0);
  std::vector<BoxBase*> touched = touched_;
  tell(std::move(saving->saved), saving->error);
  finish();
  if (!saving->error) {
    for (BoxBase* box : touched) box->compactIfWorthIt();
  }
}

void CommitLog::tell(std::vector<Saved> saved, std::exception_ptr error) {
  if (saved.empty()) return;
  if (!home_) home_ = std::make_unique<QObject>();
  QMetaObject::invokeMethod(
      home_.get(),
      [saved = std::move(saved), error] {
        for (const Saved& told : saved) told(error);
      },
      Qt::QueuedConnection);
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
  std::vector<std::unique_ptr<Keystore::SetAside>> setAside;
  for (Step& step : steps_) {
    if (auto cleared = step.box->keystore_.endTransaction(std::move(step.transaction))) {
      setAside.push_back(std::move(cleared));
    }
  }
  steps_.clear();
  if (!setAside.empty()) letGo(std::move(setAside));
  touched_.clear();
  journals_.clear();
  unwritten_.clear();
  durable_ = false;
  aside_ = false;
  held_.reset();
}

void CommitLog::letGo(std::vector<std::unique_ptr<Keystore::SetAside>> setAside) noexcept {
  try {
    // After what the thread before it frees: one at a time, as a store that clears box after box frees no faster
    // with more threads, only with more memory held at once.
    freeing_ = std::jthread([before = std::move(freeing_), setAside = std::move(setAside)]() mutable {
      if (before.joinable()) before.join();
      setAside.clear();
    });
  } catch (...) {
    // No thread to free on: what was set aside goes here.
  }
}

void CommitLog::awaitFreeing() noexcept {
  if (freeing_.joinable()) freeing_.join();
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

std::vector<CommitJournal::Length> CommitLog::lengthsFor(const CommitJournal& journal, const BoxBase* box) const {
  std::vector<CommitJournal::Length> lengths;
  for (const BoxBase* open : root_.openBoxes()) {
    if (open->journal_.get() == &journal && !journal.covers(open->name_)) {
      lengths.push_back({open->name_, lengthBeforeCommit(*open)});
    }
  }
  if (box && std::ranges::none_of(lengths, [&](const auto& length) { return length.box == box->name_; })) {
    lengths.push_back({box->name_, lengthBeforeCommit(*box)});
  }
  return lengths;
}

void CommitLog::record(BoxBase& box) {
  CommitJournal& journal = *box.journal_;
  if (journal.covers(box.name_)) return;
  const std::vector<CommitJournal::Length> lengths = lengthsFor(journal, &box);
  if (std::ranges::find(journals_, &journal) == journals_.end()) journals_.push_back(&journal);
  journal.record(lengths);
}

}  // namespace kelvaro
