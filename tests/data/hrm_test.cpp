#include "data/models/hrm.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(HrmRecords, AnEmployeeWithTheLeastIsAFullTimerWhoWorksHere) {
  const Employee employee = Employee::fromJson(Json::parse(R"({"id":4,"designation":null,"monthly_salary":25000.9})"));
  EXPECT_EQ(employee.employmentType, u"full_time"_s);
  EXPECT_TRUE(employee.isActive);
  EXPECT_EQ(employee.monthlySalary, 25'000);
  EXPECT_FALSE(employee.designationName);
  EXPECT_EQ(
      employee.toJson().dump(),
      R"({"id":4,"designation_id":null,"designation":null,"name":"","phone":null,"cnic":null,"gender":null,)"
      R"("employment_type":"full_time","joining_date":null,"monthly_salary":25000,"note":null,"is_active":true})");
}

TEST(HrmRecords, WhatIsWrittenReadsBackWithItsDatesAtMidnight) {
  const Employee employee = Employee::fromJson(Json::parse(
      R"({"id":-17,"designation_id":2,"designation":{"name":"Technician"},"name":"Bilal","phone":3001234567,
          "employment_type":"contract","joining_date":"2024-03-05T10:30:00","is_active":false})"));
  EXPECT_EQ(employee.phone, u"3001234567"_s);
  EXPECT_EQ(employee.designationName, u"Technician"_s);
  const Employee again = Employee::fromJson(employee.toJson());
  EXPECT_EQ(again.joiningDate, DateTime::local(2024, 3, 5));
  EXPECT_EQ(again.toJson(), employee.toJson());

  const SalaryPayment payment = SalaryPayment::fromJson(Json::parse(
      R"({"id":1,"employee_id":4,"month":3,"year":2024,"gross":30000,"deductions":2500.5,"net":27500,
          "paid_on":"2024-03-05T18:45:00"})"));
  EXPECT_EQ(payment.employeeName, u"Employee"_s);
  EXPECT_EQ(payment.deductions, 2'500);
  EXPECT_EQ(payment.toJson()["paid_on"], "2024-03-05");
  EXPECT_EQ(payment.toJson()["employee"], Json({{"name", "Employee"}}));
  EXPECT_EQ(SalaryPayment::fromJson(payment.toJson()).paidOn, DateTime::local(2024, 3, 5));

  EXPECT_EQ(Designation::fromJson(Json::parse(R"({"id":2,"name":"Technician"})")).employeesCount, 0);
}

TEST(HrmRecords, AValueOfTheWrongKindFailsTheRead) {
  const char* bad[] = {
      R"({"id":"17"})",
      R"({"id":1,"monthly_salary":"25000"})",
      R"({"id":1,"designation":"Technician"})",
      R"({"id":1,"is_active":"yes"})",
  };
  for (const char* text : bad) EXPECT_THROW(Employee::fromJson(Json::parse(text)), JsonTypeError) << text;
  EXPECT_THROW(SalaryPayment::fromJson(Json::parse(R"({"id":1,"employee_id":4,"month":3,"year":2024,"gross":1})")),
               JsonTypeError);
}

TEST(HrmRecords, APaymentDateThatIsNoDateIsTheMomentOfReading) {
  const SalaryPayment payment = SalaryPayment::fromJson(
      Json::parse(R"({"id":1,"employee_id":4,"month":3,"year":2024,"gross":1,"deductions":0,"net":1,"paid_on":null})"));
  EXPECT_LE(payment.paidOn, Clock::now());
  EXPECT_GT(payment.paidOn, Clock::now().addDays(-1));
}

}  // namespace
}  // namespace kelvaro
