#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/table.h"

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelvaro::ui {

class DateInput;
class PushButton;
class ResponsiveRowView;

/// The outlined "Filters" button beside a list's search: it turns `open` over and runs `refresh`, which shows or
/// hides the days and drop-downs folded behind it. `open` must outlive the button.
PushButton* filtersToggle(bool& open, std::function<void()> refresh);

/// A register of records: the page header with its actions, the key figures, a bar of filters, the table with the
/// count of its rows below it, and an empty state in its place while it has no rows; a side column may stand beside
/// the table. The page that holds it sets the figures, the count and the empty state at each refresh; texts are
/// translated by that page.
///
/// Every register's filter bar reads the same way: the search box, the two day fields, the page's own controls, the
/// sort, then "Clear" while a filter is active. A part left without its text or handler is left out.
class RegisterView : public QWidget {
public:
  /// The first and last day shown; each change reports both, none for an empty field.
  struct Days {
    QString fromLabel;
    QString toLabel;
    std::function<void(std::optional<QDate> from, std::optional<QDate> to)> onChange;
  };
  /// The standard control of the four list orders.
  struct Sort {
    std::function<void(const ListSort&)> onChange;
    ListSort current;
    SortLook look = SortLook::pill;
  };

  /// The parts most registers take: each writes what was chosen into the page's filter, then runs `refresh`. The
  /// filter must outlive the register.
  static SearchField searchInto(QString hint, QString& text, std::function<void()> refresh);
  static Days daysInto(QString fromLabel, QString toLabel, std::optional<QDate>& from, std::optional<QDate>& to,
                       std::function<void()> refresh);
  static Sort sortInto(ListSort& sort, std::function<void()> refresh, SortLook look = SortLook::pill);

  struct Parts {
    QString title;
    QString subtitle;
    Icon icon = Icon::receipt;
    std::vector<QWidget*> actions;
    /// Left out while its hint is empty.
    SearchField search;
    /// Left out while `fromLabel` is empty.
    Days days;
    /// The page's own controls, in order, between the days and the sort.
    std::vector<QWidget*> filters;
    /// Left out without a handler.
    Sort sort;
    std::function<void()> onClear;
    /// Laid out under the bar, as the status chips of a register.
    QWidget* underFilters = nullptr;
    /// Laid out between the figures and the bar, as tabs that choose what the register holds.
    QWidget* aboveFilters = nullptr;
    TableCard table;
    /// Further cards under the table, in the same column: a second list, as the done part of a to-do list.
    std::vector<QWidget*> belowTable;
    /// A list of the page's own in place of the table, as cards over `listModel`, which must outlive the
    /// register: the empty state stands in its place while the model has no rows, the count below it.
    QWidget* list = nullptr;
    QAbstractItemModel* listModel = nullptr;
    /// A column beside the table from `sideBreakpoint` px of width, `sideWidth` wide, else below it: the form that
    /// adds a record to the register.
    QWidget* side = nullptr;
    int sideWidth = 420;
    int sideBreakpoint = 1000;
    /// Narrower than `sideBreakpoint`, the side stands above the table rather than below it.
    bool sideAbove = false;
    /// The header, the figures and the filters scroll with the rows in one column, rather than standing above
    /// them in a part of their own.
    bool oneColumn = false;
  };

  /// The header's "Print / Download" action, which prints the rows shown.
  static QWidget* printAction(std::function<void()> print);

  explicit RegisterView(Parts parts, QWidget* parent = nullptr);
  /// The register as the whole of `page`, which must have no layout yet.
  static RegisterView* fill(QWidget& page, Parts parts);

  /// The tiles above the table; the same figures as those shown leave the tiles as they are.
  void setFigures(std::vector<KpiItem> figures);
  /// The line under the title, shown as given.
  void setSubtitle(const QString& subtitle);
  /// Shows or hides the side column; the table takes its room while it is hidden.
  void setSideShown(bool shown);
  /// The line under the table, as given; none while it is empty.
  void setCount(const QString& text);
  void setEmptyState(const EmptyState& state);
  /// Offers "Clear" while a filter is active.
  void setFiltered(bool filtered);
  /// Empties the search box and the day fields without calling back: the page's own clearing.
  void resetFilters();

  /// Null for a part left out.
  QLineEdit* searchEdit() const { return search_; }
  DateInput* fromInput() const { return from_; }
  DateInput* toInput() const { return to_; }

  /// Null for a register with a list of its own.
  TableCardView* table() const { return table_; }
  PushButton* clearButton() const { return clear_; }
  QLabel* countLabel() const { return count_; }

private:
  /// Shows the folded days and drop-downs while "Filters" is open or one of them holds a choice.
  void showFolded();

  TableCardView* table_ = nullptr;
  PushButton* clear_ = nullptr;
  PushButton* more_ = nullptr;
  std::vector<QWidget*> folded_;
  bool filtersOpen_ = false;
  bool filtered_ = false;
  QLabel* count_ = nullptr;
  QLineEdit* search_ = nullptr;
  DateInput* from_ = nullptr;
  DateInput* to_ = nullptr;
  QVBoxLayout* figures_ = nullptr;
  std::optional<std::vector<KpiItem>> shownFigures_;
  QVBoxLayout* empty_ = nullptr;
  ResponsiveRowView* sideBySide_ = nullptr;
};

}  // namespace kelvaro::ui
