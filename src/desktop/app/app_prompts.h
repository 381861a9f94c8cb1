#pragma once

#include "core/interaction/user_prompts.h"

namespace kelvaro {

/// The prompts of the program's window, for the pages and the shell. Throws `std::logic_error` before the window
/// has made them.
UserPrompts& appPrompts();

/// Makes `prompts` the ones `appPrompts` gives until the guard ends.
class AppPromptsInstalled {
public:
  explicit AppPromptsInstalled(UserPrompts& prompts);
  ~AppPromptsInstalled();
  AppPromptsInstalled(const AppPromptsInstalled&) = delete;
  AppPromptsInstalled& operator=(const AppPromptsInstalled&) = delete;

private:
  UserPrompts* previous_;
};

}  // namespace kelvaro
