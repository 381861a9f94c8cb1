#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "documents/builder/block.h"
#include "documents/builder/blocks.h"
#include "documents/builder/fonts.h"

namespace kelvaro::documents {

/// A cell: its text, and an optional second line in a second style (a name over its detail).
struct TableCell {
  QString text;
  std::optional<QString> detail = std::nullopt;
  std::optional<TextStyle> style = std::nullopt;  ///< In place of the row's style.
};

struct TableColumn {
  Width width = Width::weight(1);  ///< Fixed points, the widest cell's content, or a share of what is left.
  Qt::Alignment align = Qt::AlignLeft;
  Qt::Alignment headingAlign = Qt::AlignHCenter;
  /// Its body cells are short enough never to wrap (dates, numbers, amounts in a column wide enough): each counts
  /// as one line of the body's style, unmeasured, so that a long table lays out only the texts that may wrap.
  bool oneLine = false;
};

struct TableStyle {
  TextStyle heading{.size = 9, .bold = true, .color = Qt::white};
  QColor headingFill = QColor(0x15, 0x65, 0xC0);
  TextStyle body{.size = 8.5};
  TextStyle detail{.size = 7.5, .color = QColor(0x75, 0x75, 0x75)};
  TextStyle totals{.size = 9, .bold = true};
  QColor totalsFill = Qt::transparent;
  QColor zebra = Qt::transparent;  ///< The fill of every second body row.
  QColor grid = Qt::black;
  qreal gridWidth = 0;              ///< 0 draws no lines.
  bool rulesUnderRowsOnly = false;  ///< The grid is one line under each row, with no cell frames.
  QMarginsF padding{5, 5, 5, 5};    ///< Inside every cell.
  bool repeatHeading = true;        ///< On every page the table runs on to.
};

/// The body rows of a long table, made each time they are measured or painted rather than held, so that a table of
/// a hundred thousand rows keeps their heights alone. A row must come out the same every time it is asked for.
class TableRows {
public:
  virtual ~TableRows() = default;
  virtual std::size_t count() const = 0;
  virtual std::vector<TableCell> row(std::size_t index) const = 0;
};

struct TableContent {
  std::vector<TableColumn> columns;
  std::vector<QString> heading;  ///< Empty for no heading row.
  std::vector<std::vector<TableCell>> rows;
  std::shared_ptr<const TableRows> source;  ///< When set, the body rows in place of `rows`.
  std::vector<TableCell> totals;            ///< Empty for no totals row.
  TableStyle style;
};

/// A table that runs on over pages between rows. Laying it out costs time in proportion to its rows.
BlockPtr table(TableContent content);

}  // namespace kelvaro::documents
