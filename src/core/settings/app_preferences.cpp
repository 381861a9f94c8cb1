#include "core/settings/app_preferences.h"

#include "core/format/pkr_formatter.h"
#include "core/settings/settings_keys.h"

namespace kelvaro {

void AppPreferences::load() {
  const AmountFormat format = amountFormatFor(settings_.get(setting::amountFormat));
  PkrFormatter::setUsesLacCrore(format == AmountFormat::lacCrore);
  amountFormat_.set(format);
  AppLocalizer::setLanguage(AppLocalizer::languageFor(settings_.get(setting::lang)));
}

void AppPreferences::setAmountFormat(AmountFormat format) {
  // The formatter first, so that whoever redraws on the change already formats the new way.
  PkrFormatter::setUsesLacCrore(format == AmountFormat::lacCrore);
  amountFormat_.set(format);
  rebuildRequested_.notify();
  settings_.put(setting::amountFormat, codeFor(format));
}

void AppPreferences::setLanguage(Language language) {
  AppLocalizer::setLanguage(language);
  rebuildRequested_.notify();
  settings_.put(setting::lang, AppLocalizer::codeFor(language));
}

QString AppPreferences::codeFor(AmountFormat format) {
  return format == AmountFormat::full ? u"full"_s : u"lac"_s;
}

AmountFormat AppPreferences::amountFormatFor(QStringView code) {
  return code == u"full" ? AmountFormat::full : AmountFormat::lacCrore;
}

}  // namespace kelvaro
