/*
 * Holds the window's prompts in one unowned pointer, which a guard sets and later puts back, so
 * nested guards must end in reverse order.
 */
#include "desktop/app/app_prompts.h"

#include <stdexcept>

namespace kelvaro {

namespace {

UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& appPrompts() {
  if (!installed) throw std::logic_error("The window's prompts are used before the window has made them.");
  return *installed;
}

AppPromptsInstalled::AppPromptsInstalled(UserPrompts& prompts) : previous_(installed) {
  installed = &prompts;
}

AppPromptsInstalled::~AppPromptsInstalled() {
  installed = previous_;
}

}  // namespace kelvaro
