#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include <QCoro/QCoroTask>

#include "platform/signal.h"

class QLineEdit;
class QVBoxLayout;

namespace kelvaro {

class ExpensesNotifier;

namespace ui {
class PartHolder;
}

/// The sheet that adds expense categories: the catalogue's names that the shop does not list yet, to pick from in
/// any number, and a name of the user's own. Writes nothing itself: "Add" hands the picked names, in the order
/// picked, and then the typed one to the notifier, which passes over blank and listed names and adds the rest in one
/// write.
class AddExpenseCategorySheet final : public QWidget {
public:
  explicit AddExpenseCategorySheet(ExpensesNotifier& expenses, QWidget* parent = nullptr);

  /// The catalogue's names that are not among the categories, in catalogue order.
  QStringList candidates() const;
  const QStringList& picked() const { return picked_; }
  /// Picks a candidate, or drops it again when it is picked.
  void toggle(const QString& name);
  void setTyped(const QString& text);
  bool canAdd() const;
  /// Adds the picked names, then the typed one; false, with none of them added, when the write failed.
  bool save();
  /// Told whether "Add" may be pressed, at once and after every change of the choice.
  void onAddable(std::function<void(bool)> handler);

private:
  void refresh();

  ExpensesNotifier& expenses_;
  QStringList picked_;
  ui::PartHolder* chips_ = nullptr;
  QLineEdit* typed_ = nullptr;
  std::function<void(bool)> addable_;
  Connection changed_;
};

/// Opens the add-category sheet over `over`'s window; done when it closes, true when something was added.
QCoro::Task<bool> showAddExpenseCategory(QWidget* over, ExpensesNotifier& expenses);

/// The expense categories as removable chips, with a button to the catalogue and a field for a name of one's own.
/// The last name cannot be taken off, so its chip has no close mark.
class ExpenseCategoriesPanel final : public QWidget {
public:
  explicit ExpenseCategoriesPanel(ExpensesNotifier& expenses, QWidget* parent = nullptr);

  /// Adds the typed name and empties the field; a name whose write failed stays typed.
  void add();

private:
  void refresh();

  ExpensesNotifier& expenses_;
  ui::PartHolder* chips_ = nullptr;
  QLineEdit* typed_ = nullptr;
  Connection changed_;
};

}  // namespace kelvaro
