#pragma once

#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/models/installment_entry.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/schedule/monthly_schedule.h"

namespace kelvaro {

class DovraService;

/// The latest payment taken on one phone sold on qist.
struct LastPayment {
  Rupees amount = 0;
  DateTime date;
};

/// Phone client id → its latest live payment.
using LastPayments = std::unordered_map<QString, LastPayment>;

/// The date and money arithmetic of a phone sold on qist, whose plan lives on the phone itself. Nothing here writes.
///
/// Every date comparison reduces both sides to their local calendar day. A phone's remaining amount is its
/// `installmentOutstanding`. A plan is scheduled when it has a monthly amount and a number of instalments; an
/// unscheduled one is handled by the operations named so, from its due day and its last payment.
class QistSchedule {
public:
  /// `installmentDayOfMonth` when above 0, else the day of the sale; none for a phone not sold.
  static std::optional<qint64> dueDay(const PhoneRecord& phone);

  /// The plan's due dates, as arithmetic; empty when unscheduled or not sold.
  static MonthlySchedule scheduleOf(const PhoneRecord& phone);
  /// Every due date, earliest first; for showing them.
  static std::vector<DateTime> dueDates(const PhoneRecord& phone);

  /// The monthly amount times the due dates from `from` to `to` (both included), held to 0 … remaining. 0 for a
  /// phone that is not on qist, not sold or fully paid.
  static Rupees dueBetween(const PhoneRecord& phone, DateTime from, DateTime to);
  /// What the buyer is behind on `day`: the remaining amount less what the instalments not yet due will bring,
  /// never below 0. A due date on `day` itself is not late yet.
  static Rupees overdue(const PhoneRecord& phone, DateTime day);

  /// `installmentPerMonth` when at least 1, else the phone's last payment, else 0.
  static Rupees monthlyFor(const PhoneRecord& phone, const LastPayments& lastPayments);
  /// Every phone's latest live payment above 0 in box "installments"; of two at the same moment the first in key
  /// order stays.
  static LastPayments lastPayments(const DovraService& dovra);
  /// The same over the box's records as they were read, in key order.
  static LastPayments lastPayments(const Records<InstallmentEntry>& entries);

  /// The next day with that day of the month, today counting; none when `day` is none or below 1.
  static std::optional<DateTime> nextMonthly(std::optional<qint64> day, DateTime from);
  /// The due day held into that month, at midnight.
  static DateTime occurrence(qint64 day, int year, int month);
  /// Whether the phone's last payment, made up to 15 days before the occurrence or any time after, settles it.
  static bool settled(DateTime occurrence, const LastPayments& lastPayments, const QString& phoneId);

  /// One monthly amount, held to the remaining amount, when this month's due day has passed (and came after the
  /// sale) without a payment settling it; else 0. Months before this one are not looked at.
  static Rupees unscheduledLate(const PhoneRecord& phone, DateTime today, const LastPayments& lastPayments);
  /// The monthly amount times the unsettled due days from `from` to `to` not before today, held to the remaining.
  static Rupees unscheduledDue(const PhoneRecord& phone, DateTime from, DateTime to, DateTime today,
                               const LastPayments& lastPayments);
  /// Whether the phone's due day falls on a calendar day from `from` to `to`.
  static bool dayFallsIn(const PhoneRecord& phone, DateTime from, DateTime to);
};

}  // namespace kelvaro
