/*
 * Runs the report page: it picks a layout for the width, lets the state make the chosen report and
 * shows its table with search, filters, sorting, totals and exports. Changes take one of two
 * paths. rebuild() replaces the whole page and is used when the controls change, while showTable()
 * refreshes the rows, footer and marks and leaves the controls, with the field being typed in,
 * alone. Tables and exports are made beside the UI thread, so a coroutine checks after a wait that
 * the page still exists and, where runs can overlap, that its run is the latest. Sorting, hiding
 * and filtering use column numbers of the raw table, not of the table on screen.
 */
#include "desktop/reports/report_center_page.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branch_notifier.h"
#include "core/interaction/system_actions.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/services.h"
#include "core/util/off_thread.h"
#include "data/models/invoice.h"
#include "desktop/app/app_documents.h"
#include "desktop/reports/best_seller_trend_dialog.h"
#include "desktop/reports/report_center_dialogs.h"
#include "desktop/sales/invoice_plan_dialog.h"
#include "documents/accounting/voucher_document.h"
#include "documents/reports/hub_export.h"
#include "documents/shared/current_shop.h"
#include "l10n/app_trans.h"
#include "modules/installments/invoice_plans.h"
#include "modules/khata/phone_purchases.h"
#include "modules/ledger/ledger_directory.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "ui/kit/button.h"
#include "ui/kit/capped_scroll.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/layout.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/stat_tile.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// From this width the list and the report stand side by side; below it the page shows one of them
// at a time.
constexpr int wideFrom = 900;
// Compared with the width of the whole page. The wide layout starts above it, so only the narrow
// one can move the action buttons to a row of their own.
constexpr int actionsInTitleFrom = 700;
constexpr int listWidth = 250;
/// How tall a report's row stands: its texts take two lines.
constexpr int reportRowHeight = 58;
/// The scroll bar under a table wider than the page, with the card's edge.
constexpr int sidewaysBar = 16;
/// What the viewer keeps under its head for the table, at the least: its header, four rows, the totals row pinned
/// below them, the scroll bar under them and the line of rows under the table, with the gaps between them. On a
/// short window the head gives way and scrolls on its own.
constexpr int roomForRows =
    ui::TableView::headerHeight + 4 * reportRowHeight + ui::TableView::footerHeight + sidewaysBar + 2 * 12 + 24;
/// The head keeps at least the report's title and description in sight.
constexpr int leastHead = 96;

/// What the panel of a table without rows says: that the report is being made, else the table's own words.
QString emptyLine(const ReportCenter& state, const HubTable& shown) {
  // Comes first because the table is empty during a run too, and its own words would then say that
  // there is nothing to show.
  if (state.running()) return "Making the report…"_tr;
  return shown.emptyText().isEmpty() ? QString("Nothing to show."_tr) : shown.emptyText();
}

/// A column's width by its kind; a first text column, which names the row, gets more room.
int columnWidth(const HubColumn& column, bool first) {
  switch (column.kind) {
    case HubKind::text:
      return first ? 200 : 170;
    case HubKind::money:
      return 130;
    case HubKind::number:
      return 90;
    case HubKind::date:
      return 110;
  }
  return 130;
}

constexpr int clockWidth = 90;
/// The least a text column after the first narrows to, over its two lines.
constexpr int leastText = 120;

/// The time of day that a report puts beside its first column's date.
bool isClock(const HubTable& table, int column) {
  const auto& columns = table.columns();
  // The size is checked before the two columns are indexed. The label is compared with the
  // translated word, so it has to be in the language in use.
  return column == 1 && columns.size() > 1 && columns[0].kind == HubKind::date && columns[1].kind == HubKind::text &&
         columns[1].label == "Time"_tr;
}

/// The columns that a narrow page leaves out, the first to go first: the texts after the last amount (who sold, a
/// note), the time beside the date, then the counts among the amounts. The row's name, its other texts and its
/// amounts stay. A report without amounts keeps every column.
std::vector<int> leavingOrder(const HubTable& table) {
  const auto& columns = table.columns();
  const int count = table.columnCount();
  // Stays -1 for a report without amounts, which then gives an empty order and so keeps its
  // columns at any width.
  int lastAmount = -1;
  for (int column = 0; column < count; ++column) {
    if (columns[static_cast<std::size_t>(column)].kind == HubKind::money) lastAmount = column;
  }
  std::vector<int> order;
  if (lastAmount < 0) return order;
  // Runs from the right, so the outermost text goes first. With Date, Time, Item, Quantity, Amount
  // and Seller the last amount is column 4, and the full order comes out as 5, 1, 3: the seller,
  // the time, then the quantity.
  for (int column = count - 1; column > lastAmount; --column) {
    if (columns[static_cast<std::size_t>(column)].kind == HubKind::text) order.push_back(column);
  }
  // Cannot add column 1 twice: a time there means that column 0 is a date and column 1 a text, so
  // the last amount is at 2 or later and the loop above has stopped before reaching 1.
  if (isClock(table, 1)) order.push_back(1);
  // Stops before column 0, which names the row and has to stay even when it is a number.
  for (int column = lastAmount - 1; column > 0; --column) {
    if (columns[static_cast<std::size_t>(column)].kind == HubKind::number) order.push_back(column);
  }
  return order;
}

/// The tone of a summary figure: profit green, expense red, else by its place.
QColor summaryTone(const QString& label, int index) {
  static constexpr std::array tones{ui::colour::primary, ui::colour::secondary, ui::colour::purple,
                                    ui::colour::warning, ui::colour::ocean,     ui::colour::pine};
  // The words are looked for in the label as given, in any letter case, and profit is tested
  // first: a label with both words turns green. Other figures go round the six tones, so index 7
  // takes the second one again.
  const QString lowered = label.toLower();
  if (lowered.contains(u"profit"_s)) return QColor(ui::colour::success);
  if (lowered.contains(u"expense"_s)) return QColor(ui::colour::error);
  return QColor(tones[static_cast<std::size_t>(index) % tones.size()]);
}

// Drops the time of day, since the date fields work in whole days. No value stays no value.
std::optional<QDate> optionalDay(const std::optional<DateTime>& day) {
  return day ? std::optional(day->date()) : std::nullopt;
}

/// The categories of the category filter: the accessories' own, then the shop's phone categories, each once.
QStringList categoryNames() {
  // The names serve both as the text on show and as the value given to setCategory, so translating
  // them here would change what is filtered.
  QStringList names{u"Chargers"_s, u"Cables"_s,  u"Handsfree"_s,   u"Protectors"_s,
                    u"Cases"_s,    u"Gadgets"_s, u"Spare Parts"_s, u"Other"_s};
  for (const QString& name : PhonePurchases::categoryOptions()) {
    if (!names.contains(name)) names << name;
  }
  return names;
}

QScrollArea* scrolling(QWidget* content, Qt::ScrollBarPolicy across, Qt::ScrollBarPolicy down) {
  auto* scroll = new QScrollArea;
  scroll->setWidget(content);
  // Lets the content grow with the view and makes it scroll only below its minimum size. The
  // minimum width that reportTable sets is therefore what brings up the sideways bar.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(across);
  scroll->setVerticalScrollBarPolicy(down);
  ui::fillWithPageBackground(content);
  return scroll;
}

}  // namespace

// A full reset, because a new table can differ in its columns as well as in its rows.
void HubTableRows::show(HubTable table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

// No row has children, so a valid parent has none to count.
int HubTableRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.rowCount();
}

int HubTableRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.columnCount();
}

// Gives text only; what a row refers to is read from table().refAt(), not through a role.
QVariant HubTableRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::DisplayRole) return hubCellText(table_.cell(index.row(), index.column()));
  return {};
}

// `state_` takes `load` from the member `sources_`, since the parameter has been moved from.
// `sources_` must therefore be initialised before `state_`.
ReportCenterPage::ReportCenterPage(ReportCenterSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), state_(HubReports::visible(), sources_.load, Clock::now()) {
  content_ = new ui::PartHolder;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(ui::metric::pagePadding, ui::metric::pagePadding, ui::metric::pagePadding,
                             ui::metric::pagePadding / 2);
  layout->addWidget(content_);
  // The state is told of the new day even while the page is hidden; widgets are remade only while
  // someone can see them.
  newDay_ = Clock::newDay().connect([this] {
    state_.newDay(Clock::now());
    if (isVisible()) rebuild();
  });
  // The branch service is optional. Where there is one, a change of branch makes the loaded data
  // wrong for the shop, so it is dropped before anything is drawn again.
  if (const auto* branches = Services::maybeFind<BranchNotifier>()) {
    branch_.push_back(branches->state().changed().connect([this] {
      state_.dropData();
      if (isVisible()) rebuild();
    }));
  }
}

// Members are destroyed before the base class deletes the child widgets, so the model is emptied
// here, while the table view that reads it is still whole.
ReportCenterPage::~ReportCenterPage() {
  rows_.show({});
}

// The width decides first, the window second: 900 is wide anywhere, while 800 is narrow inside the
// desktop shell and the phone layout outside it.
ReportCenterPage::Layout ReportCenterPage::layoutFor(int width) const {
  if (width >= wideFrom) return Layout::wide;
  return ui::DesktopShellScope::isIn(this) ? Layout::narrow : Layout::phone;
}

void ReportCenterPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A change made elsewhere shows when the page is shown again; while shown, it follows none.
  const std::shared_ptr<const HubData> before = state_.snapshot();
  state_.reload();
  // Compares addresses, not contents. Holding the former snapshot through the reload keeps its
  // address from being reused, so a different pointer does mean different data. An unchanged
  // snapshot keeps the page as it was, with its scroll position.
  if (!built_ || before != state_.snapshot()) rebuild();
}

void ReportCenterPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!built_ || layoutFor(width()) == layout_) return;
  // Left to the event loop, because a rebuild replaces child widgets that are still being resized.
  // The layout is checked again there: a width that came back needs nothing, and of several queued
  // calls the first does the work and the rest find the layout right.
  QTimer::singleShot(0, this, [this] {
    if (layoutFor(width()) != layout_) rebuild();
  });
}

// Remakes the whole page from the state, so whatever has to survive, such as the search text or a
// busy export, must be kept in the state or in a member and not in a widget. It is also called by
// runReport when a table has been made.
void ReportCenterPage::rebuild() {
  // The table is made off the UI thread: the viewer shows its busy state until it is there.
  if (!state_.isCurrent()) runReport();
  built_ = true;
  layout_ = layoutFor(width());
  // These point into the page about to be replaced. They are cleared before the new parts are
  // built, since not every layout sets each of them and the code elsewhere takes null for "not on
  // this page".
  table_ = nullptr;
  cards_ = nullptr;
  tablePart_ = nullptr;
  clearFilters_ = nullptr;
  rowsLine_ = nullptr;
  pdf_ = nullptr;
  excel_ = nullptr;
  phoneReports_ = nullptr;
  const HubReport* shown = state_.shown();
  std::vector<const HubReport*> reports;
  for (const HubReport& report : state_.reports()) reports.push_back(&report);
  const auto onSelect = [this](const QString& id) { select(id); };
  QWidget* part = nullptr;
  switch (layout_) {
    case Layout::wide: {
      QWidget* list = reportList(reports, shown ? shown->id : QString(), true, onSelect);
      list->setFixedWidth(listWidth);
      auto* divider = new QWidget;
      divider->setFixedWidth(1);
      divider->setAutoFillBackground(true);
      QPalette palette = divider->palette();
      palette.setColor(QPalette::Window, QColor(ui::colour::inputBorder));
      divider->setPalette(palette);
      part = new QWidget;
      auto* row = new QHBoxLayout(part);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(16);
      row->addWidget(list);
      row->addWidget(divider);
      // This layout follows shown(), and an empty widget keeps the list in its place when there is
      // no report. The other two follow selected(), because there the selection decides between
      // the list and the report.
      row->addWidget(shown ? viewer(*shown, false) : new QWidget, 1);
      break;
    }
    case Layout::narrow:
      part = state_.selected() ? viewer(*state_.selected(), true) : reportList(reports, QString(), true, onSelect);
      break;
    case Layout::phone:
      part = state_.selected() ? phoneViewer(*state_.selected()) : phoneList();
      break;
  }
  content_->setPart(part);
}

// The page can be closed during the run, so the guarded pointer is tested before any member is
// touched. A run that gives false leaves the page alone.
QCoro::Task<> ReportCenterPage::runReport() {
  const QPointer<ReportCenterPage> alive(this);
  const bool made = co_await state_.run();
  if (alive && made) rebuild();
}

void ReportCenterPage::select(const QString& id) {
  state_.select(id);
  rebuild();
}

void ReportCenterPage::backToList() {
  state_.clearSelection();
  rebuild();
}

// Needs a rebuild and not just new rows, because the FROM and TO fields exist only for the custom
// range.
void ReportCenterPage::choose(ReportPreset preset) {
  state_.choose(preset, Clock::now());
  rebuild();
}

// Dropping the data first makes the rebuild work from newly loaded figures instead of the snapshot
// in hand.
void ReportCenterPage::refresh() {
  state_.dropData();
  rebuild();
}

// Must not rebuild: that would replace the search field at each keystroke and take the focus and
// the cursor with it.
void ReportCenterPage::setSearch(const QString& text) {
  state_.setSearch(text);
  showTable();
}

// Takes a column of the raw table. Callers that start from a header have to translate its place
// through shownColumns() first.
void ReportCenterPage::sortBy(int rawColumn) {
  state_.sortBy(rawColumn);
  showTable();
}

// Rebuilds, unlike the other changes to the view, because the search field is filled from the
// state when it is made and would otherwise keep its old text.
void ReportCenterPage::clearFilters() {
  state_.clearView();
  rebuild();
}

void ReportCenterPage::setGrouping(const QString& grouping) {
  state_.setGrouping(grouping);
  rebuild();
}

void ReportCenterPage::setCategory(const OptionalText& category) {
  state_.setCategory(category);
  rebuild();
}

void ReportCenterPage::setInStockOnly(bool on) {
  state_.setInStockOnly(on);
  rebuild();
}

// Empty while the list is shown without a report, when there is no such line.
QString ReportCenterPage::rowsLineText() const {
  return rowsLine_ ? rowsLine_->text() : QString();
}

// Makes the report's pane from top to bottom and fills it last. controls() and actionButtons() set
// the button members that showTable() updates, so that call has to stay at the end. `back` adds
// the arrow to the list and moves the description in under the title.
QWidget* ReportCenterPage::viewer(const HubReport& report, bool back) {
  using namespace ui;
  const HubTable& shown = state_.shownTable();
  const bool actionsInTitle = width() >= actionsInTitleFrom;

  std::vector<Item> title;
  if (back) {
    PushButton* arrow = Button{.icon = facing(Icon::arrowBack, layoutDirection()),
                               .onPress = [this] { backToList(); },
                               .type = ButtonType::text,
                               .text = QColor(colour::ink)}
                            .build();
    arrow->setToolTip("All reports"_tr);
    arrow->setAccessibleName("All reports"_tr);
    title.emplace_back(arrow);
  }
  // Remembers where the title stands, which is 1 after a back arrow and 0 without one, so that the
  // stretch below goes to the title and not to a button.
  const std::size_t titleAt = title.size();
  title.emplace_back(Text{.text = shown.title(), .size = 20, .weight = Weight::bold, .oneLine = true}.build());
  if (actionsInTitle) title.emplace_back(actionButtons());
  PushButton* reload = Button{.icon = Icon::refresh,
                              .onPress = [this] { refresh(); },
                              .type = ButtonType::outlined,
                              .text = QColor(colour::slate)}
                           .build();
  reload->setToolTip("Refresh"_tr);
  reload->setAccessibleName("Refresh"_tr);
  reload->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  reload->setFixedSize(metric::buttonHeight, metric::buttonHeight);
  title.emplace_back(reload);
  auto* titleRow = new QWidget;
  auto* titleLayout = new QHBoxLayout(titleRow);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->setSpacing(10);
  // The title takes the room the buttons leave, and is cut where it is too long for it.
  for (std::size_t i = 0; i < title.size(); ++i) title[i].addTo(*titleLayout, i == titleAt ? 1 : 0);

  QLabel* description =
      Text{.text = AppTrans::translate(report.description), .size = 12.5, .colour = colour::slate}.build();
  if (back) description->setContentsMargins(startEndMargins(this, 52, 0, 0, 0));

  std::vector<Item> top{titleRow, description, controls(report)};
  if (report.usesRange && state_.preset() == ReportPreset::custom) {
    DateInput* from = DateField{
        .label = "FROM"_tr, .date = optionalDay(state_.from()), .onChange = [this](QDate day) {
          state_.setFrom(DateTime::fromDate(day));
          rebuild();
        }}.build();
    DateInput* to = DateField{
        .label = "TO"_tr, .date = optionalDay(state_.to()), .onChange = [this](QDate day) {
          state_.setTo(DateTime::fromDate(day));
          rebuild();
        }}.build();
    from->setFixedWidth(160);
    to->setFixedWidth(160);
    top.emplace_back(Row{from, to, Stretch{}}.gap(12).build());
  }
  if (report.needsParty) {
    PushButton* party = Button{.label = state_.partyLabel(),
                               .icon = Icon::person,
                               .onPress = [this] { pickParty(); },
                               .type = ButtonType::outlined}
                            .build();
    top.emplace_back(Row{party, Stretch{}}.build());
  }
  if (!actionsInTitle) top.emplace_back(Row{actionButtons(), Stretch{}}.build());
  if (!shown.summary().empty()) {
    auto* tiles = new QWidget;
    auto* tilesLayout = new QHBoxLayout(tiles);
    tilesLayout->setContentsMargins(0, 0, 0, 4);
    tilesLayout->setSpacing(12);
    int index = 0;
    for (const HubPair& pair : shown.summary()) {
      // The index counts on for profit and expense figures too, so the tone of a later tile
      // depends on its place alone.
      StatTileView* tile = StatTile{.label = pair.label,
                                    .colour = summaryTone(pair.label, index++),
                                    .figure = pair.value,
                                    .raisesOnHover = true}
                               .build();
      tile->setFixedWidth(190);
      tilesLayout->addWidget(tile);
    }
    tilesLayout->addStretch();
    QScrollArea* strip = scrolling(tiles, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff);
    // The strip's height has to be fixed, as a scroll area does not take its content's height by
    // itself. The 12 pixels more leave room for the sideways bar.
    strip->setFixedHeight(tiles->sizeHint().height() + 12);
    top.emplace_back(strip);
  }
  auto* head = new CappedScroll(Column(std::move(top)).gap(10).build());

  tablePart_ = new PartHolder;
  rowsLine_ = Text{.text = QString(), .size = 12.5, .weight = Weight::semiBold, .colour = colour::slate}.build();
  auto* pane = new QWidget;
  // The head takes what the table's header, a few rows and the line under them leave of the pane; past that it
  // scrolls on its own, whatever the window's height.
  head->followHeightOf(pane, roomForRows, leastHead, QWIDGETSIZE_MAX);
  head->endOnWholeParts();
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(head);
  layout->addWidget(tablePart_, 1);
  layout->addWidget(rowsLine_);
  // Sets the table before showTable() runs, which then finds the same columns and the same
  // emptiness and fills the part without making it a second time.
  tablePart_->setPart(reportTable(report));
  showTable();
  return pane;
}

// Builds only the controls that the report's flags ask for, each filled from the state. Their
// handlers change the state and let the page be remade, so a chip ignores the checked value it is
// given.
QWidget* ReportCenterPage::controls(const HubReport& report) {
  using namespace ui;
  const HubView view = state_.view(report.id);
  std::vector<QWidget*> items;
  FieldBox* search = SearchField{.hint = "Search in this report"_tr,
                                 .onChange = [this](const QString& text) { setSearch(text); },
                                 .text = view.search()}
                         .build();
  search->setFixedWidth(240);
  items.push_back(search);
  if (report.usesRange) {
    for (const ReportPreset preset : reportPresets) {
      items.push_back(Chip::choice(reportPresetLabel(preset), state_.preset() == preset, [this, preset](bool) {
                        choose(preset);
                      }).build());
    }
  }
  if (report.usesAsOf) {
    DateInput* asOf = DateField{
        .label = "AS OF"_tr, .date = optionalDay(state_.asOf()), .onChange = [this](QDate day) {
          state_.setAsOf(DateTime::fromDate(day));
          rebuild();
        }}.build();
    asOf->setFixedWidth(160);
    items.push_back(asOf);
  }
  if (report.usesCategory) {
    std::vector<DropdownEntry> entries{{"All categories"_tr, u"all"_s}};
    for (const QString& name : categoryNames()) entries.push_back({name, name});
    DropdownInput* category = Dropdown{
        .label = "CATEGORY"_tr,
        .entries = std::move(entries),
        .current = state_.category().value_or(u"all"_s),
        .onChange = [this](const QVariant& value) {
          const QString chosen = value.toString();
          // Choosing the entry that is already in force would otherwise cost a full rebuild. "all"
          // stands for no category here and becomes an empty optional before it reaches the state.
          if (chosen == state_.category().value_or(u"all"_s)) return;
          // setCategory rebuilds the page and so replaces this very dropdown. Waiting for the
          // event loop lets the dropdown finish its own handling first.
          QTimer::singleShot(
              0, this, [this, chosen] { setCategory(chosen == u"all"_s ? OptionalText() : OptionalText(chosen)); });
        }}.build();
    category->setFixedWidth(200);
    items.push_back(category);
  }
  if (report.usesGrouping) {
    // Any grouping other than "brand" counts as by model, so one of the two chips is selected even
    // before a choice was made.
    items.push_back(Chip::choice("By model"_tr, state_.grouping() != u"brand"_s, [this](bool) {
                      setGrouping(u"model"_s);
                    }).build());
    items.push_back(Chip::choice("By brand"_tr, state_.grouping() == u"brand"_s, [this](bool) {
                      setGrouping(u"brand"_s);
                    }).build());
  }
  if (report.usesInStockOnly) {
    items.push_back(Chip::choice("Show items in stock"_tr, state_.inStockOnly(), [this](bool) {
                      // Turns the state's own value round, so the result does not depend on what
                      // the chip believes about itself.
                      setInStockOnly(!state_.inStockOnly());
                    }).build());
  }
  // Made in any case; showTable() decides whether it is visible, as that changes while the user
  // types.
  clearFilters_ = Button{.label = "Clear filters"_tr,
                         .icon = Icon::filter,
                         .onPress = [this] { clearFilters(); },
                         .type = ButtonType::text}
                      .build();
  items.push_back(clearFilters_);
  auto* strip = new QWidget;
  auto* flow = new FlowLayout(strip);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setGap(8);
  for (QWidget* item : items) flow->addWidget(item);
  return strip;
}

QWidget* ReportCenterPage::actionButtons() {
  using namespace ui;
  const bool enabled = state_.canExport();
  PushButton* columns = Button{.label = "Columns"_tr,
                               .icon = Icon::table,
                               .onPress = [this] { chooseColumns(); },
                               .type = ButtonType::outlined}
                            .build();
  // The busy flags are members, so a button made by a rebuild in the middle of an export starts
  // out with its spinner.
  pdf_ = Button{.label = "PDF"_tr,
                .icon = Icon::document,
                .onPress = [this] { exportPdf(); },
                .enabled = enabled,
                .loading = pdfBusy_}
             .build();
  excel_ = Button{.label = "Excel"_tr,
                  .icon = Icon::table,
                  .type = ButtonType::outlined,
                  .enabled = enabled,
                  .loading = excelBusy_,
                  .trailingIcon = Icon::arrowDropDown}
               .build();
  excel_->setToolTip("Excel"_tr);
  QObject::connect(excel_, &QAbstractButton::clicked, this, [this] {
    // Asked again on the click, because the table can have changed since the button was made.
    if (!state_.canExport() || !excel_) return;
    QMenu menu(this);
    menu.addAction("Download Excel"_tr, this, [this] { exportExcel(); });
    // Runs its own event loop until the menu closes, which is why a menu on the stack lives long
    // enough for its action.
    menu.exec(excel_->mapToGlobal(QPoint(0, excel_->height())));
  });
  return Row{columns, pdf_, excel_}.gap(8).build();
}

QWidget* ReportCenterPage::reportTable(const HubReport& report) {
  using namespace ui;
  const HubTable& shown = state_.shownTable();
  table_ = nullptr;
  if (shown.isEmpty()) {
    // The model is given the empty table as well, so that no row of the former table can be read
    // through it.
    rows_.show(shown);
    QLabel* empty = Text{.text = emptyLine(state_, shown), .colour = colour::slate}.build();
    empty->setAlignment(Qt::AlignCenter);
    CardFrame* card = Card{.content = empty, .padding = 40}.build();
    return card;
  }
  // Maps a place on screen to its raw column: with raw column 1 hidden this is 0, 2, 3, and a
  // press on the second header means column 2. The handlers below keep their own copy.
  const std::vector<int> raw = state_.shownColumns();
  std::vector<TableColumn> columns;
  std::vector<int> widths;
  // Adds up the width at which every column fits: the padding on both sides, the columns, and a
  // gap before each column but the first. Columns that share the spare room count with the least
  // they narrow to.
  int wanted = 2 * TableView::sidePadding;
  for (int i = 0; i < shown.columnCount(); ++i) {
    const HubColumn& column = shown.columns()[static_cast<std::size_t>(i)];
    const int width = isClock(shown, i) ? clockWidth : columnWidth(column, i == 0);
    // A text after the first shares what the others leave, down to the least it wraps in: on a wide page its
    // cells take more of their lines, on a narrow one the amounts come nearer.
    const bool shares = i > 0 && column.kind == HubKind::text && !isClock(shown, i);
    widths.push_back(shares ? leastText : width);
    wanted += widths.back() + (i > 0 ? TableView::columnGap : 0);
    // A width of 0 marks a column that shares the spare room; the others keep the fixed width
    // worked out above.
    columns.push_back({.title = column.label,
                       .width = shares ? 0 : width,
                       .kind = column.isNumeric()
                                   ? CellKind::amount
                                   : (column.kind == HubKind::text ? CellKind::wrapped : CellKind::text)});
  }
  // On a narrow page the columns that the others can do without leave, one by one, before the table scrolls
  // sideways: the first to go is shown only while every column fits.
  int least = wanted;
  for (const int column : leavingOrder(shown)) {
    // A column stays while the table is at least as wide as the sum that still includes it. With a
    // sum of 800, gaps of 10 and leaving columns of 120 and 90, the first is shown from 800, the
    // second from 670, and 570 is left as the least width.
    columns[static_cast<std::size_t>(column)].shownFrom = least;
    least -= widths[static_cast<std::size_t>(column)] + TableView::columnGap;
  }
  table_ = new TableView(std::move(columns));
  // What remains after the last leaving column. In a narrower view the table stops shrinking and
  // scrolls sideways.
  table_->setMinimumWidth(least);
  table_->setPinnedEdges(true);
  table_->onHeaderPress([this, raw](int column) { sortBy(raw.at(static_cast<std::size_t>(column))); });
  table_->setFilterMarks(
      [this, raw, id = report.id](int column) {
        return state_.view(id).filters().contains(raw.at(static_cast<std::size_t>(column)));
      },
      [this, raw](int column) { filterColumn(raw.at(static_cast<std::size_t>(column))); });
  table_->onActivate([this](int row) {
    // A row that refers to nothing, such as a plain sum, does not react to a tap.
    if (!std::holds_alternative<std::monostate>(rows_.table().refAt(row))) openRow(row);
  });
  table_->setModel(&rows_);
  CardFrame* card =
      Card{.content = scrolling(table_, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded), .padding = 0}.build();
  return card;
}

// Brings the table on screen in line with the state without touching the controls. It runs on each
// keystroke and sort, and at the end of building a viewer. Without a report or a table part there
// is nothing to update.
void ReportCenterPage::showTable() {
  const HubReport* report = state_.shown();
  if (!report || !tablePart_) return;
  const HubTable& shown = state_.shownTable();
  // The table's columns and its empty panel are made again only when they change; a keystroke only filters.
  const bool wasEmpty = !table_;
  // Columns are compared by count only. A change that swaps columns while keeping their number has
  // to go through rebuild(), as the column dialog does.
  if (wasEmpty != shown.isEmpty() || (table_ && static_cast<int>(table_->columns().size()) != shown.columnCount()))
    tablePart_->setPart(layout_ == Layout::phone ? phoneCards() : reportTable(*report));
  rows_.show(shown);
  if (cards_) cards_->refresh();
  if (table_) {
    const HubView view = state_.view(report->id);
    const std::vector<int> raw = state_.shownColumns();
    const auto at = view.sortColumn() ? std::ranges::find(raw, *view.sortColumn()) : raw.end();
    // The sorted column may be hidden: with 0, 2, 3 on show, raw column 2 gives the mark at 1,
    // while raw column 1 is not found and gives -1, no mark.
    table_->showSortMark(at == raw.end() ? -1 : static_cast<int>(at - raw.begin()),
                         view.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    std::vector<QString> footer;
    if (shown.totals()) {
      for (const HubCell& cell : shown.totals()->cells) footer.push_back(hubCellText(cell));
    }
    // Set even without totals, so that an empty list takes away the footer of the table before.
    table_->setFooter(std::move(footer));
  }
  if (rowsLine_) rowsLine_->setText(state_.rowsLine());
  if (clearFilters_) {
    const HubView view = state_.view(report->id);
    // A sort alone is enough to offer the button, though it leaves no row out.
    clearFilters_->setVisible(view.isActive() || view.sortColumn());
  }
  const bool enabled = state_.canExport();
  if (pdf_) pdf_->setEnabled(enabled);
  if (excel_) excel_->setEnabled(enabled);
}

// Opens what the row stands for, by the kind of its reference. A record that is no longer in the
// data opens nothing. The reference is copied and `data` is read only before a branch waits,
// because both the rows and the snapshot can be replaced in the meantime.
QCoro::Task<> ReportCenterPage::openRow(int row) {
  const HubRef ref = rows_.table().refAt(row);
  const HubData& data = state_.data();
  AppNavigator& navigator = AppNavigator::current();
  if (const auto* phone = std::get_if<HubPhoneRef>(&ref)) {
    if (const PhoneRecord* record = data.storedPhone(phone->phoneId))
      co_await navigator.push(ReportCenter::phoneRoute(*record), *record);
  } else if (const auto* product = std::get_if<HubProductRef>(&ref)) {
    const QHash<QString, Shared<Product>> products = data.productById();
    if (const Shared<Product> found = products.value(product->productId))
      co_await navigator.push(route::khataAccessoriesForm, found);
  } else if (const auto* person = std::get_if<HubPersonRef>(&ref)) {
    const LedgerPerson* found = person->type == LedgerPersonType::supplier ? data.directory().supplier(person->key)
                                                                           : data.directory().customer(person->key);
    if (found) {
      // Comes before the push, so that the person is already chosen when the ledger page opens.
      if (sources_.selectPerson) sources_.selectPerson(*found);
      co_await navigator.push(route::reportsLedgerPerson);
    }
  } else if (const auto* voucher = std::get_if<HubVoucherRef>(&ref)) {
    const auto found = std::ranges::find_if(
        data.vouchers(), [&](const Shared<Voucher>& entry) { return entry->clientId == voucher->voucherId; });
    if (found != data.vouchers().end()) {
      documents::DocumentRequest request = documents::voucherSlipRequest(**found);
      // A supplied opener takes precedence over the page's own one.
      co_await (sources_.open ? sources_.open
                              : ui::documentOpenerAt(documentPlace(this, sources_.prompts)))(std::move(request));
    }
  } else if (const auto* best = std::get_if<BestSellerRef>(&ref)) {
    // Worked out beside the UI thread; a newer row's trend, or the page's end, comes first.
    const QPointer<ReportCenterPage> self(this);
    // Numbers the run. If row A is tapped and then row B, A's trend comes back with 1 while the
    // counter is at 2, and it is dropped instead of opening over B's.
    const quint64 run = ++trendRun_;
    BestSellerTrend trend = co_await bestSellerTrendOffUiThread(state_.snapshot(), state_.query(), *best);
    // The page is tested first, as the counter is one of its members and may be gone with it.
    if (self && run == trendRun_) co_await showBestSellerTrend(this, std::move(trend));
  } else if (const auto* plan = std::get_if<HubPlanRef>(&ref)) {
    // The dialog needs both the invoice and a plan of it that is not cancelled; with either
    // missing the tap does nothing. An invoice without an entry among the dues counts as owing 0.
    const auto invoice = std::ranges::find_if(
        data.invoiceRecords(), [&](const Shared<Invoice>& entry) { return entry->clientId == plan->invoiceId; });
    const auto found = std::ranges::find_if(data.invoicePlans(), [&](const Shared<InvoicePlan>& entry) {
      return entry->invoiceId == plan->invoiceId && !entry->isCancelled;
    });
    if (invoice != data.invoiceRecords().end() && found != data.invoicePlans().end()) {
      showInvoicePlanDialog(this, **invoice, **found, data.due().value(plan->invoiceId, 0));
    }
  }
}

QCoro::Task<> ReportCenterPage::pickParty() {
  QPointer<ReportCenterPage> self(this);
  QPointer<PartyPickerDialog> dialog = new PartyPickerDialog(state_.parties(), this);
  const bool accepted = co_await ui::openAndWait(QPointer<ui::DialogFrame>(dialog.data()));
  // The dialog is a child of the page and can vanish with it during the wait, so both pointers are
  // tested. An accepted close without a choice leaves the party as it was.
  if (!self || !accepted || !dialog || dialog->chosen().isEmpty()) co_return;
  state_.setParty(dialog->chosen());
  rebuild();
}

QCoro::Task<> ReportCenterPage::chooseColumns() {
  const HubReport* report = state_.shown();
  if (!report) co_return;
  // A copy, because the report pointer is not to be used after the wait. It also tells whether the
  // page has moved to another report meanwhile, in which case the answer must not be applied.
  const QString id = report->id;
  QPointer<ReportCenterPage> self(this);
  // Lists the raw columns, since a hidden one would be missing from the table on screen and could
  // never be ticked again.
  QPointer<ReportColumnsDialog> dialog = new ReportColumnsDialog(state_.rawTable().columns(), state_.hidden(id), this);
  const bool accepted = co_await ui::openAndWait(QPointer<ui::DialogFrame>(dialog.data()));
  if (!self || !accepted || !dialog || !state_.shown() || state_.shown()->id != id) co_return;
  state_.setHidden(dialog->hidden());
  rebuild();
}

QCoro::Task<> ReportCenterPage::filterColumn(int rawColumn) {
  const HubReport* report = state_.shown();
  // The column is checked before it indexes the raw table below; a number out of range opens no
  // dialog.
  if (!report || rawColumn < 0 || rawColumn >= state_.rawTable().columnCount()) co_return;
  const QString id = report->id;
  // A copy of the filters, which keeps the iterator found next valid while the dialog is made.
  const std::map<int, QString> filters = state_.view(id).filters();
  const auto current = filters.find(rawColumn);
  QPointer<ReportCenterPage> self(this);
  QPointer<ReportFilterColumnDialog> dialog =
      new ReportFilterColumnDialog(state_.rawTable().columns()[static_cast<std::size_t>(rawColumn)],
                                   current == filters.end() ? QString() : current->second, this);
  const bool accepted = co_await ui::openAndWait(QPointer<ui::DialogFrame>(dialog.data()));
  if (!self || !accepted || !dialog || !state_.shown() || state_.shown()->id != id) co_return;
  state_.setFilter(rawColumn, dialog->text());
  // Enough without a rebuild: a filter changes the rows, and showTable() also updates the clear
  // button.
  showTable();
}

QCoro::Task<> ReportCenterPage::sortSheet() {
  const HubReport* report = state_.shown();
  if (!report) co_return;
  const QString id = report->id;
  const HubView view = state_.view(id);
  QPointer<ReportCenterPage> self(this);
  const int column = co_await askSortColumn(this, state_.rawTable().columns(), view.sortColumn(), view.ascending());
  // A dismissed sheet gives -1 and keeps the present order. The id is compared because the chosen
  // number means a column of the report that was open when the sheet was.
  if (!self || column < 0 || !state_.shown() || state_.shown()->id != id) co_return;
  sortBy(column);
}

QString ReportCenterPage::fileBase() {
  const HubReport* report = state_.shown();
  // The milliseconds keep two exports of one report apart. A report titled Stock at 1700000000000
  // gives Kelvaro_Stock_1700000000000 before the file name rules are applied.
  return documents::safeFileName(u"Kelvaro_"_s + (report ? report->title : QString()) + u'_' +
                                 QString::number(Clock::now().millisecondsSinceEpoch()));
}

// Builds the workbook on the calling thread and returns when it is done; exportExcel() does the
// same work beside the UI thread.
QByteArray ReportCenterPage::workbookBytes() {
  return documents::buildHubXlsx(state_.exportTable());
}

void ReportCenterPage::showExporting(bool pdf, bool busy) {
  (pdf ? pdfBusy_ : excelBusy_) = busy;
  // The button is null in the phone layout, which exports from a menu. The flag is still set, for
  // a button made later.
  if (ui::PushButton* button = pdf ? pdf_ : excel_) button->setLoading(busy);
}

// Gathers the title, file name, shop and time on the UI thread and hands the heavy work over as a
// closure made here and run elsewhere. The request that comes back is opened only if the page
// still stands and no newer PDF run has begun.
QCoro::Task<> ReportCenterPage::exportPdf() {
  if (!state_.canExport() || Access::deny(permission::reportsExport, sources_.prompts)) co_return;
  const QPointer<ReportCenterPage> self(this);
  const quint64 run = ++pdfRun_;
  const QString title = AppTrans::translate(state_.shown()->title);
  const QString fileName = fileBase() + u".pdf"_s;
  const QString shopName = documents::currentShopBlock().name;
  const qint64 at = Clock::now().millisecondsSinceEpoch();
  showExporting(true, true);
  std::optional<documents::DocumentRequest> made;
  try {
    made = co_await offUiThread([work = state_.exportWork(), shopName, at] {
      return std::optional(documents::madeHubPdfRequest(work(), shopName, at));
    });
  } catch (const std::exception& failure) {
    // Only the latest run may stop the spinner and report its failure; an older one ends silently,
    // as the newer one still owns the button.
    if (self && run == pdfRun_) {
      showExporting(true, false);
      sources_.prompts.error("error"_tr, QString::fromUtf8(failure.what()));
    }
    co_return;
  }
  // Tested before the busy mark is taken off, so that an outdated run does not end the spinner of
  // the one that replaced it.
  if (!self || run != pdfRun_) co_return;
  showExporting(true, false);
  made->title = title;
  made->fileName = fileName;
  co_await (sources_.open ? sources_.open
                          : ui::documentOpenerAt(documentPlace(this, sources_.prompts)))(std::move(*made));
}

// Works like exportPdf() up to the finished bytes, with a counter of its own so that the two kinds
// do not cancel each other. It then saves the file, tells where it is and tries to open it.
QCoro::Task<> ReportCenterPage::exportExcel() {
  if (!state_.canExport() || Access::deny(permission::reportsExport, sources_.prompts)) co_return;
  QPointer<ReportCenterPage> self(this);
  const quint64 run = ++excelRun_;
  const QString fileName = fileBase() + u".xlsx"_s;
  showExporting(false, true);
  const QByteArray bytes =
      co_await offUiThread([work = state_.exportWork()] { return documents::buildHubXlsx(work()); });
  if (!self || run != excelRun_) co_return;
  showExporting(false, false);
  UserPrompts& prompts = sources_.prompts;
  // An empty workbook is one that could not be written: saving it would leave an empty file behind a success.
  if (bytes.isEmpty()) {
    prompts.error("downloadFailed"_tr, "The workbook could not be written."_tr);
    co_return;
  }
  const std::optional<QString> path =
      co_await documents::downloadDocument(&prompts, &FileSystem::system(), bytes, fileName, u"xlsx"_s);
  // Without a path there is no file to announce or open.
  if (!path) co_return;
  // Told before the page is tested, because the file has been saved even if the page was closed
  // meanwhile. The prompts therefore have to outlive the page.
  prompts.success("downloadedTitle"_tr, QDir::toNativeSeparators(*path));
  // Needed for the next step alone, which passes `this` on to find the window's programs.
  if (!self) co_return;
  try {
    documentPlace(this, prompts).system.openFile(*path);
  } catch (const std::logic_error&) {
    // No programs of the system in this window: the saved path was shown.
  }
}

QWidget* ReportCenterPage::phoneList() {
  using namespace ui;
  auto* header = new GradientHeaderView(
      {.title = "Reports"_tr, .subtitle = "reportCenterHint"_tr, .icon = Icon::dashboard, .onClose = [] {
         AppNavigator::current().pop();
       }});
  FieldBox* search = SearchField{.hint = "Find a report"_tr,
                                 .onChange =
                                     [this](const QString& text) {
                                       // Kept in the state, so the text is still there when the
                                       // user returns from a report to the list.
                                       state_.setListSearch(text);
                                       showPhoneReports();
                                     },
                                 .text = state_.listSearch()}
                         .build();
  phoneReports_ = new PartHolder;
  // Has to follow the line that makes the holder: without a holder it returns at once, and the
  // list would start out empty.
  showPhoneReports();
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(16, 0, 16, 0);
  layout->setSpacing(12);
  layout->addWidget(search);
  layout->addWidget(phoneReports_, 1);
  return Column{header, body}.gap(12).build();
}

// Replaces just the part under the search field, so the field keeps its focus while the list
// narrows.
void ReportCenterPage::showPhoneReports() {
  using namespace ui;
  if (!phoneReports_) return;
  const std::vector<const HubReport*> found = state_.matchingReports();
  if (found.empty()) {
    QLabel* none = Text{.text = "No report matches."_tr, .colour = colour::slate}.build();
    none->setAlignment(Qt::AlignCenter);
    phoneReports_->setPart(none);
    return;
  }
  phoneReports_->setPart(reportList(found, QString(), false, [this](const QString& id) { select(id); }));
}

// The phone's counterpart of viewer(): the same state and handlers, with the actions moved into a
// menu and the chips and figures on lines that scroll sideways. It also fills the table last,
// after the members that showTable() updates are set.
QWidget* ReportCenterPage::phoneViewer(const HubReport& report) {
  using namespace ui;
  const HubTable& shown = state_.shownTable();
  const bool enabled = state_.canExport();
  QAbstractButton* reload = GradientHeaderView::roundButton(Icon::refresh, "Refresh"_tr, [this] { refresh(); });
  QAbstractButton* menuButton = GradientHeaderView::roundButton(Icon::moreVertical, "Menu"_tr, {});
  QObject::connect(menuButton, &QAbstractButton::clicked, this, [this, menuButton, enabled] {
    QMenu menu(this);
    menu.addAction("Sort by"_tr, this, [this] { sortSheet(); });
    menu.addAction("Columns"_tr, this, [this] { chooseColumns(); });
    menu.addAction("PDF"_tr, this, [this] { exportPdf(); })->setEnabled(enabled);
    menu.addAction("Download Excel"_tr, this, [this] { exportExcel(); })->setEnabled(enabled);
    menu.exec(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
  });
  auto* header = new GradientHeaderView({.title = "Reports"_tr,
                                         .subtitle = shown.title(),
                                         .icon = Icon::dashboard,
                                         .actions = {reload, menuButton},
                                         .onClose = [this] { backToList(); }});

  std::vector<Item> items;
  items.emplace_back(SearchField{.hint = "Search in this report"_tr,
                                 .onChange = [this](const QString& text) { setSearch(text); },
                                 .text = state_.view(report.id).search()}
                         .build());
  // Puts the given widgets on one line that scrolls sideways instead of wrapping. The height is
  // fixed at the line's own and 10 more for the scroll bar, because the area would not take it
  // from its content.
  const auto chipLine = [](const std::vector<QWidget*>& chips) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(8);
    for (QWidget* chip : chips) row->addWidget(chip);
    row->addStretch();
    QScrollArea* scroll = scrolling(line, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(line->sizeHint().height() + 10);
    return scroll;
  };
  if (report.usesRange) {
    std::vector<QWidget*> presets;
    for (const ReportPreset preset : reportPresets) {
      presets.push_back(Chip::choice(reportPresetLabel(preset), state_.preset() == preset, [this, preset](bool) {
                          choose(preset);
                        }).build());
    }
    items.emplace_back(chipLine(presets));
  }
  if (report.usesAsOf) {
    items.emplace_back(DateField{
        .label = "AS OF"_tr, .date = optionalDay(state_.asOf()), .onChange = [this](QDate d) {
          state_.setAsOf(DateTime::fromDate(d));
          rebuild();
        }}.build());
  }
  if (report.usesRange && state_.preset() == ReportPreset::custom) {
    items.emplace_back(Row{DateField{.label = "FROM"_tr,
                                     .date = optionalDay(state_.from()),
                                     .onChange =
                                         [this](QDate d) {
                                           state_.setFrom(DateTime::fromDate(d));
                                           rebuild();
                                         }}
                               .build(),
                           DateField{.label = "TO"_tr,
                                     .date = optionalDay(state_.to()),
                                     .onChange =
                                         [this](QDate d) {
                                           state_.setTo(DateTime::fromDate(d));
                                           rebuild();
                                         }}
                               .build()}
                           .gap(10)
                           .build());
  }
  std::vector<QWidget*> options;
  if (report.usesGrouping) {
    options.push_back(Chip::choice("By model"_tr, state_.grouping() != u"brand"_s, [this](bool) {
                        setGrouping(u"model"_s);
                      }).build());
    options.push_back(Chip::choice("By brand"_tr, state_.grouping() == u"brand"_s, [this](bool) {
                        setGrouping(u"brand"_s);
                      }).build());
  }
  if (report.usesCategory) {
    ChipView* category = Chip{.label = state_.category().value_or("All categories"_tr),
                              .selected = state_.category().has_value(),
                              .icon = Icon::category}
                             .build();
    // Connected after the chip is built, because the menu is placed under the chip and the handler
    // needs its pointer.
    QObject::connect(category, &QAbstractButton::clicked, this, [this, category] {
      QMenu menu(this);
      // An empty optional means no category directly; the "all" value of the dropdown is not used
      // here.
      menu.addAction("All categories"_tr, this, [this] { setCategory(std::nullopt); });
      for (const QString& name : categoryNames()) menu.addAction(name, this, [this, name] { setCategory(name); });
      menu.exec(category->mapToGlobal(QPoint(0, category->height())));
    });
    options.push_back(category);
  }
  if (report.usesInStockOnly) {
    options.push_back(Chip::choice("Show items in stock"_tr, state_.inStockOnly(), [this](bool) {
                        setInStockOnly(!state_.inStockOnly());
                      }).build());
  }
  if (report.needsParty) {
    options.push_back(Chip{.label = state_.partyLabel(),
                           .selected = state_.party().has_value(),
                           .onTap = [this] { pickParty(); },
                           .icon = Icon::person}
                          .build());
  }
  // Left out when the report has no options, as an empty line would still take up its height and a
  // gap.
  if (!options.empty()) items.emplace_back(chipLine(options));
  if (!shown.summary().empty()) {
    std::vector<QWidget*> tiles;
    int index = 0;
    for (const HubPair& pair : shown.summary()) {
      StatTileView* tile = StatTile{.label = pair.label,
                                    .colour = summaryTone(pair.label, index++),
                                    .figure = pair.value,
                                    .raisesOnHover = true}
                               .build();
      tile->setFixedWidth(170);
      tiles.push_back(tile);
    }
    items.emplace_back(chipLine(tiles));
  }
  auto* controls = Column(std::move(items)).gap(10).build();

  tablePart_ = new PartHolder;
  rowsLine_ = Text{.text = QString(), .size = 12.5, .weight = Weight::semiBold, .colour = colour::slate}.build();
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(16, 0, 16, 12);
  layout->setSpacing(10);
  layout->addWidget(controls);
  layout->addWidget(tablePart_, 1);
  layout->addWidget(rowsLine_);
  // First the cards, which set `table_`, then the update: in this order showTable() sees a
  // matching table and does not build the cards twice.
  tablePart_->setPart(phoneCards());
  showTable();
  return Column{header, body}.gap(12).build();
}

// Shows the rows as cards that are fed by a table view which is never visible itself. showTable()
// can so treat the phone like the other layouts and compares columns and emptiness through the
// same `table_`.
QWidget* ReportCenterPage::phoneCards() {
  using namespace ui;
  const HubTable& shown = state_.shownTable();
  table_ = nullptr;
  cards_ = nullptr;
  // The model is filled before the table and the cards are made on it, and also when the table is
  // empty, so that no former rows stay behind.
  rows_.show(shown);
  if (shown.isEmpty()) {
    QLabel* empty = Text{.text = emptyLine(state_, shown), .colour = colour::slate}.build();
    empty->setAlignment(Qt::AlignCenter);
    return empty;
  }
  std::vector<TableColumn> columns;
  for (const HubColumn& column : shown.columns())
    columns.push_back({.title = column.label, .kind = column.isNumeric() ? CellKind::amount : CellKind::text});
  auto* holder = new QWidget;
  // A child of the holder, so it goes together with the cards that read from it.
  table_ = new TableView(std::move(columns), holder);
  table_->hide();
  table_->onActivate([this](int row) {
    if (!std::holds_alternative<std::monostate>(rows_.table().refAt(row))) openRow(row);
  });
  table_->setModel(&rows_);
  auto* cards = new TableCardList(*table_);
  cards_ = cards;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(cards);
  if (const auto& totals = shown.totals()) {
    QStringList facts;
    // Starts at 1, since the first column names the row and holds no figure to sum up. Cells
    // reading "Total", "" and "500" under Date, Quantity and Amount give the lines "Quantity: -"
    // and "Amount: 500".
    for (int column = 1; column < shown.columnCount(); ++column) {
      const QString text = hubCellText(totals->cells[static_cast<std::size_t>(column)]);
      facts << shown.columns()[static_cast<std::size_t>(column)].label + u": "_s + (text.isEmpty() ? u"-"_s : text);
    }
    layout->addWidget(Card{.content = Text{.text = facts.join(u'\n'), .weight = Weight::bold}, .padding = 14}.build());
  }
  layout->addStretch();
  // Scrolls downwards only; cards fit themselves to the width, unlike the table with its least
  // width.
  return scrolling(holder, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
}

}  // namespace kelvaro
