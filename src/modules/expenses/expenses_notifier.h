#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "data/box_revisions.h"
#include "data/models/expense_entry.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class ExpenseList;
class SyncTrigger;
class UserPrompts;

/// One category's part of the expenses shown.
struct CategoryShare {
  QString category;  ///< As stored, not translated.
  int pct = 0;       ///< Of the total shown, in whole percent, halves away from zero.
  Rupees total = 0;
  friend bool operator==(const CategoryShare&, const CategoryShare&) = default;
};

/// The shop's expenses in the branch shown, newest first, with the categories to choose from and the filters and
/// order of the expenses page.
struct ExpensesState {
  inline static const QString allCategories = u"all"_s;

  std::vector<ExpenseEntry> expenses;
  QStringList categories;
  /// The range counts only when both ends are set; `filterTo` takes in its whole day.
  std::optional<DateTime> filterFrom;
  std::optional<DateTime> filterTo;
  QString categoryFilter = allCategories;
  ListSort sort;

  std::vector<ExpenseEntry> filteredExpenses() const;
  Rupees filteredTotal() const;
  /// Largest total first.
  std::vector<CategoryShare> expensesByCategory() const;
  /// The same of expenses already filtered, for a page that holds them.
  static std::vector<CategoryShare> sharesOf(const std::vector<ExpenseEntry>& shown);
  /// Of all the expenses, not only those shown: from Monday 00:00 of this week on (later days included), and of
  /// this calendar month.
  Rupees totalThisWeek() const;
  Rupees totalThisMonth() const;
};

/// The one place through which the expense pages read, filter, add and delete expenses and edit the categories.
/// Other readers of the "expenses" box read it themselves. A refusal is told through `prompts`, with nothing written.
class ExpensesNotifier {
public:
  /// All must outlive the notifier.
  ExpensesNotifier(DovraService& dovra, const ExpenseList& expenses, const Observable<QString>& shopId,
                   UserPrompts& prompts, SyncTrigger& sync);

  /// Reloaded when next read after a change of the expenses or their branch tags; a change of shop or branch
  /// starts afresh: categories read again, every filter cleared and newest first.
  const ExpensesState& state() const;
  const Signal<>& changed() const { return changed_; }

  /// Records an expense of the amount typed, a whole number above 0, under the category chosen, tagged with the
  /// branch shown. False when refused: the role, a locked date (told before a wrong amount), or the amount.
  bool add(const QString& amountText, const QString& category, DateTime date, const QString& description);
  /// Deletes the expense and queues its deletion for the server. Nothing when refused: the role, or a locked date.
  /// A failed write is told as "Failed to delete expense". True when it was deleted.
  bool remove(const QString& expenseId);

  /// Adds a name without surrounding blanks at the end, unless it is blank or listed in any case, also to the
  /// shop's pick list that travels with the sync.
  void addCategory(const QString& name) { addCategories({name}); }
  /// As `addCategory` for each name in turn, all in one write: one that fails is told and adds none of them. False
  /// then, else true.
  bool addCategories(const QStringList& names);
  /// Takes the name off, unless it is the last one; expenses of that category keep it.
  void removeCategory(const QString& name);

  void setCategoryFilter(const QString& category);
  /// Either end may be empty: a range with one end set is kept, and filters nothing until the other is set.
  void setRange(std::optional<DateTime> from, std::optional<DateTime> to);
  void clearRange();
  void setSort(ListSort sort);

private:
  std::vector<ExpenseEntry> load() const;
  QStringList loadCategories() const;
  /// After a failed write, whose commit put the stored list back.
  void showStoredCategories();
  void saveCategories(const QStringList& categories);

  DovraService& dovra_;
  const ExpenseList& list_;
  const Observable<QString>& shopId_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  Signal<> changed_;
  std::vector<Connection> watching_;

  mutable ExpensesState state_;
  mutable std::optional<std::pair<QString, OptionalText>> scope_;
  mutable std::optional<BoxRevisions> loadedFrom_;
};

}  // namespace kelvaro
