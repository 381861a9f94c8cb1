/*
 * Two widgets edit the expense categories through one notifier: a sheet that gathers names and
 * adds them together, and a panel that shows the current ones as chips. Neither keeps a copy of
 * the list; both rebuild their chips from the notifier's state when it signals a change. The panel
 * opens the sheet in a dialog and ignores its answer, as added names reach it through that signal.
 * Chip presses act on a later turn of the event loop, because acting on them can rebuild the
 * chips.
 */
#include "ui/expenses/expense_categories.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/format/labels.h"
#include "core/services/remote_catalog.h"
#include "l10n/app_trans.h"
#include "modules/expenses/expenses_notifier.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Without `onPlus` the field has no trailing icon. Initialisers run in the order written, so
// `onPlus` is tested for the icon before it is moved away.
TextInput* ownNameField(std::function<void()> onEnter = {}, std::function<void()> onPlus = {}) {
  auto* field = TextField{.label = "Or type your own"_tr,
                          .hint = "categoryHint"_tr,
                          .leadingIcon = Icon::category,
                          .trailingIcon = onPlus ? Icon::add : Icon::none,
                          .onTrailing = std::move(onPlus),
                          .trailingTooltip = "Add"_tr,
                          .capitaliseWords = true}
                    .build();
  // Without `onEnter` nothing is connected, and in the sheet Enter is left to the dialog, which
  // confirms.
  if (onEnter) QObject::connect(field->findChild<QLineEdit*>(), &QLineEdit::returnPressed, field, std::move(onEnter));
  return field;
}

}  // namespace

AddExpenseCategorySheet::AddExpenseCategorySheet(ExpensesNotifier& expenses, QWidget* parent)
    : QWidget(parent), expenses_(expenses), chips_(new PartHolder) {
  auto* typed = ownNameField();
  typed_ = typed->findChild<QLineEdit*>();
  // Typing changes only whether there is something to add, so the chips are not rebuilt for it.
  QObject::connect(typed_, &QLineEdit::textChanged, this, [this] {
    if (addable_) addable_(canAdd());
  });
  Column{Text{.text = "From the catalog"_tr, .weight = Weight::semiBold, .colour = colour::slate}, chips_, typed}
      .gap(12)
      .attachTo(this);
  setMaximumWidth(560);

  changed_ = expenses_.changed().connect([this] { refresh(); });
  // The catalogue service may be absent; when there is one, new names in it change what can be
  // offered.
  if (const auto* catalog = Services::maybeFind<ExpenseCatalogService>())
    catalog->names().changed().connect(this, [this] { refresh(); });
  refresh();
}

// Compares the names as stored, not the labels on the chips: with Rent, Fuel and Tea in the
// catalogue and Fuel listed, Rent and Tea are offered.
QStringList AddExpenseCategorySheet::candidates() const {
  const QStringList& listed = expenses_.state().categories;
  QStringList offered;
  for (const QString& name : expenseCategories()) {
    if (!listed.contains(name)) offered << name;
  }
  return offered;
}

// `removeOne` gives false for a name that was not picked, which is then appended. Picking A and B,
// then dropping A and picking it again, leaves B, A.
void AddExpenseCategorySheet::toggle(const QString& name) {
  if (!picked_.removeOne(name)) picked_ << name;
  refresh();
}

// A changed text emits `textChanged`, so the handler of `onAddable` hears of it as if it had been
// typed.
void AddExpenseCategorySheet::setTyped(const QString& text) {
  typed_->setText(text);
}

// Spaces alone do not count as a name.
bool AddExpenseCategorySheet::canAdd() const {
  return !picked_.isEmpty() || !typed_->text().trimmed().isEmpty();
}

// The typed text goes along even when empty: Rent picked and nothing typed sends Rent and a blank,
// which the notifier passes over.
bool AddExpenseCategorySheet::save() {
  return expenses_.addCategories(picked_ + QStringList{typed_->text()});
}

void AddExpenseCategorySheet::onAddable(std::function<void(bool)> handler) {
  addable_ = std::move(handler);
  if (addable_) addable_(canAdd());
}

void AddExpenseCategorySheet::refresh() {
  chips_->clearParts();
  const QStringList offered = candidates();
  if (offered.isEmpty()) {
    chips_->addPart(
        Text{.text = "Every catalog category is already in your list."_tr, .colour = colour::slate}.build());
  } else {
    auto* flow = new QWidget;
    auto* layout = new FlowLayout(flow);
    layout->setContentsMargins({});
    layout->setGap(8);
    for (const QString& name : offered) {
      // The chip's own new state is ignored, since `picked_` decides and `toggle` flips it. With
      // the sheet as its context, the timer does nothing once the sheet is gone.
      layout->addWidget(Chip::choice(expenseCategoryLabel(name), picked_.contains(name), [this, name](bool) {
                          // The chip is made again with the others, so not from inside its own press.
                          QTimer::singleShot(0, this, [this, name] { toggle(name); });
                        }).build());
    }
    chips_->addPart(flow);
  }
  if (addable_) addable_(canAdd());
}

QCoro::Task<bool> showAddExpenseCategory(QWidget* over, ExpensesNotifier& expenses) {
  QPointer<DialogFrame> dialog =
      new DialogFrame({.title = "addCategory"_tr, .confirmLabel = "Add"_tr, .cancelLabel = "Cancel"_tr},
                      over ? over->window() : nullptr);
  auto* sheet = new AddExpenseCategorySheet(expenses);
  dialog->setBody(sheet);
  // The handler is called at once, so "Add" starts disabled while nothing is picked or typed.
  sheet->onAddable([button = dialog->confirmButton()](bool addable) { button->setEnabled(addable); });
  // A choice that was not stored stays in the sheet for another try.
  dialog->onConfirm([dialog, sheet] {
    if (sheet->save() && dialog) dialog->accept();
  });
  // The confirm handler accepts only after `save` succeeded, so true means that the write went
  // through.
  return openAndWait(dialog);
}

ExpenseCategoriesPanel::ExpenseCategoriesPanel(ExpensesNotifier& expenses, QWidget* parent)
    : QWidget(parent), expenses_(expenses), chips_(new PartHolder) {
  auto* typed = ownNameField([this] { add(); }, [this] { add(); });
  typed->setFixedWidth(280);
  typed_ = typed->findChild<QLineEdit*>();
  auto* footer = Text{.size = 12, .colour = colour::slate}.build();
  // `refresh` finds the footer by this name, so the two must stay the same.
  footer->setObjectName(u"categoryCount"_s);
  Column{Text{.text = "expenseCategoriesHelp"_tr, .colour = colour::slate},
         Flow{Button{.label = "Choose from the catalog"_tr,
                     .icon = Icon::libraryAdd,
                     .onPress = [this] { showAddExpenseCategory(this, expenses_); }},
              typed}
             .align(Qt::AlignBottom | Qt::AlignLeading),
         chips_, footer}
      .gap(14)
      .attachTo(this);
  changed_ = expenses_.changed().connect([this] { refresh(); });
  // Comes after the column is attached, since `refresh` looks for the footer among the panel's
  // children.
  refresh();
}

void ExpenseCategoriesPanel::add() {
  // A name that was not stored stays typed for another try.
  if (expenses_.addCategories({typed_->text()})) typed_->clear();
}

void ExpenseCategoriesPanel::refresh() {
  chips_->clearParts();
  const QStringList& names = expenses_.state().categories;
  auto* flow = new QWidget;
  auto* layout = new FlowLayout(flow);
  layout->setContentsMargins({});
  layout->setGap(8);
  for (const QString& name : names) {
    Chip chip{.label = expenseCategoryLabel(name)};
    if (names.size() > 1) {
      // Put off because the removal leads to a refresh, which would clear the chip away during its
      // own press.
      chip.onRemove = [this, name] { QTimer::singleShot(0, this, [this, name] { expenses_.removeCategory(name); }); };
    }
    layout->addWidget(chip.build());
  }
  chips_->addPart(flow);
  findChild<QLabel*>(u"categoryCount"_s)->setText(QString::number(names.size()) + u' ' + "categories"_tr);
}

}  // namespace kelvaro
