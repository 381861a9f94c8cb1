/*
 * Tests the account prefix first and in exact case, so "acct:X" keeps its id as written, while
 * "ACCT:X" becomes cash.
 */
#include "modules/accounting/payment_token.h"

namespace kelvaro::payment_token {

QString normalized(const OptionalText& token) {
  if (!token) return cash;
  if (isAccountToken(*token)) return *token;
  for (const QString* known : {&cash, &bank, &easypaisa, &jazzcash}) {
    if (token->compare(*known, Qt::CaseInsensitive) == 0) return *known;
  }
  return cash;
}

}  // namespace kelvaro::payment_token
