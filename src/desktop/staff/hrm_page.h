#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>
#include <vector>

#include "data/models/hrm.h"
#include "platform/signal.h"

namespace kelvaro {

class HrmController;
class RolesController;
class UserPrompts;

namespace ui {
class ChipView;
class DropdownInput;
class PartHolder;
class TableCardView;
}  // namespace ui

/// The employees of the employees tab.
class EmployeeRows final : public QAbstractTableModel {
public:
  enum Column { name, designation, type, joined, salary, actions, columnCount_ };

  void show(std::vector<Employee> employees);
  const Employee& employeeAt(int row) const { return employees_.at(static_cast<size_t>(row)); }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<Employee> employees_;
};

/// The active employees of the salaries tab, each paid for the month or not.
class SalaryRows final : public QAbstractTableModel {
public:
  enum Column { name, salary, status, actions, columnCount_ };

  void show(std::vector<Employee> employees, std::vector<qint64> paid);
  const Employee& employeeAt(int row) const { return employees_.at(static_cast<size_t>(row)); }
  bool isPaid(int row) const;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<Employee> employees_;
  std::vector<qint64> paid_;
};

/// The payments of the month shown.
class PaymentRows final : public QAbstractTableModel {
public:
  enum Column { employee, month, paidOn, net, columnCount_ };

  void show(std::vector<SalaryPayment> payments);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<SalaryPayment> payments_;
};

/// The page of "/hrm": employees, designations, roles and salaries, a tab each. Amounts are written to the rupee
/// whatever the amount format. The three loads run each time the page is shown; the tab, the filter and the month
/// stay while the page lives.
class DesktopHrmPage final : public QWidget {
public:
  /// `roles` and `prompts` must outlive the page.
  DesktopHrmPage(std::shared_ptr<HrmController> hrm, RolesController& roles, UserPrompts& prompts,
                 QWidget* parent = nullptr);

  enum Tab { employeesTab, designationsTab, rolesTab, salariesTab };
  Tab tab() const { return tab_; }
  void showTab(Tab tab);

  HrmController& hrm() const { return *hrm_; }
  const EmployeeRows& employeeRows() const { return employeeRows_; }
  const SalaryRows& salaryRows() const { return salaryRows_; }
  const PaymentRows& paymentRows() const { return paymentRows_; }
  ui::DropdownInput* monthInput() const { return month_; }
  ui::DropdownInput* yearInput() const { return year_; }

  void refresh();
  /// What the rows' buttons do.
  void editEmployee(int row);
  void pay(int row);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void showEmployeesTab();
  void showDesignationsTab();
  void showRolesTab();
  void showSalariesTab();

  std::shared_ptr<HrmController> hrm_;
  RolesController& roles_;
  UserPrompts& prompts_;
  Tab tab_ = employeesTab;
  EmployeeRows employeeRows_;
  SalaryRows salaryRows_;
  PaymentRows paymentRows_;
  ui::PartHolder* tabs_ = nullptr;
  QWidget* pages_[4] = {};
  ui::PartHolder* employeesHead_ = nullptr;
  ui::PartHolder* designations_ = nullptr;
  ui::PartHolder* roleCards_ = nullptr;
  ui::PartHolder* total_ = nullptr;
  ui::DropdownInput* month_ = nullptr;
  ui::DropdownInput* year_ = nullptr;
  bool filling_ = false;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
