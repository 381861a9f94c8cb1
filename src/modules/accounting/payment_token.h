#pragma once

#include <QString>
#include <QStringView>

#include "platform/text.h"

namespace kelvaro {

/// How a money record says it was paid: a way of paying, or one account of the shop. Money records store tokens,
/// never account ids, so that the account a way of paying posts to can change.
namespace payment_token {
inline const QString cash = u"cash"_s;  ///< The shop's primary cash account.
inline const QString bank = u"bank"_s;  ///< The shop's primary bank account.
inline const QString easypaisa = u"easypaisa"_s;
inline const QString jazzcash = u"jazzcash"_s;
/// Followed by an account's `clientId`: that account itself.
inline const QString accountPrefix = u"acct:"_s;

inline bool isAccountToken(QStringView token) {
  return token.startsWith(accountPrefix);
}
/// The account id of an account token.
inline QString accountIdOf(QStringView token) {
  return token.mid(accountPrefix.size()).toString();
}
inline QString forAccount(const QString& accountId) {
  return accountPrefix + accountId;
}

/// The token as the cash book posts it: an account token unchanged; "cash", "bank", "easypaisa" and "jazzcash" in
/// lower case, whatever their case; anything else, none included, "cash".
QString normalized(const OptionalText& token);

}  // namespace payment_token

}  // namespace kelvaro
