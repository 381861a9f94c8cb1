#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <utility>
#include <vector>

namespace kelvaro::ui {

/// The rows of a table as a model: a list of `Row` values with a fixed number of columns. A table's own model
/// derives from it and says only what each cell holds (`data`).
template <class Row>
class TableRows : public QAbstractTableModel {
public:
  explicit TableRows(int columns) : columns_(columns) {}

  /// Shows `rows` in place of the rows before.
  void showRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const Row& rowAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  const std::vector<Row>& allRows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }

protected:
  /// Whether `index` names a cell of a row that is there.
  bool holds(const QModelIndex& index) const { return index.isValid() && index.row() < rowCount(); }

private:
  int columns_;
  std::vector<Row> rows_;
};

}  // namespace kelvaro::ui
