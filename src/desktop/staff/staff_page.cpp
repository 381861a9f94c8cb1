/*
 * Shows the shop's staff: key figures, a table of who can do what, a card for each person and a
 * form for adding a cashier. refresh() redraws all of it from the two controllers and the store,
 * and runs when the page is shown and when a controller reports a change. Rights and branches
 * being edited live in copies_, by user id, so they survive the redraws; chips change only that
 * copy, and savePermissions() writes it. Assigning a role is written at once. Work that waits
 * holds the page by a QPointer, since the page may be gone when it resumes.
 */
#include "desktop/staff/staff_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStandardItemModel>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branch_access.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_sync.h"
#include "l10n/app_trans.h"
#include "modules/staff/roles_controller.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/avatar.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/check_row.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/pill.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// The six rights of a card, in the order the chips show them.
struct FlagChip {
  // A pointer to member names the right once for both uses: the chip reads it from the card's
  // copy, and toggleFlag() flips it there.
  bool StaffFlags::* flag;
  AppTrans label;
};

const std::array<FlagChip, 6> flagChips = {{
    {&StaffFlags::canSeeBuyPrice, "See buy price"_tr},
    {&StaffFlags::canDownloadReports, "Download reports"_tr},
    {&StaffFlags::canViewReports, "View reports"_tr},
    {&StaffFlags::canEditShop, "Edit shop"_tr},
    {&StaffFlags::canManageStaff, "Manage staff"_tr},
    {&StaffFlags::canManageExpenses, "Manage expenses"_tr},
}};

QString sessionShop() {
  return Services::find<AuthService>().shopId().value();
}

DovraService& store() {
  return Services::find<DovraService>();
}

// The rights as the user record holds them: the starting point of a new card's copy, and what
// replaces the copy's flags after a role was assigned.
StaffFlags flagsOf(const UserModel& user) {
  return {.canDownloadReports = user.canDownloadReports,
          .canEditShop = user.canEditShop,
          .canManageExpenses = user.canManageExpenses,
          .canManageStaff = user.canManageStaff,
          .canSeeBuyPrice = user.canSeeBuyPrice,
          .canViewReports = user.canViewReports};
}

// The validator lets through any number of digits, none included, so that a PIN can be typed and
// deleted digit by digit. The length is left to checkPin(). The edit owns the validator.
QLineEdit* pinEditOf(ui::TextInput* field) {
  QLineEdit* edit = field->edit();
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  return edit;
}

/// A cashier's PIN is 4 to 6 digits, as the form and the sign-in page say; true when `pin` is one, else false after
/// the field says so under its box.
bool checkPin(ui::TextInput* field, const QString& pin) {
  // "123" and "1234567" fail, "1234" and "123456" pass. A good PIN sets an empty error, which also
  // removes an earlier message.
  static const QRegularExpression shape(u"^[0-9]{4,6}$"_s);
  const bool good = shape.match(pin).hasMatch();
  field->setError(good ? QString() : QString("A PIN is 4 to 6 digits."_tr));
  return good;
}

/// `colour` as a light tint behind a chip.
QColor tintOf(QRgb colour) {
  QColor tint(colour);
  tint.setAlphaF(0.12);
  return tint;
}

/// A right or a branch that can be turned on and off: green with a tick when on, grey with an empty ring when off.
ui::ChipView* toggleChip(const QString& label, bool on, std::function<void()> onTap) {
  return ui::Chip{.label = label,
                  .selected = on,
                  .onTap = std::move(onTap),
                  .icon = on ? ui::Icon::checkCircle : ui::Icon::circleOutline,
                  .background = on ? tintOf(ui::colour::success) : QColor(ui::colour::track),
                  .text = on ? QColor(ui::colour::success) : QColor(ui::colour::slate),
                  .border = on ? QColor(ui::colour::success) : QColor(ui::colour::inputBorder)}
      .build();
}

QLabel* sectionLabel(const QString& text) {
  return ui::fieldLabel(text);
}

}  // namespace

// --- the access overview ------------------------------------------------------------------------------------

void StaffAccessRows::show(std::vector<std::shared_ptr<const UserModel>> users, bool branchMode,
                           std::vector<Branch> all, const QString& shopId) {
  // A full reset is needed because, besides the rows, the number of columns changes with the
  // branch mode.
  beginResetModel();
  branchMode_ = branchMode;
  lines_.clear();
  for (auto& user : users) {
    // This stays for owners, for everyone while branch mode is off, and for a cashier without a
    // stored limit, for whom allowedFor() yields nothing.
    QString where = "All branches"_tr;
    if (branchMode && !user->isOwner()) {
      if (const auto allowed = BranchAccess::allowedFor(store(), shopId, user->id)) {
        QStringList names;
        // Walking the shop's branches rather than the allowed ids gives each row the same order of
        // names and skips ids that no longer belong to a branch.
        for (const Branch& branch : all) {
          if (allowed->contains(branch.id)) names.append(branch.name);
        }
        where = names.join(u", "_s);
      }
    }
    // The user is moved away here, so the lookups by its id have to come before.
    lines_.push_back({std::move(user), where});
  }
  endResetModel();
}

int StaffAccessRows::rowCount(const QModelIndex& parent) const {
  // Qt asks for the children of a cell too; a flat table answers 0 for any valid parent.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int StaffAccessRows::columnCount(const QModelIndex& parent) const {
  // The branches column comes last, so leaving it out keeps the numbers of the other three.
  return parent.isValid() ? 0 : (branchMode_ ? 4 : 3);
}

// The list is never empty: an owner gets a single entry whatever the flags say, and a cashier
// without any right gets the line about selling and adding phones.
QStringList StaffAccessRows::rightsOf(const UserModel& user) {
  if (user.isOwner()) return {"Everything"_tr};
  QStringList rights;
  if (user.canSeeBuyPrice) rights.append("Buy price"_tr);
  if (user.canViewReports) rights.append("Reports"_tr);
  if (user.canDownloadReports) rights.append("Downloads"_tr);
  if (user.canManageExpenses) rights.append("Expenses"_tr);
  if (user.canEditShop) rights.append("Edit shop"_tr);
  if (user.canManageStaff) rights.append("Staff"_tr);
  if (rights.isEmpty()) rights.append("Sell and add phones only"_tr);
  return rights;
}

QVariant StaffAccessRows::data(const QModelIndex& index, int role) const {
  // Roles other than the display text get an empty value. The row check keeps an index from before
  // a reset away from at(), which would throw.
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
  const Line& line = lines_.at(static_cast<size_t>(index.row()));
  const UserModel& user = *line.user;
  switch (index.column()) {
    case Column::person:
      return user.name;
    case Column::role:
      if (user.isOwner()) return QString("Owner"_tr);
      // A missing name and an empty one both read as no role; the test also ensures that the name
      // exists before it is dereferenced.
      return user.roleName.value_or(QString()).isEmpty() ? QString("No role"_tr) : *user.roleName;
    case Column::can:
      return rightsOf(user).join(u" · "_s);
    case Column::branches:
      return line.branches;
    default:
      return {};
  }
}

// --- the page -----------------------------------------------------------------------------------------------

DesktopStaffManagementPage::DesktopStaffManagementPage(std::shared_ptr<StaffController> staff, RolesController& roles,
                                                       UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), staff_(std::move(staff)), roles_(roles), prompts_(prompts) {
  using namespace ui;
  // These three holders start empty; refresh() fills them each time, so nothing about the staff is
  // drawn here.
  stats_ = new PartHolder;
  overview_ = new PartHolder;
  cards_ = new PartHolder;
  cards_->setSpacing(16);

  TextInput* name = TextField{.label = "NAME *"_tr, .hint = "Enter staff name"_tr, .maxLength = 100}.build();
  TextInput* email = TextField{.label = "EMAIL *"_tr, .hint = "Enter email address"_tr, .maxLength = 150}.build();
  TextInput* phone = TextField{.label = "PHONE"_tr, .hint = "Enter phone number"_tr, .maxLength = 20}.build();
  TextInput* pin =
      TextField{.label = "PIN (4-6 digits) *"_tr, .hint = "Enter 4-6 digit PIN"_tr, .obscured = true}.build();
  name_ = name->edit();
  email_ = email->edit();
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  pin_ = pinEditOf(pin);
  pinField_ = pin;
  // textEdited comes from typing only, not from setText() or clear(), so the message goes when the
  // user starts to correct the PIN.
  QObject::connect(pin_, &QLineEdit::textEdited, pin, [pin] { pin->setError({}); });
  // The model has to stay a QStandardItemModel, because fillRoleChoices() casts to that type
  // without a check.
  role_ =
      new DropdownInput("ROLE"_tr, "No role (set permissions manually below)"_tr, new QStandardItemModel(this), false);
  role_->onChange([this](const QVariant& value) {
    // While the list is being refilled, a change of the combo is not the user's choice and must
    // not overwrite chosenRole_.
    if (filling_) return;
    // An invalid or null value, as the "No role" row carries, and an id of 0 all mean that no role
    // is chosen.
    chosenRole_ = value.isValid() && !value.isNull() && value.toLongLong() != 0 ? std::optional(value.toLongLong())
                                                                                : std::nullopt;
  });
  CheckRowView* buyPrice = CheckRow{.title = "Can see buy price"_tr}.build();
  buyPrice_ = buyPrice->box();
  add_ =
      Button{.label = "Add cashier"_tr, .icon = Icon::add, .onPress = [this] { submit(); }, .fullWidth = true}.build();
  for (QLineEdit* edit : {name_, email_, phone_, pin_}) {
    QObject::connect(edit, &QLineEdit::returnPressed, this, [this] { submit(); });
  }
  QWidget* form = FormCard{.title = "Add a cashier"_tr,
                           .icon = Icon::person,
                           .content = Column{name, email, phone, pin, role_, buyPrice, add_}.gap(metric::rowGap)}
                      .build();

  auto* columns = new ResponsiveRowView(cards_, form, 640, 0);
  columns->setShares(2, 1);
  PageScaffold{.title = "Staff"_tr,
               .subtitle = "Cashier accounts, their roles and what each may do."_tr,
               .icon = Icon::people,
               .children = {stats_, overview_, columns},
               .maxWidth = 1200}
      .attachTo(this, true);

  // A hidden page skips the redraw and loses nothing by it, since showEvent() refreshes when the
  // page is shown again.
  connections_.push_back(staff_->changed().connect([this] {
    if (isVisible()) refresh();
  }));
  connections_.push_back(roles_.changed().connect([this] {
    if (isVisible()) refresh();
  }));
}

void DesktopStaffManagementPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored. The page was not opened anew then, so nothing is reloaded.
  if (event->spontaneous()) return;
  // What is already known is drawn first; whatever the two loads below change comes in through the
  // changed() signals.
  refresh();
  staff_->open();
  // The roles offered are the signed-in shop's as they stand now, not those of whoever was signed in before.
  roles_.loadRoles();
}

// Null when the user has no copy. The pointer leads into copies_, which refresh() replaces, so it
// must not be kept across a redraw.
const DesktopStaffManagementPage::CardCopy* DesktopStaffManagementPage::copyOf(const QString& userId) const {
  const auto found = copies_.find(userId);
  return found == copies_.end() ? nullptr : &found->second;
}

void DesktopStaffManagementPage::refresh() {
  using namespace ui;
  const auto& users = staff_->staffList().value();
  const QString shopId = sessionShop();
  DovraService& dovra = store();

  // A card keeps its copy while its user is listed.
  std::map<QString, CardCopy> kept;
  // A newly listed user starts from the stored rights and branches. One already listed keeps the
  // copy with its unsaved changes, and one no longer listed is not carried over, so that copy ends
  // here.
  for (const auto& user : users) {
    const auto found = copies_.find(user->id);
    kept[user->id] = found != copies_.end()
                         ? found->second
                         : CardCopy{flagsOf(*user), BranchAccess::allowedFor(dovra, shopId, user->id)};
  }
  // This has to happen before the cards are built, because cashierControls() looks each cashier up
  // with at(), which throws for a missing id.
  copies_ = std::move(kept);

  // Each user falls into one group, owner first, so an owner with a role id is not counted twice.
  // With 6 users, 1 owner and 3 cashiers on a role, 6 - 1 - 3 leaves 2 needing one.
  qint64 owners = 0, assigned = 0;
  for (const auto& user : users) {
    if (user->isOwner()) {
      ++owners;
    } else if (user->roleId) {
      ++assigned;
    }
  }
  const qint64 total = qint64(users.size());
  const qint64 needing = total - owners - assigned;
  stats_->setPart(KpiStrip{
      {{.label = "TOTAL STAFF"_tr,
        .value = QString::number(total),
        .icon = Icon::people,
        .hint = (owners == 1 ? "@n owner + cashiers"_tr : "@n owners + cashiers"_tr).trParams({{"n", owners}})},
       {.label = "ROLE ASSIGNED"_tr,
        .value = QString::number(assigned),
        .icon = Icon::shield,
        .colour = QColor(colour::secondary),
        .hint = "cashiers on a named role"_tr},
       {.label = "NEEDS ROLE"_tr,
        .value = QString::number(needing),
        .icon = Icon::warning,
        .colour = QColor(needing ? colour::caution : colour::hint),
        .hint = needing ? u"set a role or manual perms"_s : u"all set"_s}}}
                      .build());

  const bool branchMode = Branches::isEnabled(dovra);
  accessRows_.show(users, branchMode, Branches::all(dovra), shopId);
  // The columns depend on the branch mode, so the table is built anew only when that differs from
  // the mode it was built for. Otherwise the reset inside show() is enough to update the rows.
  if (overviewBranchMode_ != branchMode) {
    overviewBranchMode_ = branchMode;
    std::vector<TableColumn> columns{
        {.title = "PERSON"_tr, .flex = 3}, {.title = "ROLE"_tr, .flex = 2}, {.title = "CAN"_tr, .flex = 5}};
    if (branchMode) columns.push_back({.title = "BRANCHES"_tr, .flex = 3});
    overview_->setPart(
        TableCard{.columns = std::move(columns),
                  .model = &accessRows_,
                  .minimumWidth = 760,
                  .emptyState = EmptyState{.icon = Icon::people, .title = "No staff yet"_tr}.build(),
                  .toolbar = Text{.text = "Who can do what"_tr, .size = 15, .weight = Weight::bold}.build()}
            .build());
  }

  // A card taken away while it holds the focus hands it on, and the page would scroll to wherever it lands, moving
  // the cards under the pointer: the list holds the focus meanwhile, and the same person's control gets it back.
  QString focusedCard;
  // This and the search below must run before clearParts(), while the focused control still
  // exists.
  const bool focusedRole = qobject_cast<QComboBox*>(QApplication::focusWidget()) != nullptr;
  // Climbs from the focused widget to the card around it, known by its "staff-" object name. With
  // the focus outside the list, or nowhere, the loop does not run and the focus is left alone.
  for (QWidget* up = QApplication::focusWidget(); up && up != cards_ && cards_->isAncestorOf(up);
       up = up->parentWidget()) {
    if (up->objectName().startsWith(u"staff-"_s)) focusedCard = up->objectName();
  }
  if (!focusedCard.isEmpty()) cards_->setFocus(Qt::OtherFocusReason);
  cards_->clearParts();
  for (const auto& user : users) cards_->addPart(cardOf(*user));
  // No card is found when that person has left the list; the focus then stays on the list itself.
  if (QWidget* card = focusedCard.isEmpty() ? nullptr : cards_->findChild<QWidget*>(focusedCard)) {
    // Someone working in the role dropdown gets the new card's dropdown; from any other control
    // the focus goes to the card as a whole.
    auto* role = focusedRole ? card->findChild<QComboBox*>() : nullptr;
    (role ? static_cast<QWidget*>(role) : card)->setFocus(Qt::OtherFocusReason);
  }
  if (users.empty()) {
    cards_->addPart(Card{EmptyState{.icon = Icon::people, .title = "No staff yet"_tr}}.build());
  }
  fillRoleChoices();
  add_->setLoading(staff_->isLoading().value());
}

// Refills the form's role list from the roles now assignable and puts the user's choice back. It
// runs in each refresh(), so the choice is kept in chosenRole_ rather than in the combo, whose
// rows are thrown away here.
void DesktopStaffManagementPage::fillRoleChoices() {
  auto* model = static_cast<QStandardItemModel*>(role_->combo()->model());
  // Clearing the model and setting the value can both report a change, which the handler in the
  // constructor ignores while this is set.
  filling_ = true;
  model->clear();
  auto* none = new QStandardItem("No role"_tr);
  none->setData(QVariant(), Qt::UserRole);
  model->appendRow(none);
  bool found = false;
  for (const Role& role : roles_.assignableRoles()) {
    auto* item = new QStandardItem(role.name);
    item->setData(role.id, Qt::UserRole);
    model->appendRow(item);
    found = found || (chosenRole_ && *chosenRole_ == role.id);
  }
  if (chosenRole_ && found) {
    role_->setValue(*chosenRole_);
  } else {
    // No row is selected, so the box shows its hint. A chosen role missing from the list stays in
    // chosenRole_ and is selected again once a later refill contains it.
    role_->combo()->setCurrentIndex(-1);
  }
  filling_ = false;
}

// Builds one person's card. An owner gets a note in place of controls, so the rest of the page's
// editing concerns cashiers only.
QWidget* DesktopStaffManagementPage::cardOf(const UserModel& user) {
  using namespace ui;
  const bool owner = user.isOwner();
  // Three cases share their order with the badge and the pill below: owner, cashier with a role
  // id, cashier without one.
  const QRgb tone = owner ? colour::primary : (user.roleId ? colour::secondary : colour::caution);
  // A role id whose name is missing still shows that a role is assigned.
  const QString badge = owner ? u"Owner"_s : !user.roleId ? u"No role"_s : user.roleName.value_or(u"Role assigned"_s);
  QWidget* head =
      Row{Avatar{.name = user.name, .colour = tone},
          Column{Row{Text{.text = user.name, .size = 15, .weight = Weight::semiBold, .oneLine = true},
                     StatusPill{.text = "Active"_tr, .tone = PillTone::success}}
                     .gap(8)
                     .stretch(0, 1),
                 Text{.text = user.email, .size = 12.5, .colour = colour::slate, .oneLine = true}}
              .gap(2),
          StatusPill{.text = badge,
                     .tone = owner ? PillTone::info : (user.roleId ? PillTone::success : PillTone::warning)}}
          .gap(12)
          .stretch(1, 1)
          .build();
  QWidget* body = nullptr;
  if (owner) {
    QLabel* note = Text{.text =
                            "The owner always has full access — that isn't editable, so a shop can't lock itself "
                            "out of its own portal."_tr,
                        .size = 13,
                        .colour = colour::slate}
                       .build();
    note->setWordWrap(true);
    body = Row{iconLabel(Icon::shield, 20, colour::primary), note}.stretch(1, 1).build();
  } else {
    body = cashierControls(user);
  }
  QWidget* card = Card{Column{head, body}.gap(16), 18}.build();
  // refresh() finds the card by this name to give the focus back, so the prefix has to match the
  // one it searches for.
  card->setObjectName(u"staff-"_s + user.id);
  return card;
}

// Builds the controls of a cashier's card from two sources: the role comes from the user record,
// while the rights and branches come from the copy, which may hold changes not yet saved. The copy
// must exist already.
QWidget* DesktopStaffManagementPage::cashierControls(const UserModel& user) {
  using namespace ui;
  // The handlers below run long after this call, so they capture the id by value instead of the
  // reference to the user.
  const QString userId = user.id;
  const CardCopy& copy = copies_.at(userId);

  std::vector<DropdownEntry> entries{{"No role"_tr, QVariant()}};
  for (const Role& role : roles_.assignableRoles()) entries.push_back({role.name, role.id});
  DropdownInput* role = Dropdown{
      .label = "ROLE"_tr,
      .hint = "No role assigned"_tr,
      .entries = std::move(entries),
      .current = user.roleId ? QVariant(*user.roleId) : QVariant(),
      .onChange = [this, userId](const QVariant& value) {
        if (value.isValid() && !value.isNull()) assignRole(userId, value.toLongLong());
      }}.build();
  // Without a role to show, the box displays its hint instead of standing on the first row.
  if (!role->value().isValid() || role->value().isNull()) role->combo()->setCurrentIndex(-1);

  auto* rights = new QWidget;
  auto* rightsFlow = new FlowLayout(rights);
  rightsFlow->setContentsMargins(0, 0, 0, 0);
  rightsFlow->setGap(8);
  for (const FlagChip& chip : flagChips) {
    rightsFlow->addWidget(
        toggleChip(chip.label, copy.flags.*chip.flag, [this, userId, flag = chip.flag] { toggleFlag(userId, flag); }));
  }

  QWidget* branches = nullptr;
  // While branches are off, the pointer stays null and the whole section is left out further down.
  if (Branches::isEnabled(store())) {
    branches = new QWidget;
    auto* flow = new FlowLayout(branches);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setGap(8);
    // An absent set means every branch, so all the chips show as on. The test of `all` also comes
    // first in the loop below because there is no set to look into then.
    const bool all = !copy.branches;
    flow->addWidget(toggleChip("All branches"_tr, all, [this, userId] { toggleAllBranches(userId); }));
    for (const Branch& branch : Branches::all(store())) {
      flow->addWidget(toggleChip(branch.name, all || copy.branches->contains(branch.id),
                                 [this, userId, id = branch.id] { toggleBranch(userId, id); }));
    }
  }

  const auto self = QPointer(this);
  // The buttons need the name as well as the id, and a later refresh may drop this user from the
  // list, so they share a copy of the record.
  const std::shared_ptr<const UserModel> shown = std::make_shared<UserModel>(user);
  QWidget* buttons = Flow{Button{.label = "Save permissions"_tr,
                                 .icon = Icon::check,
                                 .onPress = [this, userId] { savePermissions(userId); }},
                          Button{.label = "Remove"_tr,
                                 .icon = Icon::trash,
                                 .onPress = [this, shown] { confirmRemove(*shown); },
                                 .type = ButtonType::outlined,
                                 .text = QColor(colour::error),
                                 .border = QColor(colour::error)},
                          Button{.label = "Reset PIN"_tr,
                                 .icon = Icon::lock,
                                 .onPress = [this, shown] { resetPin(*shown); },
                                 .type = ButtonType::outlined}}
                         .gap(10)
                         .build();

  auto* column = new PartHolder;
  column->setSpacing(10);
  column->addPart(role);
  column->addPart(sectionLabel("MANUAL OVERRIDES"_tr));
  column->addPart(rights);
  if (branches) {
    column->addPart(sectionLabel("BRANCH ACCESS"_tr));
    column->addPart(branches);
  }
  column->addPart(buttons);
  return column;
}

// Flips one right in the card's copy and redraws; nothing is stored until savePermissions(). A tap
// for a user who has no copy any more does nothing.
void DesktopStaffManagementPage::toggleFlag(const QString& userId, bool StaffFlags::* flag) {
  const auto found = copies_.find(userId);
  if (found == copies_.end()) return;
  found->second.flags.*flag = !(found->second.flags.*flag);
  // The redraw comes last because it replaces copies_, which the iterator points into, and the
  // cards, whose handler lent the id.
  refresh();
}

void DesktopStaffManagementPage::toggleAllBranches(const QString& userId) {
  const auto found = copies_.find(userId);
  if (found == copies_.end()) return;
  auto& branches = found->second.branches;
  if (branches) {
    branches.reset();
  } else {
    // Turning "All branches" off has to leave something chosen, so the cashier falls back to the
    // main branch alone.
    branches = QSet<QString>{branch_id::main};
  }
  refresh();
}

// Adds or removes one branch in the card's copy. With branches A, B and C and no limit, tapping B
// leaves A and C; tapping B again makes 3 of 3, which is stored as no limit.
void DesktopStaffManagementPage::toggleBranch(const QString& userId, const QString& branchId) {
  const auto found = copies_.find(userId);
  if (found == copies_.end()) return;
  const std::vector<Branch> all = Branches::all(store());
  QSet<QString> chosen;
  if (found->second.branches) {
    chosen = *found->second.branches;
  } else {
    // No limit is first written out as the full set, so that the tapped branch can be taken out of
    // it.
    for (const Branch& branch : all) chosen.insert(branch.id);
  }
  if (chosen.contains(branchId)) {
    chosen.remove(branchId);
  } else {
    chosen.insert(branchId);
  }
  // At least one branch always stays, and every branch is all of them.
  if (chosen.isEmpty()) chosen.insert(branchId);
  // Kept as an absent set rather than a full one, the choice is shown as "All branches" and goes
  // on to cover branches added later.
  if (chosen.size() == qsizetype(all.size())) {
    found->second.branches.reset();
  } else {
    found->second.branches = chosen;
  }
  refresh();
}

// The name travels with the id to the controller; it stays empty when the id is not among the
// loaded roles.
void DesktopStaffManagementPage::assignRole(const QString& userId, qint64 roleId) {
  QString name;
  for (const Role& role : roles_.roles()) {
    if (role.id == roleId) name = role.name;
  }
  // The controller is held by a shared pointer, so it outlives the page while the call runs. All
  // values are parameters, because captures would end with the temporary lambda at the first
  // suspension.
  [](QPointer<DesktopStaffManagementPage> page, std::shared_ptr<StaffController> staff, QString userId, qint64 roleId,
     QString name) -> QCoro::Task<> {
    const bool assigned = co_await staff->assignRole(userId, roleId, name);
    if (!page) co_return;
    // The role's rights replace the card's copy, so that "Save permissions" does not give back what it took away;
    // refused, the card shows the role the user still has.
    const auto user = store().box(boxes::users).get(userId);
    // Only the flags are replaced; unsaved branch changes stay in the copy. The user may have left
    // the list during the wait, hence the check, without which operator[] would create an entry.
    if (assigned && user && page->copies_.contains(userId)) {
      page->copies_[userId].flags = flagsOf(*user);
    }
    if (page->isVisible()) page->refresh();
  }(this, staff_, userId, roleId, name);
}

// Writes the card's copy, after the right to edit staff was checked, and gives the controller two
// branch writers: one for the new choice and one that restores the old.
void DesktopStaffManagementPage::savePermissions(const QString& userId) {
  if (Access::deny(permission::staffEdit, prompts_)) return;
  const CardCopy* copy = copyOf(userId);
  if (!copy) return;
  // Left without a value, this means every branch, as an absent set does in the copy.
  std::optional<QStringList> ids;
  if (copy->branches) ids = QStringList(copy->branches->begin(), copy->branches->end());
  // A QSet has no fixed order; sorting makes the same choice give the same list each time.
  if (ids) ids->sort();
  const QString shopId = sessionShop();
  // The stored branches are read now, before the save can change them, so that there is something
  // to go back to.
  std::optional<QStringList> was;
  if (const auto allowed = BranchAccess::allowedFor(store(), shopId, userId)) {
    was = QStringList(allowed->begin(), allowed->end());
    was->sort();
  }
  // The branches and the rights are one save: both are written, or neither. Put back, the old branches are written
  // anew, so that the sync sends them over a change it may already have sent.
  const auto branches = [shopId, userId](const std::optional<QStringList>& chosen) {
    return [shopId, userId, chosen] { BranchAccess::set(store(), appSync(), shopId, userId, chosen); };
  };
  tellingFailure(prompts_, staff_->updatePermissions(userId, copy->flags, branches(ids), branches(was)));
}

void DesktopStaffManagementPage::submit() {
  // Enter in any field also leads here, so a second press is ignored while the controller is still
  // loading.
  if (staff_->isLoading().value()) return;
  const QString name = name_->text();
  const QString email = email_->text();
  const QString pin = pin_->text();
  if (name.trimmed().isEmpty() || email.trimmed().isEmpty() || pin.trimmed().isEmpty()) {
    prompts_.info("Error"_tr, "Name, email and PIN are required"_tr);
    return;
  }
  // Missing fields are reported in a prompt, a PIN of the wrong length under its own box. Nothing
  // has been cleared at this point, so the input stays as typed.
  if (!checkPin(pinField_, pin)) {
    pin_->setFocus();
    return;
  }
  std::optional<qint64> roleId;
  OptionalText roleName;
  // Id and name are set together from the role found. A chosen role that is no longer loaded sets
  // neither, and the cashier is sent without one.
  for (const Role& role : roles_.roles()) {
    if (chosenRole_ && role.id == *chosenRole_) {
      roleId = role.id;
      roleName = role.name;
    }
  }
  const QString phone = phone_->text();
  NewCashier cashier{.name = name,
                     .email = email,
                     .phone = phone.trimmed().isEmpty() ? OptionalText() : OptionalText(phone),
                     .pin = pin,
                     .canSeeBuyPrice = buyPrice_->isChecked(),
                     .roleId = roleId,
                     .roleName = roleName};
  // The form clears at once, and gets back what was typed when the cashier was refused or not stored.
  const std::optional<qint64> chosen = chosenRole_;
  for (QLineEdit* edit : {name_, email_, phone_, pin_}) edit->clear();
  buyPrice_->setChecked(false);
  // The reset has to precede refresh(), which would otherwise select the old role again.
  chosenRole_.reset();
  if (isVisible()) refresh();
  [](QPointer<DesktopStaffManagementPage> page, std::shared_ptr<StaffController> staff, NewCashier cashier,
     std::optional<qint64> chosen) -> QCoro::Task<> {
    // `cashier` is moved into the call below, so the values for refilling the form are copied
    // first.
    const NewCashier typed = cashier;
    // The page is tested after the wait is over, as the order of the two operands ensures. Success
    // or a page that is gone both end the matter.
    if (co_await staff->addStaff(std::move(cashier)) || !page) co_return;
    const std::vector<QLineEdit*> edits{page->name_, page->email_, page->phone_, page->pin_};
    // Text in any of the four fields means the next cashier is already being typed, and that is
    // not overwritten.
    if (std::ranges::any_of(edits, [](const QLineEdit* edit) { return !edit->text().isEmpty(); })) co_return;
    page->name_->setText(typed.name);
    page->email_->setText(typed.email);
    page->phone_->setText(typed.phone.value_or(QString()));
    page->pin_->setText(typed.pin);
    page->buyPrice_->setChecked(typed.canSeeBuyPrice);
    page->chosenRole_ = chosen;
    // The refill sets only chosenRole_; the role box follows through fillRoleChoices() in this
    // redraw, or when the page is next shown.
    if (page->isVisible()) page->refresh();
  }(this, staff_, std::move(cashier), chosen);
}

// Asks for a new PIN and has the controller store it. Id and name are copied into the coroutine,
// because the caller's user may end while the dialog is open.
void DesktopStaffManagementPage::resetPin(const UserModel& user) {
  [](QPointer<DesktopStaffManagementPage> page, QString userId, QString name) -> QCoro::Task<> {
    QPointer<ui::DialogFrame> dialog = new ui::DialogFrame({.title = "Reset @v1's PIN"_tr.trParams({{"v1", name}}),
                                                            .confirmLabel = "Update PIN"_tr,
                                                            .cancelLabel = "Cancel"_tr},
                                                           page->window());
    ui::TextInput* field =
        ui::TextField{.label = "New PIN"_tr, .hint = "Enter 4-6 digit PIN"_tr, .obscured = true}.build();
    QLineEdit* edit = pinEditOf(field);
    dialog->setBody(field);
    QString pin;
    QObject::connect(edit, &QLineEdit::textEdited, field, [field] { field->setError({}); });
    // The handler writes to `pin` by reference; the variable lives in the coroutine's frame, which
    // stays in place while the dialog is awaited. A PIN of the wrong shape keeps the dialog open.
    dialog->onConfirm([dialog = dialog.data(), field, edit, &pin] {
      if (!checkPin(field, edit->text().trimmed())) {
        edit->setFocus();
        return;
      }
      pin = edit->text().trimmed();
      dialog->accept();
    });
    edit->setFocus();
    // Cancelling ends here, and so does a page destroyed while the dialog was open, since the next
    // line needs its members.
    if (!co_await ui::openAndWait(dialog) || !page) co_return;
    tellingFailure(page->prompts_, page->staff_->resetPin(userId, pin));
  }(this, user.id, user.name);
}

// Asks before removing. The id and name are copied for the same reason as in resetPin(), and the
// controller is called only after a confirmed dialog and while the page still exists.
void DesktopStaffManagementPage::confirmRemove(const UserModel& user) {
  [](QPointer<DesktopStaffManagementPage> page, QString userId, QString name) -> QCoro::Task<> {
    QPointer<ui::DialogFrame> dialog =
        new ui::DialogFrame({.title = "Remove @v1?"_tr.trParams({{"v1", name}}),
                             .message = "They will no longer be able to sign in to this shop."_tr,
                             .confirmLabel = "Remove"_tr,
                             .cancelLabel = "Cancel"_tr,
                             .destructive = true},
                            page->window());
    if (!co_await ui::openAndWait(dialog) || !page) co_return;
    tellingFailure(page->prompts_, page->staff_->removeStaff(userId));
  }(this, user.id, user.name);
}

}  // namespace kelvaro
