/*
 * Formats rupee amounts and payment tokens for print. The signed form puts only the sign and
 * currency before the unsigned digits.
 */
#include "documents/shared/money_text.h"

#include "platform/text.h"

namespace kelvaro::documents {

QString fullAmount(Rupees amount) {
  // The magnitude of the lowest value does not fit a signed 64-bit number.
  const auto magnitude = amount < 0 ? 0 - static_cast<quint64>(amount) : static_cast<quint64>(amount);
  const QString digits = QString::number(magnitude);
  QString grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: "12345" gets one at index 2.
    // Index 0 is excluded, or "123" would start with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u',';
    grouped += digits[i];
  }
  return grouped;
}

QString moneyText(Rupees amount) {
  return (amount < 0 ? u"-PKR "_s : u"PKR "_s) + fullAmount(amount);
}

QString methodLabel(const QString& token, const std::function<QString(const QString&)>& accountName) {
  if (token.startsWith(u"acct:"_s)) {
    // Calling an empty std::function would throw, so a missing lookup counts as an unnamed
    // account.
    const QString name = accountName ? accountName(token.mid(5)) : QString();
    return name.isEmpty() ? u"Account"_s : name;
  }
  if (token == u"cash"_s) return u"Cash"_s;
  if (token == u"bank"_s) return u"Bank"_s;
  if (token == u"easypaisa"_s) return u"Easypaisa"_s;
  if (token == u"jazzcash"_s) return u"JazzCash"_s;
  return token;
}

}  // namespace kelvaro::documents
