#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "modules/reports/custom/report_field_catalog.h"
#include "modules/reports/custom/report_query.h"
#include "ui/feedback/dialog_frame.h"

namespace kelvaro {

namespace ui {
class DateInput;
class DropdownInput;
class PartHolder;
class TextInput;
}  // namespace ui

/// The condition's label on the dialog and the chips, the same in every language: "is", ">=", "between", ...
QString reportOpLabel(ReportFilterOp op);

/// "Add filter": a field of the source, one of the conditions offered for its type, and the value in an input that
/// follows the type (a day for dates, the options by label, Yes or No, a whole number that may carry grouping
/// commas, free text); "between" takes a second value. What it gives holds the forms the engine reads: an ISO day,
/// plain digits, the option's stored value, "true" or "false".
class ReportFilterDialog final : public ui::DialogFrame {
public:
  ReportFilterDialog(ReportSource source, bool seeCost, QWidget* parent = nullptr);

  ui::DropdownInput* fieldInput() const { return field_; }
  ui::DropdownInput* conditionInput() const { return condition_; }
  /// The value inputs of the chosen field and condition: the first, and the second of "between"; null while hidden.
  QWidget* valueInput() const { return value_; }
  QWidget* secondValueInput() const { return value2_; }

  const ReportField& chosenField() const { return *fields_.at(static_cast<size_t>(chosen_)); }
  ReportFilterOp chosenOp() const { return op_; }
  /// The filter as chosen, or none with the reason shown when a value cannot be read for the field's type.
  std::optional<ReportFilter> filter();

  /// Chooses the field and condition as the drop-downs would.
  void chooseField(const QString& key);
  void chooseOp(ReportFilterOp op);

private:
  void showConditions();
  void showValues();
  QWidget* valueInputFor(const ReportField& field, const QString& label);
  /// The stored form of what an input holds; none when it cannot be read.
  std::optional<QString> storedValue(QWidget* input) const;

  std::vector<const ReportField*> fields_;
  int chosen_ = 0;
  ReportFilterOp op_ = ReportFilterOp::equals;
  ui::DropdownInput* field_ = nullptr;
  ui::DropdownInput* condition_ = nullptr;
  ui::PartHolder* values_ = nullptr;
  QWidget* value_ = nullptr;
  QWidget* value2_ = nullptr;
};

/// Opens the dialog over `over` and waits for it: the filter to add, or none when cancelled.
std::optional<ReportFilter> askReportFilter(QWidget* over, ReportSource source, bool seeCost);

}  // namespace kelvaro
