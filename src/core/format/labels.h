#pragma once

#include <QString>
#include <functional>

#include "platform/text.h"

namespace kelvaro {

/// The name of the account with the given id, when there is one.
using AccountNameOf = std::function<OptionalText(const QString& accountId)>;

/// How a stored payment method reads: for an account token ("acct:" and an account's id) the account's name, or
/// "Account" when `accountName` knows none; for "cash", "bank", "easypaisa", "jazzcash" and "upaisa", in any case,
/// their translated names; anything else with a capital first letter.
QString paymentMethodLabel(const QString& method, const AccountNameOf& accountName = {});

/// "good", "average" and "poor", in any case, translated; anything else with a capital first letter.
QString conditionLabel(const QString& condition);

/// The built-in expense categories and the other names of the expense catalogue, translated when written exactly as
/// the catalogue writes them; any other name as it was typed.
QString expenseCategoryLabel(const QString& category);

/// The first character in upper case and the rest in lower case: "CASH" gives "Cash".
QString capitalizeFirst(const QString& text);

}  // namespace kelvaro
