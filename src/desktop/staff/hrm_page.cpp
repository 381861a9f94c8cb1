/*
 * Lays out the HR page as four tabs over two controllers, with table models that hold copies of
 * the rows on show. The constructor builds the tables, buttons and period fields once, while the
 * parts that depend on data sit in holders whose content is replaced on each refresh. User actions
 * go to a controller or open a dialog, and their results come back through the controllers'
 * changed() signals, which redraw the current tab while the page is visible. A hidden page ignores
 * these signals and catches up when it is next shown.
 */
#include "desktop/staff/hrm_page.h"

#include <QFont>
#include <QShowEvent>
#include <algorithm>

#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "desktop/staff/hrm_dialogs.h"
#include "desktop/staff/role_form_dialog.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/staff/hrm_controller.h"
#include "modules/staff/roles_controller.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int designationCardWidth = 280;
// Also sets the width of the module lines inside a role's card, see showRolesTab().
constexpr int roleCardWidth = 460;

QString rupees(qint64 amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

// A missing text and an empty one both become a dash; one made of spaces is shown as it is.
QString orDash(const OptionalText& text) {
  return text && !text->isEmpty() ? *text : u"—"_s;
}

QFont boldFont() {
  QFont bold;
  bold.setBold(true);
  return bold;
}

/// A button of an icon alone, named by its tooltip.
ui::PushButton* iconButton(ui::Icon icon, const QString& tooltip, std::function<void()> onPress,
                           QRgb colour = ui::colour::slate) {
  ui::PushButton* button =
      ui::Button{.icon = icon, .onPress = std::move(onPress), .type = ui::ButtonType::text, .text = QColor(colour)}
          .build();
  // With no label on the button, the tooltip also serves as the name that screen readers announce.
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  return button;
}

/// A dynamic list of widgets that wrap in rows.
QWidget* flowOf(const std::vector<QWidget*>& widgets, int gap) {
  // The holder is made without a parent; the caller places it in a card or holder, which takes it
  // into the page.
  auto* holder = new QWidget;
  auto* flow = new ui::FlowLayout(holder);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setGap(gap);
  flow->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  for (QWidget* widget : widgets) flow->addWidget(widget);
  return holder;
}

}  // namespace

// --- the rows -----------------------------------------------------------------------------------------------

void EmployeeRows::show(std::vector<Employee> employees) {
  // The list is swapped between the two reset calls, so that views drop their old indexes and read
  // the row count again. Changing it outside them would leave views pointing at rows that may be
  // gone.
  beginResetModel();
  employees_ = std::move(employees);
  endResetModel();
}

int EmployeeRows::rowCount(const QModelIndex& parent) const {
  // The table is flat: Qt asks for the children of a row by passing a valid parent, and no row has
  // any.
  return parent.isValid() ? 0 : static_cast<int>(employees_.size());
}

int EmployeeRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// Each column answers only the roles it knows, and any other question gets an empty QVariant. Sort
// keys are given where the shown text would sort wrongly, as with dates and grouped amounts.
QVariant EmployeeRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Employee& shown = employeeAt(index.row());
  switch (index.column()) {
    case Column::name:
      // Someone who has left is marked in the name itself, as in "Name  ·  Left", since the list
      // can mix both kinds.
      if (role == Qt::DisplayRole) return shown.isActive ? shown.name : shown.name + u"  ·  "_s + u"Left"_s;
      if (role == ui::TableRole::secondLine)
        return shown.phone && !shown.phone->isEmpty() ? *shown.phone : u"No phone"_s;
      break;
    case Column::designation:
      if (role == Qt::DisplayRole) return orDash(shown.designationName);
      break;
    case Column::type:
      if (role == Qt::DisplayRole) return employmentTypeLabel(shown.employmentType);
      break;
    case Column::joined:
      if (role == Qt::DisplayRole)
        return shown.joiningDate ? DateFormatter::toDayMonthYear(*shown.joiningDate) : u"—"_s;
      // Sorted by the moment and not by the written date. Employees without a date get 0, the
      // start of 1970, which puts them before later dates.
      if (role == ui::TableRole::sortKey) return shown.joiningDate ? shown.joiningDate->microsecondsSinceEpoch() : 0;
      break;
    case Column::salary:
      if (role == Qt::DisplayRole) return shown.monthlySalary ? rupees(*shown.monthlySalary) : u"—"_s;
      // A missing salary sorts together with a salary of 0, although it is shown as a dash.
      if (role == ui::TableRole::sortKey) return shown.monthlySalary.value_or(0);
      break;
    default:
      break;
  }
  return {};
}

// Both lists are replaced within one reset, so that no view can pair the new employees with the
// old payments.
void SalaryRows::show(std::vector<Employee> employees, std::vector<qint64> paid) {
  beginResetModel();
  employees_ = std::move(employees);
  paid_ = std::move(paid);
  endResetModel();
}

// Looks the employee's id up in the list of paid ids, so the answer does not depend on the order
// of either list. `row` must be a valid row of this model, not of a sorted view.
bool SalaryRows::isPaid(int row) const {
  return std::ranges::find(paid_, employeeAt(row).id) != paid_.end();
}

int SalaryRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(employees_.size());
}

int SalaryRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant SalaryRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Employee& shown = employeeAt(index.row());
  switch (index.column()) {
    case Column::name:
      if (role == Qt::DisplayRole) return shown.name;
      if (role == ui::TableRole::secondLine) return orDash(shown.designationName);
      break;
    case Column::salary:
      if (role == Qt::DisplayRole) return shown.monthlySalary ? rupees(*shown.monthlySalary) : u"—"_s;
      if (role == ui::TableRole::sortKey) return shown.monthlySalary.value_or(0);
      break;
    case Column::status:
      // An unpaid row has an empty status. The tone below is the same for each row, since only
      // "Paid" is ever written.
      if (role == Qt::DisplayRole) return isPaid(index.row()) ? QString("Paid"_tr) : QString();
      if (role == ui::TableRole::pillTone) return static_cast<int>(ui::PillTone::success);
      break;
    default:
      break;
  }
  return {};
}

void PaymentRows::show(std::vector<SalaryPayment> payments) {
  beginResetModel();
  payments_ = std::move(payments);
  endResetModel();
}

int PaymentRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(payments_.size());
}

int PaymentRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant PaymentRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The models' check against rowCount() above keeps this index in range; the cast only turns Qt's
  // int into the vector's index type.
  const SalaryPayment& shown = payments_.at(static_cast<size_t>(index.row()));
  switch (index.column()) {
    case Column::employee:
      if (role == Qt::DisplayRole) return shown.employeeName;
      break;
    case Column::month:
      if (role == Qt::DisplayRole) return AppLocalizer::monthShort(shown.month) + u' ' + QString::number(shown.year);
      // Year and month are joined into one number that sorts by time: December 2024 gives 202412
      // and January 2025 gives 202501, while their names would sort the other way round.
      if (role == ui::TableRole::sortKey) return shown.year * 100 + shown.month;
      break;
    case Column::paidOn:
      if (role == Qt::DisplayRole) return DateFormatter::toDayMonthYear(shown.paidOn);
      // Sorts by the full moment, so two payments of the same day keep their order in time though
      // their texts are equal.
      if (role == ui::TableRole::sortKey) return shown.paidOn.microsecondsSinceEpoch();
      break;
    case Column::net:
      if (role == Qt::DisplayRole) return rupees(shown.net);
      if (role == ui::TableRole::sortKey) return shown.net;
      if (role == Qt::FontRole) return boldFont();
      break;
    default:
      break;
  }
  return {};
}

// --- the page -----------------------------------------------------------------------------------------------

DesktopHrmPage::DesktopHrmPage(std::shared_ptr<HrmController> hrm, RolesController& roles, UserPrompts& prompts,
                               QWidget* parent)
    : QWidget(parent), hrm_(std::move(hrm)), roles_(roles), prompts_(prompts) {
  using namespace ui;
  tabs_ = new PartHolder;

  // Employees.
  employeesHead_ = new PartHolder;
  // The columns have to stand in the order of the Column values that EmployeeRows::data() switches
  // on. The last one has no title and holds the row's button, which appears only for employees who
  // have not left yet.
  TableCardView* employees =
      TableCard{.columns = {{.title = "NAME"_tr, .flex = 3, .kind = CellKind::twoLines},
                            {.title = "DESIGNATION"_tr, .flex = 2},
                            {.title = "TYPE"_tr, .flex = 2},
                            {.title = "JOINED"_tr, .flex = 2},
                            {.title = "MONTHLY SALARY"_tr, .flex = 2, .kind = CellKind::amount},
                            {.title = {}, .width = 48, .kind = CellKind::actions, .sortable = false}},
                .model = &employeeRows_,
                .minimumWidth = 640,
                .rowActions = {{.icon = Icon::remove,
                                .tooltip = "Mark as left"_tr,
                                .colour = colour::slate,
                                .run = [this](int row) { hrm_->deactivateEmployee(employeeRows_.employeeAt(row)); },
                                .shownFor = [this](int row) { return employeeRows_.employeeAt(row).isActive; }}},
                .onActivate = [this](int row) { editEmployee(row); },
                .emptyState = EmptyState{.icon = Icon::people, .title = "No employees here yet."_tr}.build()}
          .build();
  // The pages are stored under their Tab value, which showTab() uses to pick the visible one.
  pages_[employeesTab] = Column{employeesHead_, employees}.gap(metric::rowGap).build();

  // Designations.
  designations_ = new PartHolder;
  // The dialog's task is not awaited here: the coroutine runs on by itself, and a new designation
  // reaches the page through the controller's changed() signal.
  pages_[designationsTab] = Column{Row{Stretch{}, Button{.label = "New designation"_tr,
                                                         .icon = Icon::add,
                                                         .onPress = [this] { showDesignationDialog(this, hrm_); }}},
                                   designations_}
                                .gap(metric::rowGap)
                                .build();

  // Roles.
  roleCards_ = new PartHolder;
  QLabel* rolesNote = Text{.text = "What each kind of staff member may do. Assign a role on the Staff page."_tr,
                           .colour = colour::slate}
                          .build();
  rolesNote->setWordWrap(true);
  // The note gets the spare width and wraps, so the button keeps its own size at the end of the
  // row.
  pages_[rolesTab] = Column{Row{rolesNote, Button{.label = "New role"_tr,
                                                  .icon = Icon::add,
                                                  .onPress = [this] { showRoleFormDialog(this, &roles_); }}}
                                .stretch(0, 1),
                            roleCards_}
                         .gap(metric::rowGap)
                         .build();

  // Salaries.
  std::vector<DropdownEntry> months;
  // The entry's value is the month's number from 1 to 12, which the handler passes on as it is.
  for (int month = 1; month <= 12; ++month) months.push_back({AppLocalizer::monthShort(month), month});
  month_ = Dropdown{
      .label = "MONTH"_tr,
      .entries = std::move(months),
      .current = hrm_->salaryMonth().value(),
      .onChange = [this](const QVariant& value) {
        // showSalariesTab() writes the controller's period into this field. While it does,
        // filling_ is set, so that the write is not taken for a choice and sent back to the
        // controller.
        if (filling_ || !value.isValid()) return;
        // Each of the two fields changes its own half of the period and takes the other from the
        // controller: picking month 3 while the year is 2025 asks for 3 and 2025.
        hrm_->setSalaryPeriod(value.toInt(), hrm_->salaryYear().value());
      }}.build();
  month_->setFixedWidth(160);
  const int thisYear = Clock::today().year();
  std::vector<DropdownEntry> years;
  // Four years, from two back to one ahead: 2023 to 2026 if the page is built in 2025. The list is
  // made once, with the page.
  for (int year = thisYear - 2; year <= thisYear + 1; ++year) years.push_back({QString::number(year), year});
  year_ = Dropdown{
      .label = "YEAR"_tr,
      .entries = std::move(years),
      .current = hrm_->salaryYear().value(),
      .onChange = [this](const QVariant& value) {
        if (filling_ || !value.isValid()) return;
        hrm_->setSalaryPeriod(hrm_->salaryMonth().value(), value.toInt());
      }}.build();
  // No narrower than the kit's fields are at least, or its box is cut at the end.
  year_->setFixedWidth(160);
  total_ = new PartHolder;
  // Payment can start from the wallet button or by activating the row. The button is hidden for
  // paid rows, but activation is not, so pay() checks again.
  TableCardView* salaries =
      TableCard{.columns = {{.title = "NAME"_tr, .flex = 3, .kind = CellKind::twoLines},
                            {.title = "MONTHLY SALARY"_tr, .flex = 2, .kind = CellKind::amount},
                            {.title = "STATUS"_tr, .flex = 1, .kind = CellKind::pill, .sortable = false},
                            {.title = {}, .width = 48, .kind = CellKind::actions, .sortable = false}},
                .model = &salaryRows_,
                .minimumWidth = 560,
                .rowActions = {{.icon = Icon::wallet,
                                .tooltip = "Pay"_tr,
                                .colour = colour::primary,
                                .run = [this](int row) { pay(row); },
                                .shownFor = [this](int row) { return !salaryRows_.isPaid(row); }}},
                .onActivate = [this](int row) { pay(row); },
                .emptyState = EmptyState{.icon = Icon::people, .title = "No active employees."_tr}.build()}
          .build();
  // A plain record with neither row actions nor activation, and the heading sits in the table's
  // toolbar.
  TableCardView* payments =
      TableCard{.columns = {{.title = "EMPLOYEE"_tr, .flex = 3},
                            {.title = "MONTH"_tr, .flex = 2},
                            {.title = "PAID ON"_tr, .flex = 2},
                            {.title = "NET"_tr, .flex = 2, .kind = CellKind::amount}},
                .model = &paymentRows_,
                .minimumWidth = 560,
                .emptyState = EmptyState{.icon = Icon::receipt, .title = "No payments recorded yet."_tr}.build(),
                .toolbar = Text{.text = "Recent payments"_tr, .size = 15, .weight = Weight::bold}.build()}
          .build();
  pages_[salariesTab] =
      Column{Flow{month_, year_, total_}.align(Qt::AlignBottom | Qt::AlignLeading), salaries, payments}
          .gap(metric::sectionGap)
          .build();

  auto* content = new PartHolder;
  // All the pages live in the holder at once; switching tabs only shows one and hides the others,
  // so the tables and period fields are kept.
  for (QWidget* page : pages_) content->addPart(page);
  PageScaffold{.title = "HR"_tr,
               .subtitle = "Employees, designations, roles and salary payments."_tr,
               .icon = Icon::people,
               .children = {tabs_, content},
               .maxWidth = 1200}
      .attachTo(this, true);
  // Has to come after the pages and their holders exist, since it touches all of them and fills
  // the chosen one.
  showTab(employeesTab);

  // Refreshing is skipped while the page is hidden, as showEvent() does it anyway.
  connections_.push_back(hrm_->changed().connect([this] {
    if (isVisible()) refresh();
  }));
  // Changed roles matter to one tab only. When another is open, nothing is lost: showTab() draws
  // the roles afresh on the way in.
  connections_.push_back(roles_.changed().connect([this] {
    if (isVisible() && tab_ == rolesTab) showRolesTab();
  }));
}

void DesktopHrmPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored. The page was not left then, so nothing is loaded again.
  if (event->spontaneous()) return;
  // What the controllers already hold is shown first; whatever the two calls below change arrives
  // through the changed() connections.
  refresh();
  hrm_->open();
  roles_.loadRoles();
}

void DesktopHrmPage::showTab(Tab tab) {
  using namespace ui;
  // Set first, because refresh() at the end goes by it.
  tab_ = tab;
  const std::pair<Tab, QString> labels[] = {{employeesTab, "Employees"_tr},
                                            {designationsTab, "Designations"_tr},
                                            {rolesTab, "Roles"_tr},
                                            {salariesTab, "Salaries"_tr}};
  std::vector<QWidget*> pills;
  for (const auto& [each, label] : labels) {
    pills.push_back(Chip{.label = label, .selected = each == tab, .onTap = [this, each] { showTab(each); }}.build());
  }
  // The chips are rebuilt on each switch, as the selected one is fixed when a chip is made.
  tabs_->setPart(flowOf(pills, 8));
  // Compares the position in pages_ with the Tab value, so the values must stay 0 to 3 and match
  // the array. A fifth tab needs this bound raised as well.
  for (int index = 0; index < 4; ++index) pages_[index]->setVisible(index == tab);
  refresh();
}

void DesktopHrmPage::refresh() {
  // Only the tab in sight is worked out.
  switch (tab_) {
    case employeesTab:
      showEmployeesTab();
      break;
    case designationsTab:
      showDesignationsTab();
      break;
    case rolesTab:
      showRolesTab();
      break;
    case salariesTab:
      showSalariesTab();
      break;
  }
}

void DesktopHrmPage::showEmployeesTab() {
  using namespace ui;
  const QString filter = hrm_->employeeFilter().value();
  std::vector<QWidget*> pills;
  const std::pair<QString, QString> filters[] = {{HrmController::activeFilter, u"Working here"_s},
                                                 {HrmController::inactiveFilter, u"Left"_s},
                                                 {HrmController::allFilter, u"All"_s}};
  for (const auto& [key, label] : filters) {
    pills.push_back(Chip{
        .label = label, .selected = key == filter, .onTap = [this, key] {
          // Only tells the controller. The chips and the list follow when it reports the change
          // and the tab is drawn again.
          hrm_->setEmployeeFilter(key);
        }}.build());
  }
  // The count is the controller's own and not the length of the list below, so it still speaks of
  // those working here while the filter shows those who left.
  employeesHead_->setPart(Column{
      Row{Text{.text = "@v1 currently working here."_tr.trParams({{"v1", hrm_->activeCount().value()}}),
               .weight = Weight::semiBold},
          Stretch{},
          Button{.label = "New employee"_tr, .icon = Icon::add, .onPress = [this] { showEmployeeDialog(this, hrm_); }}},
      flowOf(pills, 8)}
                              .gap(metric::rowGap)
                              .build());
  employeeRows_.show(hrm_->employees().value());
}

void DesktopHrmPage::showDesignationsTab() {
  using namespace ui;
  std::vector<QWidget*> cards;
  // The handlers below capture the designation by value, because they run long after the loop and
  // its reference are gone.
  for (const Designation& designation : hrm_->designations()) {
    const qint64 count = designation.employeesCount;
    QWidget* head =
        Row{Text{.text = designation.name, .size = 15, .weight = Weight::semiBold, .oneLine = true},
            iconButton(Icon::trash, "Delete"_tr, [this, designation] { hrm_->deleteDesignation(designation); })}
            .stretch(0, 1)
            .build();
    auto* column = new PartHolder;
    column->setSpacing(6);
    column->addPart(head);
    // A description of nothing but spaces is treated as missing, so it leaves no empty line in the
    // card.
    if (designation.description && !designation.description->trimmed().isEmpty()) {
      QLabel* description = Text{.text = *designation.description, .size = 13, .colour = colour::slate}.build();
      description->setWordWrap(true);
      column->addPart(description);
    }
    // Only a count of exactly 1 takes the singular: "1 employee", but "0 employees".
    column->addPart(Text{.text = (count == 1 ? "@n employee"_tr : "@n employees"_tr).trParams({{"n", count}}),
                         .size = 12.5,
                         .colour = colour::slate}
                        .build());
    QWidget* card = Card{column, 16}.build();
    card->setFixedWidth(designationCardWidth);
    cards.push_back(card);
  }
  // The empty state replaces the whole flow, so the tab is never left blank.
  if (cards.empty()) {
    designations_->setPart(Card{EmptyState{.icon = Icon::category, .title = "No designations yet."_tr}}.build());
  } else {
    designations_->setPart(flowOf(cards, 16));
  }
}

void DesktopHrmPage::showRolesTab() {
  using namespace ui;
  std::vector<QWidget*> cards;
  for (const Role& role : roles_.roles()) {
    // Owner is tested before system, so a role that is both is badged "Owner". The pill's tone
    // below follows the same order.
    const QString badge = role.isOwner ? u"Owner"_s : role.isSystem ? u"Built-in"_s : u"Custom"_s;
    // Reads like "1 person · 12 permissions". The owner's role gets words instead of a number,
    // since the size of its list would say 0.
    const QString count =
        QString::number(role.memberCount) + u' ' + (role.memberCount == 1 ? u"person"_s : u"people"_s) +
        (role.isOwner ? u" · every permission"_s
                      : u" · @v1 permissions"_s.replace(u"@v1"_s, QString::number(role.permissions.size())));
    auto* actions = new PartHolder;
    auto* buttons =
        Row{iconButton(Icon::libraryAdd, "Duplicate"_tr, [this, role] { roles_.duplicateRole(role); })}.gap(4).build();
    if (!role.isOwner) {
      buttons = Row{iconButton(Icon::libraryAdd, "Duplicate"_tr, [this, role] { roles_.duplicateRole(role); }),
                    iconButton(Icon::edit, "Edit"_tr, [this, role] { showRoleFormDialog(this, &roles_, role); })}
                    .gap(4)
                    .build();
    }
    actions->setPart(buttons);
    auto* column = new PartHolder;
    column->setSpacing(8);
    column->addPart(Row{Text{.text = role.name, .size = 15, .weight = Weight::semiBold, .oneLine = true},
                        StatusPill{.text = badge,
                                   .tone = role.isOwner    ? PillTone::info
                                           : role.isSystem ? PillTone::neutral
                                                           : PillTone::success},
                        actions}
                        .stretch(0, 1)
                        .build());
    if (role.description && !role.description->trimmed().isEmpty()) {
      QLabel* description = Text{.text = *role.description, .size = 13, .colour = colour::slate}.build();
      description->setWordWrap(true);
      column->addPart(description);
    }
    column->addPart(Text{.text = count, .size = 12.5, .colour = colour::slate}.build());
    column->addPart(Divider{}.build());
    std::vector<QWidget*> modules;
    for (const PermissionModule& module : permissionModules()) {
      // The role's counts are searched for this module's key. A module without an entry keeps a
      // default ModuleCount, so each card lists the same modules in the same order.
      ModuleCount have;
      for (const auto& [key, each] : role.moduleCounts) {
        if (key == module.key) have = each;
      }
      // The owner's role lists no keys: it holds every one of them.
      if (role.isOwner) have = {.have = qint64(module.actions.size()), .total = qint64(module.actions.size())};
      QWidget* line =
          Row{Text{.text = QString::fromUtf8(module.label.source()), .size = 12.5, .oneLine = true}, Stretch{},
              Text{.text = QString::number(have.have) + u'/' + QString::number(have.total),
                   .size = 12.5,
                   .weight = Weight::semiBold}}
              .stretch(0, 1)
              .build();
      // The card's width less its padding of 18 on both sides: 460 - 36 = 424. Two such lines
      // cannot fit beside each other, so the flow puts one in each row. The 18 has to match the
      // padding given to the card below.
      line->setFixedWidth(roleCardWidth - 2 * 18);
      modules.push_back(line);
    }
    column->addPart(flowOf(modules, 16));
    QWidget* card = Card{column, 18}.build();
    card->setFixedWidth(roleCardWidth);
    cards.push_back(card);
  }
  if (cards.empty()) {
    roleCards_->setPart(Card{EmptyState{.icon = Icon::shield, .title = "No roles yet."_tr}}.build());
  } else {
    roleCards_->setPart(flowOf(cards, 16));
  }
}

void DesktopHrmPage::showSalariesTab() {
  using namespace ui;
  // Set around both writes, since each field's handler would otherwise answer its own refill by
  // setting the period again.
  filling_ = true;
  month_->setValue(hrm_->salaryMonth().value());
  year_->setValue(hrm_->salaryYear().value());
  filling_ = false;
  total_->setPart(
      Text{.text = "Paid this month: PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(hrm_->monthTotal().value())}}),
           .size = 15,
           .weight = Weight::bold}
          .build());
  // Starts from all employees and keeps the active ones, so the filter chosen on the Employees tab
  // has no say in who can be paid.
  std::vector<Employee> active;
  for (const Employee& employee : hrm_->allEmployees()) {
    if (employee.isActive) active.push_back(employee);
  }
  // The paid ids go in together with the employees, as isPaid() needs both to decide the status
  // and whether the wallet button shows.
  salaryRows_.show(std::move(active), hrm_->paidEmployeeIds().toSet());
  paymentRows_.show(hrm_->salaryHistory().value());
}

void DesktopHrmPage::editEmployee(int row) {
  // The employee is handed over as a copy, so a refresh of the rows while the dialog is open does
  // not disturb it.
  showEmployeeDialog(this, hrm_, employeeRows_.employeeAt(row));
}

void DesktopHrmPage::pay(int row) {
  // Activating a paid row ends here without a dialog, so the month is not paid twice from this
  // table.
  if (salaryRows_.isPaid(row)) return;
  showPayDialog(this, hrm_, salaryRows_.employeeAt(row));
}

}  // namespace kelvaro
