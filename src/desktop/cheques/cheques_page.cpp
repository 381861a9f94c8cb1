/*
 * Shows the cheque register with its filters, a form that adds a cheque, and row actions that
 * clear, bounce or cancel one. Chips, search and sort share one filter, which the table, the
 * form's wording and the printed list all depend on. A reload reads the cheques again and then
 * applies the filter, while a change of filter only applies it to what was read last. Row actions
 * write through a cheque book made for that call, post vouchers through the accounting notifier,
 * and then reload.
 */
#include "desktop/cheques/cheques_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <QCoro/QCoroTask>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "desktop/cheques/cheque_rows.h"
#include "documents/lists/list_document.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/cheques/cheque_book.h"
#include "modules/payables/payables.h"
#include "modules/payables/voucher_posting.h"
#include "platform/clock.h"
#include "ui/fields/pick_account.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QLineEdit* lineOf(ui::TextInput* input) {
  return input->edit();
}

/// The cash book's voucher writer, noting whether it refused: it has then shown its own toast, and the cheque's
/// refusal that follows from it is not shown a second time.
class WatchedPosting final : public VoucherPosting {
public:
  explicit WatchedPosting(VoucherPosting& posting) : posting_(posting) {}

  Shared<Voucher> addVoucher(const VoucherDraft& draft) override {
    Shared<Voucher> voucher = posting_.addVoucher(draft);
    // One refusal is remembered for good: a null voucher followed by a posted one still leaves
    // this true.
    refused_ = refused_ || !voucher;
    return voucher;
  }
  bool cancelVoucher(const QString& voucherId, const QString& reason) override {
    const bool cancelled = posting_.cancelVoucher(voucherId, reason);
    refused_ = refused_ || !cancelled;
    return cancelled;
  }
  // Meant to be asked after the cheque book has run. Each action makes its own wrapper, so an
  // earlier refusal cannot silence the error of a later action.
  bool refused() const { return refused_; }

private:
  // Borrowed, so the wrapped writer must outlive this object.
  VoucherPosting& posting_;
  bool refused_ = false;
};

}  // namespace

// The chips and the form are built before the view that takes them in, and the row actions are set
// last because they need the view's table. The constructor itself does not read the cheques;
// showEvent does that when the page comes into view.
ChequesScreen::ChequesScreen(ChequesPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), rows_(new ChequeRows), chequeDate_(Clock::now()) {
  using namespace ui;
  // The model was created without a parent; this makes the page its owner.
  rows_->setParent(this);

  // A fixed place in the layout whose content showChips can replace as often as it likes.
  chips_ = new PartHolder;
  showChips();
  // The empty choice stands for the default order. The standard sorts are wrapped in the same
  // optional type so that all of them fit in one control.
  std::vector<SortOption<std::optional<ListSort>>> sorts{{std::nullopt, "Earliest cheque date first"_tr, true}};
  for (const auto& option : SortOption<ListSort>::standard())
    sorts.push_back({option.value, option.label, option.ascending});
  auto* sort = SortControl<std::optional<ListSort>>{.current = filter_.sort,
                                                    .onChange =
                                                        [this](const std::optional<ListSort>& chosen) {
                                                          filter_.sort = chosen;
                                                          showRows();
                                                        },
                                                    .options = sorts}
                   .build();

  // The form.
  formTitle_ = Text{.text = {}, .size = 16, .weight = Weight::bold}.build();
  auto* number = TextField{.label = "Cheque number"_tr}.build();
  number_ = lineOf(number);
  auto* bank = TextField{.label = "Bank"_tr}.build();
  bank_ = lineOf(bank);
  // Made before the party field, which is handed this edit.
  auto* phone = TextField{.label = "Phone (optional)"_tr}.build();
  phone_ = lineOf(phone);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  party_ = new PartyNameField({.label = "From (name)"_tr,
                               .candidates =
                                   [this](const QString& typed) {
                                     // The direction is read at the time of typing, so after a
                                     // switch to issued cheques the same field suggests suppliers
                                     // instead of customers.
                                     return sources_.people(typed, filter_.direction == cheque_direction::issued);
                                   },
                               .phone = phone_});
  auto* amount = TextField{.label = "amount"_tr, .hint = u"0"_s}.build();
  amount_ = lineOf(amount);
  // The pattern accepts 0 to 12 digits, so the field may be emptied, and save then counts the
  // amount as 0.
  amount_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,12}"_s), amount_));
  amount_->setInputMethodHints(Qt::ImhDigitsOnly);
  const QDate today = chequeDate_.date();
  date_ = DateField{.label = "Cheque date"_tr,
                    .date = today,
                    .onChange =
                        [this](QDate picked) {
                          // Only the day changes; the hour and minute stay those of the moment the
                          // page was built. On a page built at 14:35, picking the 10th gives the
                          // 10th at 14:35.
                          chequeDate_ = DateTime::local(picked.year(), picked.month(), picked.day(), chequeDate_.hour(),
                                                        chequeDate_.minute());
                        },
                    .bounds = {.first = today.addDays(-365), .last = today.addDays(730)}}
              .build();
  auto* note = TextField{.label = "note"_tr}.build();
  note_ = lineOf(note);
  saveButton_ =
      Button{.label = "Save cheque"_tr, .icon = Icon::check, .onPress = [this] { save(); }, .fullWidth = true}.build();
  auto* form = Card{Column{formTitle_, Row{number, bank}.gap(10), Row{party_, phone}.gap(10),
                           Row{amount, date_}.gap(10), note, saveButton_}
                        .gap(12),
                    18}
                   .build();

  view_ = RegisterView::fill(
      *this,
      {.title = "Cheques"_tr,
       .subtitle = "Cheques received and issued"_tr,
       .icon = Icon::money,
       .actions = {RegisterView::printAction([this] { print(); })},
       .search = RegisterView::searchInto("Search by name, bank or number"_tr, filter_.search, [this] { showRows(); }),
       .filters = {sort},
       // The chips take a line of their own under the search and the sort, rather than push the sort to a third.
       .underFilters = chips_,
       .table = {.columns = {{.title = "CHEQUE"_tr, .flex = 3},
                             {.title = "PARTY"_tr, .flex = 4},
                             {.title = "BANK"_tr, .flex = 2},
                             {.title = "DATE"_tr, .flex = 0, .width = TableView::dayWidth()},
                             {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill},
                             {.title = "AMOUNT"_tr, .flex = 2, .kind = CellKind::amount},
                             // A pending cheque shows two actions, a cleared one one.
                             {.title = "ACTION"_tr,
                              .flex = 0,
                              .width = TableView::actionsWidth(2),
                              .kind = CellKind::actions,
                              .sortable = false}},
                 .model = rows_,
                 .minimumWidth = 560},
       .side = form,
       .sideWidth = 380});
  // The width is fixed on the widget around the edit, not on the edit itself, and only if the view
  // has a search.
  if (QLineEdit* search = view_->searchEdit()) search->parentWidget()->setFixedWidth(260);
  view_->setEmptyState(
      {.icon = Icon::receipt, .title = "No cheques here"_tr, .message = "Add a cheque with the form on the right."_tr});

  // Besides the cheques, vouchers and accounts are watched too, since clearing a cheque posts
  // against an account and both can change from elsewhere in the app.
  new RefreshOnChanges(*this,
                       {&sources_.dovra.box(boxes::cheques), &sources_.dovra.box(boxes::shopExtras),
                        &sources_.dovra.box(boxes::vouchers), &sources_.dovra.box(boxes::accounts)},
                       [this] { reload(); });
  // Overdue cheques and the seven days count from today.
  newDay_ = Clock::newDay().connect([this] {
    // A hidden page can skip the new day, because showEvent reloads it when it comes back.
    if (isVisible()) reload();
  });
  showForm();
}

ChequesScreen::~ChequesScreen() = default;

void ChequesScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  reload();
}

// One reading of the clock serves both the register and the row model, so the figures and the
// Overdue pills cannot fall on different sides of midnight.
void ChequesScreen::reload() {
  using namespace ui;
  const DateTime now = Clock::now();
  register_.reload(ChequeBook(sources_.dovra, sources_.sync, sources_.shopId), now);
  rows_->setToday(now);
  // The figures are taken without the filter, so chips and search change the table but not these
  // cards.
  const ChequeFigures& figures = register_.figures();
  const QString soon = "Within 7 days"_tr;
  view_->setFigures({
      {.label = "Cheques to bank"_tr,
       .value = PkrFormatter::format(figures.toBank),
       .icon = Icon::arrowDown,
       .colour = QColor(ui::colour::success),
       .hint = soon + u": "_s + PkrFormatter::format(figures.toBankSoon)},
      {.label = "Cheques to pay"_tr,
       .value = PkrFormatter::format(figures.toPay),
       .icon = Icon::arrowUp,
       .colour = QColor(ui::colour::error),
       .hint = soon + u": "_s + PkrFormatter::format(figures.toPaySoon)},
      {.label = "Cheques"_tr, .value = QString::number(figures.count), .icon = Icon::receipt},
  });
  showRows();
}

// Applies the filter to the register as last read, without going back to the service. Whatever
// changes the filter must end here for the table to follow.
void ChequesScreen::showRows() {
  ChequeRegister::Rows shown = register_.find(filter_);
  // Total and count are taken before the rows are moved into the model; after the move the local
  // list can no longer be relied on.
  const Rupees total = shown.total();
  const auto count = shown.size();
  rows_->showRows(std::move(shown));
  // Three cheques read "3 Cheques", then "Total:" and their sum. An empty list leaves the count
  // blank.
  view_->setCount(count == 0 ? QString()
                             : QString::number(count) + u' ' + "Cheques"_tr + u"    "_s + "Total"_tr + u": "_s +
                                   PkrFormatter::format(total));
}

// Fits the form's title, the party label and the row actions to the direction in the filter. It
// needs the view, so it cannot run before the view is built.
void ChequesScreen::showForm() {
  using namespace ui;
  const bool received = filter_.direction == cheque_direction::received;
  formTitle_->setText(received ? "Add a cheque received"_tr : "Add a cheque issued"_tr);
  party_->input()->setLabel(received ? "From (name)"_tr : "To (name)"_tr);
  // The actions are set again as a whole because the first one's icon and tooltip depend on the
  // direction. Which of them a row offers is asked of the model by row number: settling and
  // cancelling while the cheque is pending, bouncing once it is cleared.
  view_->table()->table()->setRowActions({
      {.icon = received ? Icon::bank : Icon::money,
       .tooltip = received ? "Deposit"_tr : "Pay"_tr,
       .colour = colour::success,
       .run = [this](int row) { clear(row); },
       .shownFor = [this](int row) { return rows_->rowAt(row)->isPending(); }},
      {.icon = Icon::close,
       .tooltip = "Cancel"_tr,
       .colour = colour::error,
       .run = [this](int row) { cancel(row); },
       .shownFor = [this](int row) { return rows_->rowAt(row)->isPending(); }},
      {.icon = Icon::undo,
       .tooltip = "Bounced"_tr,
       .colour = colour::error,
       .run = [this](int row) { bounce(row); },
       .shownFor = [this](int row) { return rows_->rowAt(row)->status == cheque_status::cleared; }},
  });
}

// The chosen chip is worked out from the filter while building, so the filter must be changed
// before this is called.
void ChequesScreen::showChips() {
  using namespace ui;
  // A chip that was pressed is made again with the others, so not from inside its press.
  const auto later = [this](std::function<void()> choose) {
    // The zero timer runs the choice once the press has returned to the event loop. With the page
    // as its context, the choice is dropped if the page is deleted first.
    return [this, choose = std::move(choose)](bool) { QTimer::singleShot(0, this, choose); };
  };
  std::vector<QWidget*> chips;
  for (const auto& [direction, label] : {std::pair{cheque_direction::received, QString("chequesReceivedChip"_tr)},
                                         std::pair{cheque_direction::issued, QString("Issued"_tr)}}) {
    chips.push_back(
        Chip::choice(label, filter_.direction == direction, later([this, direction] { setDirection(direction); }))
            .build());
  }
  chips.push_back(chipDivider());
  // An empty status means that none was picked, which marks All as the chosen chip.
  for (const auto& [status, label] :
       std::vector<std::pair<std::optional<QString>, QString>>{{std::nullopt, "All"_tr},
                                                               {cheque_status::pending, "Pending"_tr},
                                                               {cheque_status::cleared, "Cleared"_tr},
                                                               {cheque_status::bounced, "Bounced"_tr}}) {
    chips.push_back(
        Chip::choice(label, filter_.status == status, later([this, status] { setStatus(status); })).build());
  }
  chips_->setPart(chipRow(chips));
}

// The filter is set first because the three calls after it read it. The direction is also what
// save stores on a new cheque, so this switches the form as well as the table.
void ChequesScreen::setDirection(const QString& direction) {
  filter_.direction = direction;
  showChips();
  showForm();
  showRows();
}

// The form does not depend on the status, so only the chips and the rows are made again.
void ChequesScreen::setStatus(const std::optional<QString>& status) {
  filter_.status = status;
  showChips();
  showRows();
}

// Checks the input, then the permission, then writes. The fields are emptied only after the cheque
// was added, so a refusal leaves what was typed.
void ChequesScreen::save() {
  if (saving_) return;
  // Text that gives no number becomes 0, and the cheque book's validation decides about it.
  const Rupees amount = parseInteger(digitsOf(amount_->text())).value_or(0);
  const ChequeBook book(sources_.dovra, sources_.sync, sources_.shopId);
  if (const Result<> valid = book.validate(amount, bank_->text(), filter_.direction, number_->text()); !valid) {
    sources_.prompts.error(valid.error().message);
    return;
  }
  if (Access::deny(permission::accountingCreate, sources_.prompts)) return;
  saving_ = true;
  saveButton_->setLoading(true);
  const bool received = filter_.direction == cheque_direction::received;
  const Result<Shared<Cheque>> added = refusingFailure([&] {
    return book.add({.amount = amount,
                     .bank = bank_->text(),
                     .chequeDate = chequeDate_,
                     .direction = filter_.direction,
                     .note = note_->text(),
                     .number = number_->text(),
                     .partyName = party_->edit()->text(),
                     .partyPhone = phone_->text(),
                     .partyType = received ? party_type::customer : party_type::supplier});
  });
  // Lifted before the result is looked at, so a refused save leaves the button ready for another
  // try.
  saving_ = false;
  saveButton_->setLoading(false);
  if (!added) {
    sources_.prompts.error(added.error().message);
    return;
  }
  // The date is not reset, so several cheques for the same day need it picked only once.
  for (QLineEdit* edit : {number_, bank_, party_->edit(), phone_, amount_, note_}) edit->clear();
  sources_.prompts.success("Cheque saved"_tr);
  reload();
}

// Settles a cheque against an account the user picks. The accounts are checked before the picker
// opens, so without a usable one the user sees the reason instead of a dialog.
void ChequesScreen::clear(int row) {
  // Held as a shared pointer of its own, since a reload while the picker is open can replace the
  // rows and make the row number stale.
  const Shared<Cheque> cheque = rows_->rowAt(row);
  const Records<Account> accounts = Payables::settleAccounts(sources_.accounting.state().accounts());
  if (const Result<> usable = Payables::checkSettleAccounts(accounts); !usable) {
    sources_.prompts.error(usable.error().message);
    return;
  }
  // Everything comes in as a parameter, because parameters are kept in the coroutine's frame,
  // while captures would vanish with this temporary lambda at the first wait. The page comes as a
  // QPointer, which turns null if the page is deleted meanwhile.
  [](QPointer<ChequesScreen> page, Shared<Cheque> cheque, Records<Account> accounts) -> QCoro::Task<> {
    const QString subtitle =
        QString("Cheque"_tr) + u' ' + cheque->number + u" · "_s + PkrFormatter::format(cheque->amount);
    const auto chosen = co_await ui::pickAccount(
        page, {accounts.begin(), accounts.end()}, subtitle,
        cheque->isReceived() ? "Deposit into which account?"_tr : "Pay from which account?"_tr);
    // Either no account was picked or the page went away during the wait. This must stay ahead of
    // the first use of the page.
    if (!chosen || !page) co_return;
    ChequesPageSources& sources = page->sources_;
    if (Access::deny(permission::accountingEdit, sources.prompts)) co_return;
    WatchedPosting posting(sources.accounting);
    const Result<> done = refusingFailure([&] {
      return ChequeBook(sources.dovra, sources.sync, sources.shopId).clear(cheque->clientId, **chosen, posting);
    });
    // Runs after a refusal too, so that the table shows what is really stored.
    page->reload();
    if (done) {
      sources.prompts.success("Cheque cleared"_tr, (*chosen)->name);
    } else if (!posting.refused()) {
      sources.prompts.error(done.error().message);
    }
  }(this, cheque, accounts);
}

void ChequesScreen::bounce(int row) {
  const Shared<Cheque> cheque = rows_->rowAt(row);
  if (Access::deny(permission::accountingEdit, sources_.prompts)) return;
  // Noted before the write, so the message speaks of the status the cheque had when the action was
  // pressed.
  const bool wasCleared = cheque->status == cheque_status::cleared;
  WatchedPosting posting(sources_.accounting);
  const Result<> done = refusingFailure(
      [&] { return ChequeBook(sources_.dovra, sources_.sync, sources_.shopId).bounce(cheque->clientId, posting); });
  reload();
  // A voucher that could not be cancelled leaves the cheque cleared: say why, once, and nothing else.
  if (!done) {
    if (!posting.refused()) sources_.prompts.error(done.error().message);
    return;
  }
  sources_.prompts.info("Marked as bounced"_tr, wasCleared ? QString("The money was taken back out"_tr) : QString());
}

// Asks for the delete permission, where clearing and bouncing ask for edit. Success shows no
// message; the reloaded table is the only sign of it.
void ChequesScreen::cancel(int row) {
  const Shared<Cheque> cheque = rows_->rowAt(row);
  if (Access::deny(permission::accountingDelete, sources_.prompts)) return;
  WatchedPosting posting(sources_.accounting);
  const Result<> done = refusingFailure(
      [&] { return ChequeBook(sources_.dovra, sources_.sync, sources_.shopId).cancel(cheque->clientId, posting); });
  reload();
  if (!done && !posting.refused()) sources_.prompts.error(done.error().message);
}

// Prints what the filter matches, taken from the register and not from the table's model. With no
// match it says so and opens no document.
void ChequesScreen::print() {
  const Records<Cheque> shown = register_.rows(filter_);
  if (shown.empty()) {
    sources_.prompts.info("Nothing to print"_tr, "No cheques match."_tr);
    return;
  }
  documents::ListPdfContent content{
      .columns = {{.label = "Cheque no."_tr, .flex = 1.5},
                  {.label = "Name"_tr, .flex = 2.4},
                  {.label = "Bank"_tr, .flex = 1.6},
                  {.label = "Date"_tr, .flex = 1.2},
                  {.label = "Status"_tr, .flex = 1.1},
                  {.label = "Amount"_tr, .alignRight = true, .flex = 1.3}},
      .subtitle = ChequeRegister::printSubtitle(filter_),
      .title = filter_.direction == cheque_direction::received ? "Cheques received"_tr : "Cheques issued"_tr};
  Rupees total = 0;
  for (const Shared<Cheque>& cheque : shown) {
    const QString name = orEmpty(cheque->partyName).trimmed();
    const QString bank = orEmpty(cheque->bank).trimmed();
    // A missing name or bank is printed as a dash, where the table names an unknown payer or
    // payee. The status label is given only the stored status, not the day, unlike the table's
    // pill.
    content.rows.push_back({cheque->number, name.isEmpty() ? u"-"_s : name, bank.isEmpty() ? u"-"_s : bank,
                            DateFormatter::toDisplay(cheque->chequeDate), ChequeRegister::statusLabel(cheque->status),
                            documents::pdfMoney(cheque->amount)});
    // Summed in the loop that adds the rows, so the total belongs to exactly the printed cheques:
    // 1000 and 2500 give 3500.
    total += cheque->amount;
  }
  content.summary = {{"Cheques"_tr, QString::number(shown.size())}, {"Total"_tr, documents::pdfMoney(total)}};
  documents::openListPdf(sources_.openDocument, std::move(content));
}

}  // namespace kelvaro
