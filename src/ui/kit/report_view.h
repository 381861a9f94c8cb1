#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/table.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

class QLabel;
class QLineEdit;
namespace kelvaro::ui {

class PartHolder;

/// The shape of a report page: the header with its icon in the report's colour and its actions, tabs that choose
/// what the report holds, the figure strip, a bar of filters (left out when it has no part), and the report's
/// tables, each in a card with a heading, controls beside the heading, a totals row in the table's columns and an
/// empty state in place of the rows while there are none; notes may follow in cards. A table's header and totals
/// row stay in sight while its rows scroll under them. The page sets the figures,
/// the rows, the footers and the empty states at each refresh; texts are translated by the page.
class ReportView : public QWidget {
public:
  /// One table of the report.
  struct Panel {
    /// Left out with its line and controls while empty.
    QString heading;
    QString line;
    /// At the heading's end: a drop-down that chooses what the table covers.
    std::vector<QWidget*> controls;
    TableCard table;
  };

  struct Parts {
    QString title;
    QString subtitle;
    Icon icon = Icon::insights;
    QColor colour = QColor(colour::primary);
    std::vector<QWidget*> actions;
    /// Above the figures: chips that choose the side of the report.
    QWidget* tabs = nullptr;
    /// The bar's search box, left out while its hint is empty.
    SearchField search;
    /// The bar's own controls after the search, the sort among them.
    std::vector<QWidget*> filters;
    /// Under the bar: filter chips.
    QWidget* chips = nullptr;
    std::vector<Panel> panels;
    /// Cards under the tables.
    std::vector<QWidget*> notes;
  };

  explicit ReportView(Parts parts, QWidget* parent = nullptr);
  /// The report as the whole of `page`, which must have no layout yet.
  static ReportView* fill(QWidget& page, Parts parts);

  /// The tiles of the strip; the same figures as those shown leave the tiles as they are.
  void setFigures(std::vector<KpiItem> figures);
  void setSubtitle(const QString& subtitle);
  /// Another title, subtitle and icon colour, as a report that switches sides.
  void setTitles(const QString& title, const QString& subtitle, QColor colour);
  /// The line under a table's heading; none hides it.
  void setHeadingLine(const QString& line, int panel = 0);
  void setEmptyState(const EmptyState& state, int panel = 0);
  /// A grey line, centred, in place of the rows.
  void setEmptyText(const QString& text, int panel = 0);
  /// The totals row's texts, one per column; none hides it.
  void setFooter(std::vector<QString> cells, int panel = 0);

  TableCardView* table(int panel = 0) const { return panels_.at(size_t(panel)).card; }
  const std::vector<QString>& footer(int panel = 0) const;
  /// Null without a search.
  QLineEdit* searchEdit() const { return search_; }

private:
  struct Shown {
    TableCardView* card = nullptr;
    PartHolder* empty = nullptr;
    QLabel* line = nullptr;
  };

  std::vector<Shown> panels_;
  PartHolder* figures_ = nullptr;
  std::optional<std::vector<KpiItem>> shownFigures_;
  QLineEdit* search_ = nullptr;
};

}  // namespace kelvaro::ui
