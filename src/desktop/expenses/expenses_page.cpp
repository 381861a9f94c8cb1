/*
 * Draws the shop's expenses from the notifier's state and sends the user's changes back to it.
 * Filters, sorting, adding and deleting go to the notifier, and its change signal leads to
 * refresh(), which redraws the figures, filters, form, shares and rows from one reading of the
 * state. Of its own the page keeps the form's pending category and day, whether the filters are
 * unfolded, and filling_, which mutes the dropdown callbacks while their lists are refilled. The
 * constructor builds the widgets with empty lists; showEvent() has them filled.
 */
#include "desktop/expenses/expenses_page.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <exception>

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "data/money.h"
#include "desktop/app/app_documents.h"
#include "documents/expenses/expenses_list_document.h"
#include "l10n/app_trans.h"
#include "modules/expenses/expenses_notifier.h"
#include "platform/clock.h"
#include "ui/expenses/expense_categories.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/share_bar.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The same pattern writes the table's amounts and measures the width of their column, so a
// translation that lengthens it widens the column too.
QString money(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

/// As wide as a register's filters, each in its own width rather than stretched over the line.
constexpr int filterWidth = 200;

// The range filter holds moments, not days: a picked day goes in as its local midnight, and the
// toDay helpers turn it back by way of local time.
DateTime startOf(QDate day) {
  return DateTime::local(day.year(), day.month(), day.day());
}

}  // namespace

// The leading NUL is what sets it apart from typed names. The value is compared, not displayed:
// showForm() gives the item a label of its own.
const QString DesktopExpensesPage::addCategoryItem = QChar(0) + u"add-category"_s;

// Swaps the whole list inside a model reset, so that attached views drop their old indexes and ask
// for everything again. References got from expenseAt() end here, as the rows they point to are
// replaced.
void ExpenseRows::show(std::vector<ExpenseEntry> expenses) {
  beginResetModel();
  expenses_ = std::move(expenses);
  endResetModel();
}

// A valid parent is a cell, and the cells of a flat table have no children, which Qt expects to be
// told as 0.
int ExpenseRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(expenses_.size());
}

// columnCount_ stands last in the enum and so equals 5, one for each column the page gives its
// TableCard. The enum and that list must keep the same order.
int ExpenseRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// Chooses by column, then by role; a role the column does not answer ends in the empty QVariant at
// the bottom, which leaves the view to its default. Date and amount give raw numbers as sort keys
// because their display texts order wrongly: as text, PKR 9 comes after PKR 10.
QVariant ExpenseRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ExpenseEntry& shown = expenseAt(index.row());
  switch (index.column()) {
    case Column::date:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(shown.date);
      if (role == ui::TableRole::sortKey) return shown.date.microsecondsSinceEpoch();
      break;
    case Column::category:
      if (role == Qt::DisplayRole) return expenseCategoryLabel(shown.category);
      if (role == ui::TableRole::pillTone) return static_cast<int>(ui::PillTone::neutral);
      break;
    case Column::description:
      if (role == Qt::DisplayRole) {
        // A missing description and one made of blanks both end as the dash, so the cell is not
        // left blank.
        const QString description = shown.description.value_or(QString()).trimmed();
        return description.isEmpty() ? u"—"_s : description;
      }
      break;
    case Column::amount:
      if (role == Qt::DisplayRole) return money(shown.amount);
      if (role == ui::TableRole::sortKey) return shown.amount;
      if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      break;
    default:
      break;
  }
  return {};
}

DesktopExpensesPage::DesktopExpensesPage(ExpensesNotifier& expenses, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), expenses_(expenses), prompts_(prompts) {
  using namespace ui;
  const ExpensesState& state = expenses_.state();
  figures_ = new PartHolder;

  // The day is read in local time: midnight of 5 March at UTC+5 is 19:00 on 4 March in UTC, so
  // without toLocal() the field could show the day before.
  const auto toDay = [](const std::optional<DateTime>& time) {
    return time ? std::optional(time->toLocal().date()) : std::nullopt;
  };
  // Each date field replaces its own end of the range and passes on the other as the state has it
  // at that moment, so picking FROM keeps TO.
  from_ = DateField{
      .label = "FROM"_tr, .date = toDay(state.filterFrom), .onChange = [this](QDate day) {
        expenses_.setRange(startOf(day), expenses_.state().filterTo);
      }}.build();
  to_ = DateField{
      .label = "TO"_tr, .date = toDay(state.filterTo), .onChange = [this](QDate day) {
        expenses_.setRange(expenses_.state().filterFrom, startOf(day));
      }}.build();
  categoryFilter_ = new DropdownInput("CATEGORY"_tr, {}, new QStandardItemModel(this), false);
  categoryFilter_->onChange([this](const QVariant& value) {
    // showFilters() refills this list while filling_ is set. Without this return, a selection
    // moved by the refill could reach the notifier as if the user had chosen it.
    if (filling_) return;
    const QString chosen = value.toString();
    expenses_.setCategoryFilter(chosen.isEmpty() ? ExpensesState::allCategories : chosen);
  });
  sort_ = new PartHolder;
  clear_ = Button{.label = "Clear"_tr,
                  .icon = Icon::close,
                  .onPress =
                      [this] {
                        expenses_.clearRange();
                        expenses_.setCategoryFilter(ExpensesState::allCategories);
                      },
                  .type = ButtonType::text}
               .build();

  // As on the registers, the days and the category fold behind "Filters", so that the first expenses stand in sight
  // under the figures on a short window; they open by themselves while one of them holds a choice.
  more_ = filtersToggle(filtersOpen_, [this] { showFolded(); });
  for (QWidget* filter : std::initializer_list<QWidget*>{from_, to_, categoryFilter_, sort_})
    filter->setFixedWidth(filterWidth);

  // Made before the table because the table's toolbar takes it in; refresh() rewrites its text
  // afterwards.
  shownTotal_ = Text{.text = money(0), .weight = Weight::bold, .colour = colour::error}.build();
  table_ =
      TableCard{
          .columns = {{.title = "DATE"_tr, .flex = 2},
                      {.title = "CATEGORY"_tr, .flex = 2, .kind = CellKind::pill},
                      {.title = "DESCRIPTION"_tr, .flex = 3},
                      // As wide as the largest amount the form takes, so that no amount is cut.
                      {.title = "AMOUNT"_tr,
                       .width = TableView::boldTextWidth(money(999'999'999'999)),
                       .kind = CellKind::amount},
                      {.title = {}, .width = 48, .kind = CellKind::actions, .sortable = false}},
          .model = &rows_,
          .minimumWidth = 560,
          .rowActions = {{.icon = Icon::trash,
                          .tooltip = "Delete"_tr,
                          .colour = colour::slate,
                          .run = [this](int row) { remove(row); }}},
          .emptyState = EmptyState{.icon = Icon::wallet, .title = "No expenses for this period"_tr}.build(),
          .toolbar =
              Row{Text{.text = "Expenses"_tr, .size = 15, .weight = Weight::bold}, Stretch{}, shownTotal_}.build()}
          .build();

  // One digit more than an amount may have is let in, so that the field can say why it is cut.
  auto* amount = TextField{.label = "AMOUNT (PKR) *"_tr, .hint = u"0"_s, .maxLength = maxAmountDigits + 1}.build();
  amount_ = amount->edit();
  amount_->setInputMethodHints(Qt::ImhDigitsOnly);
  // Typing a 13th digit cuts the text back to 12, and that setText() runs this handler again with
  // size 12, where neither branch applies. The outer call then sets the error, which stays at 12
  // digits and goes once the text is down to 11. Clearing it at 12 as well would leave no trace of
  // why the digit vanished when the user next edits.
  QObject::connect(amount_, &QLineEdit::textChanged, amount, [amount](const QString& text) {
    if (text.size() > maxAmountDigits) {
      amount->edit()->setText(text.left(maxAmountDigits));
      amount->setError("An amount has at most 12 digits."_tr);
    } else if (text.size() < maxAmountDigits) {
      amount->setError({});
    }
  });
  category_ = new DropdownInput("CATEGORY *"_tr, {}, new QStandardItemModel(this), false);
  category_->onChange([this](const QVariant& value) {
    if (filling_) return;
    if (value.toString() == addCategoryItem) {
      // The sheet's item is no category: the choice stays what it was.
      filling_ = true;
      // chosenCategory_ has not been touched yet, so this still gives the earlier choice, and the
      // dropdown is put back to it. filling_ keeps that setValue() from counting as a new choice,
      // and is lowered before the sheet opens so that later choices count again.
      const std::optional<QString> kept = categoryChosen();
      category_->setValue(kept ? QVariant(*kept) : QVariant());
      filling_ = false;
      addCategory();
      return;
    }
    chosenCategory_ = value.toString();
  });
  // pickedDay_ is empty at first although the field shows today; when() uses that difference to
  // tell a chosen day from the default.
  date_ = DateField{
      .label = "DATE *"_tr, .date = Clock::today().date(), .onChange = [this](QDate day) {
        pickedDay_ = day;
      }}.build();
  auto* description = TextField{.label = "DESCRIPTION"_tr, .maxLength = 200}.build();
  description_ = description->edit();
  add_ = Button{.label = "Add expense"_tr, .icon = Icon::add, .onPress = [this] { add(); }, .fullWidth = true}.build();
  // Enter in the amount or the description takes the same way as the button, including the guard
  // in add() against a save already running.
  QObject::connect(amount_, &QLineEdit::returnPressed, this, [this] { add(); });
  QObject::connect(description_, &QLineEdit::returnPressed, this, [this] { add(); });
  shares_ = new PartHolder;

  auto* columns = TwoCol{.main = {Card{Flow{more_, from_, to_, categoryFilter_, sort_, clear_}.align(Qt::AlignBottom |
                                                                                                     Qt::AlignLeading)},
                                  table_},
                         .side = {SectionCard{.title = "Add expense"_tr,
                                              .content = Column{amount, category_,
                                                                Button{.label = "addCategory"_tr,
                                                                       .icon = Icon::add,
                                                                       .onPress = [this] { addCategory(); },
                                                                       .type = ButtonType::text},
                                                                date_, description, add_}
                                                             .gap(metric::rowGap)},
                                  shares_},
                         .sideWidth = 340}
                      .build();
  PageScaffold{.title = "Expenses"_tr,
               .subtitle = "Rent, bills, salaries and every other running cost of the shop."_tr,
               .icon = Icon::wallet,
               .children = {figures_, columns},
               .actions = {Button::action("pdfActions"_tr, Icon::print, [this] { print(); })},
               .maxWidth = 1100}
      .attachTo(this, true);

  // Changes in the books come back through this one path, which is why remove() and the filter
  // callbacks do not call refresh() themselves.
  new ui::RefreshOnChanges(*this, expenses_.changed(), [this] { refresh(); });
  // "This week" and "This month" move with the day.
  newDay_ = Clock::newDay().connect([this] {
    // A hidden page can wait, as showEvent() refreshes it when it comes into sight.
    if (isVisible()) refresh();
  });
}

void DesktopExpensesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A page kept from yesterday records today, unless a day was picked.
  if (!pickedDay_) date_->setDate(Clock::today().date());
  refresh();
}

// The remembered choice counts only while the state still lists it. With Rent and Bills listed and
// Salaries remembered, Rent is returned; chosenCategory_ itself is left alone, so Salaries applies
// again if it is listed later.
std::optional<QString> DesktopExpensesPage::categoryChosen() const {
  const QStringList& categories = expenses_.state().categories;
  if (chosenCategory_ && categories.contains(*chosenCategory_)) return chosenCategory_;
  return categories.isEmpty() ? std::nullopt : std::optional(categories.front());
}

// A picked day is joined with the present time of day: 3 March picked at 14:05:09 gives 3 March,
// 14:05:09, not midnight. The present moment is taken as local time first, because the parts are
// put together as local ones.
DateTime DesktopExpensesPage::when() const {
  if (!pickedDay_) return Clock::now();
  const DateTime now = Clock::now().toLocal();
  return DateTime::local(pickedDay_->year(), pickedDay_->month(), pickedDay_->day(), now.hour(), now.minute(),
                         now.second());
}

void DesktopExpensesPage::refresh() {
  using namespace ui;
  const ExpensesState& state = expenses_.state();
  // One copy of the filtered list serves the total, the entry count, the shares and the rows, so
  // these agree with each other.
  std::vector<ExpenseEntry> shown = state.filteredExpenses();
  Rupees total = 0;
  for (const ExpenseEntry& expense : shown) total += expense.amount;
  figures_->setPart(KpiStrip{{{.label = "This week"_tr, .value = money(state.totalThisWeek()), .icon = Icon::wallet},
                              {.label = "This month"_tr,
                               .value = money(state.totalThisMonth()),
                               .icon = Icon::wallet,
                               .colour = QColor(colour::secondary)},
                              {.label = "Shown below"_tr,
                               .value = money(total),
                               .icon = Icon::receipt,
                               .colour = QColor(colour::error),
                               .hint = "@v1 entries"_tr.trParams({{"v1", static_cast<qint64>(shown.size())}})}}}
                        .build());
  shownTotal_->setText(money(total));
  showFilters(state);
  showForm(state);
  showShares(shown, total);
  // Must stay last: the list is moved into the model here, and the steps above still read it.
  rows_.show(std::move(shown));
}

void DesktopExpensesPage::showFilters(const ExpensesState& state) {
  using namespace ui;
  const auto toDay = [](const std::optional<DateTime>& time) {
    return time ? std::optional(time->toLocal().date()) : std::nullopt;
  };
  from_->setDate(toDay(state.filterFrom));
  to_->setDate(toDay(state.filterTo));
  // The cast rests on the constructor, which gave this dropdown a QStandardItemModel; a different
  // model there has to be matched here.
  auto* model = static_cast<QStandardItemModel*>(categoryFilter_->combo()->model());
  // Clearing and refilling can move the combo's selection, so the callback stays muted until the
  // state's own filter is selected again.
  filling_ = true;
  model->clear();
  auto* all = new QStandardItem("All categories"_tr);
  all->setData(ExpensesState::allCategories, Qt::UserRole);
  model->appendRow(all);
  for (const QString& name : state.categories) {
    auto* item = new QStandardItem(expenseCategoryLabel(name));
    // The label shown can differ from the stored name, so the name travels beside it under
    // UserRole.
    item->setData(name, Qt::UserRole);
    model->appendRow(item);
  }
  categoryFilter_->setValue(state.categoryFilter);
  filling_ = false;
  sort_->setPart(
      standardSort(state.sort, [this](const ListSort& sort) { expenses_.setSort(sort); }, SortLook::dropdown).build());
  clear_->setVisible((state.filterFrom && state.filterTo) || state.categoryFilter != ExpensesState::allCategories);
  showFolded();
}

// One choice is enough to unfold everything: with just filterFrom set, all three fields show and
// the toggle disappears, since folding them would hide a filter that is at work. It reads the
// state itself because the toggle calls it outside a refresh too.
void DesktopExpensesPage::showFolded() {
  const ExpensesState& state = expenses_.state();
  const bool chosen = state.filterFrom || state.filterTo || state.categoryFilter != ExpensesState::allCategories;
  for (QWidget* folded : std::initializer_list<QWidget*>{from_, to_, categoryFilter_})
    folded->setVisible(filtersOpen_ || chosen);
  more_->setVisible(!chosen);
}

void DesktopExpensesPage::showForm(const ExpensesState& state) {
  auto* model = static_cast<QStandardItemModel*>(category_->combo()->model());
  filling_ = true;
  model->clear();
  for (const QString& name : state.categories) {
    auto* item = new QStandardItem(expenseCategoryLabel(name));
    item->setData(name, Qt::UserRole);
    model->appendRow(item);
  }
  // The sheet's item goes in after the categories, so it is there even when the state lists none.
  auto* more = new QStandardItem(u"+ "_s + "addCategory"_tr);
  more->setData(addCategoryItem, Qt::UserRole);
  QFont bold;
  bold.setBold(true);
  more->setData(bold, Qt::FontRole);
  more->setData(QColor(ui::colour::primary), Qt::ForegroundRole);
  model->appendRow(more);
  const std::optional<QString> chosen = categoryChosen();
  category_->setValue(chosen ? QVariant(*chosen) : QVariant());
  // A combo box selects the first row put into an empty list. With no categories that would be the
  // add-category item, which would then look like the form's choice.
  if (!chosen) category_->combo()->setCurrentIndex(-1);
  filling_ = false;
}

void DesktopExpensesPage::showShares(const std::vector<ExpenseEntry>& shown, Rupees total) {
  using namespace ui;
  // A total of zero leaves nothing to split into shares; an empty list ends here too, and the card
  // is taken away.
  if (total == 0) {
    shares_->setPart(nullptr);
    return;
  }
  auto* lines = new QWidget;
  auto* layout = new QVBoxLayout(lines);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metric::rowGap);
  for (const CategoryShare& share : ExpensesState::sharesOf(shown)) {
    // The text takes per cent and the bar a fraction, so a pct of 25 is drawn as 0.25.
    layout->addWidget(Column{Row{Text{.text = expenseCategoryLabel(share.category), .oneLine = true},
                                 Text{.text = "PKR @v1 (@v2%)"_tr.trParams({{"v1", PkrFormatter::grouped(share.total)},
                                                                            {"v2", static_cast<qint64>(share.pct)}}),
                                      .weight = Weight::semiBold}}
                                 .stretch(0, 1),
                             new ShareBar(share.pct / 100.0, colour::primary)}
                          .gap(6)
                          .build());
  }
  shares_->setPart(SectionCard{.title = "Where it went"_tr, .content = lines}.build());
}

// Ends in one of three ways: saved, refused with false, or failed with an exception that becomes a
// prompt. Only the first clears the form.
void DesktopExpensesPage::add() {
  if (add_->isLoading()) return;
  const std::optional<QString> category = categoryChosen();
  if (!category) {
    // Nothing can be saved without a category: the sheet makes the first.
    addCategory();
    return;
  }
  add_->setLoading(true);
  bool added = false;
  try {
    added = expenses_.add(amount_->text(), *category, when(), description_->text());
  } catch (const std::exception& failure) {
    prompts_.error("error"_tr, QString::fromUtf8(failure.what()));
  }
  // Stands after the try block so that a failure reaches it as well; a button left loading would
  // make the guard at the top turn away every later try.
  add_->setLoading(false);
  // A refusal has told why; what was typed stays for another try.
  if (!added) return;
  amount_->clear();
  description_->clear();
  chosenCategory_.reset();
  pickedDay_.reset();
  date_->setDate(Clock::today().date());
  // Needed even if the notifier's change has already redrawn the page: the category was reset
  // after that, and the dropdown has to go back to the first one.
  refresh();
}

// The row counts within rows_ as last shown; expenseAt() throws std::out_of_range for one beyond
// the list.
void DesktopExpensesPage::remove(int row) {
  expenses_.remove(rows_.expenseAt(row).id);
}

void DesktopExpensesPage::print() {
  const ExpensesState& state = expenses_.state();
  // Tested on the filtered list, because the document is made from the same state and not from the
  // table's rows.
  if (state.filteredExpenses().empty()) {
    prompts_.info("Nothing to print"_tr, "No expenses match."_tr);
    return;
  }
  documents::openListPdf(ui::documentOpenerAt(documentPlace(this, prompts_)), documents::expensesListContent(state));
}

void DesktopExpensesPage::addCategory() {
  showAddExpenseCategory(this, expenses_);
}

}  // namespace kelvaro
