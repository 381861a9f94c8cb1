#include "l10n/app_trans.h"

namespace kelvaro {

QString AppTrans::trParams(std::initializer_list<TrParam> params) const {
  const QString text = tr();
  if (params.size() == 0 || !text.contains(u'@')) return text;
  qsizetype length = text.size();
  for (const auto& param : params) length += param.value.size();

  // One pass from left to right: at each "@" the longest given name wins, and what is put in is never read again,
  // so a value that holds "@" and a name stays as it is.
  QString filled;
  filled.reserve(length);
  qsizetype copied = 0;
  for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
    const QStringView rest = QStringView(text).sliced(at + 1);
    const TrParam* chosen = nullptr;
    for (const auto& param : params) {
      if (!param.name.isEmpty() && rest.startsWith(param.name) && (!chosen || param.name.size() > chosen->name.size()))
        chosen = &param;
    }
    if (!chosen) continue;
    filled += QStringView(text).sliced(copied, at - copied);
    filled += chosen->value;
    copied = at + 1 + chosen->name.size();
    at = copied - 1;
  }
  filled += QStringView(text).sliced(copied);
  return filled;
}

QString trCount(qint64 n, AppTrans singular, AppTrans plural) {
  return (n == 1 ? singular : plural).trParams({{"n", n}});
}

}  // namespace kelvaro
