/*
 * Turns the payroll records into JSON and back. Reading goes through small helpers that separate
 * required values, which throw when missing, from optional ones, which stay absent or take a
 * fallback. Each toJson writes the same keys that its fromJson reads, nested names included, so a
 * cached record can be read back. The conversions share no state and may be called in any order.
 */
#include "data/models/hrm.h"

#include "platform/clock.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The sign is not checked: a record whose create still waits in the outbox has a negative
// temporary id, and refusing it would make that record unreadable.
qint64 requiredInteger(const Json& json, std::string_view key) {
  const auto value = json::strictInteger(json, key);
  if (!value) throw JsonTypeError("\"" + std::string(key) + "\" is missing");
  return *value;
}

// For amounts. Unlike requiredInteger it takes a fractional number and keeps the whole part, so
// 1500.75 becomes 1500; a missing amount throws instead of passing for 0.
qint64 requiredNumber(const Json& json, std::string_view key) {
  const auto value = json::number(json, key);
  if (!value) throw JsonTypeError("\"" + std::string(key) + "\" is missing");
  return *value;
}

/// The "name" of a nested object that may be null.
OptionalText nestedName(const Json& json, std::string_view key) {
  const Json& nested = json::member(json, key);
  // Null has to be tested before the object check, which would throw for an employee who simply
  // has no designation.
  if (nested.is_null()) return std::nullopt;
  if (!nested.is_object()) throw JsonTypeError("\"" + std::string(key) + "\" should be an object");
  return json::textOrAbsent(nested, "name");
}

// An absent value becomes JSON null, so its key is still written.
Json optional(const std::optional<qint64>& value) {
  return value ? Json(*value) : Json();
}

}  // namespace

QString employmentTypeLabel(const QString& type) {
  if (type == employment::fullTime) return u"Full time"_s;
  if (type == employment::partTime) return u"Part time"_s;
  if (type == employment::contract) return u"Contract"_s;
  return type;
}

Employee Employee::fromJson(const Json& json) {
  return {
      .id = requiredInteger(json, "id"),
      .designationId = json::strictInteger(json, "designation_id"),
      .designationName = nestedName(json, "designation"),
      .name = json::textOrEmpty(json, "name"),
      .phone = json::textOrAbsent(json, "phone"),
      .cnic = json::textOrAbsent(json, "cnic"),
      .gender = json::textOrAbsent(json, "gender"),
      .employmentType = json::textOrAbsent(json, "employment_type").value_or(employment::fullTime),
      .joiningDate = json::textFormDate(json, "joining_date"),
      .monthlySalary = json::number(json, "monthly_salary"),
      .note = json::textOrAbsent(json, "note"),
      .isActive = json::boolean(json, "is_active", true),
  };
}

// The designation's name goes back into a nested object because fromJson looks for it there.
// Without a name the whole object is null, which nestedName reads as absent again.
Json Employee::toJson() const {
  return Json{
      {"id", id},
      {"designation_id", optional(designationId)},
      {"designation", designationName ? Json{{"name", json::of(*designationName)}} : Json()},
      {"name", json::of(name)},
      {"phone", json::of(phone)},
      {"cnic", json::of(cnic)},
      {"gender", json::of(gender)},
      {"employment_type", json::of(employmentType)},
      {"joining_date", json::dateOnly(joiningDate)},
      {"monthly_salary", optional(monthlySalary)},
      {"note", json::of(note)},
      {"is_active", isActive},
  };
}

Designation Designation::fromJson(const Json& json) {
  return {
      .id = requiredInteger(json, "id"),
      .name = json::textOrEmpty(json, "name"),
      .description = json::textOrAbsent(json, "description"),
      .employeesCount = *json::number(json, "employees_count", 0),
  };
}

Json Designation::toJson() const {
  return Json{
      {"id", id},
      {"name", json::of(name)},
      {"description", json::of(description)},
      {"employees_count", employeesCount},
  };
}

SalaryAccount SalaryAccount::fromJson(const Json& json) {
  return {
      .id = requiredInteger(json, "id"),
      .clientId = json::textOrEmpty(json, "client_id"),
      .name = json::textOrEmpty(json, "name"),
  };
}

Json SalaryAccount::toJson() const {
  return Json{{"id", id}, {"client_id", json::of(clientId)}, {"name", json::of(name)}};
}

// The net is taken as sent, not worked out from gross and deductions. A payment without an
// employee name gets "Employee", which toJson later writes out like a real name.
SalaryPayment SalaryPayment::fromJson(const Json& json) {
  return {
      .id = requiredInteger(json, "id"),
      .employeeId = requiredInteger(json, "employee_id"),
      .employeeName = nestedName(json, "employee").value_or(u"Employee"_s),
      .month = static_cast<int>(requiredInteger(json, "month")),
      .year = static_cast<int>(requiredInteger(json, "year")),
      .gross = requiredNumber(json, "gross"),
      .deductions = requiredNumber(json, "deductions"),
      .net = requiredNumber(json, "net"),
      // A null date is read as the text "null", which is no date.
      .paidOn = *json::textFormDate(json, "paid_on", Clock::now()),
      .note = json::textOrAbsent(json, "note"),
  };
}

// A time of day in paidOn, such as the fallback to the current moment brings, is dropped here, so
// a payment read back may not compare equal to the one written.
Json SalaryPayment::toJson() const {
  return Json{
      {"id", id},
      {"employee_id", employeeId},
      {"employee", Json{{"name", json::of(employeeName)}}},
      {"month", month},
      {"year", year},
      {"gross", gross},
      {"deductions", deductions},
      {"net", net},
      {"paid_on", json::dateOnly(paidOn)},
      {"note", json::of(note)},
  };
}

}  // namespace kelvaro
