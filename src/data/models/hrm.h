#pragma once

#include <QString>
#include <optional>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

/// The payroll records. The shop's server keeps them; this device holds them only as JSON in the outbox's read
/// cache and in the HR page's memory, never in a box. A record made while its create still waits in the outbox
/// has a negative temporary id. Each `fromJson` throws `JsonTypeError` when a required value is missing or a value
/// is of a kind its field does not take; amounts and counts keep the whole part of any number. Dates are written
/// as the day alone.

namespace employment {
inline const QString fullTime = QStringLiteral("full_time");
inline const QString partTime = QStringLiteral("part_time");
inline const QString contract = QStringLiteral("contract");
}  // namespace employment

/// "Full time", "Part time", "Contract"; any other type as it stands.
QString employmentTypeLabel(const QString& type);

struct Employee {
  qint64 id = 0;
  std::optional<qint64> designationId;
  OptionalText designationName;
  QString name;
  OptionalText phone;
  /// The national identity card number.
  OptionalText cnic;
  OptionalText gender;
  QString employmentType = employment::fullTime;
  std::optional<DateTime> joiningDate;
  std::optional<qint64> monthlySalary;
  OptionalText note;
  /// False once marked as left.
  bool isActive = true;

  static Employee fromJson(const Json& json);
  Json toJson() const;

  friend bool operator==(const Employee&, const Employee&) = default;
};

struct Designation {
  qint64 id = 0;
  QString name;
  OptionalText description;
  qint64 employeesCount = 0;

  static Designation fromJson(const Json& json);
  Json toJson() const;

  friend bool operator==(const Designation&, const Designation&) = default;
};

/// An account of the shop that salaries may be paid from, as the server lists it.
struct SalaryAccount {
  qint64 id = 0;
  QString clientId;
  QString name;

  static SalaryAccount fromJson(const Json& json);
  Json toJson() const;

  friend bool operator==(const SalaryAccount&, const SalaryAccount&) = default;
};

/// One month's salary paid to one employee. The server works out `net`; a payment made here has gross less
/// deductions.
struct SalaryPayment {
  qint64 id = 0;
  qint64 employeeId = 0;
  QString employeeName;
  int month = 1;
  int year = 0;
  qint64 gross = 0;
  qint64 deductions = 0;
  qint64 net = 0;
  /// The moment of reading when the answer holds no date.
  DateTime paidOn;
  OptionalText note;

  static SalaryPayment fromJson(const Json& json);
  Json toJson() const;

  friend bool operator==(const SalaryPayment&, const SalaryPayment&) = default;
};

}  // namespace kelvaro
