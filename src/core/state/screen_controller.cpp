/*
 * Ends a page's state once; the flag, set first, already silences `update` meanwhile.
 */
#include "core/state/screen_controller.h"

namespace kelvaro {

void ScreenController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (const auto& child : children_) child->dispose();
  hooks_.clear();
  changed_.disconnectAll();
}

}  // namespace kelvaro
