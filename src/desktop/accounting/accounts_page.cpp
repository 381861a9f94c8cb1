/*
 * Shows the shop's accounts as a table under a strip of totals, and leads to the dialogs and pages
 * that work on them. Data goes one way: refresh() reads the notifier's state, hands it to the row
 * model and rebuilds the strip. The row actions go back through dialogs that are given the same
 * notifier, and its change signal brings the result to the page through refresh(). A row number
 * means something only for the rows last shown, so the handlers turn it into an account before
 * they do anything else.
 */
#include "desktop/accounting/accounts_page.h"

#include <QFont>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/app/app_documents.h"
#include "documents/accounting/account_statement_document.h"
#include "l10n/app_trans.h"
#include "ui/accounting/account_dialogs.h"
#include "ui/accounting/account_types.h"
#include "ui/kit/button.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/table.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// Takes the accounts and works out their balances and entry counts once, so that painting and
// sorting don't ask the state again. The three lists run side by side: index 2 in each belongs to
// the same account, so they must be refilled together.
void AccountRows::show(const AccountingState& state) {
  // The reset encloses the whole refill, since views must not read rows while the lists differ in
  // length.
  beginResetModel();
  accounts_ = state.accounts();
  balances_.clear();
  entries_.clear();
  for (const Shared<Account>& account : accounts_) {
    balances_.push_back(state.balanceOf(*account));
    entries_.push_back(state.entriesOf(account->clientId));
  }
  endResetModel();
}

// A valid parent is a cell of this table, and cells have no rows below them; without the 0 a view
// could take the table for a tree.
int AccountRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(accounts_.size());
}

int AccountRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columnCount_;
}

// Answers for one cell and one role. A role that a column doesn't handle falls through to the
// empty value at the end, which leaves that aspect to the view's default.
QVariant AccountRows::data(const QModelIndex& index, int role) const {
  // The row is checked before the lists are read, because at() throws on an index past the end.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<size_t>(index.row());
  const Account& shown = *accounts_.at(row);
  // Formats an amount for display only; sorting uses the plain number given under sortKey.
  const auto money = [](Rupees amount) { return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}}); };
  switch (index.column()) {
    case Column::account: {
      if (role == Qt::DisplayRole) return shown.name;
      if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      // A missing note and one of blanks both become empty here, so neither leaves a dangling
      // separator in the second line.
      const QString note = shown.note.value_or(QString()).trimmed();
      // An inactive account carries its tag where the note stands, the note after it.
      if (role == ui::TableRole::secondLine) {
        if (shown.isActive) return note;
        // An inactive account with the note "Old till" reads "Inactive · Old till"; with no note
        // it reads "Inactive" alone.
        return note.isEmpty() ? QString("Inactive"_tr) : QString("Inactive"_tr) + u" · "_s + note;
      }
      // An active account gives no tone here, so its second line isn't marked as a tag.
      if (role == ui::TableRole::pillTone && !shown.isActive) return static_cast<int>(ui::PillTone::neutral);
      break;
    }
    case Column::type:
      if (role == Qt::DisplayRole) return ui::accountTypeShown(shown.type);
      if (role == ui::TableRole::pillTone) return static_cast<int>(ui::accountTypeOf(shown.type).tone);
      break;
    case Column::opening:
      if (role == Qt::DisplayRole) return money(shown.openingBalance);
      // The number itself is the key, since text would put 1000 before 900.
      if (role == ui::TableRole::sortKey) return shown.openingBalance;
      break;
    case Column::entries:
      if (role == Qt::DisplayRole) return QString::number(entries_.at(row));
      if (role == ui::TableRole::sortKey) return entries_.at(row);
      break;
    case Column::balance:
      if (role == Qt::DisplayRole) return money(balances_.at(row));
      if (role == ui::TableRole::sortKey) return balances_.at(row);
      // A balance of exactly 0 keeps the normal colour; the error colour starts at -1.
      if (role == Qt::ForegroundRole && balances_.at(row) < 0) return QColor(ui::colour::error);
      if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      break;
    default:
      break;
  }
  return {};
}

// Builds the page once, with an empty figures holder and an empty model; refresh() fills both. The
// table reads rows_ through a pointer, so the model is a member that lives as long as the page.
DesktopAccountsPage::DesktopAccountsPage(AccountingNotifier& accounting, UserPrompts& prompts, QWidget* cashBookCard,
                                         QWidget* parent)
    : QWidget(parent), accounting_(accounting), prompts_(prompts) {
  using namespace ui;
  // The inner lambda holds its own copy of the route, because the button runs it long after this
  // constructor has returned.
  const auto go = [](const QString& route) { return [route] { AppNavigator::current().push(route); }; };
  figures_ = new PartHolder;
  table_ = TableCard{.columns = {{.title = "ACCOUNT"_tr, .flex = 5, .kind = CellKind::twoLines},
                                 {.title = "TYPE"_tr, .flex = 3, .kind = CellKind::pill},
                                 {.title = "OPENING"_tr, .flex = 5, .kind = CellKind::amount},
                                 {.title = "ENTRIES"_tr, .flex = 2, .kind = CellKind::amount},
                                 {.title = "BALANCE"_tr, .flex = 6, .kind = CellKind::amount},
                                 {.title = "ACTIONS"_tr, .width = 100, .kind = CellKind::actions, .sortable = false}},
                     .model = &rows_,
                     .minimumWidth = 680,
                     .rowActions = {{.icon = Icon::edit,
                                     .tooltip = "Edit"_tr,
                                     .colour = colour::primary,
                                     .run = [this](int row) { edit(row); }},
                                    {.icon = Icon::trash,
                                     .tooltip = "Remove"_tr,
                                     .colour = colour::error,
                                     .run = [this](int row) { remove(row); }}},
                     .onActivate = [this](int row) { openLedger(row); },
                     .emptyState = EmptyState{.icon = Icon::wallet, .title = "No accounts yet"_tr}.build()}
               .build();

  // The order of this list is the order on the page, so the optional card has to be added between
  // the figures and the table.
  std::vector<Item> children{figures_};
  if (cashBookCard) children.emplace_back(cashBookCard);
  children.emplace_back(table_);
  PageScaffold{.title = "Chart of Accounts"_tr,
               .subtitle = "Where the shop's money sits, and what moves through it."_tr,
               .icon = Icon::wallet,
               .children = std::move(children),
               // The main action first: a narrow window wraps the row, and the first line is what it shows.
               .actions = {Button{.label = "New account"_tr, .icon = Icon::add, .onPress = [this] { newAccount(); }},
                           Button::action("Activity log"_tr, Icon::event, go(route::accountsAuditLog)),
                           Button::action("Day-end count"_tr, Icon::store, go(route::accountsDayClose)),
                           Button::action("Loans"_tr, Icon::people, go(route::accountsLoans)),
                           Button::action("Vouchers"_tr, Icon::receipt, go(route::vouchers))},
               .maxWidth = 1100}
      .attachTo(this, true);

  // A burst of writes (a transfer posts two vouchers) redraws the page once, and only while it is shown.
  new ui::RefreshOnChanges(*this, accounting_.changed(), [this] { refresh(); });
}

// Changes made while the page was hidden were not drawn, so it reads the books again each time it
// is shown.
void DesktopAccountsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// Redraws the rows and the figures from one state, so the totals agree with the table below them.
void DesktopAccountsPage::refresh() {
  using namespace ui;
  const AccountingState& state = accounting_.state();
  const Rupees onHand = state.cashOnHand();
  rows_.show(state);
  qint64 entries = 0;
  // Adds up the entries account by account, so a transfer that posts one voucher to each of two
  // accounts adds 2 to the figure.
  for (const Shared<Account>& account : state.accounts()) entries += state.entriesOf(account->clientId);
  figures_->setPart(KpiStrip{{{.label = "Cash & bank on hand"_tr,
                               .value = "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(onHand)}}),
                               .icon = Icon::wallet,
                               .colour = QColor(onHand < 0 ? colour::error : colour::success),
                               .hint = "Across cash and bank accounts"_tr},
                              {.label = "Accounts"_tr,
                               .value = QString::number(state.accounts().size()),
                               .icon = Icon::layers,
                               .hint = "In the chart of accounts"_tr},
                              {.label = "Entries"_tr,
                               .value = QString::number(entries),
                               .icon = Icon::receipt,
                               .hint = "Vouchers recorded"_tr}}}
                        .build());
}

// Passes no account, which is what sets this call apart from edit(). The new row comes with the
// notifier's change, not from here.
void DesktopAccountsPage::newAccount() {
  ui::AccountFormDialog::open(this, {.accounting = accounting_, .prompts = prompts_});
}

// The row must be one of the model's present rows, because accountAt() throws for a number beyond
// them.
void DesktopAccountsPage::edit(int row) {
  ui::AccountFormDialog::open(this, {.accounting = accounting_, .prompts = prompts_}, rows_.accountAt(row));
}

// Leaves the question and the removal to the dialog code; the model isn't touched here, so the row
// stays until the books report a change.
void DesktopAccountsPage::remove(int row) {
  ui::confirmRemoveAccount({.accounting = accounting_, .prompts = prompts_}, *rows_.accountAt(row));
}

// Opens the account's ledger, with a callback that prints its statement.
void DesktopAccountsPage::openLedger(int row) {
  // A copy, because a refresh while the dialog is open replaces the model's rows.
  const Account account = *rows_.accountAt(row);
  // The state is copied too: a reference would follow later vouchers, and the statement would
  // differ from the moment of opening.
  const AccountingState opened = accounting_.state();
  // The callback can run after the page has been closed, so it holds a guarded pointer and does
  // nothing once the page is gone.
  QPointer<DesktopAccountsPage> page(this);
  // The statement prints the books as they stood when the ledger opened.
  ui::AccountLedgerDialog::open(this, accounting_, account, [page, account, opened] {
    if (!page) return;
    ui::documentOpenerAt(documentPlace(page, page->prompts_))(documents::accountStatementRequest(opened, account));
  });
}

}  // namespace kelvaro
