#include "data/automatic_voucher_id.h"

#include <QStringList>

namespace kelvaro {

std::optional<AutomaticVoucherId> AutomaticVoucherId::parse(QStringView voucherId) {
  if (!isAutomatic(voucherId)) return std::nullopt;
  const QList<QStringView> parts = voucherId.sliced(3).split(u':');
  if (parts.size() < 4) return std::nullopt;
  // The method is the last part, or the last two when it is an account token.
  const qsizetype methodParts = parts.size() >= 5 && parts[parts.size() - 2] == u"acct" ? 2 : 1;
  const qsizetype amountAt = parts.size() - methodParts - 1;
  QStringList source;
  for (qsizetype i = 1; i < amountAt; ++i) source.append(parts[i].toString());
  return AutomaticVoucherId{.kind = parts.front().toString(), .source = source.join(u':')};
}

std::optional<QStringView> AutomaticVoucherId::kindOf(QStringView voucherId) {
  if (!isAutomatic(voucherId)) return std::nullopt;
  // Four parts at least: the kind, and three more colons after it.
  const QStringView parts = voucherId.sliced(3);
  const qsizetype kindEnd = parts.indexOf(u':');
  if (kindEnd < 0) return std::nullopt;
  int colons = 0;
  for (qsizetype i = kindEnd + 1; i < parts.size() && colons < 2; ++i) colons += parts[i] == u':' ? 1 : 0;
  if (colons < 2) return std::nullopt;
  return parts.left(kindEnd);
}

}  // namespace kelvaro
