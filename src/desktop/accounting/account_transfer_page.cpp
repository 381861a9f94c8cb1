/*
 * Shows the page that moves money between two accounts and lists the recent transfers. `refresh`
 * fills both drop-downs and the list from the accounting state, at each showing and after changes;
 * `transfer` checks the choices and hands the posting to `AccountTransfer::transfer`. The choices
 * are held in `fromId_` and `toId_`, so they outlive a refill of the drop-downs, while `filling_`
 * keeps the refill from being taken for a choice. `when_` follows the clock until a day is picked,
 * which `datePicked_` remembers.
 */
#include "desktop/accounting/account_transfer_page.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTimer>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/accounting/account_transfer.h"
#include "modules/accounting/accounting_notifier.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void AccountTransferRows::show(Records<Voucher> payments) {
  // Views must hear of the reset before and after the rows are swapped; otherwise they would keep
  // indexes and a row count of the old list.
  beginResetModel();
  payments_ = std::move(payments);
  endResetModel();
}

int AccountTransferRows::rowCount(const QModelIndex& parent) const {
  // The list is flat: Qt asks for the children of a row by passing a valid parent, and a row has
  // none.
  return parent.isValid() ? 0 : static_cast<int>(payments_.size());
}

int AccountTransferRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant AccountTransferRows::data(const QModelIndex& index, int role) const {
  // A row beyond the list gives an empty value, which guards the access to `paymentAt` below.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Voucher& payment = *paymentAt(index.row());
  if (index.column() == Column::transfer) {
    if (role == Qt::DisplayRole) return AccountTransfer::summaryOf(payment);
    if (role == ui::TableRole::secondLine) return DateFormatter::toDisplay(payment.date);
  } else if (index.column() == Column::amount) {
    if (role == Qt::DisplayRole) return u"PKR "_s + PkrFormatter::formatNoPrefix(payment.amount);
    if (role == Qt::FontRole) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
  }
  return {};
}

AccountTransferScreen::AccountTransferScreen(DovraService& dovra, AccountingNotifier& accounting, UserPrompts& prompts,
                                             QWidget* parent)
    : QWidget(parent), dovra_(dovra), accounting_(accounting), prompts_(prompts), when_(Clock::now()) {
  using namespace ui;
  from_ = new DropdownInput("From account"_tr, {}, new QStandardItemModel(this), false);
  from_->onChange([this](const QVariant& value) {
    if (!filling_) fromId_ = value.toString();
  });
  to_ = new DropdownInput("To account"_tr, {}, new QStandardItemModel(this), false);
  to_->onChange([this](const QVariant& value) {
    if (!filling_) toId_ = value.toString();
  });
  auto* amount = TextField{.label = "Amount (PKR)"_tr, .maxLength = 12}.build();
  amount_ = amount->edit();
  // The pattern also matches the empty text, so the box can be cleared. With at most 12 digits the
  // largest amount is 999,999,999,999, far within 64 bits.
  amount_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), amount_));
  amount_->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* note = TextField{.label = "Note (optional)"_tr, .maxLength = 120}.build();
  note_ = note->edit();
  date_ = DateField{
      .label = "Date"_tr, .date = when_.toLocal().date(), .onChange = [this](QDate day) {
        // The field gives a day without a time, so the present time of day is added: the 3rd
        // picked at 14:05:09 is recorded as the 3rd at 14:05:09. The mark set afterwards stops
        // later showings from going back to today.
        const DateTime now = Clock::now().toLocal();
        when_ = DateTime::local(day.year(), day.month(), day.day(), now.hour(), now.minute(), now.second());
        datePicked_ = true;
      }}.build();
  send_ =
      Button{.label = "Transfer"_tr, .icon = Icon::swapVertical, .onPress = [this] { transfer(); }, .fullWidth = true}
          .build();
  // Enter in the amount box starts the transfer without the button, so `transfer` has its own
  // guard against a second run.
  QObject::connect(amount_, &QLineEdit::returnPressed, this, [this] { transfer(); });

  recentTable_ = new TableView({{.title = "TRANSFER"_tr, .flex = 3, .kind = CellKind::twoLines, .sortable = false},
                                {.title = "AMOUNT"_tr, .flex = 2, .kind = CellKind::amount, .sortable = false}});
  recentTable_->setModel(&recent_);
  noTransfers_ = Text{.text = "No transfers yet."_tr, .colour = colour::slate}.build();

  PageScaffold{.title = "Transfer Between Accounts"_tr,
               .subtitle = "Move money from one account to another"_tr,
               .icon = Icon::swapVertical,
               .children = {TwoCol{
                   .main = {Card{Column{from_, to_, amount, Row{note, date_}.stretch(0, 2).stretch(1, 1), send_}.gap(
                                metric::rowGap)},
                            Text{.text = "Each side appears in its own account ledger. Your total cash "
                                         "does not change."_tr,
                                 .colour = colour::slate}},
                   .side = {SectionCard{.title = "Recent transfers"_tr,
                                        .content = Column{recentTable_, noTransfers_}.gap(metric::rowGap)}}}},
               .maxWidth = 1100}
      .attachTo(this, true);

  // A burst of writes (a transfer posts two vouchers) redraws the page once, and only while it is shown.
  new ui::RefreshOnChanges(*this, accounting_.changed(), [this] { refresh(); });
}

void AccountTransferScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A page kept from yesterday records today, unless a day was picked.
  if (!datePicked_) {
    when_ = Clock::now();
    date_->setDate(when_.toLocal().date());
  }
  // The bounds are set anew at each showing, because a page kept open past midnight would
  // otherwise hold those of an earlier day. They run from 365 days ago to tomorrow.
  date_->setBounds({.first = Clock::today().date().addDays(-365), .last = Clock::today().date().addDays(1)});
  refresh();
}

// Looks the id up in the present state each time, since an account may have been switched off or
// removed after it was chosen. Null means that the id can no longer be used.
Shared<Account> AccountTransferScreen::choosable(const QString& id) const {
  for (const Shared<Account>& account : accounting_.state().accounts()) {
    if (account->isActive && account->clientId == id) return account;
  }
  return nullptr;
}

void AccountTransferScreen::showAccounts(ui::DropdownInput* input, std::optional<QString>& chosen) {
  const AccountingState& state = accounting_.state();
  // A choice whose account is gone or inactive is forgotten here, before the list is filled, so
  // that the drop-down does not show one thing and the page remember another.
  if (chosen && !choosable(*chosen)) chosen.reset();
  // The cast relies on the constructor, which gives both drop-downs a `QStandardItemModel`;
  // another kind of model there would break it.
  auto* model = static_cast<QStandardItemModel*>(input->combo()->model());
  // Filling the list moves the drop-down's choice; only the user's choice counts.
  filling_ = true;
  model->clear();
  for (const Shared<Account>& account : state.accounts()) {
    if (!account->isActive) continue;
    auto* item = new QStandardItem(account->name + u" · "_s + u"PKR "_s +
                                   PkrFormatter::formatNoPrefix(state.balanceOf(*account)));
    // The id travels with the item, as the visible text holds a name and a balance that may change
    // or repeat.
    item->setData(account->clientId, Qt::UserRole);
    model->appendRow(item);
  }
  input->setValue(chosen ? QVariant(*chosen) : QVariant());
  // A combo box can settle on its first row while it is being filled, which would look like a
  // choice nobody made; -1 shows none.
  if (!chosen) input->combo()->setCurrentIndex(-1);
  filling_ = false;
}

void AccountTransferScreen::refresh() {
  showAccounts(from_, fromId_);
  showAccounts(to_, toId_);
  recent_.show(AccountTransfer::recent(accounting_.state().vouchers()));
  // The table and the "No transfers yet." line take turns, so exactly one of them is set visible.
  recentTable_->setVisible(recent_.rowCount() > 0);
  noTransfers_->setVisible(recent_.rowCount() == 0);
}

void AccountTransferScreen::transfer() {
  // While a transfer runs, another press or Enter is dropped, so one order is not posted twice.
  if (send_->isLoading()) return;
  QString digits;
  for (const QChar c : amount_->text()) {
    if (c.isDigit()) digits += c;
  }
  // An empty box gives 0, which this method passes on like any other amount.
  const Rupees amount = digits.toLongLong();
  // Both accounts are looked up again at the moment of sending. The shared records stay whole
  // while the transfer changes the state, so their names can still be used in the message at the
  // end.
  const Shared<Account> from = fromId_ ? choosable(*fromId_) : nullptr;
  const Shared<Account> to = toId_ ? choosable(*toId_) : nullptr;
  if (!from || !to) {
    prompts_.error("Choose both accounts"_tr);
    return;
  }
  send_->setLoading(true);
  Result<> done;
  // An exception is turned into a refusal, so both kinds of failure take one path. If it escaped,
  // the button would stay in its loading state and the guard at the top would drop every later
  // try.
  try {
    done = AccountTransfer::transfer(dovra_, accounting_,
                                     {.fromAccountId = from->clientId,
                                      .toAccountId = to->clientId,
                                      .amount = amount,
                                      .date = when_,
                                      .note = note_->text()});
  } catch (const std::exception& failure) {
    done = refuse(QString::fromUtf8(failure.what()));
  }
  send_->setLoading(false);
  if (!done) {
    // What was typed stays, for another try. A refusal with a heading of its own ("Books locked") shows under it.
    const Refusal& refusal = done.error();
    if (refusal.title.isEmpty()) {
      prompts_.error(refusal.message);
    } else {
      prompts_.error(refusal.title, refusal.message);
    }
    return;
  }
  // Only the amount and the note are cleared. Both accounts and a picked day stay for the next
  // transfer, while a day that was not picked moves on to the present.
  amount_->clear();
  note_->clear();
  if (!datePicked_) {
    when_ = Clock::now();
    date_->setDate(when_.toLocal().date());
  }
  prompts_.success("Transfer recorded"_tr, PkrFormatter::format(amount) + u" · "_s + from->name + u" → "_s + to->name);
  // Redraws at once, so the new balances and the new row do not wait for the gathered redraw that
  // follows changes.
  refresh();
}

}  // namespace kelvaro
