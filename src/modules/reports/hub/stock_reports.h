#pragma once

#include <optional>
#include <vector>

#include "modules/products/stock_level.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"
#include "modules/reports/statement_books.h"

namespace kelvaro {

/// The day a point-in-time report stands on: the query's as-of day when it is before today, else none (now).
std::optional<DateTime> hubAsOfDay(const HubQuery& query);
/// Whether the calendar day of `time` is not after `day`; always with no day.
bool hubUpTo(DateTime time, std::optional<DateTime> day);
/// The snapshot's lists as the statements read them: the branch shown's phones, movements and expenses.
StatementBooks hubBooks(const HubData& data);
/// The snapshot's phones bought on or before the day and not sold on or before it; with no day, those not sold.
Records<PhoneRecord> hubPhonesInStock(const HubData& data, std::optional<DateTime> day);
/// The level of each live product of the snapshot over its movements up to the day, by name.
std::vector<StockLevel> hubLevels(const HubData& data, std::optional<DateTime> day);

/// Phones by model and accessories on hand as of a day, with their value at cost.
HubTable stockSummary(const HubData& data, const HubQuery& query);
/// Opening, in, out and closing quantities of each phone model and accessory over the range.
HubTable stockDetail(const HubData& data, const HubQuery& query);
/// Accessories out of stock or at their reorder level, fewest on hand first.
HubTable lowStock(const HubData& data, const HubQuery& query);
/// Every phone bought or sold in the range, by IMEI, newest purchase first.
HubTable itemSerial(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
