#pragma once

#include <QAbstractButton>
#include <QAbstractListModel>
#include <functional>
#include <vector>

#include "modules/reports/hub/hub_catalogue.h"
#include "modules/reports/hub/hub_table.h"
#include "ui/feedback/dialog_frame.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

class LedgerPerson;

namespace ui {
class CheckRowView;
class TableView;
}  // namespace ui

/// A report in the list: its icon, its title in bold, two lines of its description and a chevron; blue while it is
/// the report shown.
class ReportTile final : public QAbstractButton {
public:
  ReportTile(const HubReport& report, bool selected, QWidget* parent = nullptr);

  const QString& reportId() const { return id_; }
  bool isHighlighted() const { return selected_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString id_;
  QString title_;
  QString description_;
  QString icon_;
  bool selected_;
  // The title and the description's two lines as cut for the width they were last painted at.
  qreal cutFor_ = -1;
  QString cutTitle_;
  QString firstLine_;
  QString secondLine_;
};

/// The reports grouped by kind under their headings, in one scrolling list, "Reports" above them when asked; a
/// group with no report gets no heading. A tap on a tile runs `onSelect` with its report's id.
QWidget* reportList(const std::vector<const HubReport*>& reports, const QString& selectedId, bool showHeader,
                    std::function<void(const QString& id)> onSelect);

/// "Columns": a tick per column of the raw table, ticked while shown; at least one stays ticked. "Show all" and
/// "Done" close it with the set to keep.
class ReportColumnsDialog final : public ui::DialogFrame {
public:
  ReportColumnsDialog(const std::vector<HubColumn>& columns, std::vector<int> hidden, QWidget* parent = nullptr);

  /// The hidden columns the dialog closed with.
  const std::vector<int>& hidden() const { return hidden_; }
  ui::CheckRowView* row(int column) const { return rows_.at(static_cast<std::size_t>(column)); }
  ui::PushButton* showAllButton() const { return showAll_; }

private:
  std::vector<int> hidden_;
  std::vector<ui::CheckRowView*> rows_;
  ui::PushButton* showAll_ = nullptr;
};

/// "Filter: <column>": one text box that starts with the column's filter; "Clear" closes it with an empty text.
class ReportFilterColumnDialog final : public ui::DialogFrame {
public:
  ReportFilterColumnDialog(const HubColumn& column, const QString& current, QWidget* parent = nullptr);

  QString text() const;
  QLineEdit* edit() const { return edit_; }
  ui::PushButton* clearButton() const { return clear_; }

private:
  QLineEdit* edit_ = nullptr;
  ui::PushButton* clear_ = nullptr;
  bool cleared_ = false;
};

/// The people of the party picker that match its search, each as its name over "Customer" or "Supplier" and the
/// phone.
class PartyRows final : public QAbstractListModel {
public:
  explicit PartyRows(std::vector<const LedgerPerson*> parties);

  void search(const QString& text);
  const LedgerPerson& personAt(int row) const { return *shown_.at(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<const LedgerPerson*> parties_;
  std::vector<const LedgerPerson*> shown_;
};

/// "Choose customer or supplier": a search by name or phone over the snapshot's parties; a tap closes it with the
/// party's key.
class PartyPickerDialog final : public ui::DialogFrame {
public:
  PartyPickerDialog(std::vector<const LedgerPerson*> parties, QWidget* parent = nullptr);

  /// The key chosen; empty until one is.
  const QString& chosen() const { return chosen_; }
  QLineEdit* searchEdit() const { return search_; }
  ui::TableView* list() const { return list_; }
  const PartyRows& rows() const { return rows_; }

private:
  PartyRows rows_;
  QLineEdit* search_ = nullptr;
  ui::TableView* list_ = nullptr;
  QLabel* none_ = nullptr;
  QString chosen_;
};

/// "Sort by": a bottom sheet with one entry per raw column, the sorted one marked with its arrow. Gives the chosen
/// column, or -1 when the sheet is dismissed.
QCoro::Task<int> askSortColumn(QWidget* over, std::vector<HubColumn> columns, std::optional<int> sorted,
                               bool ascending);

}  // namespace kelvaro
