/*
 * Opens the detail page of one customer or supplier over a fixture shop and checks that it follows
 * the shop's records while it stays open. Tests write records first, open the page for a person
 * type and key, then collect, pay, save or print through the page's own cards and dialogs. Changes
 * reach the page through queued events, so a test lets those run before it reads figures, rows or
 * boxes again. The key is the phone number, or the name in lower case for a person without one.
 */
#include "desktop/reports/ledger_person_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/loan_offer.h"
#include "desktop/reports/payment_history_panel.h"
#include "desktop/reports/person_cards.h"
#include "desktop/reports/person_history_column.h"
#include "desktop/reports/person_rows.h"
#include "desktop/reports/supplier_statement_panel.h"
#include "desktop/sales/collect_invoice_dialog.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "support/cash_records.h"
#include "support/no_programs.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/documents/window_document_views.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

// One handled event can queue further work, so the queue is run three times. It does not wait for
// time to pass; a result that may come later needs `until()`.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

template <class Dialog>
Dialog* openDialog() {
  // A dialog may sit inside a window or be a top-level widget itself, so both are tried for each
  // window. Hidden ones are skipped, so a dialog that was closed but not yet destroyed is not
  // returned. Null means none is open.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    for (Dialog* dialog : test::widgetsOf<Dialog>(widget)) {
      if (dialog->isVisible()) return dialog;
    }
    if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// Serves both as the buyer's number on records and as the page key; the match between the two is
// what ties a sale to the person.
const QString aliPhone = u"03001112223"_s;
const QString starPhone = u"03219998887"_s;

/// The owner of the shop at a window of 1366 × 768, with a cash drawer of 500,000.
class LedgerPersonPageTest : public testing::Test {
protected:
  // The user is signed in before any page exists. The window is shown here because a child widget
  // counts as visible only when its window is, and `openDialog` accepts visible dialogs alone.
  LedgerPersonPageTest() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    cash.account(u"Cash Drawer"_s, account_type::cash, 500'000);
    window.resize(1366, 768);
    window.show();
  }
  std::unique_ptr<DesktopLedgerPersonDetailPage> open(LedgerPersonType type, const QString& key) {
    // The page has a Qt parent and a `unique_ptr`. That works because the pointer lives in the
    // test body: it deletes the page first, and a deleted child removes itself from its parent, so
    // the window does not delete it again.
    auto page = std::make_unique<DesktopLedgerPersonDetailPage>(
        LedgerPersonSources{
            .dovra = shop.dovra,
            .sync = sync,
            .prompts = shop.prompts,
            .directory = directory,
            .accounting = accounting,
            .invoices = invoices,
            .voucherParts = {.accounting = accounting, .ledgers = directory, .prompts = shop.prompts, .loans = loans},
            .shopId = test::testShopId,
            .shopName = [] { return u"City Mobiles"_s; },
            .sendWhatsApp = [](const OptionalText&, const QString&) { return true; },
            .placeOf =
                [this](QWidget* page) {
                  // The remaining hooks are fakes: the WhatsApp hook reports success without
                  // sending, and the statement hook just notes the person's name.
                  return ui::DocumentPlace{.page = page, .prompts = shop.prompts, .system = programs, .views = views};
                },
            .openStatement = [this](QWidget*, const LedgerPerson& person) { statements.push_back(person.name()); }},
        LedgerPersonKey{type, key}, &window);
    page->resize(1366, 768);
    page->show();
    settle();
    return page;
  }
  /// Runs the events until the page has followed what was written.
  static bool until(const std::function<bool()>& done) {
    // Checks again after each round of events and stops as soon as the condition holds. After
    // 3,000 ms it returns false, so callers assert on the result before reading further.
    return QTest::qWaitFor(
        [&] {
          settle();
          return done();
        },
        3000);
  }
  // Role defaults to the main text; pass the second-line role for the smaller text beneath it.
  static QString cell(const PersonRows* rows, int row, int column, int role = Qt::DisplayRole) {
    return rows->index(row, column).data(role).toString();
  }
  // Each call needs its own id to count as another sale. The date is fixed at five days before the
  // fixture's start time, so tests can expect an exact date.
  void sellToAli(const QString& id, Rupees price) {
    records.phone({.id = id,
                   .sellDate = ShopFixture::startTime().addDays(-5),
                   .sellPrice = price,
                   .buyer = u"Ali"_s,
                   .buyerPhone = aliPhone});
  }

  // Later members are built from earlier ones, so this order must hold: the shop comes before the
  // books and notifiers that read it, and the window before the views placed on it.
  ShopFixture shop;
  test::ShopRecords records{shop};
  test::CashRecords cash{shop, test::testShopId};
  test::RecordingSync sync;
  Observable<QString> shopId{test::testShopId};
  InvoiceBook invoices{shop.dovra};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, invoices};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  NoLoanOffer loans;
  test::NoPrograms programs;
  QWidget window;
  ui::WindowDocumentViews views{&window, shop.prompts};
  std::vector<QString> statements;
};

TEST_F(LedgerPersonPageTest, CollectingAnInvoicesDueChangesThePageWithoutOpeningItAgain) {
  // 10,000 less the 4,000 paid leaves 6,000, expected both on the card and in the invoice's row.
  records.invoice({.id = u"i1"_s, .customer = u"Ali"_s, .customerPhone = aliPhone, .total = 10'000, .paid = {4'000}});
  auto page = open(LedgerPersonType::customer, aliPhone);
  ASSERT_TRUE(page->person());
  EXPECT_EQ(ui::figureOn(*page, u"Outstanding"_s), PkrFormatter::format(6'000));
  PersonHistoryColumn* history = page->history();
  history->choose(person_tab::invoices);
  ASSERT_EQ(history->rows()->rowCount(), 1);
  EXPECT_EQ(cell(history->rows(), 0, 3), PkrFormatter::format(6'000));
  const ui::RowAction& collect = history->table()->table()->rowActions().at(2);
  EXPECT_EQ(collect.tooltip, u"Collect payment"_s);
  EXPECT_TRUE(collect.isShownOn(0));

  history->collect(0);
  settle();
  auto* dialog = openDialog<CollectInvoiceDialog>();
  ASSERT_NE(dialog, nullptr);
  // Confirmed with the amount untouched, so the dialog's own starting amount has to cover the
  // whole 6,000 for the figure to reach zero.
  dialog->confirmButton()->click();
  ASSERT_TRUE(until([&] { return ui::figureOn(*page, u"Outstanding"_s) == PkrFormatter::format(0); }));
  // Comparing pointers shows that the column was updated and not rebuilt; a rebuilt one would lose
  // the chosen tab.
  EXPECT_EQ(page->history(), history) << "the same column, still on its tab";
  EXPECT_EQ(history->shownTab(), person_tab::invoices);
  EXPECT_EQ(cell(history->rows(), 0, 3), u"Paid"_s);
  // Asks the table for the action again instead of using the earlier reference, which might not
  // outlive a refresh.
  EXPECT_FALSE(history->table()->table()->rowActions().at(2).isShownOn(0));
  EXPECT_EQ(test::buttonOf(page.get(), u"Remind on WhatsApp"_s), nullptr) << "nothing left to remind of";
}

TEST_F(LedgerPersonPageTest, PayingASupplierChangesItsPayablesCardAndStatement) {
  // The whole price of 20,000 was taken on credit, so the statement starts with one line and the
  // full amount is owed.
  records.phone({.id = u"s1"_s,
                 .buyPrice = 20'000,
                 .seller = u"Star Traders"_s,
                 .sellerPhone = starPhone,
                 .credit = 20'000,
                 .brand = u"Vivo"_s,
                 .model = u"Y20"_s});
  auto page = open(LedgerPersonType::supplier, starPhone);
  SupplierStatementPanel* statement = page->history()->statement();
  ASSERT_NE(statement, nullptr);
  ASSERT_EQ(statement->lines().size(), 1u);
  EXPECT_NE(test::buttonOf(page.get(), u"Pay Supplier"_s), nullptr);
  EXPECT_EQ(ui::figureOn(*page, u"Balance Due"_s), PkrFormatter::format(20'000));

  page->paySupplier();
  settle();
  auto* form = openDialog<ui::VoucherFormDialog>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->nameEdit()->text(), u"Star Traders"_s);
  form->amountEdit()->setText(u"20000"_s);
  form->confirmButton()->click();
  ASSERT_TRUE(until([&] { return ui::figureOn(*page, u"Balance Due"_s) == PkrFormatter::format(0); }));
  // Fetched again because the payment refreshed the page, and the earlier pointer may no longer be
  // the panel on show.
  statement = page->history()->statement();
  ASSERT_EQ(statement->lines().size(), 2u);
  EXPECT_TRUE(statement->lines().front().voucher) << "the payment is the newest line";
  // The balance after the payment: 20,000 bought less 20,000 paid.
  EXPECT_EQ(statement->rows().index(0, 4).data().toString(), PkrFormatter::format(0));
  EXPECT_EQ(test::buttonOf(page.get(), u"Pay Supplier"_s), nullptr) << "nothing owed, no payables card";
}

TEST_F(LedgerPersonPageTest, TwoPagesOpenedOneAfterTheOtherEachKeepTheirOwnPerson) {
  sellToAli(u"a1"_s, 20'000);
  // Sold without a buyer's phone, so this person is found under the lower-cased name used as the
  // key below.
  records.phone({.id = u"b1"_s, .sellDate = ShopFixture::startTime(), .sellPrice = 9'000, .buyer = u"Bilal"_s});
  auto ali = open(LedgerPersonType::customer, aliPhone);
  auto bilal = open(LedgerPersonType::customer, u"bilal"_s);
  // Written while both pages are open. The first must rise to 20,000 + 5,000 = 25,000, while the
  // second must keep its own person although the same directory notifier serves both.
  sellToAli(u"a2"_s, 5'000);
  ASSERT_TRUE(until([&] { return ali->person()->totalAmount() == 25'000; }));
  EXPECT_EQ(ali->person()->name(), u"Ali"_s);
  EXPECT_EQ(bilal->person()->name(), u"Bilal"_s);
  EXPECT_EQ(ali->contactCard()->form()->nameEdit()->text(), u"Ali"_s);
  EXPECT_EQ(bilal->contactCard()->form()->nameEdit()->text(), u"Bilal"_s);
  ali->creditLimitCard()->limit()->setText(u"30000"_s);
  ali->creditLimitCard()->saveButton()->click();
  // Profile keys carry a prefix: "p:" before a phone number and "n:" before a name. Looking under
  // both shows whose profile was written.
  EXPECT_TRUE(shop.box(boxes::customerProfiles).get(u"p:"_s + aliPhone));
  EXPECT_FALSE(shop.box(boxes::customerProfiles).get(u"n:bilal"_s)) << "Bilal's page writes nothing of Ali's";
}

TEST_F(LedgerPersonPageTest, AStoredCnicStartsTheContactCardAndSavesKeepIt) {
  ContactEntry contact;
  contact.clientId = u"c1"_s;
  contact.shopId = test::testShopId;
  contact.type = u"customer"_s;
  contact.name = u"Ali"_s;
  contact.phone = aliPhone;
  contact.cnic = u"35202-1234567-1"_s;
  // Stored with the same phone number as the sale below, which lets the page match this contact to
  // the customer.
  records.put(boxes::contacts, contact);
  sellToAli(u"a1"_s, 20'000);
  auto page = open(LedgerPersonType::customer, aliPhone);
  ContactCard* card = page->contactCard();
  EXPECT_EQ(card->form()->cnicEdit()->text(), u"35202-1234567-1"_s);
  // Changes the notes and nothing else, so the CNIC found in the box afterwards must have come
  // through the save unharmed.
  card->form()->notesEdit()->setPlainText(u"Pays on Fridays"_s);
  card->saveButton()->click();
  settle();
  const auto stored = shop.box(boxes::contacts).get(u"c1"_s);
  EXPECT_EQ(stored->cnic, u"35202-1234567-1"_s);
  EXPECT_EQ(stored->notes, u"Pays on Fridays"_s);
  EXPECT_EQ(page->contactCard(), card) << "the same person keeps the card and what it holds";
}

TEST_F(LedgerPersonPageTest, ASecondSaveOfANewContactUpdatesTheSameOne) {
  sellToAli(u"a1"_s, 20'000);
  auto page = open(LedgerPersonType::customer, aliPhone);
  ContactCard* card = page->contactCard();
  // Saves with no contact stored yet, which creates one. The second save must find that record and
  // update it; creating again would leave two contacts for one person.
  card->saveButton()->click();
  settle();
  ASSERT_EQ(shop.box(boxes::contacts).records().size(), 1);
  card = page->contactCard();
  card->form()->addressEdit()->setText(u"Hall Road"_s);
  card->saveButton()->click();
  settle();
  const auto contacts = shop.box(boxes::contacts).records();
  ASSERT_EQ(contacts.size(), 1);
  EXPECT_EQ(contacts.front()->address, u"Hall Road"_s);
}

TEST_F(LedgerPersonPageTest, ACashReturnShowsItsRefundAndAPhoneBoughtAgainReadsAsSold) {
  sellToAli(u"a1"_s, 25'000);
  SaleReversal reversal;
  reversal.clientId = u"r1"_s;
  reversal.shopId = test::testShopId;
  reversal.phoneClientId = u"a1"_s;
  // The return lies nine days before the start time and the sale five days before, so the phone
  // was returned first and sold later. The two prices differ, 24,000 and 25,000, so a row showing
  // the wrong event would be noticed.
  reversal.reversedAt = ShopFixture::startTime().addDays(-9);
  reversal.buyerName = u"Ali"_s;
  reversal.buyerPhone = aliPhone;
  reversal.salePrice = 24'000;
  reversal.settlement = settlement_kind::refund;
  reversal.settlementAmount = 24'000;
  records.put(boxes::saleReversals, reversal);
  auto page = open(LedgerPersonType::customer, aliPhone);
  PersonHistoryColumn* history = page->history();
  ASSERT_EQ(history->rows()->rowCount(), 1);
  EXPECT_EQ(cell(history->rows(), 0, 0, ui::TableRole::secondLine), u"04/03/2026"_s)
      << "sold again, the phone shows its sale and no return";
  EXPECT_EQ(cell(history->rows(), 0, 1), PkrFormatter::format(25'000));

  // The return is not lost: it has its own tab, with the refunded amount.
  history->choose(person_tab::returns);
  ASSERT_EQ(history->rows()->rowCount(), 1);
  EXPECT_EQ(cell(history->rows(), 0, 0, ui::TableRole::secondLine),
            u"Refunded "_s + PkrFormatter::format(24'000) + u" in cash"_s);
}

TEST_F(LedgerPersonPageTest, PrintingTheStatementAsksForTheRightToExport) {
  sellToAli(u"a1"_s, 20'000);
  auto page = open(LedgerPersonType::customer, aliPhone);
  page->printStatement();
  EXPECT_EQ(statements, std::vector{u"Ali"_s});
  // The user changes while the page is open, so the right to export has to be checked at each
  // print and not just when the page opens. The count staying at 1 shows that the second request
  // was stopped.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"customers.view"_s});
  page->printStatement();
  EXPECT_EQ(statements.size(), 1u);
  EXPECT_EQ(shop.prompts.toasts.back().message, Access::deniedMessage());
}

TEST_F(LedgerPersonPageTest, NoPersonFoundShowsOnlyTheNote) {
  // A key that matches nobody leaves `person()` null, so the page must build its note without a
  // person and offer nothing that needs one.
  auto page = open(LedgerPersonType::customer, u"nobody"_s);
  EXPECT_EQ(page->person(), nullptr);
  const auto labels = test::widgetsOf<QLabel>(page.get());
  EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* label) {
    return label->isVisible() && label->text() == u"No customer or supplier selected"_s;
  }));
  EXPECT_EQ(test::buttonOf(page.get(), u"Print / Download"_s), nullptr);
}

}  // namespace
}  // namespace kelvaro
