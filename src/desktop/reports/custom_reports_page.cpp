/*
 * Lets the user build a report query, run it, keep it under a name and print its result. The
 * controller owns the draft, the saved reports and the result; the widgets only pass the user's
 * actions to it. Each change it announces leads to refresh(), which compares the draft with what
 * was last shown and rebuilds just the parts that differ. While refresh() writes into the inputs,
 * filling_ stops their handlers from sending the same values back to the controller. The result is
 * followed by a version number and is read in place by the table's model.
 */
#include "desktop/reports/custom_reports_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/interaction/user_prompts.h"
#include "desktop/app/app_documents.h"
#include "desktop/reports/report_filter_dialog.h"
#include "documents/reports/custom_report_document.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The field behind the quick buttons for customers and suppliers. They work through an ordinary
// filter on it, so the choice also appears as a chip.
const QString personTypeKey = u"personType"_s;

/// The room between the page's panels, and the width below which its two columns stack.
constexpr int panelGap = 20;
constexpr int stackBelow = 640;
constexpr int sortSideBySideFrom = 460;

// The drop-down is filled by casting the numbers from 0 up to reportSourceCount, so a new source
// needs a label here or it is listed with an empty one.
QString sourceLabel(ReportSource source) {
  switch (source) {
    case ReportSource::phones:
      return "Phones"_tr;
    case ReportSource::expenses:
      return "Expenses"_tr;
    case ReportSource::people:
      return "Customers & Suppliers"_tr;
    case ReportSource::installments:
      return "Installments"_tr;
    case ReportSource::reversals:
      return "Returns"_tr;
    case ReportSource::stock:
      return "Accessories stock"_tr;
    case ReportSource::stockMovements:
      return "Accessory sales & purchases"_tr;
    case ReportSource::invoices:
      return "Invoices"_tr;
    case ReportSource::vouchers:
      return "Vouchers"_tr;
    case ReportSource::accounts:
      return "Cash & bank accounts"_tr;
    case ReportSource::repairs:
      return "Repairs"_tr;
    case ReportSource::purchaseReturns:
      return "Purchase returns"_tr;
    case ReportSource::warranties:
      return "Warranties"_tr;
    case ReportSource::dayCloses:
      return "Day-end counts"_tr;
    case ReportSource::activity:
      return "Activity log"_tr;
  }
  return {};
}

/// A stored value as the chip shows it: a day as every page writes it, anything else as stored.
QString shownValue(const QString& value, const ReportField* field) {
  // Without a known field, or with a date that cannot be parsed, the stored text is shown
  // unchanged rather than nothing.
  if (field && field->type == ReportFieldType::date) {
    if (const std::optional<DateTime> day = DateTime::parse(value)) return DateFormatter::toDisplay(*day);
  }
  return value;
}

// Puts together field, condition and values; a between filter on 100 and 200 ends in "100" and
// "200", each in quotes. A field that the catalogue does not give for this source and user is
// named by its key.
QString chipText(const ReportFilter& filter, ReportSource source, bool seeCost) {
  const ReportField* field = ReportFieldCatalog::field(source, filter.field, seeCost);
  QString text = (field ? field->label.tr() : filter.field) + u' ' + reportOpLabel(filter.op);
  if (filter.value) text += u" \""_s + shownValue(*filter.value, field) + u'"';
  // The second value counts for between alone, so one left over from another condition is not
  // shown.
  if (filter.op == ReportFilterOp::between && filter.value2) {
    text += u" and \""_s + shownValue(*filter.value2, field) + u'"';
  }
  return text;
}

/// The position of the focused widget among `holder`'s buttons, or -1 when the focus is elsewhere.
int focusedButtonIn(QWidget* holder) {
  // A focused widget that is not a button also ends as -1, through indexOf() below.
  QWidget* focused = holder->focusWidget();
  if (!focused || !holder->isAncestorOf(focused)) return -1;
  const QList<QAbstractButton*> buttons = holder->findChildren<QAbstractButton*>();
  return static_cast<int>(buttons.indexOf(focused));
}

// Gives the focus back after a holder's content was rebuilt, so that keyboard users do not lose
// their place. The position is held to the last button: with the third of three gone, position 2
// becomes 1. A negative position or an empty holder changes nothing.
void focusButtonIn(QWidget* holder, int index) {
  if (index < 0) return;
  const QList<QAbstractButton*> buttons = holder->findChildren<QAbstractButton*>();
  if (!buttons.isEmpty()) buttons.at(std::min<qsizetype>(index, buttons.size() - 1))->setFocus(Qt::OtherFocusReason);
}

QWidget* heading(const QString& text) {
  return ui::Text{.text = text, .size = 15, .weight = ui::Weight::bold}.build();
}

QLabel* hintText(const QString& text) {
  QLabel* label = ui::Text{.text = text, .size = 12, .colour = ui::colour::slate}.build();
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Keeps the pointer and copies nothing, so the result must stay where it is until another one, or
// null, is shown. The reset makes the views ask for rows and columns again.
void CustomReportRows::show(const ReportResult* result) {
  beginResetModel();
  result_ = result;
  endResetModel();
}

// Zero below a valid parent, as Qt expects of a flat table, and zero without a result.
int CustomReportRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !result_ ? 0 : result_->rowCount();
}

int CustomReportRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !result_ ? 0 : result_->columnCount();
}

QVariant CustomReportRows::data(const QModelIndex& index, int role) const {
  if (!result_ || !index.isValid() || role != Qt::DisplayRole) return {};
  return result_->cellText(index.row(), index.column());
}

// Builds the inputs and empty holders, lays them out, and only then listens to the controller. The
// refresh at the end fills everything for the first time, so no part needs filling code of its own
// here.
DesktopCustomReportsPage::DesktopCustomReportsPage(std::unique_ptr<CustomReportsController> controller,
                                                   UserPrompts& prompts, documents::DocumentOpener open,
                                                   QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), prompts_(prompts), open_(std::move(open)) {
  using namespace ui;
  std::vector<DropdownEntry> sources;
  for (int source = 0; source < reportSourceCount; ++source) {
    sources.push_back({sourceLabel(static_cast<ReportSource>(source)), source});
  }
  source_ = Dropdown{
      .label = "DATA SOURCE"_tr,
      .entries = std::move(sources),
      .current = static_cast<int>(controller_->draft().source),
      .onChange = [this](const QVariant& value) {
        if (!filling_) controller_->setSource(static_cast<ReportSource>(value.toInt()));
      }}.build();

  saved_ = new PartHolder;
  auto* name = TextField{
      .label = "Report name"_tr, .onChange = [this](const QString& text) {
        if (!filling_) controller_->setName(text);
      }}.build();
  name_ = name->edit();
  save_ = Button{.label = "Save"_tr, .onPress = [this] { save(); }, .type = ButtonType::outlined, .height = 44}.build();
  // Enter saves under the same condition as the button, which is disabled while the name is blank.
  QObject::connect(name_, &QLineEdit::returnPressed, this, [this] {
    if (save_->isEnabled()) save();
  });

  addFilter_ =
      Button{
          .label = "Add filter"_tr, .icon = Icon::add, .onPress = [this] { addFilter(); }, .type = ButtonType::outlined}
          .build();
  personType_ = new PartHolder;
  filters_ = new PartHolder;
  pills_ = new PartHolder;
  // Starts with no entries, because they depend on the source; showSort() fills them. It casts the
  // combo's model back to QStandardItemModel, so the model given here must stay of that type.
  sort_ = new DropdownInput("SORT BY"_tr, {}, new QStandardItemModel(this), false);
  sort_->onChange([this](const QVariant& value) {
    if (filling_) return;
    const QString key = value.toString();
    // The entry for no sorting carries an empty key, which is turned into none here.
    controller_->setSort(key.isEmpty() ? OptionalText() : OptionalText(key));
  });
  direction_ = Dropdown{
      .label = "DIRECTION"_tr,
      .entries = {{"Highest / newest first"_tr, true}, {"Lowest / oldest first"_tr, false}},
      .current = controller_->draft().sortDescending,
      .onChange = [this](const QVariant& value) {
        // Only the direction changes; the field already sorted by is passed along as it is.
        if (!filling_) controller_->setSort(controller_->draft().sortBy, value.toBool());
      }}.build();
  generate_ = Button{.label = "Generate report"_tr,
                     .icon = Icon::table,
                     .onPress = [this] { controller_->run(); },
                     .fullWidth = true}
                  .build();
  reset_ =
      Button{.label = "Reset"_tr, .onPress = [this] { controller_->resetDraft(); }, .type = ButtonType::text}.build();
  result_ = new PartHolder;

  auto* left =
      Column{Card{Column{source_, hintText("Changing this clears the filters and columns below."_tr)}.gap(8), 16},
             Card{Column{heading("Saved reports"_tr), saved_, Divider{},
                         Row{name, save_}.gap(10).stretch(0, 1).align(Qt::AlignBottom)}
                      .gap(12),
                  16}}
          .gap(panelGap)
          .build();
  // The two drop-downs stand side by side where each keeps room for its longest choice.
  auto* sortRow = new ResponsiveRowView(sort_, direction_, sortSideBySideFrom, 0);
  auto* right =
      Column{Card{Column{Row{heading("Filters"_tr), Stretch{}, addFilter_}, personType_, filters_}.gap(12), 16},
             Card{Column{heading("Columns"_tr), pills_, sortRow}.gap(12), 16},
             Row{generate_, reset_}.gap(16).stretch(0, 1)}
          .gap(panelGap)
          .build();
  auto* columns = new ResponsiveRowView(left, right, stackBelow, 0);
  columns->setShares(2, 3);
  PageScaffold{.title = "navCustomReports"_tr,
               .subtitle = "Pick a source, narrow it down, and keep the report to run again."_tr,
               .icon = Icon::tune,
               .children = {columns, result_},
               .maxWidth = 1200}
      .attachTo(this, true);

  // From here on each change in the controller comes back through refresh(), including those that
  // the page's own inputs caused.
  changed_ = controller_->changed().connect([this] { refresh(); });
  refresh();
}

// The model only points at the controller's result, so it lets go before the members, the
// controller among them, are destroyed.
DesktopCustomReportsPage::~DesktopCustomReportsPage() {
  rows_.show(nullptr);
}

// Brings the whole page into line with the controller. The order matters: showSort() is the one
// that records the new source, so the three calls before it must still see the old one. With no
// filters before and after a change of source, for example, the filter lists are equal and only
// the source tells showFilters() that the person type buttons must come or go.
void DesktopCustomReportsPage::refresh() {
  filling_ = true;
  showSource();
  showFilters();
  showColumns();
  showSort();
  showSaved();
  filling_ = false;
  // Outside the filling part, as neither the button nor the result table writes to the draft.
  generate_->setLoading(controller_->running());
  showResult();
}

// Does not record the source as shown; doing so would make the later steps believe they are up to
// date.
void DesktopCustomReportsPage::showSource() {
  const ReportSource source = controller_->draft().source;
  if (shownSource_ == source) return;
  source_->setValue(static_cast<int>(source));
}

// Rebuilds the person type buttons and the chips when the filters or the source differ from what
// is shown, and otherwise leaves them, with their focus, alone.
void DesktopCustomReportsPage::showFilters() {
  using namespace ui;
  const ReportQuery& draft = controller_->draft();
  if (shownFilters_ == draft.filters && shownSource_ == draft.source) return;
  shownFilters_ = draft.filters;

  if (draft.source != ReportSource::people) {
    personType_->setPart(nullptr);
  } else {
    // The last equals filter on the person type decides the highlighted side. Such a filter with
    // another condition highlights no button: neither a side, nor "All", since the report is in
    // fact narrowed.
    OptionalText chosen;
    bool anyPersonType = false;
    for (const ReportFilter& filter : draft.filters) {
      if (filter.field != personTypeKey) continue;
      anyPersonType = true;
      if (filter.op == ReportFilterOp::equals && filter.value) chosen = *filter.value;
    }
    const auto choice = [this](const QString& label, bool selected, OptionalText type) {
      return Button{.label = label,
                    .onPress = [this, type] { setPersonType(type); },
                    .type = selected ? ButtonType::filled : ButtonType::outlined,
                    .borderWidth = selected ? 2.0 : 1.0,
                    .height = 34}
          .build();
    };
    const int focused = focusedButtonIn(personType_);
    personType_->setPart(Column{
        Row{Text{.text = "Person type:"_tr, .weight = Weight::semiBold}, choice("All"_tr, !anyPersonType, std::nullopt),
            choice("Customers"_tr, chosen == u"customer"_s, u"customer"_s),
            choice("Suppliers"_tr, chosen == u"supplier"_s, u"supplier"_s), Stretch{}}
            .gap(8),
        Divider{}}.gap(10)
                             .build());
    focusButtonIn(personType_, focused);
  }

  if (draft.filters.empty()) {
    QLabel* none = hintText("No filters — the report will include everything from this source."_tr);
    none->setAlignment(Qt::AlignCenter);
    filters_->setPart(none);
    return;
  }
  const int focused = focusedButtonIn(filters_);
  auto* chips = new QWidget;
  auto* flow = new FlowLayout(chips);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setGap(8);
  const bool seeCost = controller_->seeCost();
  // Each chip remembers its position in the draft. That holds because any change to the filters
  // builds all the chips anew: once the first of three is removed, the other two get the positions
  // 0 and 1.
  for (size_t i = 0; i < draft.filters.size(); ++i) {
    flow->addWidget(Chip{
        .label = chipText(draft.filters[i], draft.source, seeCost), .radius = 8, .onRemove = [this, i] {
          controller_->removeFilterAt(static_cast<int>(i));
        }}.build());
  }
  filters_->setPart(chips);
  focusButtonIn(filters_, focused);
}

void DesktopCustomReportsPage::showColumns() {
  using namespace ui;
  const ReportQuery& draft = controller_->draft();
  const bool seeCost = controller_->seeCost();
  // An empty list in the draft stands for the source's default columns, so those are marked as
  // chosen. The comparison below uses this resolved list; a draft that goes from empty to the same
  // columns spelled out needs no rebuilding.
  const QStringList effective =
      draft.columns.isEmpty() ? ReportFieldCatalog::defaultColumns(draft.source, seeCost) : draft.columns;
  if (shownColumns_ == effective && shownSource_ == draft.source) return;
  shownColumns_ = effective;
  const int focused = focusedButtonIn(pills_);
  auto* pills = new QWidget;
  auto* flow = new FlowLayout(pills);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setGap(8);
  // One pill for each field this user may see from the source; a column in the draft outside that
  // list gets no pill.
  for (const ReportField* field : ReportFieldCatalog::fieldsFor(draft.source, seeCost)) {
    const bool on = effective.contains(field->key);
    ChipView* pill = Chip{.label = field->label.tr(),
                          .selected = on,
                          .onTap = [this, key = field->key] { controller_->toggleColumn(key); },
                          .icon = on ? Icon::check : Icon::none,
                          .background = QColor(on ? colour::lightBlue : colour::surface),
                          .text = QColor(on ? colour::primary : colour::ink),
                          .border = QColor(on ? colour::primary : colour::inputBorder),
                          .radius = 8}
                         .build();
    pill->setCheckable(true);
    pill->setChecked(on);
    flow->addWidget(pill);
  }
  pills_->setPart(pills);
  focusButtonIn(pills_, focused);
}

// Refills the choices when the source has changed, then selects the draft's sort. It must run
// after the other parts, since it marks the source as shown.
void DesktopCustomReportsPage::showSort() {
  const ReportQuery& draft = controller_->draft();
  if (shownSource_ != draft.source) {
    auto* model = static_cast<QStandardItemModel*>(sort_->combo()->model());
    // Emptying and refilling the model can move the combo's selection; filling_ keeps those moves
    // from reaching the draft.
    model->clear();
    auto* nothing = new QStandardItem("Nothing (source order)"_tr);
    nothing->setData(QString(), Qt::UserRole);
    model->appendRow(nothing);
    for (const ReportField* field : ReportFieldCatalog::fieldsFor(draft.source, controller_->seeCost())) {
      auto* item = new QStandardItem(field->label.tr());
      item->setData(field->key, Qt::UserRole);
      model->appendRow(item);
    }
    // The selection was lost with the old entries, so the sort is forgotten to make the comparison
    // below fail and set it again, even if the draft's sort is the same as before.
    shownSort_.reset();
    shownSource_ = draft.source;
  }
  const std::pair<OptionalText, bool> sort{draft.sortBy, draft.sortDescending};
  if (shownSort_ == sort) return;
  shownSort_ = sort;
  sort_->setValue(draft.sortBy.value_or(QString()));
  // A key the user may not see, from a stored report, sorts nothing.
  if (sort_->combo()->currentIndex() < 0) sort_->setValue(QString());
  direction_->setValue(draft.sortDescending);
}

void DesktopCustomReportsPage::showSaved() {
  using namespace ui;
  const ReportQuery& draft = controller_->draft();
  // Written only when different: setText() moves the cursor to the end, which would disturb
  // someone typing in the middle of the name, as each key stroke comes back here through the
  // controller.
  if (name_->text() != draft.name) name_->setText(draft.name);
  // A name made of spaces alone counts as none.
  save_->setEnabled(!draft.name.trimmed().isEmpty());

  std::vector<std::pair<QString, QString>> saved;
  for (const ReportQuery& query : controller_->saved()) saved.emplace_back(query.id, query.name);
  if (shownSaved_ == saved) return;
  shownSaved_ = saved;
  if (saved.empty()) {
    saved_->setPart(hintText("Build a report, then save it to reuse."_tr));
    return;
  }
  const int focused = focusedButtonIn(saved_);
  auto* lines = new QWidget;
  auto* layout = new QVBoxLayout(lines);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  for (const ReportQuery& query : controller_->saved()) {
    PushButton* open = Button{.label = query.name,
                              .onPress = [this, query] { controller_->loadPreset(query); },
                              .type = ButtonType::text,
                              .height = 34}
                           .build();
    // The local button hides the method of the same name, so the handler calls it through this.
    PushButton* remove = Button{.icon = Icon::trash,
                                .onPress = [this, query] { this->remove(query); },
                                .type = ButtonType::text,
                                .text = QColor(colour::slate),
                                .height = 34}
                             .build();
    remove->setToolTip("Delete"_tr);
    // The button shows just an icon, so its spoken name says which report it deletes.
    remove->setAccessibleName("Delete"_tr + u' ' + query.name);
    layout->addWidget(Row{open, remove}.gap(4).stretch(0, 1).build());
  }
  saved_->setPart(lines);
  focusButtonIn(saved_, focused);
}

// Rebuilds the table when the result's version has moved on. It reads the result and not the
// draft, so editing the query after a run leaves the table as it is until the next result.
void DesktopCustomReportsPage::showResult() {
  using namespace ui;
  const quint64 version = controller_->resultVersion();
  if (shownResult_ == version) return;
  shownResult_ = version;
  const std::optional<ReportResult>& result = controller_->result();
  // Both belong to the part about to be replaced; cleared first, they do not point at widgets that
  // are gone when there is no new result.
  table_ = nullptr;
  print_ = nullptr;
  if (!result) {
    rows_.show(nullptr);
    result_->setPart(nullptr);
    return;
  }
  // Points the model at the controller's own result, without a copy, before the table that reads
  // it is built.
  rows_.show(&*result);
  // Titles and kinds come from the result's own fields. The table does not sort, so the rows keep
  // the result's order. Its least width is 130 for each column but not under 560: four columns
  // would need 520 and get 560, six get 780.
  std::vector<TableColumn> columns;
  for (const ReportField* field : result->fields) {
    const bool numeric = field->type == ReportFieldType::money || field->type == ReportFieldType::number;
    columns.push_back(
        {.title = field->label.tr(), .kind = numeric ? CellKind::amount : CellKind::text, .sortable = false});
  }
  print_ =
      Button{
          .label = "pdfActions"_tr, .icon = Icon::print, .onPress = [this] { print(); }, .type = ButtonType::outlined}
          .build();
  QLabel* count = Text{.text = "rowsCount"_tr.trParams({{"count", result->rowCount()}}),
                       .weight = Weight::bold,
                       .colour = colour::slate}
                      .build();
  // Every column keeps room for its title; more columns than the panel holds scroll sideways.
  table_ = TableCard{.columns = std::move(columns),
                     .model = &rows_,
                     .minimumWidth = std::max(560, 130 * result->columnCount()),
                     .toolbar = Row{count, Stretch{}, print_}.build()}
               .build();
  result_->setPart(table_);
}

// Asks for one filter on the present source; a dialog that gives none back leaves the draft
// untouched.
void DesktopCustomReportsPage::addFilter() {
  const ReportSource source = controller_->draft().source;
  if (const std::optional<ReportFilter> filter = askReportFilter(this, source, controller_->seeCost())) {
    controller_->addFilter(*filter);
  }
}

// Replaces whatever person type filters there are by at most one equals filter; none as the type,
// from "All", just removes them.
void DesktopCustomReportsPage::setPersonType(const OptionalText& type) {
  // A copy, because each removal changes the controller's own draft while the loop is still
  // reading. With such filters at 1 and 3, position 3 goes first and 1 is still right afterwards.
  ReportQuery draft = controller_->draft();
  // Taken off from the end, so that the positions still to go stay where they are.
  for (int i = static_cast<int>(draft.filters.size()) - 1; i >= 0; --i) {
    if (draft.filters[static_cast<size_t>(i)].field == personTypeKey) controller_->removeFilterAt(i);
  }
  if (type) controller_->addFilter({.field = personTypeKey, .op = ReportFilterOp::equals, .value = *type});
}

void DesktopCustomReportsPage::print() {
  const std::optional<ReportResult>& result = controller_->result();
  // The result is tested first, so without one the permission is not even asked for and nothing
  // happens.
  if (!result || Access::deny(permission::reportsExport, prompts_)) return;
  // An opener given to the constructor takes precedence; otherwise one is made for the place of
  // this page. What is printed is the result on screen, not the draft.
  documents::openCustomReportPdf(open_ ? open_ : ui::documentOpenerAt(documentPlace(this, prompts_)), *result);
}

// A failure ends in a message and goes no further, so that no exception escapes into Qt's event
// handling. On success nothing is said here.
void DesktopCustomReportsPage::save() {
  try {
    controller_->savePreset();
  } catch (const std::exception& failure) {
    prompts_.error("The report was not saved"_tr, QString::fromUtf8(failure.what()));
  }
}

// Deletes without asking first. A failure is handled as in save().
void DesktopCustomReportsPage::remove(const ReportQuery& query) {
  try {
    controller_->deletePreset(query);
  } catch (const std::exception& failure) {
    prompts_.error("The report was not deleted"_tr, QString::fromUtf8(failure.what()));
  }
}

}  // namespace kelvaro
