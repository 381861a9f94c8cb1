#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <optional>
#include <vector>

#include "data/models/expense_entry.h"
#include "platform/date_time.h"
#include "platform/signal.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

class ExpensesNotifier;
struct ExpensesState;
class UserPrompts;

namespace ui {
class DateInput;
class DropdownInput;
class PartHolder;
class PushButton;
class TableCardView;
}  // namespace ui

/// The expenses shown, as table rows.
class ExpenseRows final : public QAbstractTableModel {
public:
  enum Column { date, category, description, amount, actions, columnCount_ };

  void show(std::vector<ExpenseEntry> expenses);
  const ExpenseEntry& expenseAt(int row) const { return expenses_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<ExpenseEntry> expenses_;
};

/// The page of "/expenses": the week's, the month's and the shown expenses' totals, the list under the books'
/// filters (which outlive the page), a form that adds an expense and the share of each category in what is shown.
/// Every change goes through the books, which tell their own refusals. Works its figures out once per change of
/// the books or of the day while shown.
class DesktopExpensesPage final : public QWidget {
public:
  /// Both must outlive the page.
  DesktopExpensesPage(ExpensesNotifier& expenses, UserPrompts& prompts, QWidget* parent = nullptr);

  const ExpenseRows& rows() const { return rows_; }
  ui::TableCardView* table() const { return table_; }
  ui::DateInput* fromInput() const { return from_; }
  ui::DateInput* toInput() const { return to_; }
  ui::DropdownInput* categoryFilterInput() const { return categoryFilter_; }
  ui::PushButton* clearButton() const { return clear_; }
  QLineEdit* amountEdit() const { return amount_; }
  ui::DropdownInput* categoryInput() const { return category_; }
  ui::DateInput* dateInput() const { return date_; }
  QLineEdit* descriptionEdit() const { return description_; }
  ui::PushButton* addButton() const { return add_; }
  /// The category the form would save under: the one chosen, else the first; none while there is none.
  std::optional<QString> categoryChosen() const;

  void refresh();
  /// Saves the form as an expense; while there is no category at all, opens the add-category sheet instead.
  void add();
  void remove(int row);
  void print();
  /// Opens the add-category sheet; the form keeps its choice.
  void addCategory();

  /// The value of the form's last category item, which opens the add-category sheet: no name can equal it.
  static const QString addCategoryItem;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void showFilters(const ExpensesState& state);
  /// Shows the days and the category, folded behind "Filters", while it is open or one of them holds a choice.
  void showFolded();
  void showForm(const ExpensesState& state);
  void showShares(const std::vector<ExpenseEntry>& shown, Rupees total);
  /// The date the form saves: now, unless a day was picked.
  DateTime when() const;

  ExpensesNotifier& expenses_;
  UserPrompts& prompts_;
  ExpenseRows rows_;
  ui::PartHolder* figures_ = nullptr;
  ui::DateInput* from_ = nullptr;
  ui::DateInput* to_ = nullptr;
  ui::DropdownInput* categoryFilter_ = nullptr;
  ui::PartHolder* sort_ = nullptr;
  ui::PushButton* clear_ = nullptr;
  ui::PushButton* more_ = nullptr;
  bool filtersOpen_ = false;
  ui::TableCardView* table_ = nullptr;
  QLabel* shownTotal_ = nullptr;
  QLineEdit* amount_ = nullptr;
  ui::DropdownInput* category_ = nullptr;
  ui::DateInput* date_ = nullptr;
  QLineEdit* description_ = nullptr;
  ui::PushButton* add_ = nullptr;
  ui::PartHolder* shares_ = nullptr;
  std::optional<QString> chosenCategory_;
  std::optional<QDate> pickedDay_;
  bool filling_ = false;
  Connection newDay_;
};

}  // namespace kelvaro
