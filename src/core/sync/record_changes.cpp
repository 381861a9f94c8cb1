/*
 * Stamps the key of each box change with a rising per-kind serial, so that an upload can settle
 * what it read without losing a later change.
 */
#include "core/sync/record_changes.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "core/services/dovra_service.h"
#include "core/sync/record_kind.h"

namespace kelvaro {

RecordChanges::RecordChanges(const DovraService& dovra) : kinds_(RecordKind::all().size()) {
  for (size_t i = 0; i < kinds_.size(); ++i) {
    Kind& kind = kinds_[i];
    // The handler refers into kinds_, which must therefore never be resized.
    kind.connection_ = RecordKind::all()[i]->box(dovra).changed().connect([&kind](std::span<const BoxEvent> events) {
      for (const BoxEvent& event : events) kind.suspects_.insert(event.key, ++kind.serial_);
    });
  }
}

RecordChanges::~RecordChanges() = default;

std::vector<BoxKey> RecordChanges::Kind::suspects() const {
  std::vector<BoxKey> keys(suspects_.keyBegin(), suspects_.keyEnd());
  std::ranges::sort(keys);
  return keys;
}

void RecordChanges::Kind::settle(const BoxKey& key, quint64 serial) {
  const auto found = suspects_.constFind(key);
  // A key last changed at serial 7 survives settling as of 5 and goes at 7.
  if (found != suspects_.cend() && found.value() <= serial) suspects_.erase(found);
}

RecordChanges::Kind& RecordChanges::of(const RecordKind& kind) {
  const auto& all = RecordKind::all();
  for (size_t i = 0; i < all.size(); ++i) {
    // Matched by address; the index is shared with kinds_.
    if (all[i].get() == &kind) return kinds_[i];
  }
  throw std::invalid_argument("Not a kind of the generic record sync.");
}

}  // namespace kelvaro
