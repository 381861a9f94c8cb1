/*
 * Tests the accounts page and its dialogs against real accounting over a test shop. Accounts go
 * straight into the store, vouchers go through the notifier, and the page is read through its row
 * model and the accessible names of its figure tiles. Several tests post or switch branch while a
 * view is open, so settle() has to run before the new figures are read. The form, the removal
 * question and the ledger are opened over the fixture's window without the page.
 */
#include "desktop/accounting/accounts_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "core/format/pkr_formatter.h"
#include "modules/accounting/accounting_notifier.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/accounting/account_dialogs.h"
#include "ui/kit/button.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

/// Lets the store tell its changes, and the page redraw for them.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// The shop "shop-1", nobody signed in (the owner), with its cash book and a window the dialogs open over.
class AccountsPage : public testing::Test {
protected:
  AccountsPage() {
    host.resize(1200, 800);
    host.show();
  }

  // Writes the account directly, past the form and its checks, and hands back the record as the
  // store holds it. That shared record is what post() needs to name the account of a voucher.
  Shared<Account> account(const QString& id, const QString& name, const QString& type, Rupees opening = 0,
                          bool active = true) {
    Account account;
    account.clientId = id;
    account.shopId = test::testShopId;
    account.name = name;
    account.type = type;
    account.openingBalance = opening;
    account.isActive = active;
    shop.box(boxes::accounts).put(id, account);
    return shop.box(boxes::accounts).get(id);
  }
  // A receive voucher adds to the account's balance and a payment takes from it. They share one
  // date and the description "x", which the ledger test looks for.
  void post(const Shared<Account>& into, const QString& type, Rupees amount) {
    ASSERT_TRUE(accounting.addVoucher(
        {.account = into, .amount = amount, .date = ShopFixture::startTime(), .description = u"x"_s, .type = type}));
  }
  /// What the page's row of the account shows in a column.
  QString cell(const DesktopAccountsPage& page, const QString& name, AccountRows::Column column, int role) {
    const AccountRows& rows = page.rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
      // Rows are found by name and the first match wins, so accounts in one test need different
      // names. A missing row gives a text no expectation matches, which makes the failure
      // readable.
      if (rows.accountAt(row)->name == name) return rows.data(rows.index(row, column), role).toString();
    }
    return u"(no row)"_s;
  }
  static QString figure(const QWidget& page, const QString& label) {
    // The figure tiles name themselves "LABEL: value"; the newest are the last made.
    QString value;
    // The search runs to the end and keeps the last match, since tiles from before a redraw may
    // still be among the children.
    for (const QWidget* child : page.findChildren<QWidget*>()) {
      const QString name = child->accessibleName();
      // The 2 skips the colon and the space after the label. Without a matching tile the result
      // stays empty.
      if (name.startsWith(label + u": "_s)) value = name.mid(label.size() + 2);
    }
    return value;
  }

  ShopFixture shop;
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  QWidget host;
};

TEST_F(AccountsPage, ListsEachAccountWithItsEntriesAndBalanceAndCountsOnlyCashAndBankOnHand) {
  // The balances follow as opening plus received less paid: the drawer has 1,000 + 500 - 200 =
  // 1,300, the bank 5,000 - 7,000 = -2,000.
  const auto drawer = account(u"a-cash"_s, u"Cash Drawer"_s, account_type::cash, 1'000);
  const auto bank = account(u"a-bank"_s, u"Bank"_s, account_type::bank, 5'000);
  const auto rent = account(u"a-rent"_s, u"Rent"_s, account_type::expense);
  // An account of a type the page has no name for, and inactive besides: it must still be listed,
  // under "Other" with a neutral pill.
  account(u"a-old"_s, u"Old wallet"_s, u"wallet"_s, 300, false);
  post(bank, voucher_type::payment, 7'000);
  post(rent, voucher_type::receive, 9'000);
  post(drawer, voucher_type::receive, 500);
  post(drawer, voucher_type::payment, 200);

  DesktopAccountsPage page(accounting, shop.prompts, nullptr, &host);
  page.show();
  EXPECT_EQ(page.rows().rowCount(), 4);
  EXPECT_EQ(cell(page, u"Bank"_s, AccountRows::balance, Qt::DisplayRole), u"PKR -2,000"_s);
  EXPECT_EQ(page.rows().data(page.rows().index(0, AccountRows::balance), Qt::ForegroundRole).value<QColor>(),
            QColor(ui::colour::error))
      << "the bank, first by name, is overdrawn";
  EXPECT_EQ(cell(page, u"Cash Drawer"_s, AccountRows::entries, Qt::DisplayRole), u"2"_s);
  EXPECT_EQ(cell(page, u"Cash Drawer"_s, AccountRows::balance, Qt::DisplayRole), u"PKR 1,300"_s);
  EXPECT_EQ(cell(page, u"Old wallet"_s, AccountRows::type, Qt::DisplayRole), u"Other"_s);
  EXPECT_EQ(cell(page, u"Old wallet"_s, AccountRows::type, ui::TableRole::pillTone).toInt(),
            static_cast<int>(ui::PillTone::neutral));
  EXPECT_EQ(cell(page, u"Old wallet"_s, AccountRows::account, ui::TableRole::secondLine), u"Inactive"_s);

  // The rent's 9,000 is no money on hand: 1,300 in the drawer and -2,000 in the bank.
  EXPECT_EQ(figure(page, u"Cash & bank on hand"_s), u"PKR -700"_s);
  // The inactive wallet is counted among the accounts, though its 300 is not part of the money on
  // hand.
  EXPECT_EQ(figure(page, u"Accounts"_s), u"4"_s);
  EXPECT_EQ(figure(page, u"Entries"_s), u"4"_s);

  // A voucher posted while the page is shown reaches it.
  post(drawer, voucher_type::receive, 700);
  settle();
  // 1,300 + 700 in the drawer against -2,000 in the bank comes to exactly 0.
  EXPECT_EQ(figure(page, u"Cash & bank on hand"_s), u"PKR 0"_s);
  EXPECT_EQ(figure(page, u"Entries"_s), u"5"_s);
}

// Each branch sees its own entries on the whole opening balance; the accounts themselves are the shop's.
TEST_F(AccountsPage, BalancesAndEntriesFollowTheBranchShownAndTheAccountsStayTheShops) {
  const auto drawer = account(u"a-cash"_s, u"Cash Drawer"_s, account_type::cash, 1'000);
  account(u"a-bank"_s, u"Bank"_s, account_type::bank, 5'000);
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  const QString clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
  // A voucher belongs to the branch selected when it is posted, so the selection has to change
  // between the posts.
  Branches::select(shop.dovra, saddar);
  post(drawer, voucher_type::receive, 300);
  post(drawer, voucher_type::receive, 200);
  Branches::select(shop.dovra, clifton);
  post(drawer, voucher_type::payment, 50);

  DesktopAccountsPage page(accounting, shop.prompts, nullptr, &host);
  page.show();
  EXPECT_EQ(page.rows().rowCount(), 2);
  EXPECT_EQ(cell(page, u"Cash Drawer"_s, AccountRows::entries, Qt::DisplayRole), u"1"_s);
  // Clifton has only its own payment: 1,000 - 50 = 950. Saddar's 500 received does not show here.
  EXPECT_EQ(cell(page, u"Cash Drawer"_s, AccountRows::balance, Qt::DisplayRole), u"PKR 950"_s);
  EXPECT_EQ(figure(page, u"Entries"_s), u"1"_s);

  // The open page has to follow the switch by itself; it is not built again.
  Branches::select(shop.dovra, saddar);
  settle();
  EXPECT_EQ(page.rows().rowCount(), 2);
  EXPECT_EQ(cell(page, u"Cash Drawer"_s, AccountRows::entries, Qt::DisplayRole), u"2"_s);
  // 1,000 + 300 + 200 = 1,500 for Saddar. With the bank's untouched 5,000, that makes the 6,500 on
  // hand.
  EXPECT_EQ(cell(page, u"Cash Drawer"_s, AccountRows::balance, Qt::DisplayRole), u"PKR 1,500"_s);
  EXPECT_EQ(cell(page, u"Bank"_s, AccountRows::balance, Qt::DisplayRole), u"PKR 5,000"_s);
  EXPECT_EQ(figure(page, u"Cash & bank on hand"_s), u"PKR 6,500"_s);
}

TEST_F(AccountsPage, TheFormAddsAndChangesAnAccount) {
  // Opened without an account, the form adds one; given an account, as further down, it changes
  // that one.
  auto* form = ui::AccountFormDialog::open(&host, {.accounting = accounting, .prompts = shop.prompts});
  EXPECT_EQ(form->activeSwitch(), nullptr) << "a new account is active";
  form->confirmButton()->click();
  EXPECT_TRUE(form->isVisible()) << "no name, nothing saved";
  EXPECT_TRUE(accounting.state().accounts().empty());

  // The name and the note are typed with spaces around them and must be saved trimmed.
  QTest::keyClicks(form->nameEdit(), u"  Meezan Bank "_s);
  form->typeInput()->setValue(account_type::bank);
  form->balanceEdit()->setText(u"-2500"_s);
  form->noteEdit()->setPlainText(u"  branch account "_s);
  form->confirmButton()->click();
  settle();
  ASSERT_EQ(accounting.state().accounts().size(), 1U);
  // Holds the record as it was first saved, to seed the second form and to compare the id
  // afterwards.
  const Shared<Account> saved = accounting.state().accounts().front();
  EXPECT_EQ(saved->name, u"Meezan Bank"_s);
  EXPECT_EQ(saved->type, account_type::bank);
  EXPECT_EQ(saved->openingBalance, -2'500);
  EXPECT_EQ(saved->note, OptionalText(u"branch account"_s));

  auto* again = ui::AccountFormDialog::open(&host, {.accounting = accounting, .prompts = shop.prompts}, saved);
  // The balance is put back as plain digits with its minus, a form that openingBalanceOf reads to
  // the same amount.
  EXPECT_EQ(again->balanceEdit()->text(), u"-2500"_s);
  ASSERT_NE(again->activeSwitch(), nullptr);
  // The account was saved as active, so one click turns it off.
  again->activeSwitch()->click();
  // A note emptied in the form is saved as no note at all, not as an empty text.
  again->noteEdit()->setPlainText(u""_s);
  again->confirmButton()->click();
  settle();
  const Shared<Account> changed = accounting.state().accounts().front();
  // The same id shows that the account was changed in place and not replaced by a new one.
  EXPECT_EQ(changed->clientId, saved->clientId);
  EXPECT_FALSE(changed->isActive);
  EXPECT_FALSE(changed->note.has_value());
}

TEST_F(AccountsPage, AnOpeningBalanceTakesDigitsAndALeadingMinusOnly) {
  // Commas and the currency letters are skipped, so "PKR 1,250" gives 1,250. A minus after the
  // digits have begun makes the whole text 0, as do an empty text and a minus alone.
  const std::vector<std::pair<QString, Rupees>> cases{
      {u"-2500"_s, -2'500}, {u"2,500"_s, 2'500}, {u"PKR 1,250"_s, 1'250}, {u"25-00"_s, 0}, {u""_s, 0}, {u"-"_s, 0}};
  for (const auto& [text, balance] : cases) {
    EXPECT_EQ(ui::AccountFormDialog::openingBalanceOf(text), balance) << text.toStdString();
  }
}

TEST_F(AccountsPage, RemovingNamesTheEntriesAndBalanceOnlyWhereThereAreAny) {
  const auto drawer = account(u"a-cash"_s, u"Cash Drawer"_s, account_type::cash, 500);
  const auto spare = account(u"a-spare"_s, u"Spare"_s, account_type::other);
  post(drawer, voucher_type::payment, 200);

  // The answers are used in order: the first removal is declined, the second confirmed.
  shop.prompts.confirmAnswers = {false, true};
  bool removed = test::finish(ui::confirmRemoveAccount({.accounting = accounting, .prompts = shop.prompts}, *drawer));
  EXPECT_FALSE(removed) << "kept";
  ASSERT_EQ(shop.prompts.confirmations.size(), 1U);
  // 500 - 200 leaves 300, and the one voucher is the entry counted. Both are named because
  // removing the account would affect them.
  EXPECT_TRUE(shop.prompts.confirmations[0].message.contains(u"This account has 1 entries and a balance of "_s +
                                                             PkrFormatter::format(300) + u'.'));
  EXPECT_EQ(accounting.state().accounts().size(), 2U);

  removed = test::finish(ui::confirmRemoveAccount({.accounting = accounting, .prompts = shop.prompts}, *spare));
  EXPECT_TRUE(removed);
  // The spare account has no entry and a balance of 0. It is still asked about, but without the
  // sentence on entries and balance.
  EXPECT_FALSE(shop.prompts.confirmations[1].message.contains(u"This account has"_s));
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Account removed"_s);
  EXPECT_EQ(accounting.state().accounts().size(), 1U);
  EXPECT_EQ(accounting.state().vouchers().size(), 1U) << "the drawer's voucher stays";
}

TEST_F(AccountsPage, TheLedgerShowsEachVoucherWithTheBalanceAfterIt) {
  const auto drawer = account(u"a-cash"_s, u"Cash Drawer"_s, account_type::cash, 500);
  auto* ledger = ui::AccountLedgerDialog::open(&host, accounting, *drawer);
  // The opening balance of 500 is no row of its own; it shows only in the running balance of later
  // vouchers.
  EXPECT_EQ(ledger->rows().rowCount(), 0);
  EXPECT_NE(test::buttonOf(ledger, u"Close"_s), nullptr);

  post(drawer, voucher_type::payment, 200);
  settle();
  ASSERT_EQ(ledger->rows().rowCount(), 1) << "the ledger follows the books while open";
  const auto& rows = ledger->rows();
  EXPECT_EQ(rows.data(rows.index(0, ui::LedgerRows::amount), Qt::DisplayRole).toString(), u"-PKR 200"_s);
  // The running balance starts from the opening amount: 500 - 200 = 300.
  EXPECT_EQ(rows.data(rows.index(0, ui::LedgerRows::balance), Qt::DisplayRole).toString(), u"bal PKR 300"_s);
  // The line starts with the voucher's number, which the test leaves open, and ends with the
  // description after a dot.
  EXPECT_TRUE(rows.data(rows.index(0, ui::LedgerRows::voucher), Qt::DisplayRole).toString().endsWith(u" · x"_s));
  ledger->reject();
}

// Over a 1024 by 640 window, a line of the ledger reads its number and a purchase's description whole.
TEST_F(AccountsPage, OnASmallWindowTheLedgerReadsAVoucherWhole) {
  // The window is made small before the ledger opens, so that the dialog is laid out for this
  // size.
  host.resize(1024, 640);
  // A seven-digit opening balance keeps the balance column wide: 9,480,690 - 18,900 = 9,461,790
  // after the payment.
  const auto drawer = account(u"a-cash"_s, u"Cash Drawer"_s, account_type::cash, 9'480'690);
  ASSERT_TRUE(accounting.addVoucher({.account = drawer,
                                     .amount = 18'900,
                                     .date = ShopFixture::startTime(),
                                     .description = u"Bought 21 × Fast charger 25W"_s,
                                     .type = voucher_type::payment}));
  auto* ledger = ui::AccountLedgerDialog::open(&host, accounting, *drawer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ledger->rows().rowCount() > 0; }));
  const ui::TableView* table = nullptr;
  // Takes the first child that is a TableView and passes over the rest.
  for (auto* widget : ledger->findChildren<QWidget*>())
    if (!table) table = dynamic_cast<const ui::TableView*>(widget);
  ASSERT_NE(table, nullptr);
  const QString line =
      ledger->rows().data(ledger->rows().index(0, ui::LedgerRows::voucher), Qt::DisplayRole).toString();
  ASSERT_TRUE(line.endsWith(u" · Bought 21 × Fast charger 25W"_s));
  // The measure only means something while this is the font the table draws its cells in; a change
  // there has to be repeated here.
  const QFontMetrics cells(ui::textFont(13.5, ui::Weight::medium));
  for (const int column : {int(ui::LedgerRows::voucher), int(ui::LedgerRows::amount), int(ui::LedgerRows::balance)}) {
    const QString shown = ledger->rows().data(ledger->rows().index(0, column), Qt::DisplayRole).toString();
    // The span gives the left and right edge of a column at the table's present width, and the
    // text's advance must fit between them. The amount and balance are checked too, as widening
    // the voucher column could squeeze them.
    const auto [left, right] = table->columnSpan(column, table->width());
    EXPECT_LE(cells.horizontalAdvance(shown), right - left) << shown.toStdString();
  }
  ledger->reject();
}

}  // namespace
}  // namespace kelvaro
