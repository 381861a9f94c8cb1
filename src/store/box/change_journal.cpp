#include "store/box/change_journal.h"

namespace kelvaro {

namespace {
// Enough for a long run of sales and syncs between two readings; the older half goes beyond it.
constexpr size_t keptKeys = 1 << 16;
}  // namespace

std::optional<std::span<const BoxKey>> ChangeJournal::since(quint64 position) const {
  if (position < start_ || position > end()) return std::nullopt;
  return std::span<const BoxKey>(keys_).subspan(size_t(position - start_));
}

void ChangeJournal::change(const BoxKey& key, const Value*, const Value*) {
  if (keys_.size() >= keptKeys) {
    const size_t dropped = keys_.size() / 2;
    keys_.erase(keys_.begin(), keys_.begin() + qsizetype(dropped));
    start_ += dropped;
  }
  keys_.push_back(key);
}

std::unique_ptr<IndexMaintainer::Contents> ChangeJournal::setAside(std::span<const Entry> /*kept*/,
                                                                   std::size_t removed) {
  skip(removed);
  return nullptr;
}

void ChangeJournal::restore(std::unique_ptr<Contents> /*contents*/, std::size_t removed) {
  skip(removed);
}

void ChangeJournal::skip(std::size_t count) {
  start_ = end() + count;
  keys_.clear();
}

void ChangeJournal::startHere() {
  start_ = end();
  keys_.clear();
}

}  // namespace kelvaro
