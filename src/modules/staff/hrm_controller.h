#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/state/screen_controller.h"
#include "data/models/hrm.h"

namespace kelvaro {

class UserPrompts;

/// An employee as the employee form gives them. Texts as typed; they are trimmed here.
struct EmployeeForm {
  std::optional<qint64> id;  ///< None for a new employee.
  QString name;
  QString phone;
  QString cnic;
  QString employmentType = employment::fullTime;
  std::optional<qint64> designationId;
  std::optional<DateTime> joiningDate;
  std::optional<qint64> monthlySalary;
  QString note;
};

/// One month's salary as the pay dialog gives it; the month paid for is the one selected.
struct SalaryForm {
  qint64 employeeId = 0;
  qint64 gross = 0;
  qint64 deductions = 0;
  qint64 accountId = 0;
  DateTime paidOn;
  QString note;
};

/// The HR page's employees, designations and one month's salaries, and every payroll change. All of it lives on
/// the shop's server: reads go through the outbox's read cache, writes through its queue, and each change is
/// applied here at once (from the server's answer, else from what was entered, under a temporary id for a new
/// record) and written back to the cache, so that it survives a reload until the server's next answer. A load or a
/// payment that ends after another month was chosen leaves the shown month alone. Nothing is posted to the cash
/// book. Held by a `std::shared_ptr`, which an operation keeps until it ends; UI thread only.
class HrmController : public ScreenController, public std::enable_shared_from_this<HrmController> {
public:
  /// The month and year are those of the clock's today. `prompts` must outlive the controller.
  explicit HrmController(UserPrompts& prompts);

  static inline const QString activeFilter = QStringLiteral("active");
  static inline const QString inactiveFilter = QStringLiteral("inactive");
  static inline const QString allFilter = QStringLiteral("all");

  const ListValue<Designation>& designations() const { return designations_; }
  /// The employees that pass the filter, in the server's order.
  const ListValue<Employee>& employees() const { return employees_; }
  /// Every employee loaded, whatever the filter.
  const std::vector<Employee>& allEmployees() const { return allEmployees_; }
  const FieldValue<qint64>& activeCount() const { return activeCount_; }
  const FieldValue<QString>& employeeFilter() const { return employeeFilter_; }
  const ListValue<SalaryAccount>& salaryAccounts() const { return salaryAccounts_; }
  /// The payments of the selected month; one made here goes first.
  const ListValue<SalaryPayment>& salaryHistory() const { return salaryHistory_; }
  const SetValue<qint64>& paidEmployeeIds() const { return paidEmployeeIds_; }
  const FieldValue<int>& salaryMonth() const { return salaryMonth_; }
  const FieldValue<int>& salaryYear() const { return salaryYear_; }
  /// The net paid in the selected month.
  const FieldValue<qint64>& monthTotal() const { return monthTotal_; }
  /// True while a save, a designation add or a payment is in flight.
  const FieldValue<bool>& isLoading() const { return isLoading_; }

  /// The three loads, started together; each time the page is shown.
  void open();
  QCoro::Task<> loadEmployees();
  QCoro::Task<> loadDesignations();
  QCoro::Task<> loadSalaries();

  /// "active", "inactive" or "all".
  void setEmployeeFilter(const QString& filter);
  /// Shows the month empty at once, then loads it.
  void setSalaryPeriod(int month, int year);

  /// True when saved or queued. Asks "hrm.create" for a new employee and "hrm.edit" for an edit.
  QCoro::Task<bool> saveEmployee(EmployeeForm form);
  /// Marks the employee as left; asks "hrm.delete".
  QCoro::Task<> deactivateEmployee(Employee employee);
  /// True when added or queued; asks "hrm.create".
  QCoro::Task<bool> addDesignation(QString name, QString description);
  /// Asks "hrm.delete"; the employees who held it lose it.
  QCoro::Task<> deleteDesignation(Designation designation);
  /// Records the salary for the selected month; true when recorded or queued. False, with nothing sent, without
  /// "hrm.pay_salary", when the employee is paid for that month already, or while a payment of theirs for it is
  /// still in flight.
  QCoro::Task<bool> paySalary(SalaryForm form);

  /// The read-cache key of a month's salaries: "hrm_salaries_2024_3".
  static QString salaryKey(int year, int month);

private:
  void applyFilter();
  /// The read cache of what is listed: the whole staff, the designations, or the month shown with a payment added.
  static void cacheEmployees(const std::vector<Employee>& all);
  static void cacheDesignations(const std::vector<Designation>& designations);
  void cacheSalaries(const QString& key, const SalaryPayment& added) const;
  /// The whole staff with the one saved through `form`, as the server answered or, when queued, as typed.
  std::vector<Employee> withSaved(const EmployeeForm& form, const std::optional<Json>& answer, qint64 tempId) const;
  /// The payment made through `form`, as the server answered or, when queued, as typed.
  SalaryPayment paymentOf(const SalaryForm& form, const std::optional<Json>& answer, qint64 tempId, int year,
                          int month) const;
  QString employeeName(qint64 id, const QString& otherwise) const;
  bool isSelected(int year, int month) const;
  /// Shows the server's reason for a refusal, or `fallback` as an error when nothing could be sent or queued.
  void error(const std::exception& failure, const QString& fallback);

  UserPrompts& prompts_;
  ListValue<Designation>& designations_;
  ListValue<Employee>& employees_;
  FieldValue<qint64>& activeCount_;
  FieldValue<QString>& employeeFilter_;
  ListValue<SalaryAccount>& salaryAccounts_;
  ListValue<SalaryPayment>& salaryHistory_;
  SetValue<qint64>& paidEmployeeIds_;
  FieldValue<int>& salaryMonth_;
  FieldValue<int>& salaryYear_;
  FieldValue<qint64>& monthTotal_;
  FieldValue<bool>& isLoading_;
  std::vector<Employee> allEmployees_;
  /// Employee, year and month of the payments in flight.
  std::set<std::tuple<qint64, int, int>> paying_;
};

}  // namespace kelvaro
