#pragma once

#include "core/settings/settings.h"
#include "l10n/app_localizer.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

/// How amounts show on screen: shortened to K, Lac and Cr, or in full with grouped digits. Printed invoices and
/// exports always show the full amount.
enum class AmountFormat : quint8 { lacCrore, full };

/// The machine's two display preferences, the amount format and the language, for everyone who uses it: kept in
/// the "settings" box and applied to the money formatter and the translator. A change redraws every view at once,
/// also those that do not watch the preference, and is then stored, so the next start keeps it.
class AppPreferences {
public:
  explicit AppPreferences(Settings settings) : settings_(settings) {}

  /// Reads both preferences and applies them; before any page is built. An absent or unknown amount format is the
  /// short form, an absent or unknown language English.
  void load();

  const Observable<AmountFormat>& amountFormat() const { return amountFormat_; }
  static Language language() { return AppLocalizer::language(); }

  /// In this order: the formatter follows, `amountFormat` notifies, `rebuildRequested` notifies, and the choice is
  /// written. A failed write throws, after the screen has changed; the next start then shows the stored format.
  void setAmountFormat(AmountFormat format);
  /// In this order: the translator switches (`AppLocalizer::languageChanged`), `rebuildRequested` notifies, and
  /// the choice is written under its code ("en", "ur" or "rur"). A failed write throws as above.
  void setLanguage(Language language);

  /// The window rebuilds its whole view tree: amounts and texts already on screen are made again. Also when the
  /// choice was the one in force, as a tap on the chosen tile redraws too.
  const Signal<>& rebuildRequested() const { return rebuildRequested_; }

  /// "lac" or "full".
  static QString codeFor(AmountFormat format);
  /// Anything but "full" is the short form.
  static AmountFormat amountFormatFor(QStringView code);

private:
  Settings settings_;
  Observable<AmountFormat> amountFormat_{AmountFormat::lacCrore};
  Signal<> rebuildRequested_;
};

}  // namespace kelvaro
