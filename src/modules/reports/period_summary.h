#pragma once

#include <QString>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

/// The money of the phones sold in a period, as its exports state it.
struct PeriodSales {
  Rupees revenue = 0;  ///< Sell prices; a phone without one counts 0.
  Rupees cost = 0;     ///< Buy prices.
  Rupees gross() const { return revenue - cost; }

  static PeriodSales of(const Records<PhoneRecord>& sold);
};

/// The gross profit per phone to the nearest rupee, a half away from zero; 0 without phones.
Rupees averageProfit(Rupees gross, qint64 phones);

/// What a sold phone earned: its sell price less its buy price, or 0 when it has no sell price.
Rupees profitOf(const PhoneRecord& phone);

/// The summary CSV of a period in the language shown: its title, name and time of making, the money and units, and
/// a line per phone sold in the order given. Every line ends with a line feed.
QString periodSummaryCsv(const Records<PhoneRecord>& sold, Rupees expenses, const QString& periodName, DateTime now);

}  // namespace kelvaro
