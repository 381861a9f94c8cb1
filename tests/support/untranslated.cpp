// Stands in for the translation service until it is built: English wordings, placeholders filled as they come.
// Weak, so that the real one takes over as soon as it links.
#include "l10n/app_trans.h"

namespace kelvaro {

[[gnu::weak]] QString AppTrans::tr() const {
  return QString::fromUtf8(source_.data(), qsizetype(source_.size()));
}

[[gnu::weak]] QString AppTrans::trParams(std::initializer_list<TrParam> params) const {
  QString text = tr();
  for (const TrParam& param : params) text.replace(u'@' + QString(param.name), param.value);
  return text;
}

}  // namespace kelvaro
