/*
 * Holds the figures of the expense pages and carries out their writes. Reads go through state(),
 * which compares the shop, the branch and the revisions of two boxes with what it last loaded and
 * reloads just the part that is out of date. Filters and order live in the cached state, and
 * filteredExpenses() applies them anew at each call. Adding and deleting an expense check the
 * permission and the date lock first, write in one commit and trigger the sync after it. Views
 * learn of changes through changed_ and then read state() again.
 */
#include "modules/expenses/expenses_notifier.h"

#include <QHash>
#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/expenses/deleted_expense_ids.h"
#include "core/expenses/expense_list.h"
#include "core/format/labels.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/branches/expense_branch.h"
#include "modules/products/catalog_lists.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

/// A whole number above 0 of at most as many digits as a typed amount may have; none for anything else.
std::optional<Rupees> amountOf(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty() || text.size() > maxAmountDigits) return std::nullopt;
  // Checked digit by digit because toLongLong alone would also take a sign: "+5" and "-5" end
  // here, as do "12.5" and "1,000".
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  // A number too large for the type comes back from toLongLong as 0, so it is refused together
  // with real zeros such as "000".
  const Rupees amount = text.toLongLong();
  return amount > 0 ? std::optional(amount) : std::nullopt;
}

bool containsIgnoringCase(const QStringList& names, const QString& name) {
  return names.contains(name, Qt::CaseInsensitive);
}

Rupees sumOf(const std::vector<ExpenseEntry>& expenses) {
  Rupees total = 0;
  for (const ExpenseEntry& expense : expenses) total += expense.amount;
  return total;
}

}  // namespace

std::vector<ExpenseEntry> ExpensesState::filteredExpenses() const {
  std::vector<ExpenseEntry> kept;
  for (const ExpenseEntry& expense : expenses) {
    // The start is compared as a moment, the end by its local day. With an end of the 10th at
    // 00:00, an expense of the 10th at 18:00 has the same day number and stays, while one of the
    // 11th is left out.
    if (filterFrom && filterTo &&
        (expense.date < *filterFrom || expense.date.toLocal().dayNumber() > filterTo->toLocal().dayNumber())) {
      continue;
    }
    if (categoryFilter != allCategories && expense.category != categoryFilter) continue;
    kept.push_back(expense);
  }
  // load() has already put the expenses newest first and the loop above keeps their order, so the
  // default order needs no sorting.
  if (sort == ListSort::dateNewest) return kept;
  return sort.apply(
      kept, [](const ExpenseEntry& expense) { return expense.category + u' ' + orEmpty(expense.description); },
      [](const ExpenseEntry& expense) { return std::optional(expense.date); });
}

Rupees ExpensesState::filteredTotal() const {
  return sumOf(filteredExpenses());
}

std::vector<CategoryShare> ExpensesState::expensesByCategory() const {
  return sharesOf(filteredExpenses());
}

std::vector<CategoryShare> ExpensesState::sharesOf(const std::vector<ExpenseEntry>& shown) {
  const Rupees total = sumOf(shown);
  std::vector<CategoryShare> shares;
  // Maps a category to its index in shares. An index stays valid when push_back moves the vector's
  // elements, which a pointer would not. The lookup is case-sensitive, so "Fuel" and "fuel" make
  // two shares.
  QHash<QString, size_t> at;
  for (const ExpenseEntry& expense : shown) {
    auto found = at.constFind(expense.category);
    if (found == at.cend()) {
      found = at.insert(expense.category, shares.size());
      shares.push_back({expense.category, 0, 0});
    }
    shares[*found].total += expense.amount;
  }
  // Each percentage is rounded on its own, so they need not add up to 100: three categories of 50
  // each give 33, 33 and 33. A total of 0 is handled apart to avoid dividing by it.
  for (CategoryShare& share : shares) share.pct = total == 0 ? 0 : int(shareOf(share.total, 100, total));
  stableSort(shares, [](const CategoryShare& a, const CategoryShare& b) { return a.total > b.total; });
  return shares;
}

Rupees ExpensesState::totalThisWeek() const {
  const DateTime today = Clock::today();
  // Weekdays count from Monday as 1: a Wednesday gives 1 - 3 = -2 days, a Monday gives 0.
  const DateTime monday = today.addDays(1 - today.weekday());
  Rupees total = 0;
  for (const ExpenseEntry& expense : expenses) total += expense.date >= monday ? expense.amount : 0;
  return total;
}

Rupees ExpensesState::totalThisMonth() const {
  const DateTime today = Clock::today();
  Rupees total = 0;
  for (const ExpenseEntry& expense : expenses) {
    // The month is judged in local time, like today's. The year is compared too, or the same month
    // of an earlier year would be counted.
    const DateTime date = expense.date.toLocal();
    if (date.year() == today.year() && date.month() == today.month()) total += expense.amount;
  }
  return total;
}

ExpensesNotifier::ExpensesNotifier(DovraService& dovra, const ExpenseList& expenses, const Observable<QString>& shopId,
                                   UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra), list_(expenses), shopId_(shopId), prompts_(prompts), sync_(sync) {
  // The subscriptions only pass the signal on; nothing is loaded until a listener calls state().
  const auto notify = [this](std::span<const BoxEvent>) { changed_.notify(); };
  for (const BoxBase* box : std::initializer_list<const BoxBase*>{
           &dovra.box(boxes::expenses), &dovra.box(boxes::shopExtras), &dovra.box(boxes::settings)}) {
    watching_.push_back(box->changed().connect(notify));
  }
  watching_.push_back(shopId_.changed().connect([this] { changed_.notify(); }));
}

// Two checks guard the cache. A new shop or branch replaces the whole state, while new box
// revisions replace the expenses alone, so an expense arriving by sync leaves the chosen filters
// in place. On the first call scope_ is empty and the full load runs.
const ExpensesState& ExpensesNotifier::state() const {
  auto scope = std::pair(shopId_.value(), Branches::currentId(dovra_));
  if (scope_ != scope) {
    state_ = ExpensesState{.categories = loadCategories()};
    scope_ = std::move(scope);
    // Switching the shop need not change any box. Without this reset the revisions would still
    // match and the expenses just emptied would stay empty.
    loadedFrom_.reset();
  }
  BoxRevisions sources{&dovra_.box(boxes::expenses), &dovra_.box(boxes::shopExtras)};
  if (loadedFrom_ != sources) {
    state_.expenses = load();
    loadedFrom_ = std::move(sources);
  }
  return state_;
}

std::vector<ExpenseEntry> ExpensesNotifier::load() const {
  std::vector<ExpenseEntry> mine;
  for (const ExpenseEntry* expense : list_.ofShop(shopId_.value())) mine.push_back(*expense);
  mine = ExpenseBranch::scoped(dovra_, mine);
  stableSort(mine, [](const ExpenseEntry& a, const ExpenseEntry& b) { return a.date > b.date; });
  return mine;
}

QStringList ExpensesNotifier::loadCategories() const {
  QStringList categories = Settings(dovra_.box(boxes::settings)).get(setting::expenseCategories);
  // The names from the settings come first and win: with "Food" there and "food" and "Fuel" in the
  // shop's list, the result is "Food", "Fuel".
  for (const QString& name : CatalogLists::names(dovra_, shopId_.value(), CatalogKind::expense)) {
    if (!containsIgnoringCase(categories, name)) categories.push_back(name);
  }
  return categories;
}

void ExpensesNotifier::saveCategories(const QStringList& categories) {
  state();
  // Written first: a failed write leaves the list shown as stored.
  Settings(dovra_.box(boxes::settings)).put(setting::expenseCategories, categories);
  state_.categories = categories;
  changed_.notify();
}

bool ExpensesNotifier::add(const QString& amountText, const QString& category, DateTime date,
                           const QString& description) {
  if (Access::deny(permission::expensesCreate, prompts_)) return false;
  const QString& shopId = shopId_.value();
  if (const Result<> open = DateLock(dovra_).check(shopId, date); !open) {
    prompts_.error(open.error().title, open.error().message);
    return false;
  }
  const auto amount = amountOf(amountText);
  if (!amount) {
    prompts_.error("error"_tr, "validatorPriceInvalid"_tr);
    return false;
  }
  const ExpenseEntry expense = ExpenseEntry::create(shopId, *amount, category, trimmedOrNone(description), date);
  // The expense and its branch tag share one commit, so neither is stored without the other.
  dovra_.dovra().commit([&] {
    dovra_.box(boxes::expenses).put(expense.id, expense.toMap());
    ExpenseBranch::stamp(dovra_, sync_, shopId, expense.id);
  });
  sync_.triggerSync();
  prompts_.success("expenseAddedTitle"_tr,
                   "expenseAddedMsg"_tr.trParams({{"amount", *amount}, {"category", expenseCategoryLabel(category)}}));
  return true;
}

bool ExpensesNotifier::remove(const QString& expenseId) {
  if (Access::deny(permission::expensesDelete, prompts_)) return false;
  // Searched in the whole list, not just the shop shown, so that the lock and the deletion below
  // go by the expense's own shop.
  const auto found = std::ranges::find(list_.all(), expenseId, &ExpenseEntry::id);
  const bool readable = found != list_.all().end();
  // Deleting an expense of a locked day would change that period's profit and cash.
  if (readable) {
    if (const Result<> open = DateLock(dovra_).check(found->shopId, found->date); !open) {
      prompts_.error(open.error().title, open.error().message);
      return false;
    }
  }
  // An expense missing from the list has no shop or date to go by: the lock check is passed over
  // and the deletion is noted under the shop shown.
  const QString shopId = readable ? found->shopId : shopId_.value();
  try {
    dovra_.dovra().commit([&] {
      dovra_.box(boxes::expenses).remove(expenseId);
      // Noted in the same commit as the removal, so the record cannot vanish here without its
      // deletion being queued.
      DeletedExpenseIds(dovra_, shopId).add(expenseId);
    });
  } catch (const std::exception&) {
    prompts_.error("error"_tr, "failedDeleteExpense"_tr);
    return false;
  }
  sync_.triggerSync();
  return true;
}

bool ExpensesNotifier::addCategories(const QStringList& names) {
  QStringList added;
  for (const QString& name : names) {
    const QString trimmed = name.trimmed();
    // Compared with the names accepted earlier in this call as well: "Fuel", " fuel " and "" add
    // "Fuel" alone.
    if (!trimmed.isEmpty() && !containsIgnoringCase(state().categories + added, trimmed)) added << trimmed;
  }
  if (added.isEmpty()) return true;
  const bool written = tellingFailure(prompts_, [&] {
    dovra_.dovra().commit([&] {
      // This already changes state_.categories inside the commit. If a later step throws, the
      // commit undoes the box but not that field, which is why a failure ends in
      // showStoredCategories().
      saveCategories(state().categories + added);
      for (const QString& name : added)
        (void)CatalogLists::add(dovra_, sync_, shopId_.value(), CatalogKind::expense, name);
    });
  });
  if (!written) showStoredCategories();
  return written;
}

void ExpensesNotifier::removeCategory(const QString& name) {
  QStringList categories = state().categories;
  if (categories.size() <= 1) return;
  categories.removeAll(name);
  const bool written = tellingFailure(prompts_, [&] {
    dovra_.dovra().commit([&] {
      saveCategories(categories);
      for (const CatalogItem& item : CatalogLists::items(dovra_, shopId_.value(), CatalogKind::expense)) {
        // The pick list is matched in any case, because loadCategories() merges it in: an own
        // entry "food" left behind would bring back a removed "Food" at the next load.
        if (item.isOwn() && item.name.compare(name, Qt::CaseInsensitive) == 0) {
          CatalogLists::remove(dovra_, sync_, *item.id);
        }
      }
    });
  });
  if (!written) showStoredCategories();
}

void ExpensesNotifier::showStoredCategories() {
  state();
  state_.categories = loadCategories();
  changed_.notify();
}

void ExpensesNotifier::setCategoryFilter(const QString& category) {
  // Applies a pending change of shop or branch first. Otherwise the next read would replace the
  // state and drop the filter set here. The other setters call state() for the same reason.
  state();
  state_.categoryFilter = category;
  changed_.notify();
}

void ExpensesNotifier::setRange(std::optional<DateTime> from, std::optional<DateTime> to) {
  state();
  state_.filterFrom = from;
  state_.filterTo = to;
  changed_.notify();
}

void ExpensesNotifier::clearRange() {
  state();
  state_.filterFrom.reset();
  state_.filterTo.reset();
  changed_.notify();
}

void ExpensesNotifier::setSort(ListSort sort) {
  state();
  state_.sort = sort;
  changed_.notify();
}

}  // namespace kelvaro
