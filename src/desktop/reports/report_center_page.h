#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "modules/reports/report_center.h"
#include "platform/signal.h"
#include "ui/kit/table.h"

class QLabel;

namespace kelvaro {

class LedgerPerson;
class UserPrompts;

namespace ui {
class PartHolder;
class PushButton;
}  // namespace ui

/// The cells of a report's shown table, as the painted table and the phone cards read them.
class HubTableRows final : public QAbstractTableModel {
public:
  void show(HubTable table);
  const HubTable& table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  HubTable table_;
};

/// What the report centre reads and opens through; each must outlive the page.
struct ReportCenterSources {
  UserPrompts& prompts;
  /// The shop's snapshot as it stands: the same one while nothing it reads has changed.
  ReportCenter::Loader load;
  /// Makes the person the one the person ledger page shows.
  std::function<void(const LedgerPerson&)> selectPerson;
  /// Opens a document's actions; over the page's window when none is given.
  documents::DocumentOpener open;
};

/// The page of "/reports/center": every report of the hub with its window, parameters and view, its table, the
/// record behind a row, and the report as a PDF or a workbook. It writes nothing. It keeps the user's choices while
/// it lives; its snapshot is taken again when it is shown after a change, on Refresh, on a branch switch and on a
/// new day, and it follows no change while shown. From 900 px of its own width it shows the list of reports beside
/// the viewer; narrower, in the shell, the list or the viewer; outside the shell, the phone screens.
class ReportCenterPage final : public QWidget {
public:
  explicit ReportCenterPage(ReportCenterSources sources, QWidget* parent = nullptr);
  ~ReportCenterPage() override;

  ReportCenter& state() { return state_; }
  enum class Layout { wide, narrow, phone };
  Layout layout() const { return layout_; }

  /// The report chosen in the list; the preset follows it as the list's rule says.
  void select(const QString& id);
  /// Back to the list, in the narrow layouts.
  void backToList();
  void choose(ReportPreset preset);
  /// Takes the snapshot afresh and shows the report again.
  void refresh();
  void setSearch(const QString& text);
  /// A press on a column's title: a new column sorts up, the sorted one down, then unsorted.
  void sortBy(int rawColumn);
  void clearFilters();
  void setGrouping(const QString& grouping);
  void setCategory(const OptionalText& category);
  void setInStockOnly(bool on);

  /// Makes the shown report's table off the UI thread and shows it, unless a newer run or the page's end came
  /// first.
  QCoro::Task<> runReport();
  /// The record behind the shown table's row, opened as its kind says; a row without one does nothing.
  QCoro::Task<> openRow(int row);
  QCoro::Task<> pickParty();
  QCoro::Task<> chooseColumns();
  QCoro::Task<> filterColumn(int rawColumn);
  QCoro::Task<> sortSheet();
  /// Both ask for "reports.export" first, then make the file off the UI thread, their button busy meanwhile; a
  /// newer press replaces an older one, and one whose page has gone shows nothing.
  QCoro::Task<> exportPdf();
  QCoro::Task<> exportExcel();
  /// The workbook of the shown table, in English.
  QByteArray workbookBytes();
  /// "Kelvaro_", the report's title, "_" and the time, made safe as a file name, before its extension.
  QString fileBase();

  /// The desktop table, the phone cards' table, and the model both read; null while not shown.
  ui::TableView* table() const { return table_; }
  const HubTableRows& rows() const { return rows_; }
  ui::PushButton* pdfButton() const { return pdf_; }
  ui::PushButton* excelButton() const { return excel_; }
  /// The rows line under the table.
  QString rowsLineText() const;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  /// Lays the page out again for its width and the state.
  void rebuild();
  /// After a change of the view: the table's rows, marks and totals, and what follows them.
  void showTable();
  Layout layoutFor(int width) const;
  /// Marks an export under way, or done, on its button.
  void showExporting(bool pdf, bool busy);

  QWidget* viewer(const HubReport& report, bool back);
  QWidget* controls(const HubReport& report);
  QWidget* actionButtons();
  QWidget* reportTable(const HubReport& report);
  QWidget* phoneList();
  QWidget* phoneViewer(const HubReport& report);
  QWidget* phoneCards();
  void showPhoneReports();

  ReportCenterSources sources_;
  ReportCenter state_;
  HubTableRows rows_;
  Layout layout_ = Layout::wide;
  bool built_ = false;

  ui::PartHolder* content_ = nullptr;
  ui::PartHolder* tablePart_ = nullptr;
  ui::TableView* table_ = nullptr;
  QPointer<ui::TableCardList> cards_;
  QWidget* clearFilters_ = nullptr;
  QLabel* rowsLine_ = nullptr;
  ui::PushButton* pdf_ = nullptr;
  ui::PushButton* excel_ = nullptr;
  ui::PartHolder* phoneReports_ = nullptr;
  quint64 pdfRun_ = 0;
  quint64 excelRun_ = 0;
  quint64 trendRun_ = 0;
  bool pdfBusy_ = false;
  bool excelBusy_ = false;
  Connection newDay_;
  std::vector<Connection> branch_;
};

}  // namespace kelvaro
