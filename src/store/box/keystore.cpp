#include "store/box/keystore.h"

#include <algorithm>
#include <functional>

#include "platform/text.h"
#include "store/dovra_error.h"
#include "store/object/dovra_object.h"

namespace kelvaro {
namespace {

DovraObject* recordOf(const Frame* frame) {
  return frame && frame->value ? frame->value->record() : nullptr;
}

const Value* valueOf(const Frame* frame) {
  return frame && frame->value ? &*frame->value : nullptr;
}

}  // namespace

void Keystore::load(std::vector<Frame> frames) {
  // Sorting once and building the list in key order costs far less than inserting frames in the file's order.
  struct Place {
    BoxKeyPrefix prefix;
    std::size_t index;
  };
  std::vector<Place> order(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const BoxKey& key = frames[i].key;
    order[i] = {orderPrefixOf(key), i};
    if (!frames[i].isDeletion() && !key.isText() && key.integer() > lastIntKey_) lastIntKey_ = key.integer();
  }
  const auto keyOf = [&](const Place& place) -> const BoxKey& { return frames[place.index].key; };
  std::ranges::sort(order, [&](const Place& a, const Place& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const auto byKey = keyOf(a) <=> keyOf(b);
    return byKey != 0 ? byKey < 0 : a.index < b.index;
  });
  const auto sameKey = [&](const Place& a, const Place& b) { return a.prefix == b.prefix && keyOf(a) == keyOf(b); };

  // The frames, their keys' characters and their records were made one after another while the file was read,
  // and are visited here in another order, each a cache miss: fetch them a little ahead.
  constexpr std::size_t frameAhead = 16;
  constexpr std::size_t contentAhead = 8;
  const auto prefetchContent = [&](const Frame& frame) {
    if (frame.key.isText()) __builtin_prefetch(frame.key.text().constData(), 1);
    if (const DovraObject* record = recordOf(&frame)) __builtin_prefetch(record, 1);
  };
  Entries::Filler filler(entries_);
  for (std::size_t first = 0, end = 0; first < order.size(); first = end) {
    if (first + frameAhead < order.size()) __builtin_prefetch(&frames[order[first + frameAhead].index]);
    if (first + contentAhead < order.size()) prefetchContent(frames[order[first + contentAhead].index]);
    bool present = false;
    for (end = first; end < order.size() && sameKey(order[end], order[first]); ++end) {
      if (present) ++deletedEntries_;
      present = !frames[order[end].index].isDeletion();
    }
    if (!present) continue;
    Frame& last = frames[order[end - 1].index];
    if (DovraObject* record = recordOf(&last)) record->bind(&box_, last.key);
    filler.append(last.key, std::move(last));
  }
  ++revision_;
  if (indexes_.empty()) return;
  for (const auto& entry : entries_) indexChange(entry.key, nullptr, &entry.value);
}

void Keystore::checkBinding(const Frame& frame) const {
  const DovraObject* record = recordOf(&frame);
  if (!record || !record->isInBox()) return;
  if (record->box() != &box_) {
    throw DovraError(u"The same instance of an DovraObject cannot be stored in two different boxes."_s);
  }
  if (*record->key() != frame.key) {
    throw DovraError(
        u"The same instance of an DovraObject cannot be stored with two different keys (\"%1\" and \"%2\")."_s.arg(
            record->key()->toString(), frame.key.toString()));
  }
}

std::optional<Frame> Keystore::apply(const BoxKey& key, Frame&& frame) {
  DovraObject* record = recordOf(&frame);
  std::optional<Frame> displaced;
  const bool notify = notifier_.isHeard();
  const Frame* now = nullptr;
  if (frame.isDeletion()) {
    displaced = entries_.remove(key);
    if (!displaced) return std::nullopt;
    if (notify) notifier_.notify({key, std::nullopt});
  } else {
    if (!key.isText() && key.integer() > lastIntKey_) lastIntKey_ = key.integer();
    if (record) record->bind(&box_, key);
    if (notify) notifier_.notify({key, frame.value});
    displaced = entries_.insert(key, std::move(frame));
    if (!indexes_.empty()) now = entries_.find(key);
  }
  ++revision_;
  if (!indexes_.empty()) indexChange(key, displaced ? &*displaced : nullptr, now);
  if (displaced) {
    ++deletedEntries_;
    DovraObject* old = recordOf(&*displaced);
    if (old && old != record) old->dispose();
  }
  return displaced;
}

bool Keystore::clearsMost(std::span<const Frame> frames, Batch batch) const {
  // Below this a batch is a few deletions, and the box's own changes cost less than a rebuild of its indexes.
  constexpr std::size_t fewest = 256;
  if (frames.size() < fewest || qsizetype(frames.size()) * 2 < entries_.length()) return false;
  // The clear's own walk finds out whether they were: see `clearMost`.
  if (batch == Batch::presentDeletions) return true;
  if (!std::ranges::all_of(frames, &Frame::isDeletion)) return false;
  // Each frame meets a present key of its own, in key order: then they are in key order, each once. A walk along
  // the box that compares keys which mostly share their characters, and so reads few of them.
  auto frame = frames.begin();
  for (auto entry = entries_.begin(); entry != entries_.end() && frame != frames.end(); ++entry) {
    if (frame->key == entry->key) {
      ++frame;
    } else if (frame->key < entry->key) {
      return false;
    }
  }
  return frame == frames.end();
}

void Keystore::clearMost(std::span<const Frame> frames, Batch batch, Transaction& transaction) {
  auto cleared = std::make_unique<SetAside>();
  cleared->deletedBefore = deletedEntries_;
  cleared->entries.swap(entries_);
  const bool notify = notifier_.isHeard();
  // Each entry of the old index once, in key order, with the deletion of its key or none.
  const auto walk = [&](const Entries& old, auto&& keep, auto&& remove) {
    // Each record is told that it leaves, each a cache miss: fetch them a little ahead, as `load` does.
    constexpr int recordsAhead = 8;
    auto ahead = old.begin();
    for (int i = 0; i < recordsAhead && ahead != old.end(); ++i) ++ahead;
    auto frame = frames.begin();
    for (const auto& entry : old) {
      if (ahead != old.end()) {
        if (const DovraObject* record = recordOf(&ahead->value)) __builtin_prefetch(record, 1);
        ++ahead;
      }
      while (frame != frames.end() && frame->key < entry.key) ++frame;
      if (frame != frames.end() && frame->key == entry.key) {
        ++frame;
        if (!remove(entry)) return;
      } else {
        keep(entry);
      }
    }
  };
  try {
    {
      // The entries left go into the new index, each shared with the old one, which stays whole.
      Entries::Filler filler(entries_);
      walk(
          cleared->entries, [&](const auto& entry) { filler.append(entry.key, Frame(entry.value)); },
          [&](const auto& entry) {
            if (notify) notifier_.notify({entry.key, std::nullopt});
            if (DovraObject* record = recordOf(&entry.value)) record->dispose();
            ++cleared->removed;
            return true;
          });
    }
    // A frame that met no key of its own was out of order, twice in the batch or of an absent key: the file would
    // then hold deletions that memory did not make.
    if (batch == Batch::presentDeletions && cleared->removed != frames.size()) {
      throw DovraError(u"The deletions do not match the box: they were made for another state of it."_s);
    }
    if (cleared->removed > 0 && !indexes_.empty()) {
      const std::vector<IndexMaintainer::Entry> kept = indexEntries();
      cleared->indexes.reserve(indexes_.size());
      for (IndexMaintainer* index : indexes_) cleared->indexes.push_back(index->setAside(kept, cleared->removed));
    }
  } catch (...) {
    for (std::size_t i = cleared->indexes.size(); i > 0; --i) {
      indexes_[i - 1]->restore(std::move(cleared->indexes[i - 1]), cleared->removed);
    }
    entries_.swap(cleared->entries);
    std::size_t undone = 0;
    walk(
        entries_, [](const auto&) {},
        [&](const auto& entry) {
          if (undone++ == cleared->removed) return false;
          if (DovraObject* record = recordOf(&entry.value)) record->bind(&box_, entry.key);
          if (notify) notifier_.notify({entry.key, entry.value.value});
          return true;
        });
    throw;
  }
  if (cleared->removed == 0) {
    entries_.swap(cleared->entries);
    return;
  }
  deletedEntries_ += qint64(cleared->removed);
  ++revision_;
  transaction.cleared_ = std::move(cleared);
}

void Keystore::undoClear(SetAside& cleared) noexcept {
  // What the clear left, and nothing more once every later change is taken back.
  entries_.swap(cleared.entries);
  const Entries& left = cleared.entries;
  for (std::size_t i = indexes_.size(); i > 0; --i) {
    indexes_[i - 1]->restore(std::move(cleared.indexes[i - 1]), cleared.removed);
  }
  auto kept = left.begin();
  for (const auto& entry : entries_) {
    if (kept != left.end() && kept->key == entry.key) {
      ++kept;
      continue;
    }
    if (DovraObject* record = recordOf(&entry.value)) record->bind(&box_, entry.key);
    notifier_.notify({entry.key, entry.value.value});
  }
  deletedEntries_ = cleared.deletedBefore;
  ++revision_;
}

Keystore::Transaction Keystore::beginTransaction(std::span<Frame> frames, Batch batch) {
  Transaction transaction;
  if (clearsMost(frames, batch)) {
    clearMost(frames, batch, transaction);
    return transaction;
  }
  transaction.steps_.swap(spareSteps_);
  transaction.steps_.reserve(frames.size());
  try {
    for (Frame& frame : frames) {
      checkBinding(frame);
      const qint64 deletedBefore = deletedEntries_;
      const bool deletion = frame.isDeletion();
      BoxKey key = frame.key;
      std::optional<Frame> displaced = apply(key, std::move(frame));
      // The deletion of a key that is not there changes nothing.
      if (deletion && !displaced) continue;
      transaction.steps_.push_back({std::move(key), std::move(displaced), deletedBefore});
    }
  } catch (...) {
    cancelTransaction(transaction);
    throw;
  }
  return transaction;
}

void Keystore::cancelTransaction(Transaction& transaction) {
  for (auto step = transaction.steps_.rbegin(); step != transaction.steps_.rend(); ++step) undo(*step);
  transaction.steps_.clear();
  if (transaction.cleared_) undoClear(*std::exchange(transaction.cleared_, nullptr));
}

std::unique_ptr<Keystore::SetAside> Keystore::endTransaction(Transaction&& transaction) noexcept {
  constexpr std::size_t keptSteps = 16;  // a large batch's memory is not held on to
  transaction.steps_.clear();
  if (transaction.steps_.capacity() <= keptSteps && transaction.steps_.capacity() > spareSteps_.capacity()) {
    spareSteps_.swap(transaction.steps_);
  }
  return std::move(transaction.cleared_);
}

void Keystore::undo(Transaction::Step& step) {
  std::optional<Frame> undone;
  if (step.displaced) {
    DovraObject* restored = recordOf(&*step.displaced);
    if (restored) restored->bind(&box_, step.key);
    notifier_.notify({step.key, step.displaced->value});
    undone = entries_.insert(step.key, *std::move(step.displaced));
  } else {
    undone = entries_.remove(step.key);
    notifier_.notify({step.key, std::nullopt});
  }
  const Frame* now = entries_.find(step.key);
  indexChange(step.key, undone ? &*undone : nullptr, now);
  DovraObject* dropped = recordOf(undone ? &*undone : nullptr);
  if (dropped && dropped != recordOf(now)) dropped->dispose();
  deletedEntries_ = step.deletedBefore;
  ++revision_;
}

void Keystore::indexChange(const BoxKey& key, const Frame* before, const Frame* after) {
  for (IndexMaintainer* index : indexes_) index->change(key, valueOf(before), valueOf(after));
}

void Keystore::disposeRecords() {
  for (auto& entry : entries_) {
    if (DovraObject* record = recordOf(&entry.value)) record->dispose();
  }
}

void Keystore::release() {
  if (!indexes_.empty()) {
    const std::vector<IndexMaintainer::Entry> entries = indexEntries();
    for (IndexMaintainer* index : indexes_) index->release(entries);
  }
  disposeRecords();
  entries_.clear();
  spareSteps_ = {};
  ++revision_;
}

void Keystore::fill(IndexMaintainer& index) const {
  index.fill(indexEntries());
}

std::vector<IndexMaintainer::Entry> Keystore::indexEntries() const {
  std::vector<IndexMaintainer::Entry> entries;
  entries.reserve(size_t(entries_.length()));
  for (const auto& entry : entries_) entries.push_back({&entry.key, valueOf(&entry.value)});
  return entries;
}

void Keystore::keep(IndexMaintainer& index) {
  indexes_.push_back(&index);
}

}  // namespace kelvaro
