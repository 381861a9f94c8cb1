/*
 * Ties a record to its box and key, and counts for each list how often it holds the record. `bind`
 * sets the box and key that `save` and `remove` work through, and `dispose` clears them.
 */
#include "store/object/dovra_object.h"

#include <algorithm>

#include "platform/text.h"
#include "store/box/box_base.h"
#include "store/dovra_error.h"
#include "store/object/dovra_list.h"

namespace kelvaro {

void DovraObject::requireInBox() const {
  if (!box_) throw DovraError(u"This object is currently not in a box."_s);
}

void DovraObject::putCopy(std::shared_ptr<DovraObject> copy) const {
  // Dereferences box and key unchecked, so the caller must pass `requireInBox` first, as `save`
  // does.
  box_->putValue(*key_, Value(Value::Record(std::move(copy))));
}

void DovraObject::remove() const {
  requireInBox();
  box_->remove(*key_);
}

int DovraObject::linkCount(const DovraList* list) const {
  const auto found = std::ranges::find(lists_, list, &std::pair<DovraList*, int>::first);
  return found == lists_.end() ? 0 : found->second;
}

void DovraObject::bind(BoxBase* box, BoxKey key) {
  box_ = box;
  key_ = std::move(key);
}

void DovraObject::dispose() {
  // The exchange empties `lists_` before the first `invalidate`, so a change to `lists_` during
  // the loop cannot disturb it.
  for (const auto& [list, _] : std::exchange(lists_, {})) list->invalidate();
  box_ = nullptr;
  key_.reset();
}

void DovraObject::link(DovraList* list) const {
  requireInBox();
  const auto found = std::ranges::find(lists_, list, &std::pair<DovraList*, int>::first);
  if (found == lists_.end()) {
    lists_.emplace_back(list, 1);
  } else {
    ++found->second;
  }
}

void DovraObject::unlink(DovraList* list) const {
  const auto found = std::ranges::find(lists_, list, &std::pair<DovraList*, int>::first);
  // From a count of 2, the first call leaves 1 and the second drops the pair.
  if (found != lists_.end() && --found->second <= 0) lists_.erase(found);
}

}  // namespace kelvaro
