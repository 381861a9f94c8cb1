#pragma once

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/models/hrm.h"

class QWidget;

namespace kelvaro {

class HrmController;

/// The HR page's dialogs. Each gathers what is typed, ignores an empty name or a missing gross or account, hands
/// the rest to the controller and closes once it reports success; refused, it stays open with what was typed.
/// Each returns once its dialog has closed.

/// A new employee, or `existing` to edit.
QCoro::Task<> showEmployeeDialog(QWidget* parent, std::shared_ptr<HrmController> hrm,
                                 std::optional<Employee> existing = {});
QCoro::Task<> showDesignationDialog(QWidget* parent, std::shared_ptr<HrmController> hrm);
/// The selected month's salary of `employee`, paid on the moment the dialog opened.
QCoro::Task<> showPayDialog(QWidget* parent, std::shared_ptr<HrmController> hrm, Employee employee);

}  // namespace kelvaro
