/*
 * Runs the loans page: people in one direction of lending, the opened person's loans with a
 * repayment form, and a form for a new loan. Showing the page, a change in the watched boxes or a
 * new day leads to reload, which rebuilds the rows of both directions from the loan book and then
 * refreshes the widgets. The direction, chip, search, sort and opened key are kept as members, so
 * a setter changes its member first and then calls the show methods that read it. Writes go
 * through a LoanBook, and a successful one ends in another reload. The opened person is remembered
 * by key, not by pointer, because reload replaces the rows.
 */
#include "desktop/loans/loans_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTimer>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/util/whatsapp.h"
#include "desktop/loans/loan_people.h"
#include "documents/lists/list_document.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/payables/payables.h"
#include "modules/settings/message_templates.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/card_grid.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString plural(qint64 count, const QString& one, const QString& many) {
  return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// An optional field left blank, or holding spaces alone, is passed on as no value rather than as
// an empty string; other text loses its outer spaces.
OptionalText unlessBlank(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? std::nullopt : OptionalText(trimmed);
}

// Text that yields no integer counts as 0, which useAdvance reads as nothing typed.
Rupees amountIn(const QLineEdit* edit) {
  return parseInteger(digitsOf(edit->text())).value_or(0);
}

// Joins a picked day with the hour and minute of `time`: the 5th picked while `time` stands at
// 14:37 gives the 5th at 14:37. The pickers give a day alone, so the time of day has to come from
// the old value.
DateTime onDay(QDate day, DateTime time) {
  return DateTime::local(day.year(), day.month(), day.day(), time.hour(), time.minute());
}

/// An icon button that cancels, red, named by its tooltip.
ui::PushButton* cancelButton(ui::Icon icon, std::function<void()> onPress) {
  ui::PushButton* button = ui::Button{.icon = icon,
                                      .onPress = std::move(onPress),
                                      .type = ui::ButtonType::text,
                                      .text = QColor(ui::colour::error),
                                      .height = 30}
                               .build();
  button->setToolTip("Cancel"_tr);
  button->setAccessibleName("Cancel"_tr);
  return button;
}

}  // namespace

// Builds the widgets once and loads no loans; showEvent does that through reload. repayDate_ and
// today_ copy loanDate_, so the class has to declare loanDate_ before both: members are
// initialised in the order of declaration, not in the order written here.
LoansScreen::LoansScreen(LoansPageSources sources, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      direction_(loan_direction::given),
      loanDate_(Clock::now()),
      repayDate_(loanDate_),
      today_(loanDate_),
      people_(new LoanPeople) {
  using namespace ui;
  // The model is created without a parent, so this hands its lifetime to the page.
  people_->setParent(this);
  const QDate today = today_.date();

  tabs_ = new PartHolder;
  banner_ = new PartHolder;
  chips_ = new PartHolder;
  auto* sort = ownOrderSort("Biggest balance first"_tr, false, sort_, [this](const std::optional<ListSort>& chosen) {
                 setSort(chosen);
               }).build();

  // The people, and the one opened above them.
  grid_ = new CardGrid(LoanPeople::cardWidth, LoanPeople::cardHeight,
                       [this](QPainter& painter, const QRectF& face, const QModelIndex& row) {
                         // grid_ is read when a card is painted, by which time the assignment
                         // around this lambda is done.
                         people_->paint(painter, face, *people_->rowAt(row.row()), grid_->isRightToLeft());
                       });
  grid_->setModel(people_);
  grid_->setFaceOf([this](const QModelIndex& row) {
    const LoanPersonRow& person = *people_->rowAt(row.row());
    // Overdue wins over opened, so an overdue person keeps the error border while the panel shows
    // their loans.
    const QRgb border = person.overdue                  ? colour::error
                        : expanded_ == person.party.key ? colour::primary
                                                        : colour::hairline;
    return CardGrid::Face{.fill = QColor(colour::surface), .border = QColor(border)};
  });
  grid_->onActivate([this](int row) { toggle(people_->rowAt(row)->party.key); });

  openName_ = Text{.text = {}, .size = 16, .weight = Weight::bold}.build();
  blocks_ = new PartHolder;
  blocks_->setSpacing(10);
  repayTitle_ = Text{.text = {}, .size = 15, .weight = Weight::bold}.build();
  // The full amount is looked up at each call, so it follows whoever is open then and is 0 when no
  // one is.
  auto* repayAmount = MoneyField{
      .label = "Amount (PKR)"_tr, .full = [this]() -> qint64 {
        const LoanPersonRow* row = openRow();
        return row ? row->party.outstanding() : 0;
      }}.build();
  repayAmount_ = repayAmount->edit();
  repayAccounts_ = new PartHolder;
  // A new day keeps the time already in repayDate_. The bounds are reckoned from the day the page
  // was built and don't move with today_.
  repayDateInput_ = DateField{.label = "Date"_tr,
                              .date = today,
                              .onChange = [this](QDate day) { repayDate_ = onDay(day, repayDate_); },
                              .bounds = {.first = today.addDays(-1095), .last = today.addDays(365)}}
                        .build();
  auto* repayNote = TextField{.label = "Note (optional)"_tr}.build();
  repayNote_ = repayNote->edit();
  repayButton_ = Button{.label = {}, .icon = Icon::check, .onPress = [this] { repay(); }, .fullWidth = false}.build();
  advance_ = Button{.label = {}, .onPress = [this] { useAdvance(); }, .type = ButtonType::outlined, .fullWidth = false}
                 .build();
  remind_ = Button{.label = "sendWhatsApp"_tr,
                   .icon = Icon::chat,
                   .onPress = [this] { remind(); },
                   .type = ButtonType::outlined,
                   .fullWidth = false}
                .build();
  repayForm_ = Column{Divider{},
                      repayTitle_,
                      Text{.text = "It settles the oldest loan first."_tr, .size = 12, .colour = colour::slate}.build(),
                      Row{repayAmount, repayAccounts_}.align(Qt::AlignTop).gap(10),
                      Row{repayDateInput_, repayNote}.align(Qt::AlignTop).gap(10),
                      Flow{repayButton_, advance_, remind_}.gap(10)}
                   .gap(10)
                   .build();
  auto* close = Button{.icon = Icon::close,
                       .onPress =
                           [this] {
                             // Toggling the key that is already open closes it.
                             if (expanded_) toggle(*expanded_);
                           },
                       .type = ButtonType::text,
                       .height = 30}
                    .build();
  close->setToolTip("Close"_tr);
  close->setAccessibleName("Close"_tr);
  open_ = Card{Column{Row{openName_, Stretch{}, close}, blocks_, repayForm_}.gap(10), 18}.build();
  open_->hide();
  auto* list = Column{open_, grid_}.gap(14).build();

  // The new loan.
  formTitle_ = Text{.text = {}, .size = 16, .weight = Weight::bold}.build();
  auto* phone = TextField{.label = "Phone (optional)"_tr}.build();
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // The phone field is built first because the name field is given its edit.
  name_ = new PartyNameField({.label = "Lent to (name)"_tr,
                              .candidates = [this](const QString& typed) { return candidates(typed); },
                              .phone = phone_});
  auto* amount = MoneyField{.label = "Amount (PKR)"_tr}.build();
  amount_ = amount->edit();
  loanAccounts_ = new PartHolder;
  loanDateInput_ = DateField{.label = "Date"_tr,
                             .date = today,
                             .onChange = [this](QDate day) { loanDate_ = onDay(day, loanDate_); },
                             .bounds = {.first = today.addDays(-1095), .last = today.addDays(365)}}
                       .build();
  // A due date is a day without a time taken from the clock, unlike the loan date above, and it
  // stays unset until one is picked.
  dueDateInput_ = DateField{.label = "Due date (optional)"_tr,
                            .onChange = [this](QDate day) { dueDate_ = DateTime::fromDate(day); },
                            .bounds = {.first = today.addDays(-1095), .last = today.addDays(1825)}}
                      .build();
  auto* note = TextField{.label = "Note (optional)"_tr}.build();
  note_ = note->edit();
  saveButton_ =
      Button{.label = "Save loan"_tr, .icon = Icon::check, .onPress = [this] { save(); }, .fullWidth = true}.build();
  auto* form = Card{Column{formTitle_, name_, phone, amount, loanAccounts_, Row{loanDateInput_, dueDateInput_}.gap(10),
                           note, saveButton_}
                        .gap(12),
                    18}
                   .build();

  view_ = RegisterView::fill(
      *this, {.title = "Loans"_tr,
              .subtitle = "Money lent to people and money borrowed"_tr,
              .icon = Icon::people,
              .actions = {RegisterView::printAction([this] { print(); })},
              .search = RegisterView::searchInto("Search by name or phone"_tr, search_, [this] { showPeople(); }),
              .filters = {sort},
              // The chips take a line of their own under the search and the sort, rather than push the sort to a
              // third.
              .underFilters = chips_,
              .aboveFilters = Column{tabs_, banner_}.gap(12).build(),
              .list = list,
              .listModel = people_,
              .side = form,
              .sideWidth = 380});
  if (QLineEdit* search = view_->searchEdit()) search->parentWidget()->setFixedWidth(300);

  DovraService& dovra = sources_.dovra;
  // These boxes are watched so that writes made elsewhere in the app reach the page as well as its
  // own.
  new RefreshOnChanges(*this,
                       {&dovra.box(boxes::loans), &dovra.box(boxes::shopExtras), &dovra.box(boxes::vouchers),
                        &dovra.box(boxes::accounts)},
                       [this] { reload(); });
  // The directory matters here for the opened customer's advance alone, so the panel is refreshed
  // and the rows are left as they are.
  new RefreshOnChanges(*this, sources_.directory.changed(), [this] { showOpen(); });
  // What is overdue counts from today.
  newDay_ = Clock::newDay().connect([this] {
    // A hidden page can skip this, because showEvent reloads when it appears again.
    if (isVisible()) reload();
  });
  // reload calls neither of these: the chips depend on show_ and the form's words on direction_.
  // They are set once here, and afterwards by setShow and setDirection.
  showChips();
  showForm();
}

LoansScreen::~LoansScreen() = default;

// A new book is made at each call and no member holds it, so callers use it within a single
// expression.
LoanBook LoansScreen::book() const {
  return LoanBook(sources_.dovra, sources_.sync, sources_.prompts, sources_.shopId, true);
}

QLineEdit* LoansScreen::nameEdit() const {
  return name_->edit();
}

void LoansScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  reload();
}

// The order matters. today_ comes first, because the overdue checks and the rows count from it;
// the rows and accounts follow; the show methods come last, because they read both. showOpen looks
// the opened key up in the new rows, so the panel closes by itself when that person is gone.
void LoansScreen::reload() {
  today_ = Clock::now();
  std::vector<LoanSummary> summaries = book().summaries();
  overdueGiven_ = 0;
  overdueTaken_ = 0;
  QSet<QString> seen;
  loanParties_.clear();
  for (const LoanSummary& loan : summaries) {
    // The conditional picks which total grows, and the whole balance of the loan is added to it.
    // Overdue loans given with 3,000 and 2,000 left make overdueGiven_ 5,000 and leave
    // overdueTaken_ alone.
    if (loan.isOverdue(today_)) (loan.isGiven() ? overdueGiven_ : overdueTaken_) += loan.outstanding();
    const auto offer = [&](const LoanEntry& entry) {
      // Names that differ in case or outer spaces alone count as one person if the phone is the
      // same, and the spelling met first is kept. The same name with another phone stays a
      // separate suggestion. The newline keeps name and phone apart in the key.
      const QString key = entry.partyName.trimmed().toLower() + u'\n' + orEmpty(entry.partyPhone).trimmed();
      if (seen.contains(key)) return;
      seen.insert(key);
      loanParties_.push_back({.name = entry.partyName, .phone = entry.partyPhone, .tag = ui::PartyTag::loan});
    };
    offer(*loan.loan);
    // A repayment carries its own name and phone, so a spelling used there is offered too.
    for (const auto& repayment : loan.repayments) offer(*repayment);
  }
  // Both directions are rebuilt whichever is shown, because both tabs carry figures and
  // setDirection switches without a reload.
  for (const QString& direction : {loan_direction::given, loan_direction::taken}) {
    auto& rows = direction == loan_direction::given ? given_ : taken_;
    rows.clear();
    // Each party is moved into its row, which is const from then on, so the list and the model can
    // share it without copying the loans.
    for (PartyLoans& party : LoanBook::partiesOf(summaries, direction))
      rows.push_back(std::make_shared<const LoanPersonRow>(LoanPersonRow::of(std::move(party), today_)));
  }
  accounts_ = Payables::settleAccounts(sources_.accounting.state().accounts());
  showTabs();
  showPeople();
  showAccounts();
  showOpen();
}

// Counts the people who still owe or are owed something and adds up the balances. Balances of 500,
// 0 and 1,200 give 2 people and 1,700. Search and chips play no part, so the tabs hold still while
// the list is filtered.
std::pair<qint64, Rupees> LoansScreen::tabFigures(const QString& direction) const {
  qint64 count = 0;
  Rupees total = 0;
  for (const auto& row : direction == loan_direction::given ? given_ : taken_) {
    const Rupees left = row->outstanding;
    if (left > 0) ++count;
    total += left;
  }
  return {count, total};
}

void LoansScreen::showTabs() {
  using namespace ui;
  std::vector<RadioTiles::Option> options;
  for (const QString& direction : {loan_direction::given, loan_direction::taken}) {
    const auto [count, total] = tabFigures(direction);
    options.push_back({.title = direction == loan_direction::given ? "Money I lent"_tr : "Money I borrowed"_tr,
                       .detail = PkrFormatter::format(total) + u" · "_s + plural(count, "person"_tr, "people"_tr)});
  }
  // Pressing the tile already chosen does nothing. The timer has the page as its context, so a
  // call still waiting is dropped if the page is destroyed first.
  tabs_->setPart(new RadioTiles(std::move(options), direction_ == loan_direction::given ? 0 : 1, [this](int index) {
    const QString chosen = index == 0 ? loan_direction::given : loan_direction::taken;
    // The tiles are made again with the direction, so not from inside their press.
    if (chosen != direction_) QTimer::singleShot(0, this, [this, chosen] { setDirection(chosen); });
  }));
  // The banner speaks for the direction shown; an amount overdue in the other one appears after
  // switching. Setting no part takes the old banner away.
  const Rupees overdue = direction_ == loan_direction::given ? overdueGiven_ : overdueTaken_;
  if (overdue >= 1) {
    banner_->setPart(
        new AlertCardView({.colour = QColor(colour::error),
                           .icon = Icon::hourglass,
                           .title = "loansOverdueTitle"_tr.trParams({{"amount", PkrFormatter::format(overdue)}}),
                           .closable = false}));
  } else {
    banner_->setPart(nullptr);
  }
}

// The chips are built again together, so that the mark leaves the old choice as it reaches the new
// one.
void LoansScreen::showChips() {
  using namespace ui;
  std::vector<QWidget*> chips;
  for (const auto& [show, label] :
       {std::pair{Show::open, QString("loansOpenChip"_tr)}, std::pair{Show::settled, QString("Settled"_tr)},
        std::pair{Show::all, QString("All"_tr)}}) {
    chips.push_back(Chip::choice(label, show_ == show, [this, show](bool) {
                      // A chip that was pressed is made again with the others, so not from inside its press.
                      QTimer::singleShot(0, this, [this, show] { setShow(show); });
                    }).build());
  }
  chips_->setPart(chipRow(chips));
}

// The list as filtered and sorted, used for the screen and for printing alike, so that both hold
// the same people in the same order.
std::vector<std::shared_ptr<const LoanPersonRow>> LoansScreen::listed() const {
  const QString needle = search_.trimmed().toLower();
  std::vector<std::shared_ptr<const LoanPersonRow>> kept;
  for (const auto& row : direction_ == loan_direction::given ? given_ : taken_) {
    const Rupees left = row->outstanding;
    // Open needs a balance above 0 and settled needs exactly 0, so a negative balance would be
    // listed under "All" alone.
    if ((show_ == Show::open && left <= 0) || (show_ == Show::settled && left != 0)) continue;
    if (!needle.isEmpty() && !row->searchText.contains(needle)) continue;
    kept.push_back(row);
  }
  // Without a chosen sort the rows keep the order in which partiesOf gave them.
  if (!sort_) return kept;
  return sort_->apply(
      kept, [](const auto& row) { return row->party.name; }, [](const auto& row) { return row->newest; });
}

// setShown goes before showRows, so that the new cards are painted with the right direction and
// day. The count is taken before the rows are moved away.
void LoansScreen::showPeople() {
  const bool given = direction_ == loan_direction::given;
  std::vector<std::shared_ptr<const LoanPersonRow>> shown = listed();
  const auto count = qint64(shown.size());
  people_->setShown(given, today_);
  people_->showRows(std::move(shown));
  view_->setCount(count == 0 ? QString() : plural(count, "person"_tr, "people"_tr));
  // A search in progress decides the title before the direction does, since an empty result then
  // says nothing about whether loans exist.
  const QString title = !search_.trimmed().isEmpty() ? "No one matches your search"_tr
                        : given                      ? "No money lent out here"_tr
                                                     : "No money borrowed here"_tr;
  // Made again only when it reads otherwise, not at every key typed.
  if (title == emptyTitle_) return;
  emptyTitle_ = title;
  view_->setEmptyState({.icon = ui::Icon::people,
                        .title = title,
                        .message = given ? "When you lend money to someone, it shows here until they pay it back."_tr
                                         : "When you borrow money, it shows here until you pay it back."_tr});
}

// A repayment runs against the loan: under "Lend money" the lower form receives, under "Borrow
// money" it pays.
void LoansScreen::showForm() {
  const bool given = direction_ == loan_direction::given;
  formTitle_->setText(given ? "Lend money"_tr : "Borrow money"_tr);
  name_->input()->setLabel(given ? "Lent to (name)"_tr : "Borrowed from (name)"_tr);
  repayTitle_->setText(given ? "Receive a repayment"_tr : "Pay back"_tr);
  repayButton_->setText(given ? "Receive"_tr : "Pay"_tr);
}

Shared<Account> LoansScreen::accountFor(const std::optional<QString>& chosen) const {
  // Money goes to the account the drop-down shows: the chosen one while it is still listed, else the first.
  const Records<Account> listed = Payables::settleAccounts(sources_.accounting.state().accounts());
  for (const auto& account : listed) {
    if (chosen && account->clientId == *chosen) return account;
  }
  // Null means there is no account at all; save and repay turn that into a message before writing
  // anything.
  return listed.empty() ? nullptr : listed.front();
}

// `chosen` is held by reference in the change handler, so it has to outlive the drop-down; both
// callers pass a member of the page. `lending` means that money leaves the account, and it changes
// the label alone.
QWidget* LoansScreen::accountPicker(bool lending, std::optional<QString>& chosen) const {
  using namespace ui;
  const AccountingState& state = sources_.accounting.state();
  std::vector<DropdownEntry> entries;
  for (const auto& account : accounts_) {
    entries.push_back(
        {account->name + u" · PKR "_s + PkrFormatter::formatNoPrefix(state.balanceOf(*account)), account->clientId});
  }
  const Shared<Account> shown = accountFor(chosen);
  return Dropdown{.label = lending ? "Paid from account"_tr : "Received into account"_tr,
                  .entries = std::move(entries),
                  .current = shown ? QVariant(shown->clientId) : QVariant(),
                  .onChange = [&chosen](const QVariant& value) { chosen = value.toString(); }}
      .build();
}

void LoansScreen::showAccounts() {
  const bool given = direction_ == loan_direction::given;
  // The two pickers face opposite ways. For money lent, the loan is paid from an account and its
  // repayment is received into one; for money borrowed it is the reverse.
  loanAccounts_->setPart(accountPicker(given, loanAccount_));
  repayAccounts_->setPart(accountPicker(!given, repayAccount_));
}

// Searches the rows of the current direction, not the filtered list, so a person stays open when a
// search or chip hides their card. The pointer belongs to a row that reload lets go of, so look it
// up again after a reload instead of keeping it.
const LoanPersonRow* LoansScreen::openRow() const {
  if (!expanded_) return nullptr;
  for (const auto& row : direction_ == loan_direction::given ? given_ : taken_) {
    if (row->party.key == *expanded_) return row.get();
  }
  return nullptr;
}

// Finds the customer whose advance could repay the opened loan. Money borrowed has none, and a
// directory that isn't there counts as no match.
const LedgerPerson* LoansScreen::customerOfOpen() const {
  const LoanPersonRow* row = openRow();
  if (!row || direction_ != loan_direction::given) return nullptr;
  const auto directory = sources_.directory.directory();
  if (!directory) return nullptr;
  const QString phone = orEmpty(row->party.phone).trimmed();
  const QString name = row->party.name.trimmed().toLower();
  for (const LedgerPerson& customer : directory->customers()) {
    const QString theirs = orEmpty(customer.phone()).trimmed();
    // When both sides have a phone, the phone alone decides, so a namesake with another number is
    // not taken for this person. If either phone is blank, the names are compared without regard
    // to case. The first match is returned.
    const bool matches =
        !phone.isEmpty() && !theirs.isEmpty() ? theirs == phone : customer.name().trimmed().toLower() == name;
    if (matches) return &customer;
  }
  return nullptr;
}

QWidget* LoansScreen::loanBlock(const LoanSummary& summary) {
  using namespace ui;
  const LoanEntry& loan = *summary.loan;
  // The handler gets its own copy of the id, because the summary belongs to a row that the next
  // reload replaces.
  const QString loanId = loan.clientId;
  // A loan with repayments has no cancel button of its own; it comes back once the repayments
  // below are cancelled. The empty widget fills the place in the row.
  QWidget* remove =
      summary.repayments.empty() ? cancelButton(Icon::trash, [this, loanId] { cancel(loanId); }) : new QWidget;
  auto* amount = Text{.text = PkrFormatter::format(loan.amount), .weight = Weight::bold}.build();
  // Keeps the currency and the digits in left-to-right order when the page runs right to left.
  amount->setLayoutDirection(Qt::LeftToRight);
  auto* column = new QWidget;
  auto* lines = new QVBoxLayout(column);
  lines->setContentsMargins({});
  lines->setSpacing(6);
  lines->addWidget(Row{new PillView(loan.number, PillTone::info),
                       Text{.text = DateFormatter::toDisplay(loan.date), .colour = colour::slate}.build(), Stretch{},
                       amount, remove}
                       .gap(8)
                       .build());
  QStringList detail;
  if (loan.dueDate) detail << "Due"_tr + u' ' + DateFormatter::toDisplay(*loan.dueDate);
  if (const QString note = orEmpty(loan.note).trimmed(); !note.isEmpty()) detail << note;
  if (!detail.isEmpty()) {
    // The weight and colour cover the whole line, so a note beside an overdue date turns bold and
    // red with it.
    const bool overdue = summary.isOverdue(today_);
    lines->addWidget(Text{.text = detail.join(u" · "_s),
                          .size = 12.5,
                          .weight = overdue ? Weight::bold : Weight::regular,
                          .colour = overdue ? colour::error : colour::slate}
                         .build());
  }
  for (const auto& repayment : summary.repayments) {
    const QString entryId = repayment->clientId;
    auto* paid = Text{.text = u"PKR "_s + PkrFormatter::formatNoPrefix(repayment->amount),
                      .weight = Weight::semiBold,
                      .colour = colour::success}
                     .build();
    paid->setLayoutDirection(Qt::LeftToRight);
    QStringList when{DateFormatter::toDisplay(repayment->date)};
    if (const QString account = orEmpty(repayment->accountName).trimmed(); !account.isEmpty()) when << account;
    lines->addWidget(Row{Text{.text = when.join(u" · "_s), .size = 12.5, .colour = colour::slate}.build(), Stretch{},
                         paid, cancelButton(Icon::close, [this, entryId] { cancel(entryId); })}
                         .gap(8)
                         .build());
  }
  const Rupees left = summary.outstanding();
  lines->addWidget(
      left > 0
          ? Text{.text = "Still owed"_tr + u": "_s + PkrFormatter::format(left), .weight = Weight::semiBold}.build()
          : Text{.text = "Settled"_tr, .weight = Weight::semiBold, .colour = colour::success}.build());
  CardFrame* block = Card{column, 12}.build();
  block->setTint(QColor(colour::background));
  return block;
}

// Fills the panel from the opened row, or hides it when the key is unset or finds no one in this
// direction.
void LoansScreen::showOpen() {
  const LoanPersonRow* row = openRow();
  // The grid is repainted before the early return, because the border of a card changes on closing
  // as well as on opening.
  grid_->update();
  if (!row) {
    open_->hide();
    return;
  }
  const PartyLoans& party = row->party;
  openName_->setText(party.name);
  // The old blocks go first; otherwise each refresh would add the same loans again below them.
  blocks_->clearParts();
  for (const LoanSummary& loan : party.loans) blocks_->addPart(loanBlock(loan));
  const bool settled = party.outstanding() == 0;
  repayForm_->setVisible(!settled);
  const LedgerPerson* customer = customerOfOpen();
  // Without a matching customer the advance is 0, which hides the button.
  const Rupees advance = customer ? customer->invoiceAdvance() : 0;
  advance_->setVisible(advance > 0);
  advance_->setText("Use his advance"_tr + u" ("_s + PkrFormatter::format(advance) + u')');
  // A reminder goes to someone who owes the shop, so money borrowed has none, and it needs a phone
  // to go to.
  remind_->setVisible(direction_ == loan_direction::given && !orEmpty(party.phone).trimmed().isEmpty());
  open_->show();
}

// The opened key is cleared before the panel and the cards are refreshed, so the other direction
// starts with no one open. No reload is needed, since the rows of both directions are already
// held.
void LoansScreen::setDirection(const QString& direction) {
  direction_ = direction;
  expanded_.reset();
  showTabs();
  showForm();
  showPeople();
  showAccounts();
  showOpen();
}

// The tabs are left out because their figures don't depend on the chips.
void LoansScreen::setShow(Show show) {
  show_ = show;
  showChips();
  showPeople();
}

void LoansScreen::setSort(std::optional<ListSort> sort) {
  sort_ = sort;
  showPeople();
}

void LoansScreen::toggle(const QString& key) {
  // `key` may refer to the string inside expanded_, as it does from the close button, so it must
  // not be read after this assignment.
  expanded_ = expanded_ == key ? std::nullopt : std::optional(key);
  const LoanPersonRow* row = openRow();
  const Rupees left = row ? row->party.outstanding() : 0;
  // Opening a person with 4,500 left fills in "4500", ready to settle in full. Closing finds no
  // row, which empties the field.
  repayAmount_->setText(left >= 1 ? QString::number(left) : QString());
  showOpen();
}

// Suggestions from the optional people source come first and the names known from loans follow.
// With nothing typed, the loan names are offered in full.
std::vector<ui::PartyOption> LoansScreen::candidates(const QString& typed) const {
  std::vector<ui::PartyOption> offered = sources_.people ? sources_.people(typed) : std::vector<ui::PartyOption>();
  const QString needle = typed.trimmed().toLower();
  for (const ui::PartyOption& option : loanParties_) {
    // The needle is looked for anywhere in the name or the phone, so the last digits of a number
    // find it too.
    if (needle.isEmpty() || option.name.toLower().contains(needle) || orEmpty(option.phone).contains(needle))
      offered.push_back(option);
  }
  return offered;
}

// busy_ is shared with repay and useAdvance, so none of the three can start while another is
// writing. The account is checked before it is set, so that this early return can't leave the page
// locked.
void LoansScreen::save() {
  if (busy_) return;
  const Shared<Account> account = accountFor(loanAccount_);
  if (!account) {
    sources_.prompts.error("Add a cash or bank account first"_tr);
    return;
  }
  busy_ = true;
  saveButton_->setLoading(true);
  const Result<> saved = refusingFailure([&] {
    return book().addLoan({.account = account,
                           .amount = amountIn(amount_),
                           .date = loanDate_,
                           .direction = direction_,
                           .dueDate = dueDate_,
                           .note = unlessBlank(note_->text()),
                           .partyName = name_->edit()->text(),
                           .partyPhone = unlessBlank(phone_->text())},
                          sources_.accounting);
  });
  // Cleared before the result is looked at, so that a refused save can be tried again.
  busy_ = false;
  saveButton_->setLoading(false);
  if (!saved) {
    // A failure without a message shows nothing. The fields keep what was typed in either case,
    // because they are emptied further down.
    if (!saved.error().message.isEmpty()) sources_.prompts.error(saved.error().message);
    return;
  }
  for (QLineEdit* edit : {name_->edit(), phone_, amount_, note_}) edit->clear();
  // The date and the field that shows it are separate, so both are set back. Otherwise the next
  // loan could take over this one's due date.
  dueDate_.reset();
  dueDateInput_->setDate(std::nullopt);
  loanDate_ = Clock::now();
  loanDateInput_->setDate(loanDate_.date());
  sources_.prompts.success("Loan saved"_tr);
  reload();
}

// The payment is made against the person, not a single loan, so the book gets the party's key and
// one amount and does the dividing itself.
void LoansScreen::repay() {
  if (busy_) return;
  const Shared<Account> account = accountFor(repayAccount_);
  if (!account) {
    sources_.prompts.error("Add a cash or bank account first"_tr);
    return;
  }
  // Looked up at the press, because the person may have gone from the rows since the panel was
  // filled.
  const LoanPersonRow* row = openRow();
  if (!row) return;
  busy_ = true;
  repayButton_->setLoading(true);
  const Result<> repaid = refusingFailure([&] {
    return book().repayParty(direction_, row->party.key, *account, amountIn(repayAmount_), repayDate_,
                             unlessBlank(repayNote_->text()), sources_.accounting);
  });
  busy_ = false;
  repayButton_->setLoading(false);
  if (!repaid) {
    if (!repaid.error().message.isEmpty()) sources_.prompts.error(repaid.error().message);
    return;
  }
  repayAmount_->clear();
  repayNote_->clear();
  // Cleared before reload, whose call to showOpen then hides the panel.
  expanded_.reset();
  sources_.prompts.success(direction_ == loan_direction::given ? "Repayment received"_tr : "Repayment made"_tr);
  reload();
}

// Repays the loan out of money the customer has already paid in advance. No account is picked for
// this; the book is given the whole list of accounts.
void LoansScreen::useAdvance() {
  if (busy_) return;
  const LoanPersonRow* row = openRow();
  const LedgerPerson* customer = customerOfOpen();
  if (!row || !customer) return;
  const Rupees advance = customer->invoiceAdvance();
  // The lesser of advance and debt is the ceiling: 3,000 of advance against 5,000 owed gives
  // 3,000. A typed 1,000 lowers it to 1,000, while a typed 4,000 is above the ceiling and is
  // passed over. So the full 5,000 filled in on opening still uses 3,000.
  Rupees amount = std::min(advance, row->party.outstanding());
  if (const Rupees typed = amountIn(repayAmount_); typed > 0 && typed <= amount) amount = typed;
  busy_ = true;
  advance_->setLoading(true);
  const Result<> repaid = refusingFailure([&] {
    return book().repayFromAdvance(direction_, row->party.key, sources_.accounting.state().accounts(), amount, advance,
                                   customer->records().collections, sources_.accounting);
  });
  busy_ = false;
  advance_->setLoading(false);
  if (!repaid) {
    if (!repaid.error().message.isEmpty()) sources_.prompts.error(repaid.error().message);
    return;
  }
  repayAmount_->clear();
  expanded_.reset();
  sources_.prompts.success("Loan repaid from the advance"_tr, PkrFormatter::format(amount));
  reload();
}

void LoansScreen::remind() {
  const LoanPersonRow* row = openRow();
  if (!row) return;
  // The panel shows the button for any phone that isn't blank, so a number that can't be
  // normalised is caught here, before a message is built.
  if (!WhatsApp::normalise(row->party.phone)) {
    sources_.prompts.info("Remind on WhatsApp"_tr, "noPhoneForReminder"_tr);
    return;
  }
  QString shop = sources_.shopName ? sources_.shopName().trimmed() : QString();
  // A missing callback and a blank name both end here, so the message is not sent with a gap for
  // the shop.
  if (shop.isEmpty()) shop = u"Kelvaro"_s;
  const QString text =
      MessageTemplates(sources_.dovra, sources_.sync, sources_.shopId)
          .build(MessageKind::loan, {{u"name"_s, row->party.name},
                                     {u"shop"_s, shop},
                                     {u"amount"_s, PkrFormatter::formatNoPrefix(row->party.outstanding())}});
  // The first test keeps an unset callback from being called, and counts as a failed send.
  if (!sources_.sendWhatsApp || !sources_.sendWhatsApp(row->party.phone, text)) {
    sources_.prompts.error("Remind on WhatsApp"_tr, "whatsappFailed"_tr);
  }
}

// Takes the id of a loan or of a repayment alike. The reload follows a refusal too, so the page
// shows what the book holds either way.
void LoansScreen::cancel(const QString& entryId) {
  const Result<> cancelled = refusingFailure([&] { return book().cancel(entryId, sources_.accounting); });
  if (!cancelled && !cancelled.error().message.isEmpty()) sources_.prompts.error(cancelled.error().message);
  reload();
}

// Names the chip, the search and the order behind the printed rows, so that a filtered list isn't
// taken for the full one. With "Settled" chosen and 0300 typed, the parts are Settled and Search:
// "0300".
QString LoansScreen::printSubtitle() const {
  QStringList parts{show_ == Show::open      ? QString("loansOpenChip"_tr)
                    : show_ == Show::settled ? QString("Settled"_tr)
                                             : QString("All"_tr)};
  if (const QString search = search_.trimmed(); !search.isEmpty()) {
    parts << QString("Search"_tr) + u": \""_s + search + u'"';
  }
  return printedListSubtitle(std::move(parts), sort_ ? QString(sort_->label()) : QString("Biggest balance first"_tr));
}

void LoansScreen::print() {
  // An empty list ends in a notice, so no document without rows is opened.
  const auto shown = listed();
  if (shown.empty()) {
    sources_.prompts.info("Nothing to print"_tr, "No loans match."_tr);
    return;
  }
  documents::ListPdfContent content{
      .columns = {{.label = "Name"_tr, .flex = 2.4},
                  {.label = "Phone"_tr, .flex = 1.6},
                  {.label = "Total"_tr, .alignRight = true, .flex = 1.3},
                  {.label = "Paid back"_tr, .alignRight = true, .flex = 1.3},
                  {.label = "Left"_tr, .alignRight = true, .flex = 1.3}},
      .subtitle = printSubtitle(),
      .title = direction_ == loan_direction::given ? "Money I lent"_tr : "Money I borrowed"_tr};
  Rupees total = 0;
  Rupees left = 0;
  for (const auto& row : shown) {
    const PartyLoans& party = row->party;
    const QString phone = orEmpty(party.phone).trimmed();
    // The cells follow the order of the columns above, so a column added there needs its cell here
    // in the same place.
    content.rows.push_back({party.name, phone.isEmpty() ? u"-"_s : phone, documents::pdfMoney(party.principal()),
                            documents::pdfMoney(party.repaid()), documents::pdfMoney(party.outstanding())});
    total += party.principal();
    left += party.outstanding();
  }
  // "Total" adds up the principal and "Left" what is outstanding, over the listed people alone.
  // Principals of 10,000 and 6,000 with 6,000 and 0 outstanding give a total of 16,000 and 6,000
  // left.
  content.summary = {{"People"_tr, QString::number(shown.size())},
                     {"Total"_tr, documents::pdfMoney(total)},
                     {"Left"_tr, documents::pdfMoney(left)}};
  documents::openListPdf(sources_.openDocument, std::move(content));
}

}  // namespace kelvaro
