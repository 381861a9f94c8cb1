/*
 * Builds the cash book's two account dialogs and the question asked before an account is removed.
 * The form turns its fields into an `AccountDraft` and saves it through `AccountingNotifier`, with
 * `tellingFailure` deciding whether it may close. The ledger dialog loads an account's lines into
 * `LedgerRows`, its table model, and loads them again whenever the books change. Removal is a
 * coroutine that waits for the user's answer, and the form closes only when it reports that the
 * account is gone. Both dialogs are created through their static `open` and delete themselves on
 * closing.
 */
#include "ui/accounting/account_dialogs.h"

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "ui/accounting/account_types.h"
#include "ui/kit/button.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

AccountFormDialog* AccountFormDialog::open(QWidget* over, CashBookParts parts, Shared<Account> existing) {
  auto* dialog = new AccountFormDialog(over ? over->window() : nullptr, parts, std::move(existing));
  // The static `open` of this class hides the one of `QDialog`, hence the qualified call. It
  // returns while the dialog is still showing, so the caller gets a live pointer that becomes
  // invalid once the dialog closes.
  dialog->QDialog::open();
  dialog->name_->setFocus();
  return dialog;
}

// Drops everything but digits and minus signs before converting, so separators and a currency word
// do no harm: "PKR 1,500" is kept as "1500" and gives 1500, and "-200" gives -200. "12-5" keeps
// its minus in the middle, fails to convert and gives 0.
Rupees AccountFormDialog::openingBalanceOf(const QString& text) {
  QString kept;
  for (const QChar c : text) {
    if (c.isDigit() || c == u'-') kept += c;
  }
  // More than twelve digits is no balance a shop has: it counts as a slip, as a stray minus does.
  if (kept.size() > 13) return 0;
  // Thirteen characters at most reach this point, far below the limit of `qint64`, so the number
  // cannot overflow. What does fail is the shape, such as an empty text or a minus that is not in
  // front.
  bool ok = false;
  const qint64 value = kept.toLongLong(&ok);
  return ok ? value : 0;
}

AccountFormDialog::AccountFormDialog(QWidget* parent, CashBookParts parts, Shared<Account> existing)
    : DialogFrame({.title = existing ? u"Edit account"_s : u"New account"_s,
                   .confirmLabel = existing ? QString("Save changes"_tr) : QString("Add account"_tr),
                   .cancelLabel = "Cancel"_tr},
                  parent),
      parts_(parts),
      existing_(std::move(existing)) {
  setObjectName(u"accountForm"_s);
  // The dialog is gone soon after it closes, so code that waits while it is open must hold it in a
  // `QPointer`, as `remove` does.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* name = TextField{.label = "Account Name"_tr,
                         .hint = "Enter account name"_tr,
                         .text = existing_ ? existing_->name : QString(),
                         .maxLength = 80}
                   .build();
  name_ = name->edit();
  std::vector<DropdownEntry> types;
  for (const AccountType& type : accountTypes())
    types.push_back({.label = accountTypeLabel(type.type), .value = type.type});
  // The entries carry the stored type as their value and the label only for show. A stored type
  // that is not among them selects "Other", through the fallback of `accountTypeOf`.
  type_ = Dropdown{.label = "Type"_tr,
                   .entries = std::move(types),
                   .current = existing_ ? accountTypeOf(existing_->type).type : account_type::cash}
              .build();
  // The balance is filled in as plain digits with a leading minus where needed, the form that
  // `openingBalanceOf` reads; a new account starts at 0.
  auto* balance = TextField{.label = "Opening Balance"_tr,
                            .hint = "Enter opening balance"_tr,
                            .text = QString::number(existing_ ? existing_->openingBalance : 0),
                            .maxLength = 16}
                      .build();
  balance_ = balance->edit();
  balance_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  auto* note = TextArea{.label = "Note"_tr,
                        .hint = "Add any notes"_tr,
                        .text = existing_ ? existing_->note.value_or(QString()) : QString(),
                        .minLines = 2,
                        .maxLines = 2}
                   .build();
  // The builder's widget wraps the editor, so the editor is looked up by its type; `save` reads
  // the text from it.
  note_ = note->findChild<QPlainTextEdit*>();

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins({});
  layout->setSpacing(metric::rowGap);
  layout->addWidget(name);
  layout->addWidget(type_);
  layout->addWidget(balance);
  layout->addWidget(note);
  // Only an existing account has the switch and the remove button. `save` therefore takes a null
  // `active_` as active, and `remove` may dereference `existing_` without a check.
  if (existing_) {
    active_ = new Switch("Active"_tr, existing_->isActive, {});
    layout->addWidget(Row{fieldLabel("Active"_tr), Stretch{}, active_}.build());
    PushButton* removeButton = addButton("Remove"_tr, [this] { remove(); });
    removeButton->setObjectName(u"removeAccount"_s);
  }
  body->setFixedWidth(window_size::dialogContentWidth(parent, 380));
  setBody(body);
  onConfirm([this] { save(); });
}

void AccountFormDialog::save() {
  const QString name = name_->text().trimmed();
  // A blank name leaves the form open and writes nothing, with no message.
  if (name.isEmpty()) return;
  const QString note = note_->toPlainText().trimmed();
  // Gaps are filled here: a dropdown without a valid value gives cash, a note of blanks alone
  // becomes no note, and a form without the switch gives an active account.
  const AccountDraft draft{.name = name,
                           .type = type_->value().isValid() ? type_->value().toString() : account_type::cash,
                           .openingBalance = openingBalanceOf(balance_->text()),
                           .note = note.isEmpty() ? OptionalText() : OptionalText(note),
                           .isActive = !active_ || active_->isChecked()};
  // The error of an earlier try is cleared first, so that one shown afterwards belongs to this
  // write.
  setError({});
  setBusy(true);
  // A failed write is told as an error: nothing was written, and what was typed stays for another try.
  const bool written = tellingFailure(parts_.prompts, [&] {
    // The client id says which account to change; without one the draft is a new account.
    parts_.accounting.saveAccount(existing_ ? std::optional(existing_->clientId) : std::nullopt, draft);
  });
  // Lifted before the outcome is looked at, because after a failed write the form stays open and
  // must be usable again.
  setBusy(false);
  // Saved, or refused by the role, whose toast has said so: either way the form is done.
  if (written) accept();
}

void AccountFormDialog::remove() {
  // The dialog, parts and account are passed as parameters because a coroutine keeps its own
  // copies of those. Captures would live in the lambda object, which is destroyed at the end of
  // this statement, while the question may still be open. The `QPointer` turns null if the form is
  // closed in the meantime.
  [](QPointer<AccountFormDialog> dialog, CashBookParts parts, Account account) -> QCoro::Task<> {
    const bool removed = co_await confirmRemoveAccount(parts, std::move(account));
    if (removed && dialog) dialog->accept();
  }(this, parts_, *existing_);
}

void LedgerRows::show(std::vector<LedgerLine> lines) {
  // The lines may only be swapped between the two reset calls: views drop their indexes and ask
  // for everything again. References taken from `lineAt` before are no longer valid.
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int LedgerRows::rowCount(const QModelIndex& parent) const {
  // The rows have no children, so a valid parent has to answer 0, as in `columnCount`.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int LedgerRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

QVariant LedgerRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LedgerLine& line = lineAt(index.row());
  // A line must carry a voucher, as it is dereferenced for every cell and role.
  const Voucher& voucher = *line.voucher;
  // Any type other than `receive` is shown as a payment.
  const bool receipt = voucher.type == voucher_type::receive;
  switch (index.column()) {
    case Column::voucher:
      if (role == Qt::DisplayRole) {
        const QString description = voucher.description.value_or(QString()).trimmed();
        // As the cash book's own words, in every language.
        return voucher.number + u" · "_s +
               (description.isEmpty() ? (receipt ? u"Receipt"_s : u"Payment"_s) : description);
      }
      if (role == TableRole::secondLine) return DateFormatter::toDayMonthYear(voucher.date);
      break;
    case Column::amount:
      // The sign and the colour come from the voucher's type and not from the amount: in English,
      // 500 received reads "+PKR 500" and 500 paid "-PKR 500".
      if (role == Qt::DisplayRole)
        return QString(receipt ? u"+"_s : u"-"_s) +
               "PKR @a"_tr.trParams({{"a", PkrFormatter::grouped(voucher.amount)}});
      if (role == Qt::ForegroundRole) return QColor(receipt ? colour::success : colour::error);
      break;
    case Column::balance:
      if (role == Qt::DisplayRole) return "bal PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(line.balance)}});
      if (role == Qt::ForegroundRole) return QColor(colour::slate);
      break;
    default:
      break;
  }
  // An invalid variant tells the view to use its default for that role.
  return {};
}

AccountLedgerDialog* AccountLedgerDialog::open(QWidget* over, AccountingNotifier& accounting, const Account& account,
                                               std::function<void()> openStatement) {
  auto* dialog =
      new AccountLedgerDialog(over ? over->window() : nullptr, accounting, account, std::move(openStatement));
  dialog->QDialog::open();
  return dialog;
}

AccountLedgerDialog::AccountLedgerDialog(QWidget* parent, AccountingNotifier& accounting, const Account& account,
                                         std::function<void()> openStatement)
    : DialogFrame({.title = account.name, .confirmLabel = "Close"_tr}, parent),
      accounting_(accounting),
      account_(account) {
  setObjectName(u"accountLedger"_s);
  setAttribute(Qt::WA_DeleteOnClose);
  // There is nothing to confirm or cancel here, so the confirm button serves as "Close" and stands
  // alone.
  cancelButton()->hide();
  // An empty function means no button at all, rather than one that does nothing.
  if (openStatement) addButton("Print / Download"_tr, std::move(openStatement));

  // The heading keeps the balance the dialog opened with; the lines below follow the books.
  auto* heading = Text{.text = "@v1 · Balance PKR @v2"_tr.trParams(
                           {{"v1", accountTypeLabel(account.type)},
                            {"v2", PkrFormatter::grouped(accounting_.state().balanceOf(account))}}),
                       .colour = colour::slate}
                      .build();
  // The number and what the voucher was for come first: the amounts are short and keep to their own columns.
  table_ = new TableView({{.title = "VOUCHER"_tr, .flex = 7, .kind = CellKind::twoLines, .sortable = false},
                          {.title = "AMOUNT"_tr, .flex = 3, .kind = CellKind::amount, .sortable = false},
                          {.title = "BALANCE"_tr, .flex = 4, .kind = CellKind::amount, .sortable = false}});
  table_->setModel(&rows_);
  auto* scroll = new QScrollArea;
  // `list_` is the scroll area around the table, so hiding it hides both.
  list_ = scroll;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(table_);
  empty_ = Text{.text = "No vouchers on this account yet."_tr, .colour = colour::slate}.build();
  auto* body = Column{heading, scroll, empty_}.gap(metric::rowGap).build();
  // A fixed size keeps the dialog still when `refresh` swaps the lines for the empty text.
  body->setFixedSize(window_size::dialogContentWidth(parent, 700), window_size::dialogContentHeight(parent, 440));
  setBody(body);
  refresh();
  // The first fill is made by hand above; the signal brings later changes. The callback captures
  // `this`, so the connection must not outlive the dialog and is kept as its member.
  following_ = accounting_.changed().connect([this] { refresh(); });
}

void AccountLedgerDialog::refresh() {
  rows_.show(accounting_.state().ledgerFor(account_));
  // Exactly one of the two shows: the text for an empty ledger, the list otherwise.
  empty_->setVisible(rows_.rowCount() == 0);
  list_->setVisible(rows_.rowCount() > 0);
}

// The account is taken by value because the coroutine still needs its id and name after the user
// has answered, when the caller's own may be gone.
QCoro::Task<bool> confirmRemoveAccount(CashBookParts parts, Account account) {
  const AccountingState& state = parts.accounting.state();
  const int entries = state.entriesOf(account.clientId);
  const Rupees balance = state.balanceOf(account);
  QString message = account.name;
  // An account without entries but with an opening balance of 500 still gets this sentence; only
  // one with neither goes straight to the warning.
  if (entries > 0 || balance != 0) {
    message += u"\n\n"_s + "This account has @n entries and a balance of @amount."_tr.trParams(
                               {{"n", entries}, {"amount", PkrFormatter::format(balance)}});
  }
  message += u"\n\n"_s + QString("removeAccountWarning"_tr);
  const bool yes = co_await parts.prompts.confirm(
      {.title = "removeAccount"_tr, .message = message, .confirmLabel = "Remove"_tr, .destructive = true});
  if (!yes) co_return false;
  bool removed = false;
  // Two outcomes end here without the success message: the write failed, which `tellingFailure`
  // reports, or it ran and `deleteAccount` returned false. `removed` is read only after the call
  // has set it.
  if (!tellingFailure(parts.prompts, [&] { removed = parts.accounting.deleteAccount(account.clientId); }) || !removed)
    co_return false;
  parts.prompts.success("Account removed"_tr, account.name);
  co_return true;
}

}  // namespace kelvaro::ui
