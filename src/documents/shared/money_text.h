#pragma once

#include <QString>

#include "data/money.h"

namespace kelvaro::documents {

/// The digits of the amount's absolute value grouped by thousands: 1234567 is "1,234,567". No sign, no currency.
QString fullAmount(Rupees amount);
/// The sign, "PKR " and the grouped digits: -500 is "-PKR 500".
QString moneyText(Rupees amount);
/// The printed label of a payment token: an account's name for "acct:" tokens (`accountName`, which gives an
/// empty text for an account that no longer exists, and then "Account"), the four fixed methods' labels, and
/// any other token unchanged.
QString methodLabel(const QString& token, const std::function<QString(const QString& accountId)>& accountName);

}  // namespace kelvaro::documents
