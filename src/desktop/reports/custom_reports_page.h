#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>
#include <vector>

#include "documents/actions/document_request.h"
#include "modules/reports/custom/custom_reports_controller.h"
#include "platform/signal.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

class UserPrompts;

namespace ui {
class DropdownInput;
class PartHolder;
class PushButton;
class TableCardView;
}  // namespace ui

/// The rows of a custom report's result, each cell written when it is painted.
class CustomReportRows final : public QAbstractTableModel {
public:
  /// `result` must outlive the model, or be replaced first.
  void show(const ReportResult* result);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  const ReportResult* result_ = nullptr;
};

/// The page of "/reports/custom", on which a user builds a report of their own: a source, filters, columns and a
/// sort; the generated rows in a table that can be printed; and saved reports to run again. What it shows lives in
/// its controller; on each change it redraws only the parts that changed, so the name field keeps its caret and the
/// focus stays where it was.
class DesktopCustomReportsPage final : public QWidget {
public:
  /// `prompts` must outlive the page. Documents open through `open`, or over the program's window when none is given.
  DesktopCustomReportsPage(std::unique_ptr<CustomReportsController> controller, UserPrompts& prompts,
                           documents::DocumentOpener open = {}, QWidget* parent = nullptr);
  ~DesktopCustomReportsPage() override;

  CustomReportsController& controller() const { return *controller_; }
  ui::DropdownInput* sourceInput() const { return source_; }
  ui::DropdownInput* sortInput() const { return sort_; }
  ui::DropdownInput* directionInput() const { return direction_; }
  QLineEdit* nameEdit() const { return name_; }
  ui::PushButton* saveButton() const { return save_; }
  ui::PushButton* addFilterButton() const { return addFilter_; }
  ui::PushButton* generateButton() const { return generate_; }
  ui::PushButton* resetButton() const { return reset_; }
  /// Null while there is no result.
  ui::TableCardView* resultTable() const { return table_; }
  ui::PushButton* printButton() const { return print_; }
  const CustomReportRows& rows() const { return rows_; }

  /// Opens the add-filter dialog for the source of the report being edited.
  void addFilter();
  /// Offers the result as a document; asks for "reports.export" first.
  void print();
  /// Saves the report being edited; a failed write is shown and changes nothing.
  void save();
  /// Deletes a saved report; a failed write is shown and changes nothing.
  void remove(const ReportQuery& query);
  /// Keeps one person-type filter, "customer" or "supplier"; none removes it.
  void setPersonType(const OptionalText& type);

private:
  void refresh();
  void showSource();
  void showFilters();
  void showColumns();
  void showSort();
  void showSaved();
  void showResult();

  std::unique_ptr<CustomReportsController> controller_;
  UserPrompts& prompts_;
  documents::DocumentOpener open_;
  CustomReportRows rows_;

  ui::DropdownInput* source_ = nullptr;
  ui::PartHolder* personType_ = nullptr;
  ui::PartHolder* filters_ = nullptr;
  ui::PartHolder* pills_ = nullptr;
  ui::DropdownInput* sort_ = nullptr;
  ui::DropdownInput* direction_ = nullptr;
  ui::PartHolder* saved_ = nullptr;
  QLineEdit* name_ = nullptr;
  ui::PushButton* save_ = nullptr;
  ui::PushButton* addFilter_ = nullptr;
  ui::PushButton* generate_ = nullptr;
  ui::PushButton* reset_ = nullptr;
  ui::PartHolder* result_ = nullptr;
  ui::TableCardView* table_ = nullptr;
  ui::PushButton* print_ = nullptr;

  // What the parts show now, so that a change redraws only the parts it reaches.
  std::optional<ReportSource> shownSource_;
  std::optional<std::vector<ReportFilter>> shownFilters_;
  std::optional<QStringList> shownColumns_;
  std::optional<std::pair<OptionalText, bool>> shownSort_;
  std::optional<std::vector<std::pair<QString, QString>>> shownSaved_;
  std::optional<quint64> shownResult_;
  bool filling_ = false;
  Connection changed_;
};

}  // namespace kelvaro
