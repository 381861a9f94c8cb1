/*
 * Keeps one process-wide pointer to the navigator in use, which guards set and restore.
 */
#include "core/routing/app_navigator.h"

#include <stdexcept>

namespace kelvaro {

namespace {

AppNavigator* installed = nullptr;

}  // namespace

AppNavigator& AppNavigator::current() {
  if (!installed) {
    throw std::logic_error("The app navigator must be installed by the program's start before a page navigates.");
  }
  return *installed;
}

AppNavigator* AppNavigator::maybeCurrent() {
  return installed;
}

// Saves the previous navigator before replacing it, so guards can nest; they must end in reverse
// order.
AppNavigator::Installed::Installed(AppNavigator& navigator) : previous_(installed) {
  installed = &navigator;
}

AppNavigator::Installed::~Installed() {
  installed = previous_;
}

}  // namespace kelvaro
