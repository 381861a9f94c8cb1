#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "store/box/box_base.h"

namespace kelvaro {

/// Where a few boxes stood at one moment. What was worked out from them then still holds while the boxes stand
/// where they stood: figures derived from many records keep one of these and rebuild when it no longer equals now.
class BoxRevisions {
public:
  BoxRevisions() = default;
  /// A box may be null: one that is not open.
  BoxRevisions(std::initializer_list<const BoxBase*> boxes) {
    revisions_.reserve(boxes.size());
    for (const BoxBase* box : boxes) revisions_.emplace_back(box, box ? box->revision() : 0);
  }

  friend bool operator==(const BoxRevisions&, const BoxRevisions&) = default;

private:
  // The box itself counts too: a box opened anew starts counting again.
  std::vector<std::pair<const BoxBase*, quint64>> revisions_;
};

}  // namespace kelvaro
