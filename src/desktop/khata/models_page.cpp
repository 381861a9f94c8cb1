/*
 * Shows the product catalogue as a row of tabs: the phone models with their figures, search and
 * add form, and a panel for each of the other lists. The models tab is built once and merely
 * hidden, while the other panels are made on each visit. Nearly every action ends in refresh(),
 * which redraws the chips and, on the models tab, reads brands and entries from the store again.
 * Adding and editing write through catalog() and then refresh. inShell_, settled when the page is
 * shown, picks between the two headings and the longer or shorter wording.
 */
#include "desktop/khata/models_page.h"

#include <QLineEdit>
#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "desktop/khata/model_editor.h"
#include "l10n/app_trans.h"
#include "modules/books/shop_books.h"
#include "modules/expenses/expenses_notifier.h"
#include "modules/products/catalog_lists.h"
#include "ui/expenses/expense_categories.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/catalog_list_panel.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString dash = u"—"_s;

QString tabLabel(DesktopModelsPage::Tab tab) {
  switch (tab) {
    case DesktopModelsPage::models:
      return "Models & Rates"_tr;
    case DesktopModelsPage::brands:
      return "Brands"_tr;
    case DesktopModelsPage::phoneCategories:
      return "Phone categories"_tr;
    case DesktopModelsPage::accessoryCategories:
      return "Accessory categories"_tr;
    case DesktopModelsPage::units:
      return "Units"_tr;
    case DesktopModelsPage::colours:
      return "Colours"_tr;
    default:
      return "Expense categories"_tr;
  }
}

// The default stands for the brands tab. chooseTab() makes no panel for the models tab, and
// tabPanel() deals with the expense categories before it asks for a kind.
CatalogKind kindOf(DesktopModelsPage::Tab tab) {
  switch (tab) {
    case DesktopModelsPage::phoneCategories:
      return CatalogKind::phoneCategory;
    case DesktopModelsPage::accessoryCategories:
      return CatalogKind::category;
    case DesktopModelsPage::units:
      return CatalogKind::unit;
    case DesktopModelsPage::colours:
      return CatalogKind::color;
    default:
      return CatalogKind::brand;
  }
}

// RAM 8GB and storage 128GB give "8GB / 128GB"; storage alone gives "128GB" with no stray slash.
// With neither the result is empty, which the table shows as a dash.
QString specsOf(const PhoneModelEntry& entry) {
  QStringList parts;
  if (!entry.ram.value_or(QString()).isEmpty()) parts << *entry.ram;
  if (!entry.storage.value_or(QString()).isEmpty()) parts << *entry.storage;
  return parts.join(u" / "_s);
}

}  // namespace

// A cell answers the roles it knows inside the switch and breaks out for the others, so that the
// colour of inactive rows is decided in one place below it.
QVariant ModelRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const PhoneModelEntry& entry = entryAt(index.row());
  // A missing rate is treated as 0: it reads as a dash and sorts together with a stored 0.
  const Rupees rate = entry.defaultRate.value_or(0);
  switch (index.column()) {
    case Column::brand:
      if (role == Qt::DisplayRole) return entry.brand;
      break;
    case Column::model:
      if (role == Qt::DisplayRole) return entry.model;
      break;
    case Column::rate:
      if (role == Qt::DisplayRole)
        return rate > 0 ? "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(rate)}}) : dash;
      // Sorting uses the number, not the text: as text "PKR 10,000" would come before "PKR 9,000".
      if (role == ui::TableRole::sortKey) return rate;
      break;
    case Column::specs:
      if (role == Qt::DisplayRole) {
        const QString specs = specsOf(entry);
        return specs.isEmpty() ? dash : specs;
      }
      break;
    case Column::bought:
      // The mark keeps "3×" in that order inside an Urdu line.
      if (role == Qt::DisplayRole) return u"\u200E"_s + QString::number(entry.timesUsed) + u"×"_s;
      if (role == ui::TableRole::sortKey) return entry.timesUsed;
      break;
    case Column::active:
      if (role == Qt::CheckStateRole) return entry.isActive ? Qt::Checked : Qt::Unchecked;
      // An inactive entry is kept, only dimmed: the purchase forms no longer offer it.
      break;
    default:
      break;
  }
  // The tick column is left out, so the box that tells an entry is inactive keeps its normal
  // colour.
  if (role == Qt::ForegroundRole && !entry.isActive && index.column() != Column::active)
    return QColor(ui::colour::slate);
  return {};
}

// modelsTab() has to run before refresh(), which reads brand_ and fills figures_. The list panel
// starts hidden and empty until another tab is chosen.
DesktopModelsPage::DesktopModelsPage(DovraService& dovra, const Observable<QString>& shopId, ShopBooks& books,
                                     UserPrompts& prompts, SyncTrigger& sync, QWidget* parent)
    : QWidget(parent), dovra_(dovra), shopId_(shopId), prompts_(prompts), books_(books), sync_(sync) {
  using namespace ui;
  head_ = new PartHolder;
  chips_ = new PartHolder;
  panel_ = new PartHolder;
  modelsTab_ = modelsTab();
  panel_->hide();
  Page{head_, chips_, modelsTab_, panel_}.attachTo(this);
  new RefreshOnChanges(*this, {&dovra_.box(boxes::phoneModels)}, [this] { refresh(); });
  refreshHead();
  refresh();
}

DesktopModelsPage::~DesktopModelsPage() = default;

// Made anew for each use with the shop id of that moment, so a change of shop counts from the next
// call on.
ModelCatalog DesktopModelsPage::catalog() const {
  return ModelCatalog(dovra_, shopId_.value());
}

QWidget* DesktopModelsPage::modelsTab() {
  using namespace ui;
  figures_ = new PartHolder;
  brandHolder_ = new PartHolder;
  // An empty drop-down to begin with; refresh() replaces it once the shop's brands are read. It
  // needs no callback because addModel() asks it for its value.
  brand_ = brandDropdown({}, {}, {});
  brandHolder_->setPart(brand_);
  model_ = TextField{.label = "MODEL *"_tr, .hint = "Phone model name"_tr}.build();
  rate_ = TextField{.label = "USUAL RATE"_tr, .hint = u"0"_s}.build();
  rate_->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  ram_ = TextField{.label = "RAM"_tr, .hint = "e.g. 8GB"_tr}.build();
  storage_ = TextField{.label = "STORAGE"_tr, .hint = "e.g. 128GB"_tr}.build();
  // Enter in any of the four text inputs adds the model, as the button does.
  for (TextInput* input : {model_, rate_, ram_, storage_})
    QObject::connect(input->edit(), &QLineEdit::returnPressed, this, [this] { addModel(); });
  auto* form = new QWidget;
  auto* flow = new FlowLayout(form);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  // The five fields share the width, as many to a line as fit.
  const std::initializer_list<QWidget*> fields{brandHolder_, model_, rate_, ram_, storage_};
  // N fields need N widths and N - 1 gaps, hence one gap added on both sides of the division. If a
  // field were 200 wide and the gap 16, a width of 700 would give 716 / 216, so 3 to a line. The
  // clamp keeps one column on a very narrow page and no more columns than fields. The count is
  // copied because `fields` ends with this method.
  flow->setColumns([count = int(fields.size())](int width) {
    return std::clamp((width + metric::rowGap) / (metric::narrowField + metric::rowGap), 1, count);
  });
  for (QWidget* field : fields) flow->addWidget(field);
  auto* add = Button{.label = "Add Model"_tr, .icon = Icon::add, .onPress = [this] { addModel(); }}.build();
  // The columns must stand in the order of the Column values that ModelRows::data() switches on.
  // The button in the last one and activating a row both lead to edit().
  table_ =
      TableCard{.columns = {{.title = "BRAND"_tr, .flex = 2},
                            {.title = "MODEL"_tr, .flex = 3},
                            {.title = "USUAL RATE"_tr, .flex = 3, .kind = CellKind::amount},
                            {.title = "RAM / STORAGE"_tr, .flex = 2},
                            {.title = "BOUGHT"_tr, .width = 80, .kind = CellKind::amount},
                            {.title = "ACTIVE"_tr, .width = 70, .kind = CellKind::tick},
                            {.title = {}, .width = 40, .kind = CellKind::actions, .sortable = false}},
                .model = &rows_,
                .minimumWidth = 720,
                .rowActions = {{.icon = Icon::edit, .tooltip = "Edit model"_tr, .run = [this](int row) { edit(row); }}},
                .onActivate = [this](int row) { edit(row); },
                .emptyState = EmptyState{.icon = Icon::phone, .title = "No models yet"_tr}.build()}
          .build();
  // Typing filters at once through setSearch(); the button beside the field just runs the same
  // refresh again.
  auto* search = SearchField{.hint = "Search brand or model"_tr,
                             .onChange = [this](const QString& text) { setSearch(text); },
                             .onClear = [this] { setSearch({}); },
                             .text = search_}
                     .build();
  return Column{figures_, SectionCard{"Add a model"_tr, Column{form, Row{Stretch{}, add}}.gap(metric::rowGap)},
                Card{Row{search, Button{.label = "Search"_tr,
                                        .icon = Icon::search,
                                        .onPress = [this] { refresh(); },
                                        .type = ButtonType::outlined}}
                         .stretch(0, 1),
                     14},
                table_}
      .gap(20)
      .build();
}

// The panel gets the shop chosen at this moment, and the next visit to the tab makes another one.
QWidget* DesktopModelsPage::tabPanel(Tab tab) {
  if (tab == expenseCategories) {
    // The pick-list panels stand in a card of their own; this one is given one to match.
    return ui::Card{new ExpenseCategoriesPanel(books_.expenses())}.build();
  }
  return new ui::CatalogListPanel(dovra_, sync_, prompts_, shopId_.value(), kindOf(tab));
}

void DesktopModelsPage::chooseTab(Tab tab) {
  // Pressing the open list tab again is ignored, which keeps its panel and whatever is being typed
  // there. Pressing the models tab again goes on and refreshes it.
  if (tab == tab_ && tab != models) return;
  tab_ = tab;
  // Every visit to a list tab starts a fresh panel; the catalogue keeps its search and its add form.
  panel_->setPart(tab == models ? nullptr : tabPanel(tab));
  // The tab not shown takes no room.
  modelsTab_->setVisible(tab == models);
  panel_->setVisible(tab != models);
  // Marks the new chip. On the way back to the models it also picks up what changed while they
  // were hidden, as refresh() skips them on other tabs.
  refresh();
}

void DesktopModelsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Where the page stands is known only once it is shown.
  if (ui::DesktopShellScope::isIn(this) != inShell_) {
    // The heading and the figures both depend on this flag, so both are redrawn, and only when it
    // flips.
    inShell_ = !inShell_;
    refreshHead();
    refresh();
  }
}

// Inside the shell the page has a plain heading; outside it an app bar is needed for its way back.
void DesktopModelsPage::refreshHead() {
  using namespace ui;
  if (inShell_) {
    head_->setPart(Header{"Product Catalog"_tr,
                          "Your models and usual rates, brands, categories and units — the purchase forms use them."_tr,
                          Icon::category}
                       .build());
  } else {
    head_->setPart(Column{new AppBar("Product Catalog"_tr, [] { AppNavigator::current().pop(); }),
                          Text{.text = "Models, usual rates, brands, categories and units"_tr, .colour = colour::slate}}
                       .gap(6)
                       .build());
  }
}

void DesktopModelsPage::setSearch(const QString& text) {
  search_ = text;
  refresh();
}

void DesktopModelsPage::refresh() {
  using namespace ui;
  auto* chips = new QWidget;
  auto* flow = new FlowLayout(chips);
  flow->setContentsMargins({});
  flow->setGap(8);
  // The chips are rebuilt on every refresh so that the chosen one is marked. The loop relies on
  // the Tab values running from 0 up to tabCount without gaps.
  for (int i = 0; i < tabCount; ++i) {
    const auto tab = static_cast<Tab>(i);
    flow->addWidget(Chip::choice(tabLabel(tab), tab == tab_, [this, tab](bool) { chooseTab(tab); }).build());
  }
  chips_->setPart(chips);
  // On another tab the catalogue is not read at all.
  if (tab_ != models) return;

  QStringList brands = CatalogLists::names(dovra_, shopId_.value(), CatalogKind::brand);
  // refresh() runs at every change of the search text, so the drop-down is replaced only when the
  // names really differ; otherwise a half-filled add form would lose its input each time.
  if (brands != brandNames_) {
    // The brands follow the pick list, which another tab may just have changed; the one chosen stays if it can.
    const QString chosen = brand_->value().toString();
    // No current brand is passed, because brandDropdown() would add a missing one to the list.
    // With B chosen and the new list A, C, nothing is chosen afterwards; with A, B it stays B.
    brand_ = brandDropdown(brands, {}, {});
    if (brands.contains(chosen)) brand_->setValue(chosen);
    brandHolder_->setPart(brand_);
    brandNames_ = std::move(brands);
  }

  // The figures are worked out from the entries that match the search, so they follow the table: a
  // search that leaves 3 entries counts 3.
  auto listed = catalog().entries(search_);
  const ModelFigures figures = ModelCatalog::figures(listed);
  const auto& first = figures.mostBought;
  QString mostBought = dash;
  // A top entry that was never bought is shown as a dash instead of a name.
  if (first && first->timesUsed != 0) mostBought = inShell_ ? first->brand + u' ' + first->model : first->model;
  const auto hint = [this](const QString& text) { return inShell_ ? text : QString(); };
  figures_->setPart(
      KpiStrip{{{.label = "Models"_tr,
                 .value = QString::number(figures.models),
                 .icon = Icon::phone,
                 .hint = hint("In your catalogue"_tr)},
                {.label = "Most bought"_tr,
                 .value = mostBought,
                 .icon = Icon::trendingUp,
                 .colour = QColor(colour::success),
                 .hint = hint(first ? "Bought @v1 times"_tr.trParams({{"v1", QString::number(first->timesUsed)}})
                                    : "Nothing yet"_tr.tr())},
                {.label = "With a usual rate"_tr,
                 .value = QString::number(figures.withRate),
                 .icon = Icon::money,
                 .colour = QColor(colour::warning),
                 .hint = hint("Price filled in automatically"_tr)}}}
          .build());
  // This comes last because it moves the entries away, after the figures have been taken from
  // them.
  rows_.showRows(std::move(listed));
}

// The form is cleared only when the entry was really added. An incomplete draft returns without a
// message, one that exists already is reported, and in both cases the fields keep their text.
void DesktopModelsPage::addModel() {
  const ModelDraft draft{.brand = brand_->value().toString(),
                         .model = model_->edit()->text(),
                         .rate = rate_->edit()->text(),
                         .ram = ram_->edit()->text(),
                         .storage = storage_->edit()->text()};
  ModelCatalog::Added added = ModelCatalog::Added::incomplete;
  try {
    added = catalog().add(draft);
  } catch (const std::exception& failure) {
    // What was typed stays for another try.
    prompts_.error("Error"_tr, QString::fromUtf8(failure.what()));
    return;
  }
  if (added == ModelCatalog::Added::exists) {
    prompts_.info("Already exists"_tr, "@v1 @v2 is already in your catalogue."_tr.trParams(
                                           {{"v1", draft.brand.trimmed()}, {"v2", draft.model.trimmed()}}));
    return;
  }
  if (added != ModelCatalog::Added::added) return;
  brand_->setValue({});
  for (ui::TextInput* input : {model_, rate_, ram_, storage_}) input->edit()->clear();
  refresh();
}

void DesktopModelsPage::edit(int row) {
  // A row outside the table is ignored, which keeps entryAt() within its range.
  if (row < 0 || row >= rows_.rowCount()) return;
  const PhoneModelEntry& entry = rows_.entryAt(row);
  // Saved under the key it was first stored with, whatever its names read now.
  const QString key = entry.key() ? entry.key()->toString() : PhoneModelEntry::keyFor(entry.brand, entry.model);
  const QStringList brands = CatalogLists::names(dovra_, shopId_.value(), CatalogKind::brand);
  // The callback holds the key by value and not the entry: the rows can be replaced while the
  // editor is open, and refresh() below replaces them itself.
  openModelEditor(window(), entry, brands, [this, key](const ModelDraft& draft) {
    try {
      // False means the entry was removed in the meantime. The editor then stays open, so the
      // typed values are not lost.
      if (!catalog().save(key, draft)) {
        prompts_.error("Error"_tr, "This model is no longer in your catalogue."_tr);
        return false;
      }
    } catch (const std::exception& failure) {
      prompts_.error("Error"_tr, QString::fromUtf8(failure.what()));
      return false;
    }
    const QString brand = draft.brand.trimmed();
    const QString model = draft.model.trimmed();
    if (inShell_) {
      prompts_.info("Saved"_tr, "@v1 @v2 updated."_tr.trParams({{"v1", brand}, {"v2", model}}));
    } else {
      prompts_.info("Saved"_tr, brand + u' ' + model);
    }
    // The table is brought up to date before true is returned, which is what lets the editor
    // close.
    refresh();
    return true;
  });
}

QString DesktopModelsPage::figureOf(const QString& label) const {
  return ui::figureOn(*this, label);
}

}  // namespace kelvaro
