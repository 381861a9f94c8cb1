#pragma once

#include <optional>

#include "l10n/app_localizer.h"

namespace kelvaro {

/// While one lives, every text made on its thread is in the language given, whatever the user chooses meanwhile; a
/// `ForcedEnglish` still makes it English. Work that runs off the UI thread holds the language that was shown when
/// it was asked for, so that it comes out in one language.
class [[nodiscard]] HeldLanguage {
public:
  explicit HeldLanguage(Language language);
  HeldLanguage(const HeldLanguage&) = delete;
  HeldLanguage& operator=(const HeldLanguage&) = delete;
  ~HeldLanguage();

private:
  std::optional<Language> outer_;
};

}  // namespace kelvaro
