#include "modules/reports/hub/hub_reports.h"

#include <cmath>

#include "core/format/pkr_formatter.h"

namespace kelvaro {

QString hubMoney(qint64 amount) {
  return PkrFormatter::formatFull(amount);
}

qint64 hubSum(const std::vector<HubRow>& rows, int column) {
  qint64 sum = 0;
  for (const auto& row : rows) {
    if (column < static_cast<int>(row.size())) {
      if (const auto* value = std::get_if<qint64>(&row[column])) sum += *value;
    }
  }
  return sum;
}

QString hubSubtitle(const HubData& data, const HubQuery& query, bool withDates) {
  return withDates ? data.shopName() + u"  ·  "_s + query.rangeText() : data.shopName();
}

DateTime hubWhen(DateTime day, DateTime stamp) {
  if (day.hour() != 0 || day.minute() != 0 || day.second() != 0) return day;
  return stamp.isSameDay(day) ? stamp : day;
}

QString hubPhoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

std::optional<qint64> hubPercent(qint64 part, qint64 whole) {
  if (whole == 0) return std::nullopt;
  return static_cast<qint64>(std::round(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

}  // namespace kelvaro
