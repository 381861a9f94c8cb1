#pragma once

#include <QString>
#include <concepts>
#include <type_traits>
#include <utility>

#include "l10n/app_trans.h"
#include "platform/signal.h"

namespace kelvaro {

enum class Language : quint8 { english, urdu, romanUrdu };

/// The language of the program's own texts. Everything here belongs to the UI thread; a `ForcedEnglish` belongs to
/// the thread that made it.
class AppLocalizer {
public:
  /// The user's choice; English until it is set.
  static Language language();
  /// Notifies `languageChanged` when the language really changes. The caller stores the choice.
  static void setLanguage(Language language);
  static const Signal<>& languageChanged();

  /// The language that texts come out in now: English while a `ForcedEnglish` lives, else `language()`.
  static Language shownLanguage();
  static bool isForcedEnglish();
  static bool isUrdu() { return shownLanguage() == Language::urdu; }
  static bool isRomanUrdu() { return shownLanguage() == Language::romanUrdu; }

  /// The name of a month, 1 being January, in the shown language; other numbers wrap around the year, so 0 is
  /// December and 13 January. Roman Urdu and Urdu have no short forms.
  static QString monthShort(int month);
  static QString monthLong(int month);

  /// The code of the settings key "lang": "en", "ur" or "rur".
  static QString codeFor(Language language);
  /// The language of a stored code: anything but "ur" and "rur", missing included, is English.
  static Language languageFor(QStringView code);

  /// Runs `work` under a `ForcedEnglish` and returns what it returns. `work` must finish before it returns: a
  /// coroutine would leave the guard at its first suspension, so one is refused.
  template <class Work>
  static decltype(auto) inEnglish(Work&& work);
};

/// While one lives, every text made on its thread is English: documents and exports are built under it, so that
/// they never depend on the language of the screen.
///
/// Hold it only around work that is done before control goes back to the event loop: never across a co_await, a
/// modal dialog or processEvents(). Otherwise whatever else runs meanwhile (a page refreshing, a toast) turns
/// English as well. Debug builds stop when the event loop waits while one is held.
class [[nodiscard]] ForcedEnglish {
public:
  ForcedEnglish();
  ForcedEnglish(const ForcedEnglish&) = delete;
  ForcedEnglish& operator=(const ForcedEnglish&) = delete;
  ~ForcedEnglish();
};

namespace detail {

template <class T>
concept Awaitable = requires(T& value) { value.await_ready(); } || requires(T& value) { value.operator co_await(); };

}  // namespace detail

template <class Work>
decltype(auto) AppLocalizer::inEnglish(Work&& work) {
  using Result = std::invoke_result_t<Work>;
  static_assert(std::is_void_v<Result> || !detail::Awaitable<std::remove_cvref_t<Result>>,
                "inEnglish runs work that finishes at once; build documents before awaiting anything");
  const ForcedEnglish english;
  return std::forward<Work>(work)();
}

}  // namespace kelvaro
