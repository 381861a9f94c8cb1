#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "store/box/box_index.h"

namespace kelvaro {

/// The keys of a box's changes, in the order they happened, kept by the box itself from the first call of
/// `BoxBase::changeJournal` on: every write, undo, sync and restore, at once and not only when the events arrive.
/// What is derived from a box keeps the position it read up to, and later reads the keys changed since, at the cost
/// of those changes rather than of the whole box. The journal keeps the latest keys only: a reader that fell too far
/// behind looks at the whole box again.
class ChangeJournal final : public IndexMaintainer {
public:
  /// The position after the last change so far.
  quint64 end() const { return start_ + keys_.size(); }
  /// The keys changed after `position` (one key may come more than once), or none when the journal no longer
  /// reaches back that far.
  std::optional<std::span<const BoxKey>> since(quint64 position) const;

  void change(const BoxKey& key, const Value* before, const Value* after) override;
  /// So many keys at once are not kept: whoever read before looks at the whole box again.
  std::unique_ptr<Contents> setAside(std::span<const Entry> kept, std::size_t removed) override;
  void restore(std::unique_ptr<Contents> contents, std::size_t removed) override;
  /// Forgets the keys so far; the box calls it once, after it filled the new journal with its entries.
  void startHere();

private:
  /// Moves past `count` changes without keeping their keys.
  void skip(std::size_t count);

  quint64 start_ = 0;
  std::vector<BoxKey> keys_;
};

}  // namespace kelvaro
