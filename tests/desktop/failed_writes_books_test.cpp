/*
 * Drives the desktop pages through their widgets while one disk write is made to fail, then checks
 * that the user was told and that the stored records are what they were. The fixtures build on
 * each other: BooksWrite holds the helpers, and those derived from it seed records and show a page
 * over them. A test hands a user action as a closure to failsWritingNothing, which takes a
 * snapshot, arms the failure, runs the action and compares. Many tests then pass the same action,
 * or the confirm button of the dialog still open, to writesOnTheNextTry to show that nothing has
 * to be entered again. Seeding has to come before the failure is armed, or the seeding would meet
 * it.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/branches/branch_notifier.h"
#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/interaction/loan_offer.h"
#include "core/providers/current_shop.h"
#include "core/services/backup_service.h"
#include "core/services/data_safety.h"
#include "data/box_names.h"
#include "desktop/accounting/account_transfer_page.h"
#include "desktop/accounting/accounts_page.h"
#include "desktop/accounting/cash_book_card.h"
#include "desktop/accounting/day_close_page.h"
#include "desktop/accounting/vouchers_page.h"
#include "desktop/app/app_prompts.h"
#include "desktop/backup/backup_page.h"
#include "desktop/cheques/cheque_rows.h"
#include "desktop/cheques/cheques_page.h"
#include "desktop/khata/edit_phone_page.h"
#include "desktop/khata/edit_sale_page.h"
#include "desktop/khata/import_screen.h"
#include "desktop/khata/khata_forms.h"
#include "desktop/khata/khata_list_page.h"
#include "desktop/khata/models_page.h"
#include "desktop/khata/phone_detail_page.h"
#include "desktop/products/accessories_page.h"
#include "desktop/products/branch_transfers_page.h"
#include "desktop/quotations/manual_quotation_page.h"
#include "desktop/repairs/repair_form.h"
#include "desktop/repairs/repair_rows.h"
#include "desktop/repairs/repairs_page.h"
#include "desktop/reports/commission_screen.h"
#include "desktop/reports/custom_reports_page.h"
#include "desktop/reports/statements_screen.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/sales/sales_page.h"
#include "desktop/shell/branch_switcher.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/accounting/date_lock.h"
#include "modules/backup/backup_controller.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_list.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/stock_import.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/catalog_lists.h"
#include "modules/products/stock_book.h"
#include "modules/quotation/quotation_service.h"
#include "modules/repairs/repairs_notifier.h"
#include "modules/reports/custom/custom_reports_controller.h"
#include "modules/sales/invoice_book.h"
#include "modules/sales/salesmen.h"
#include "support/dialog_closer.h"
#include "support/failed_write.h"
#include "support/no_programs.h"
#include "support/recording_navigator.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/accounting/account_dialogs.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/documents/document_openers.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/imei_dialogs.h"
#include "ui/khata/phone_return_dialog.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/register_page.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/products/catalog_list_panel.h"
#include "ui/products/product_return_view.h"
#include "ui/products/stock_dialog_view.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The shop id stamped on seeded records. Tests that count rows need it to equal the id of the
// signed-in session, because notifiers such as AccountingNotifier are opened with
// sessionOf(shop).shopId() and not with this constant.
const QString shopOne = u"shop1"_s;

// Three rounds, because handling one event can post another, such as a queued signal followed by a
// layout. It does not wait for time to pass, so steps that hang on a timer or on slower work use
// QTest::qWait or qWaitFor instead.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// The dialog the user has in front of them now, as the type asked for; null when it is another or none.
template <class Dialog = ui::DialogFrame>
Dialog* dialogOpen() {
  // Pending events run first, so a dialog opened or closed by a queued step is already reflected
  // in the active modal widget. Where one dialog stands over another, as in the branch rename, the
  // upper one is what comes back.
  settle();
  return dynamic_cast<Dialog*>(QApplication::activeModalWidget());
}

/// What every open box holds, key by key. A record compares by identity, so a box written and then taken back
/// compares equal only when it holds the very records it held before.
using Contents = std::map<QString, std::vector<std::pair<BoxKey, Value>>>;

/// A page of the shop's books over a disk that fails on demand. Each test fails a write of one box under an action
/// of the page, and then finds the failure told, nothing told as done and every record of every box as it was.
class BooksWrite : public test::FailedWrite {
protected:
  // Takes the snapshot that changedSince compares with. Values are copied into it, so a later
  // write to a box does not alter what was recorded here.
  Contents contents() const {
    Contents all;
    for (const BoxBase* box : shop.dovra.dovra().openBoxes()) {
      // The entry is made even when the box is empty. An empty box is therefore known to the
      // snapshot, and changedSince does not mistake it for one opened later.
      auto& held = all[box->name()];
      for (const BoxKey& key : box->keys()) {
        if (const Value* value = box->valueOf(key)) held.emplace_back(key, *value);
      }
    }
    return all;
  }
  /// The boxes whose records are not those of `before`.
  QStringList changedSince(const Contents& before) const {
    // Walks the boxes as they are now. A box absent from `before`, because the action was the
    // first to open it, counts as changed even if it holds nothing. Pairs are compared in key
    // order, so an added, a dropped and a replaced record all show up as a difference.
    QStringList changed;
    for (const auto& [name, held] : contents()) {
      const auto was = before.find(name);
      if (was == before.end() || was->second != held) changed << name;
    }
    return changed;
  }
  /// Fails the next write of `box` under `action`; the failure is told, and every record stays as it was.
  void failsWritingNothing(const QString& box, const std::function<void()>& action) {
    // The snapshot and the toast count are taken before the failure is armed, so just what
    // `action` does is judged. An ASSERT inside the closure returns from the closure alone; the
    // checks below still run and report as well.
    const Contents before = contents();
    const size_t toasts = shop.prompts.toasts.size();
    failNextWriteOf(box);
    action();
    settle();
    expectToldAsFailedSince(toasts);
    EXPECT_EQ(changedSince(before), QStringList()) << "what was written stayed";
  }
  /// `action` again, with the disk well: it writes, and is told as no error.
  void writesOnTheNextTry(const std::function<void()>& action) {
    // Expects the armed failure to have been used up by an earlier try. A change in at least one
    // box is demanded, because an action that silently did nothing would otherwise pass the toast
    // check below.
    const Contents before = contents();
    const size_t toasts = shop.prompts.toasts.size();
    action();
    settle();
    EXPECT_NE(changedSince(before), QStringList()) << "the action no longer writes";
    // Starts at the count taken above, since the failed try has already left its own error toast
    // in the list. Toasts of other kinds are allowed.
    for (size_t each = toasts; each < shop.prompts.toasts.size(); ++each)
      EXPECT_NE(shop.prompts.toasts[each].kind, ToastKind::error) << shop.prompts.toasts[each].message.toStdString();
  }
  template <class Page>
  Page* shown(std::unique_ptr<Page>& page, std::unique_ptr<Page> made) {
    // The caller's pointer owns the page and the returned one is borrowed; a second call destroys
    // the page shown before. The page is sized, shown and settled first because simulated clicks
    // and visibility checks need widgets that are laid out and on screen.
    page = std::move(made);
    page->resize(1360, 900);
    page->show();
    settle();
    return page.get();
  }
};

// ---- The accessories and their stock

/// Runs the action of the row menu that reads `text`.
void chooseFromRowMenu(DesktopProductsPage& page, int row, const QString& text) {
  // The menu is filled but not popped up: triggering the action runs its slot directly, so there
  // is no popup loop to steer. The label has to match in full. Without a match nothing is
  // triggered and the test is marked as failed.
  QMenu menu;
  page.fillRowMenu(menu, row);
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action->trigger();
  }
  ADD_FAILURE() << "no row action " << text.toStdString();
}

/// A shop of two branches, Saddar shown, where a charger and a cover are on the shelf.
class ProductsWrite : public BooksWrite {
protected:
  // Saddar is selected again after Clifton is added, so the page starts from it. The stock is
  // booked before the page is built, and the tests count on these numbers: 6 chargers on hand, 5
  // after one goes back to the supplier, 4 after a recount.
  ProductsWrite() {
    saddar = test::openBranch(shop, u"Saddar"_s);
    clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
    Branches::select(shop.dovra, saddar);
    charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500});
    cover = test::putProduct(shop, {.name = u"Cover"_s, .cost = 150, .retail = 450});
    stock.move(*charger, movement_kind::purchase, 6);
    stock.move(*cover, movement_kind::purchase, 10);
    shown(page, std::make_unique<DesktopProductsPage>(stock, shop.dovra, shop.prompts, sources,
                                                      DesktopProductsPage::Openers{}));
  }
  // Gives -1 when the product is not listed. Closures call it afresh on each run rather than keep
  // a row number, since rows may shift when the list is redrawn.
  int rowOf(const QString& name) const {
    for (int row = 0; row < page->rows().rowCount(); ++row) {
      if (page->rows().levelAt(row).product->name == name) return row;
    }
    return -1;
  }
  // Removal is a flag on the record, not the loss of it: the product stays in the box under its
  // clientId, which is why the result of get can be read after a successful removal too.
  bool removed(const std::shared_ptr<const Product>& product) const {
    return shop.box(boxes::products).get(product->clientId)->isDeleted;
  }

  QString saddar;
  QString clifton;
  StockBook stock{shop.dovra, shop.prompts, sync};
  InvoiceBook invoices{shop.dovra};
  ui::StockDialogSources sources;
  std::shared_ptr<const Product> charger;
  std::shared_ptr<const Product> cover;
  // Declared last so that it is destroyed first: members go in reverse order, and the page was
  // built with the stock book and the sources above. The other fixtures place their page after its
  // collaborators in the same way.
  std::unique_ptr<DesktopProductsPage> page;
};

// One closure serves both tries, so the second run repeats exactly what failed. The row count of 2
// is the charger and the cover, both still listed after the failure.
TEST_F(ProductsWrite, RemovingAProductLeavesItListed) {
  const auto remove = [&] { chooseFromRowMenu(*page, rowOf(u"Charger"_s), u"Remove"_s); };
  failsWritingNothing(box_name::products, remove);
  EXPECT_EQ(page->rows().rowCount(), 2);
  writesOnTheNextTry(remove);
  EXPECT_TRUE(removed(charger));
}

// Several products go in one commit: a failure once the first is written takes that one back as well.
TEST_F(ProductsWrite, RemovingTheSelectionRemovesNoneWhenOneFails) {
  // Ticking the header's checkbox selects the listed products at once. The Delete button is looked
  // up within the closure, because it belongs to the selection and may be redrawn between the
  // tries.
  ASSERT_TRUE(page->rows().setHeaderData(ProductRows::select, Qt::Horizontal, Qt::Checked, Qt::CheckStateRole));
  settle();
  const auto remove = [&] { QTest::mouseClick(test::buttonOf(page.get(), "Delete"_tr), Qt::LeftButton); };
  // What the removal of one product costs the disk, counted on a product of another shop.
  files.onlyOn(box_name::products);
  // A limit far beyond what these writes need, so none of them fails while the operations on the
  // products box are still counted.
  files.failAt(1'000);
  Product elsewhere = *test::putProduct(shop, {.name = u"Elsewhere"_s, .shopId = u"shop2"_s});
  elsewhere.isDeleted = true;
  shop.box(boxes::products).put(elsewhere.clientId, elsewhere);
  // Halved because the box was written twice above, once by putProduct and once by put. If the two
  // writes took 6 operations, one product costs 3, and a failure at operation 3 + 1 = 4 strikes
  // when the first removal is through and the second begins.
  const int perProduct = files.operations() / 2;

  // Done by hand instead of through failsWritingNothing, which fails the very next write and so
  // would stop the first product rather than the second. The snapshot comes after the trial
  // product, or that product would count as a change.
  const Contents before = contents();
  const size_t toasts = shop.prompts.toasts.size();
  files.failAt(perProduct + 1);
  remove();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(changedSince(before), QStringList()) << "the first removal stayed";
  EXPECT_FALSE(removed(charger) || removed(cover));
  EXPECT_TRUE(test::buttonOf(page.get(), "Delete"_tr)) << "the selection stays for another try";

  writesOnTheNextTry(remove);
  EXPECT_TRUE(removed(charger) && removed(cover));
}

// Counts 4 where 6 are on hand. The retry presses confirm without typing again, so ending at 4
// also proves that the dialog kept the number through the failure.
TEST_F(ProductsWrite, CountingTheStockBooksNoMovementAndKeepsTheDialog) {
  const qint64 onHand = stock.stockOf(charger->clientId);
  failsWritingNothing(box_name::stockMovements, [&] {
    chooseFromRowMenu(*page, rowOf(u"Charger"_s), "Adjust count"_tr);
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findChildren<QLineEdit*>().front(), u"4"_s);
    dialog->confirmButton()->click();
  });
  EXPECT_EQ(stock.stockOf(charger->clientId), onHand);
  auto* dialog = dialogOpen();
  ASSERT_TRUE(dialog) << "the count stays for another try";
  writesOnTheNextTry([&] { dialog->confirmButton()->click(); });
  EXPECT_EQ(stock.stockOf(charger->clientId), 4);
}

// Fails the stock movement of a send, while TransfersWrite fails the transfer record of one.
// Between them the two tests cover both boxes that a send writes, and in either case nothing may
// be left half booked.
TEST_F(ProductsWrite, SendingToAnotherBranchLeavesTheStockHere) {
  failsWritingNothing(box_name::stockMovements, [&] {
    chooseFromRowMenu(*page, rowOf(u"Charger"_s), "Send to another branch"_tr);
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    // The number of units, under the branch's dropdown.
    QTest::keyClicks(dialog->findChildren<QLineEdit*>().back(), u"2"_s);
    dialog->confirmButton()->click();
  });
  EXPECT_EQ(stock.stockOf(charger->clientId), 6);
}

TEST_F(ProductsWrite, SendingGoodsBackToTheSupplierKeepsTheStockAndTheDialog) {
  // Works on a copy of the charger and stores it under the same clientId. The product gains a
  // supplier to return to, while its stock, which is looked up by clientId, stays at 6.
  Product fromHafeez = *charger;
  fromHafeez.supplierName = u"Hafeez Traders"_s;
  shop.box(boxes::products).put(fromHafeez.clientId, fromHafeez);
  ui::DialogFrame* dialog =
      ui::openProductReturnDialog(page.get(), stock, invoices, shop.prompts, fromHafeez, true, sources, {});
  settle();
  // One charger back, the credit taken off what is owed at cost, as the dialog offers.
  failsWritingNothing(box_name::stockMovements, [&] { dialog->confirmButton()->click(); });
  EXPECT_EQ(stock.stockOf(charger->clientId), 6);
  ASSERT_EQ(dialogOpen(), dialog) << "the dialog stays for another try";
  // Nothing is entered for the retry: the dialog offers a single unit by default, so the stock
  // goes from 6 to 5.
  writesOnTheNextTry([&] { dialog->confirmButton()->click(); });
  EXPECT_EQ(stock.stockOf(charger->clientId), 5);
}

/// The transfers page of the same shop, with a charger on the road from Saddar to Clifton.
class TransfersWrite : public BooksWrite {
protected:
  TransfersWrite() {
    saddar = test::openBranch(shop, u"Saddar"_s);
    clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
    Branches::select(shop.dovra, saddar);
    charger = test::putProduct(shop, {.name = u"Fast charger"_s});
    stock.move(*charger, movement_kind::purchase, 5);
    // Checked with EXPECT because a constructor returns nothing and ASSERT cannot be used in one.
    // This send is the one transfer that the page lists when a test begins, and the row counts
    // below start from it.
    EXPECT_TRUE(stock.send(charger->clientId, 2, clifton));
    shown(page, std::make_unique<BranchTransfersScreen>(stock, shop.dovra, shop.prompts));
  }

  QString saddar;
  QString clifton;
  StockBook stock{shop.dovra, shop.prompts, sync};
  std::shared_ptr<const Product> charger;
  std::unique_ptr<BranchTransfersScreen> page;
};

// The pick and the destination are set once, outside the closure. The second send succeeding
// without them shows that the failed one did not clear the list. The transfers go from the
// fixture's 1 to 2.
TEST_F(TransfersWrite, SendingKeepsTheListToSend) {
  int pick = -1;
  for (int row = 0; row < page->picks().rowCount(); ++row) {
    if (page->picks().entryAt(row).title == u"Fast charger"_s) pick = row;
  }
  ASSERT_GE(pick, 0);
  page->pick(pick);
  page->chooseDestination(clifton);
  failsWritingNothing(box_name::stockTransfers, [&] { page->send(); });
  EXPECT_EQ(page->transfers().rowCount(), 1);
  writesOnTheNextTry([&] { page->send(); });
  EXPECT_EQ(page->transfers().rowCount(), 2);
}

// Cancelling is tried from Saddar, which sent the goods, and receiving from Clifton, where they
// are due, so the branch is switched in between and the page given time to redraw. Just the
// receiving is retried, because it ends the transfer.
TEST_F(TransfersWrite, ReceivingOrCancellingLeavesTheTransferOnTheRoad) {
  ASSERT_EQ(page->transfers().rowCount(), 1);
  failsWritingNothing(box_name::stockTransfers, [&] { page->cancel(0); });
  Branches::select(shop.dovra, clifton);
  settle();
  failsWritingNothing(box_name::stockTransfers, [&] { page->receive(0); });
  EXPECT_EQ(page->transfers().transferAt(0).status, transfer_status::sent);
  writesOnTheNextTry([&] { page->receive(0); });
  EXPECT_EQ(page->transfers().transferAt(0).status, transfer_status::received);
}

// ---- The accounts, their vouchers and the day's close

/// A shop with a cash drawer of 10,000 and a bank account, and a voucher for the rent paid from the drawer.
class AccountingWrite : public BooksWrite {
protected:
  // Records go straight into the boxes, without the notifier and its toasts. Base constructors run
  // before derived ones, so the accounts and the voucher are in place when a derived fixture
  // builds its page.
  AccountingWrite() {
    account(u"a-cash"_s, u"Cash Drawer"_s, 10'000);
    account(u"a-bank"_s, u"Meezan Bank"_s, 0);
    Voucher rent;
    rent.clientId = u"v-rent"_s;
    rent.shopId = shopOne;
    rent.accountClientId = u"a-cash"_s;
    rent.accountName = u"Cash Drawer"_s;
    rent.number = u"CPV-000001"_s;
    rent.type = voucher_type::payment;
    rent.amount = 2'000;
    rent.description = u"Shop rent"_s;
    rent.date = rent.createdAt = Clock::now();
    shop.box(boxes::vouchers).put(rent.clientId, rent);
  }
  // Both accounts are made with the cash type, the bank one too. The tests tell them apart by id
  // or by name, not by type.
  void account(const QString& id, const QString& name, Rupees opening) {
    Account made;
    made.clientId = id;
    made.shopId = shopOne;
    made.name = name;
    made.type = account_type::cash;
    made.openingBalance = opening;
    made.isActive = true;
    shop.box(boxes::accounts).put(id, made);
  }
  // Gives -1 when no row has the name, so a result of 0 or more serves as the test that an account
  // is listed and a negative one as the test that it is gone.
  int accountRow(const DesktopAccountsPage& page, const QString& name) const {
    for (int row = 0; row < page.rows().rowCount(); ++row) {
      if (page.rows().accountAt(row)->name == name) return row;
    }
    return -1;
  }

  // Comes before the notifier because members are initialised in the order of declaration, and the
  // notifier is built with it.
  test::StoredInvoiceReturns returns{shop.dovra};
  AccountingNotifier accounting{shop.dovra, test::sessionOf(shop).shopId(), shop.prompts, sync, returns};
  LedgerDirectoryNotifier ledgers{shop.dovra, test::sessionOf(shop).shopId()};
  NoLoanOffer loans;
};

class AccountsWrite : public AccountingWrite {
protected:
  // The null is the place of the cash book's card: this fixture shows the page without one, and
  // CashBookWrite shows the same page with it.
  AccountsWrite() { shown(page, std::make_unique<DesktopAccountsPage>(accounting, shop.prompts, nullptr)); }
  std::unique_ptr<DesktopAccountsPage> page;
};

// The name is typed once. The form is looked up again after the failure to prove that it is still
// the active dialog with its text, and the retry just confirms it. The rows go from the fixture's
// 2 accounts to 3.
TEST_F(AccountsWrite, AddingAnAccountKeepsTheFormAsTyped) {
  failsWritingNothing(box_name::accounts, [&] {
    page->newAccount();
    auto* form = dialogOpen<ui::AccountFormDialog>();
    ASSERT_TRUE(form);
    QTest::keyClicks(form->nameEdit(), u"JazzCash"_s);
    form->confirmButton()->click();
  });
  auto* form = dialogOpen<ui::AccountFormDialog>();
  ASSERT_TRUE(form) << "the form stays for another try";
  EXPECT_EQ(form->nameEdit()->text(), u"JazzCash"_s);
  EXPECT_EQ(page->rows().rowCount(), 2);
  writesOnTheNextTry([&] { form->confirmButton()->click(); });
  EXPECT_EQ(page->rows().rowCount(), 3);
}

TEST_F(AccountsWrite, EditingOrRemovingAnAccountLeavesItAsItWas) {
  failsWritingNothing(box_name::accounts, [&] {
    page->edit(accountRow(*page, u"Meezan Bank"_s));
    auto* form = dialogOpen<ui::AccountFormDialog>();
    ASSERT_TRUE(form);
    form->nameEdit()->setText(u"HBL"_s);
    form->confirmButton()->click();
  });
  // A form that stayed open would stand as a modal dialog over the page, so it is dismissed before
  // the removal is tried.
  if (auto* form = dialogOpen<ui::AccountFormDialog>()) form->reject();
  settle();
  failsWritingNothing(box_name::accounts, [&] { page->remove(accountRow(*page, u"Meezan Bank"_s)); });
  EXPECT_GE(accountRow(*page, u"Meezan Bank"_s), 0);
  writesOnTheNextTry([&] { page->remove(accountRow(*page, u"Meezan Bank"_s)); });
  EXPECT_LT(accountRow(*page, u"Meezan Bank"_s), 0);
}

class TransferWrite : public AccountingWrite {
protected:
  TransferWrite() { shown(page, std::make_unique<AccountTransferScreen>(shop.dovra, accounting, shop.prompts)); }
  // Finds the account by the id held in the item's data, so the wording of the entry does not
  // matter. The ASSERT leaves this helper alone; the calling test goes on with the selection as it
  // was.
  void choose(ui::DropdownInput* input, const QString& id) {
    const int at = input->combo()->findData(id, Qt::UserRole);
    ASSERT_GE(at, 0) << id.toStdString();
    input->combo()->setCurrentIndex(at);
  }
  std::unique_ptr<AccountTransferScreen> page;
};

// The list of recent transfers starts empty although the fixture has stored a voucher: the rent is
// a payment, not a transfer. The retry moves the 4,000 still in the field and brings the list to
// 1.
TEST_F(TransferWrite, MovingMoneyKeepsWhatWasTyped) {
  choose(page->fromInput(), u"a-cash"_s);
  choose(page->toInput(), u"a-bank"_s);
  QTest::keyClicks(page->amountEdit(), u"4000"_s);
  failsWritingNothing(box_name::vouchers, [&] { QTest::mouseClick(page->transferButton(), Qt::LeftButton); });
  EXPECT_EQ(page->amountEdit()->text(), u"4000"_s);
  EXPECT_EQ(page->recent().rowCount(), 0);
  writesOnTheNextTry([&] { QTest::mouseClick(page->transferButton(), Qt::LeftButton); });
  EXPECT_EQ(page->recent().rowCount(), 1);
}

class DayCloseWrite : public AccountingWrite {
protected:
  DayCloseWrite() { shown(page, std::make_unique<DesktopDayClosePage>(shop.dovra, accounting, shop.prompts)); }
  std::unique_ptr<DesktopDayClosePage> page;
};

// The label tells whether the day was already counted, so it has to stay hidden after a failure.
// The length of 1 at the end shows that the failed try left no second record behind.
TEST_F(DayCloseWrite, ClosingTheDayKeepsTheCount) {
  QTest::keyClicks(page->countedEdit(), u"7500"_s);
  failsWritingNothing(box_name::dayCloses, [&] { QTest::mouseClick(page->saveButton(), Qt::LeftButton); });
  EXPECT_EQ(page->countedEdit()->text(), u"7500"_s);
  EXPECT_FALSE(page->alreadyCountedLabel()->isVisible());
  writesOnTheNextTry([&] { QTest::mouseClick(page->saveButton(), Qt::LeftButton); });
  EXPECT_EQ(shop.box(boxes::dayCloses).length(), 1);
}

class VoucherFormWrite : public AccountingWrite {
protected:
  VoucherFormWrite() {
    shown(page, std::make_unique<DesktopVouchersPage>(VoucherForm::Parts{
                    .accounting = accounting, .ledgers = ledgers, .prompts = shop.prompts, .loans = loans}));
  }
  std::unique_ptr<DesktopVouchersPage> page;
};

// The single row before the retry is the fixture's rent. Confirming again with the amount and
// description still in the form adds the second.
TEST_F(VoucherFormWrite, RecordingAVoucherKeepsTheForm) {
  failsWritingNothing(box_name::vouchers, [&] {
    QTest::mouseClick(test::buttonOf(page.get(), "Receive"_tr), Qt::LeftButton);
    auto* form = dialogOpen<ui::VoucherFormDialog>();
    ASSERT_TRUE(form);
    QTest::keyClicks(form->amountEdit(), u"1500"_s);
    form->descriptionEdit()->setPlainText(u"Advance for a repair"_s);
    form->confirmButton()->click();
  });
  auto* form = dialogOpen<ui::VoucherFormDialog>();
  ASSERT_TRUE(form) << "the form stays for another try";
  EXPECT_EQ(form->amountEdit()->text(), u"1500"_s);
  EXPECT_EQ(page->rows().rowCount(), 1);
  writesOnTheNextTry([&] { form->confirmButton()->click(); });
  EXPECT_EQ(page->rows().rowCount(), 2);
}

TEST_F(VoucherFormWrite, EditingAVoucherLeavesItAsItWas) {
  // Row actions are taken by position here, so this test depends on editing being the first of
  // them. Row 0 is the rent voucher, the one row in the table; its 2,000 must survive the 1,800
  // typed over it.
  const std::vector<ui::RowAction>& actions = page->view()->table()->table()->rowActions();
  failsWritingNothing(box_name::vouchers, [&] {
    actions[0].run(0);
    auto* form = dialogOpen<ui::VoucherFormDialog>();
    ASSERT_TRUE(form);
    form->amountEdit()->setText(u"1800"_s);
    form->confirmButton()->click();
  });
  EXPECT_EQ(shop.box(boxes::vouchers).get(u"v-rent"_s)->amount, 2'000);
}

/// The accounts page with the automatic cash book's card, the cash book on.
class CashBookWrite : public AccountingWrite {
protected:
  CashBookWrite() {
    // The runner gets its shop and is switched on before the card is built from it, so the card
    // begins by showing the cash book as on. The fixture keeps just a plain pointer to the card
    // and does not delete it.
    runner.setShop(shopOne);
    runner.enable(0);
    card = new CashBookCard(runner, shop.prompts);
    shown(page, std::make_unique<DesktopAccountsPage>(accounting, shop.prompts, card));
  }

  ExpenseList expenses{shop.box(boxes::expenses)};
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
  CashBookCard* card = nullptr;
  std::unique_ptr<DesktopAccountsPage> page;
};

// Both the runner and the card are checked, since either could run ahead of the other: the runner
// by switching off before its setting is stored, the card by redrawing as if it had been.
TEST_F(CashBookWrite, TurningTheCashBookOffLeavesItOn) {
  failsWritingNothing(box_name::settings,
                      [&] { QTest::mouseClick(test::buttonOf(card, "cashBookTurnOff"_tr), Qt::LeftButton); });
  EXPECT_TRUE(runner.isEnabled());
  EXPECT_TRUE(test::buttonOf(card, "cashBookTurnOff"_tr)) << "the card shows it on";
}

TEST_F(CashBookWrite, TurningTheCashBookOnLeavesItOff) {
  // Switched off while the disk still works, and settled, so that the failure armed next meets the
  // write that turns the book on. Unlike turning off, turning on goes through a dialog.
  runner.disable();
  settle();
  failsWritingNothing(box_name::settings, [&] {
    QTest::mouseClick(test::buttonOf(card, "cashBookTurnOn"_tr), Qt::LeftButton);
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    dialog->confirmButton()->click();
  });
  EXPECT_FALSE(runner.isEnabled());
  EXPECT_TRUE(test::buttonOf(card, "cashBookTurnOn"_tr)) << "the card shows it off";
}

// ---- The khata of phones

/// The khata of a shop with two phones in stock and a third sold for 20,000 in cash.
class KhataWrite : public BooksWrite {
protected:
  KhataWrite() {
    for (const QString& id : {u"p1"_s, u"p2"_s, u"p3"_s}) {
      PhoneRecord phone;
      phone.clientId = id;
      phone.shopId = shopOne;
      phone.brand = u"Samsung"_s;
      phone.model = u"A15"_s;
      // The last character of the id completes the number: p1 gives 356938035643801 and p2 gives
      // 356938035643802. The numbers differ, so the seeded phones do not conflict with one
      // another.
      phone.imei = u"35693803564380"_s + id.right(1);
      phone.imeis = {phone.imei};
      phone.buyDate = Clock::now();
      phone.buyPrice = 15'000;
      phone.sellerName = u"City Mobiles"_s;
      // A phone counts as sold by having a sellDate. Later tests read that field to see whether a
      // sale was reversed or still stands.
      if (id == u"p3"_s) {
        phone.sellDate = Clock::now();
        phone.sellPrice = 20'000;
        phone.buyerName = u"Ali"_s;
        phone.paymentMethod = u"cash"_s;
      }
      shop.box(boxes::phones).put(phone.clientId, phone);
    }
  }
  // As with products, a deleted phone stays in the box with a flag set, so its record can still be
  // read by id.
  bool deleted(const QString& id) const { return shop.box(boxes::phones).get(id)->isDeleted; }

  // Tests read the steps recorded here: an empty list means that the failed action did not lead
  // away from the page.
  test::RecordingNavigator navigator;
  Observable<QString> shopId{shopOne};
  Observable<BranchState> branches;
  InvoiceBook invoices{shop.dovra};
  PhoneActions actions{shop.dovra, invoices, shop.prompts, sync};
};

class KhataListWrite : public KhataWrite {
protected:
  KhataListWrite() {
    // Both phones are selected before the page is built, which is why the test finds a Delete
    // button without ticking a row. The same set is read after the failure to see that the
    // selection was kept.
    selection = {u"p1"_s, u"p2"_s};
    shown(page, std::make_unique<KhataListPage>(list, shop.dovra, actions, shop.prompts, selection));
  }
  QSet<QString> selection;
  KhataListNotifier list{shop.dovra, shopId, branches};
  std::unique_ptr<KhataListPage> page;
};

// The phones go in one commit: a failure once the first is written takes that one back as well.
TEST_F(KhataListWrite, DeletingTheSelectionDeletesNoneWhenOneFails) {
  const auto remove = [&] { QTest::mouseClick(test::buttonOf(page.get(), "Delete"_tr), Qt::LeftButton); };
  // What one phone costs the disk, counted on a phone written again as it is.
  files.onlyOn(box_name::phones);
  // As in the products test, the limit is out of reach and serves to count. A single rewrite of p3
  // is measured, so nothing is halved: with 3 operations per phone the failure comes at the
  // fourth, on the second phone. The rewrite precedes the snapshot because it stores a new copy of
  // the record, which would compare as changed.
  files.failAt(1'000);
  shop.box(boxes::phones).put(u"p3"_s, *shop.box(boxes::phones).get(u"p3"_s));
  const int perPhone = files.operations();

  const Contents before = contents();
  const size_t toasts = shop.prompts.toasts.size();
  files.failAt(perPhone + 1);
  remove();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(changedSince(before), QStringList()) << "the first deletion stayed";
  EXPECT_FALSE(deleted(u"p1"_s) || deleted(u"p2"_s));
  EXPECT_EQ(selection.size(), 2) << "the selection stays for another try";

  writesOnTheNextTry(remove);
  EXPECT_TRUE(deleted(u"p1"_s) && deleted(u"p2"_s));
}

// The khata table's return dialog closes only once the return is written.
TEST_F(KhataListWrite, ReturningASaleFromTheTableKeepsTheDialog) {
  const PhoneRecord sold = *shop.box(boxes::phones).get(u"p3"_s);
  ui::DialogFrame* dialog = openPhoneReturnDialog(page.get(), sold, PhoneReturn::sale, actions, shop.prompts);
  settle();
  failsWritingNothing(box_name::saleReversals, [&] { QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton); });
  // Returning a sale writes a reversal and also clears the sellDate of the phone. The failure hits
  // the reversal, so a sellDate still set shows that the phone was not changed on its own.
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p3"_s)->sellDate);
  ASSERT_EQ(dialogOpen(), dialog) << "the dialog stays for another try";
  writesOnTheNextTry([&] { QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton); });
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p3"_s)->sellDate);
}

TEST_F(KhataWrite, RemovingACopyOfAnImeiKeepsBothCopies) {
  // The same phone bought twice while offline.
  PhoneRecord copy;
  copy.clientId = u"p1-copy"_s;
  copy.shopId = shopOne;
  copy.brand = u"Samsung"_s;
  copy.model = u"A15"_s;
  copy.imei = shop.box(boxes::phones).get(u"p1"_s)->imei;
  copy.imeis = {copy.imei};
  copy.buyDate = Clock::now();
  copy.buyPrice = 15'000;
  shop.box(boxes::phones).put(copy.clientId, copy);
  QWidget window;
  window.resize(1200, 800);
  window.show();
  // The pointers are passed as parameters and not captured: parameters are kept in the coroutine's
  // frame, whereas captures would die with this temporary lambda while the coroutine still waits
  // on the dialog. The task starts at once and runs until the dialog closes, so the test rejects
  // the dialog at the end, while the window is alive.
  [](QWidget* over, DovraService* dovra, UserPrompts* prompts) -> QCoro::Task<> {
    co_await showImeiConflictsDialog(over, *dovra, *prompts, shopOne);
  }(&window, &shop.dovra, &shop.prompts);
  auto* dialog = window.findChild<QDialog*>();
  ASSERT_TRUE(dialog);
  settle();
  failsWritingNothing(box_name::phones, [&] {
    QTest::mouseClick(test::buttonOf(dialog, "Remove this copy"_tr), Qt::LeftButton);
    // Gives the event loop 20 ms of real time for the removal to run its course before the records
    // are compared.
    QTest::qWait(20);
  });
  EXPECT_FALSE(deleted(u"p1"_s) || deleted(u"p1-copy"_s));
  settle();
  EXPECT_TRUE(test::buttonOf(dialog, "Remove this copy"_tr)) << "both copies are still listed";
  dialog->reject();
  settle();
}

// The options of the labels are remembered for the next ones: a choice that cannot be stored is told, and these
// labels are made all the same.
TEST_F(KhataWrite, LabelOptionsNotStoredAreToldAndTheLabelsStillOpen) {
  QWidget window;
  window.resize(1200, 800);
  window.show();
  test::NoPrograms programs;
  ui::WindowDocumentViews views{&window, shop.prompts};
  // The opener hands back no sheet, so it is sought among the top-level windows. Hidden ones are
  // passed over, as a closed sheet may linger until it is deleted. The cast on the last return
  // gives both returns the same type, which the deduced return type of a lambda requires.
  const auto sheet = [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = dynamic_cast<ui::DocumentSheet*>(widget); found && found->isVisible()) return found;
    }
    return static_cast<ui::DocumentSheet*>(nullptr);
  };
  failsWritingNothing(box_name::settings, [&] {
    // The answer has to be arranged before the call below, since that call is what brings up the
    // options dialog.
    test::answerOpenDialog([](QDialog& options) {
      options.findChild<QComboBox*>()->setCurrentIndex(2);
      options.accept();
    });
    ui::openPhoneLabelsPdf({.page = &window, .prompts = shop.prompts, .system = programs, .views = views}, &shop.dovra,
                           {*shop.box(boxes::phones).get(u"p1"_s)});
    // Waiting inside the closure, for up to 5 seconds, lets the sheet open before
    // failsWritingNothing makes its checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() != nullptr; }, 5000));
  });
  EXPECT_EQ(sheet()->actions()->document().pages->pages.size(), 1U);
  sheet()->reject();
  QTest::qWait(1);
  // The event loop is not running here, so deletions put off with deleteLater would stay pending.
  // Naming the event type carries them out now, before the window and the views go out of scope.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PhoneDetailWrite : public KhataWrite {
protected:
  // Called by the test rather than by the constructor, because the tests look at different phones:
  // p1 is in stock and p3 is sold.
  void open(const QString& id) {
    shown(page, std::make_unique<PhoneDetailPage>(shop.dovra, actions, invoices, shop.prompts, id));
  }
  std::unique_ptr<PhoneDetailPage> page;
};

TEST_F(PhoneDetailWrite, DeletingLeavesThePhoneAndThePage) {
  open(u"p1"_s);
  failsWritingNothing(box_name::phones,
                      [&] { QTest::mouseClick(test::buttonOf(page.get(), "Delete"_tr), Qt::LeftButton); });
  EXPECT_FALSE(deleted(u"p1"_s));
  EXPECT_TRUE(navigator.steps.empty());
}

TEST_F(PhoneDetailWrite, ReversingTheSaleLeavesItSoldAndKeepsTheSettlement) {
  open(u"p3"_s);
  // The settlement is chosen once, before the failure. The second click on the same button
  // succeeds without a new choice, which shows that the page kept it.
  QTest::mouseClick(test::buttonOf(page.get(), u"Settled outside Kelvaro"_s), Qt::LeftButton);
  auto* reverse = test::buttonOf(page.get(), "Reverse sale"_tr);
  ASSERT_TRUE(reverse && reverse->isEnabled());
  failsWritingNothing(box_name::saleReversals, [&] { QTest::mouseClick(reverse, Qt::LeftButton); });
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p3"_s)->sellDate);
  EXPECT_TRUE(navigator.steps.empty());
  ASSERT_TRUE(reverse->isEnabled()) << "the button is free for another try";
  writesOnTheNextTry([&] { QTest::mouseClick(reverse, Qt::LeftButton); });
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p3"_s)->sellDate);
}

TEST_F(PhoneDetailWrite, ReturningToTheSupplierKeepsThePhoneAndTheDialog) {
  open(u"p1"_s);
  QTest::mouseClick(test::buttonOf(page.get(), "returnToSupplier"_tr), Qt::LeftButton);
  auto* dialog = dialogOpen();
  ASSERT_TRUE(dialog);
  // The settlement is chosen just when the dialog offers it. The check that follows holds in both
  // cases: the confirm button has to be enabled before a failed write can be tried.
  if (auto* outside = test::buttonOf(dialog, u"Settled outside Kelvaro"_s)) QTest::mouseClick(outside, Qt::LeftButton);
  ASSERT_TRUE(dialog->confirmButton()->isEnabled());
  failsWritingNothing(box_name::purchaseReturns, [&] { dialog->confirmButton()->click(); });
  EXPECT_FALSE(deleted(u"p1"_s));
  ASSERT_EQ(dialogOpen(), dialog) << "the dialog stays for another try";
  writesOnTheNextTry([&] { dialog->confirmButton()->click(); });
  // A phone returned to its supplier leaves the khata by being marked as deleted, so the flag
  // serves as the sign that the return went through.
  EXPECT_TRUE(deleted(u"p1"_s));
}

class PhoneFormsWrite : public KhataWrite {
protected:
  ShopBooks books{shop.dovra, &test::sessionOf(shop), branches, shop.prompts, sync};
  KhataForms forms{shop.dovra, test::sessionOf(shop), books, shop.prompts, sync};
};

TEST_F(PhoneFormsWrite, EditingAPhoneKeepsWhatWasTyped) {
  auto page = std::make_unique<DesktopEditPhonePage>(u"p1"_s, forms);
  page->resize(1100, 900);
  page->show();
  settle();
  // The field is found by its accessible name. Its text is selected first so that typing replaces
  // A15 instead of adding to it.
  QLineEdit* model = nullptr;
  for (QLineEdit* found : page->findChildren<QLineEdit*>()) {
    if (found->accessibleName() == u"Model"_s) model = found;
  }
  ASSERT_TRUE(model);
  model->selectAll();
  QTest::keyClicks(model, u"A15 Pro"_s);
  failsWritingNothing(box_name::phones, [&] { QTest::mouseClick(page->saveButton(), Qt::LeftButton); });
  EXPECT_EQ(model->text(), u"A15 Pro"_s);
  EXPECT_TRUE(navigator.steps.empty());
  EXPECT_TRUE(page->saveButton()->isEnabled());
  writesOnTheNextTry([&] { QTest::mouseClick(page->saveButton(), Qt::LeftButton); });
  EXPECT_EQ(shop.box(boxes::phones).get(u"p1"_s)->model, u"A15 Pro"_s);
}

TEST_F(KhataWrite, EditingASaleKeepsWhatWasTyped) {
  auto page = std::make_unique<DesktopEditSalePage>(shop.dovra, shop.prompts, sync, u"p3"_s);
  page->resize(720, 900);
  page->show();
  settle();
  // The price field is recognised by the 20000 it shows, so this search has to run before anything
  // is typed. The phone was bought for 15,000, so the purchase price cannot be taken for it.
  QLineEdit* price = nullptr;
  for (QLineEdit* found : page->findChildren<QLineEdit*>()) {
    if (found->text() == u"20000"_s) price = found;
  }
  ASSERT_TRUE(price);
  price->selectAll();
  QTest::keyClicks(price, u"19000"_s);
  const auto save = [&] { QTest::mouseClick(test::buttonOf(page.get(), "Save changes"_tr), Qt::LeftButton); };
  failsWritingNothing(box_name::phones, save);
  EXPECT_EQ(price->text(), u"19000"_s);
  writesOnTheNextTry(save);
  EXPECT_EQ(shop.box(boxes::phones).get(u"p3"_s)->sellPrice, 19'000);
}

TEST_F(KhataWrite, ImportingAFileAddsNoPhoneAndKeepsTheRowsToImport) {
  StockImport importer{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  ImportScreen page(importer, shop.prompts);
  page.resize(1000, 900);
  page.show();
  const QString path = shop.folders.applicationSupport() + u"/stock.csv"_s;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Two phones with the IMEI column left blank. Both count as ready to import, so the box must
  // stay at the fixture's 3 phones after the failure and reach 3 + 2 = 5 after the retry.
  file.write("Brand,Model,IMEI,Purchase Price\nTecno,Spark 20,,18000\nOppo,A18,,22000\n");
  file.close();
  shop.prompts.fileAnswers = {path};
  QTest::mouseClick(page.fileButton(), Qt::LeftButton);
  // The file is read in the background: the import button is awaited together with the end of the
  // work, as clicking earlier would find nothing to press.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !importer.isBusy() && page.importButton(); }));
  settle();
  const auto import = [&] { QTest::mouseClick(page.importButton(), Qt::LeftButton); };
  failsWritingNothing(box_name::phones, import);
  EXPECT_EQ(shop.box(boxes::phones).length(), 3);
  EXPECT_EQ(page.readyRows().rowCount(), 2);
  writesOnTheNextTry(import);
  EXPECT_EQ(shop.box(boxes::phones).length(), 5);
}

class ModelsWrite : public KhataWrite {
protected:
  ModelsWrite() {
    PhoneModelEntry tecno;
    tecno.clientId = u"m-spark"_s;
    tecno.shopId = shopOne;
    tecno.brand = u"Tecno"_s;
    tecno.model = u"Spark 20"_s;
    // This box is keyed by brand and model together, unlike the phones and accounts above, which
    // are stored under their clientId.
    shop.box(boxes::phoneModels).put(PhoneModelEntry::keyFor(tecno.brand, tecno.model), tecno);
    ui::DesktopShellScope::mark(shell);
    shell.show();
    shown(page, std::make_unique<DesktopModelsPage>(shop.dovra, shopId, books, shop.prompts, sync, &shell));
  }
  // Matches the caption inside each input in full, so the label has to be given as it is drawn,
  // the star in \"MODEL *\" included. Null when no caption matches.
  QLineEdit* field(const QString& label, const QWidget* in) const {
    for (auto* input : test::widgetsOf<ui::TextInput>(in)) {
      for (auto* caption : input->findChildren<QLabel*>()) {
        if (caption->text() == label) return input->edit();
      }
    }
    return nullptr;
  }
  // Switches the page to its colours and settles, so that the panel is there to be found. Null
  // when the page shows no such panel.
  ui::CatalogListPanel* colours() {
    QTest::mouseClick(test::buttonOf(page.get(), "Colours"_tr), Qt::LeftButton);
    settle();
    const auto panels = test::widgetsOf<ui::CatalogListPanel>(page.get());
    return panels.empty() ? nullptr : panels.front();
  }

  ShopBooks books{shop.dovra, nullptr, branches, shop.prompts, sync};
  QWidget shell;
  std::unique_ptr<DesktopModelsPage> page;
};

TEST_F(ModelsWrite, AddingOrEditingAModelKeepsTheCatalogue) {
  // The brand is the first dropdown on the page. The new model is a Samsung while the seeded one
  // is a Tecno, and the count of 1 after the failure is that Tecno alone.
  QComboBox* brand = test::widgetsOf<ui::DropdownInput>(page.get()).front()->combo();
  brand->setCurrentIndex(brand->findText(u"Samsung"_s));
  QTest::keyClicks(field(u"MODEL *"_s, page.get()), u"Galaxy A16"_s);
  failsWritingNothing(box_name::phoneModels,
                      [&] { QTest::mouseClick(test::buttonOf(page.get(), "Add Model"_tr), Qt::LeftButton); });
  EXPECT_EQ(field(u"MODEL *"_s, page.get())->text(), u"Galaxy A16"_s);
  EXPECT_EQ(page->rows().rowCount(), 1);

  failsWritingNothing(box_name::phoneModels, [&] {
    // The editor is confirmed without a change. Saving still writes the record, so the failure is
    // met without typing anything.
    page->edit(0);
    auto* editor = dialogOpen();
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(dialogOpen()) << "the editor stays for another try";
}

TEST_F(ModelsWrite, AListOfTheShopsOwnNamesKeepsItsNames) {
  ui::CatalogListPanel* panel = colours();
  ASSERT_TRUE(panel);
  QTest::keyClicks(panel->addField(), u"Sky Blue"_s);
  failsWritingNothing(box_name::shopExtras, [&] { panel->add(); });
  EXPECT_EQ(panel->addField()->text(), u"Sky Blue"_s);
  writesOnTheNextTry([&] { panel->add(); });

  // Looks the shop's own colour up afresh from the store, so what it returns is what was really
  // kept. When there is none it gives a default item, which the assertion below would reject.
  const auto own = [&] {
    for (const CatalogItem& item : CatalogLists::items(shop.dovra, shopOne, CatalogKind::color)) {
      if (item.isOwn()) return item;
    }
    return CatalogItem{};
  };
  ASSERT_TRUE(own().isOwn());
  // The colour added by the retry above is the subject of two more failures, first a rename and
  // then a removal. Its old name at the end answers for both.
  failsWritingNothing(box_name::shopExtras, [&] {
    panel->rename(own());
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    test::visibleLineEdit(dialog)->setText(u"Ocean Blue"_s);
    dialog->confirmButton()->click();
  });
  failsWritingNothing(box_name::shopExtras, [&] { panel->remove(own()); });
  EXPECT_EQ(own().name, u"Sky Blue"_s);
}

// ---- The sales and the invoices

/// Runs the row action whose tooltip reads `tooltip` on `row` of the register's table.
void runRowAction(const ui::RegisterView* view, const QString& tooltip, int row = 0) {
  // An action is first checked to be offered on the row, because running one that the user cannot
  // see would test a path the page does not allow. The tooltip has to match in full.
  for (const ui::RowAction& action : view->table()->table()->rowActions()) {
    if (action.tooltip == tooltip) {
      ASSERT_TRUE(action.isShownOn(row)) << tooltip.toStdString() << " is not offered";
      return action.run(row);
    }
  }
  ADD_FAILURE() << "no row action " << tooltip.toStdString();
}

/// Phone sold for 20,000 in cash, and a bill of three chargers at 500 for Bilal, 1,000 of its 1,500 paid.
class SalesWrite : public KhataWrite {
protected:
  SalesWrite() {
    test::ShopRecords records{shop};
    Account drawer;
    drawer.clientId = u"a-cash"_s;
    drawer.shopId = shopOne;
    drawer.name = u"Cash Drawer"_s;
    drawer.type = account_type::cash;
    shop.box(boxes::accounts).put(drawer.clientId, drawer);
    charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 300, .retail = 500});
    stock.move(*charger, movement_kind::purchase, 10);
    // The numbers agree with the invoice below: 3 units at 500 make its total of 1,500, and with
    // 1,000 paid 500 stays due. Of the 10 bought 7 remain. The movement and the invoice are tied
    // by the same bill id, which returning the goods relies on.
    stock.move(*charger, movement_kind::sale, 3, {.billId = u"bill-1"_s, .unitPrice = 500});
    bill = records.invoice({.id = u"invoice-1"_s,
                            .number = u"INV-2026-0001"_s,
                            .customer = u"Bilal"_s,
                            .customerPhone = u"0300-1234567"_s,
                            .total = 1'500,
                            .paid = {1'000},
                            .bill = u"bill-1"_s,
                            .accessoriesTotal = 1'500,
                            .shopId = shopOne});
  }

  StockBook stock{shop.dovra, shop.prompts, sync};
  AccountingNotifier accounting{shop.dovra, test::sessionOf(shop).shopId(), shop.prompts, sync, invoices};
  std::shared_ptr<const Product> charger;
  Shared<Invoice> bill;
};

class InvoicesWrite : public SalesWrite {
protected:
  InvoicesWrite() {
    shown(page, std::make_unique<DesktopInvoicesPage>(
                    shop.dovra, invoices, shop.prompts,
                    InvoiceWriters{.stock = stock, .accounting = accounting, .refundAccounts = {}}));
  }
  std::unique_ptr<DesktopInvoicesPage> page;
};

// The one row is the accessories bill. The phone sale seeded by KhataWrite has no invoice and so
// does not appear on this page.
TEST_F(InvoicesWrite, CancellingLeavesTheInvoiceAndItsGoods) {
  ASSERT_EQ(page->rows().rowCount(), 1);
  failsWritingNothing(box_name::invoices, [&] { runRowAction(page->view(), "Cancel this invoice"_tr); });
  EXPECT_FALSE(shop.box(boxes::invoices).get(u"invoice-1"_s)->isCancelled);
  EXPECT_EQ(page->rows().rowCount(), 1);
}

// The due is 1,500 - 1,000 = 500. The dialog offers the full amount, so confirming without typing
// brings the due to 0 once the disk works.
TEST_F(InvoicesWrite, CollectingKeepsTheDialogAndTheDue) {
  failsWritingNothing(box_name::vouchers, [&] {
    runRowAction(page->view(), "Collect payment"_tr);
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    dialog->confirmButton()->click();
  });
  auto* dialog = dialogOpen();
  ASSERT_TRUE(dialog) << "the dialog stays for another try";
  EXPECT_EQ(invoices.dueAll(shopOne).value(u"invoice-1"_s), 500);
  writesOnTheNextTry([&] { dialog->confirmButton()->click(); });
  EXPECT_EQ(invoices.dueAll(shopOne).value(u"invoice-1"_s), 0);
}

TEST_F(InvoicesWrite, ReturningGoodsKeepsTheDialogAndTheStock) {
  // Read before the failure and compared after it: one of the three units sold is sent back in the
  // dialog, and the count on hand must not rise when its movement cannot be stored.
  const qint64 onHand = stock.stockOf(charger->clientId);
  failsWritingNothing(box_name::stockMovements, [&] {
    runRowAction(page->view(), "Return accessories"_tr);
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(test::visibleLineEdit(dialog), u"1"_s);
    dialog->confirmButton()->click();
  });
  EXPECT_EQ(stock.stockOf(charger->clientId), onHand);
  EXPECT_TRUE(dialogOpen()) << "the dialog stays for another try";
}

TEST_F(SalesWrite, ReversingASaleFromTheSalesListLeavesItSold) {
  std::unique_ptr<DesktopSalesPage> page;
  shown(page, std::make_unique<DesktopSalesPage>(shop.dovra, invoices, actions, shop.prompts));
  // The list holds sales of more than one kind, so the row of the phone is found by its `sale`
  // being set instead of by a fixed position.
  int row = -1;
  for (int each = 0; each < page->rows().rowCount(); ++each) {
    if (page->rows().rowAt(each).sale) row = each;
  }
  ASSERT_GE(row, 0);
  failsWritingNothing(box_name::saleReversals, [&] {
    runRowAction(page->view(), "Reverse sale"_tr, row);
    auto* dialog = dialogOpen();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(test::buttonOf(dialog, "settlementAdjust"_tr), Qt::LeftButton);
    dialog->confirmButton()->click();
  });
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p3"_s)->sellDate);
  auto* dialog = dialogOpen();
  ASSERT_TRUE(dialog) << "the dialog stays for another try";
  dialog->reject();
  settle();  // the action that waits on the dialog ends
}

// ---- Cheques, repairs and quotations

/// A cheque of 25,000 from Ali, waiting to be deposited; a drawer and a bank account.
class ChequeActionsWrite : public BooksWrite {
protected:
  ChequeActionsWrite() {
    Account bank;
    bank.clientId = u"a-bank"_s;
    bank.shopId = shopOne;
    bank.name = u"Meezan"_s;
    bank.type = account_type::bank;
    shop.box(boxes::accounts).put(bank.clientId, bank);
    // No status is set, so the cheque has the default one, which the tests expect to be pending.
    // That is what makes Deposit and Cancel available on its row.
    Cheque cheque;
    cheque.clientId = u"c-1"_s;
    cheque.shopId = shopOne;
    cheque.direction = cheque_direction::received;
    cheque.number = u"100200"_s;
    cheque.bank = u"HBL"_s;
    cheque.partyName = u"Ali"_s;
    cheque.amount = 25'000;
    cheque.chequeDate = Clock::now();
    shop.box(boxes::cheques).put(cheque.clientId, cheque);
    shown(page, std::make_unique<ChequesScreen>(ChequesPageSources{
                    .dovra = shop.dovra,
                    .sync = sync,
                    .prompts = shop.prompts,
                    .accounting = accounting,
                    .shopId = shopOne,
                    .people = [](const QString&, bool) { return std::vector<ui::PartyOption>(); },
                    .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }}));
  }
  // Reads the box on each call, since a status change is seen in the stored record and not in one
  // fetched earlier.
  QString status() const { return shop.box(boxes::cheques).get(u"c-1"_s)->status; }

  test::StoredInvoiceReturns returns{shop.dovra};
  AccountingNotifier accounting{shop.dovra, test::sessionOf(shop).shopId(), shop.prompts, sync, returns};
  std::unique_ptr<ChequesScreen> page;
};

TEST_F(ChequeActionsWrite, DepositingOrBouncingLeavesTheChequeAndItsVoucherAsTheyWere) {
  // The answer is arranged before the row action, which opens the dialog asking for an account.
  // Picking the bank by its name lets the action go on, and the short wait gives it time to
  // finish.
  const auto deposit = [&] {
    test::answerOpenDialog([](QDialog& sheet) {
      if (QAbstractButton* bank = test::buttonOf(&sheet, u"Meezan"_s)) Q_EMIT bank->clicked();
    });
    runRowAction(page->view(), "Deposit"_tr);
    QTest::qWait(20);
  };
  // A deposit touches both a voucher and the cheque. The voucher is the one that fails, and the
  // cheque still pending shows that it was not marked as cleared without its voucher.
  failsWritingNothing(box_name::vouchers, deposit);
  EXPECT_EQ(status(), cheque_status::pending);
  writesOnTheNextTry(deposit);
  ASSERT_EQ(status(), cheque_status::cleared);

  // Lifts the status filter so that the cheque, now cleared, is listed again and is row 0 for the
  // next action.
  page->setStatus(std::nullopt);
  settle();
  failsWritingNothing(box_name::vouchers, [&] { runRowAction(page->view(), "Bounced"_tr); });
  EXPECT_EQ(status(), cheque_status::cleared);
  // Follows the link that the deposit left on the cheque to its voucher. A failed bounce must
  // leave that voucher undeleted, or a cleared cheque would stand without its entry in the books.
  EXPECT_FALSE(shop.box(boxes::vouchers).get(*shop.box(boxes::cheques).get(u"c-1"_s)->voucherClientId)->isDeleted);
}

TEST_F(ChequeActionsWrite, CancellingLeavesTheChequeWaiting) {
  failsWritingNothing(box_name::cheques, [&] { runRowAction(page->view(), "Cancel"_tr); });
  EXPECT_EQ(status(), cheque_status::pending);
  EXPECT_EQ(page->rows().rowCount(), 1);
}

class RepairFormWrite : public BooksWrite {
protected:
  RepairFormWrite() {
    shown(page, std::make_unique<DesktopRepairsPage>(RepairsPageSources{
                    .repairs = repairs,
                    .prompts = shop.prompts,
                    .customers = [](const QString&) { return std::vector<ui::PartyOption>(); },
                    .openSlip = [](RepairTicket) { return []() -> QCoro::Task<> { co_return; }(); }}));
  }
  RepairsNotifier repairs{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  std::unique_ptr<DesktopRepairsPage> page;
};

TEST_F(RepairFormWrite, ANewTicketOrAnEditKeepsWhatWasTyped) {
  // A null ticket opens an empty form, and an existing record further down opens the same form for
  // editing. `save` asks the page for its form on each click, so it serves both.
  page->openForm(nullptr);
  settle();
  ASSERT_TRUE(page->form());
  QTest::keyClicks(page->form()->name()->edit(), u"Sana"_s);
  QTest::keyClicks(page->form()->issue(), u"Screen cracked"_s);
  const auto save = [&] { QTest::mouseClick(page->form()->saveButton(), Qt::LeftButton); };
  failsWritingNothing(box_name::repairTickets, save);
  EXPECT_EQ(page->form()->name()->edit()->text(), u"Sana"_s);
  EXPECT_EQ(page->rows().rowCount(), 0);
  writesOnTheNextTry(save);
  ASSERT_EQ(page->rows().rowCount(), 1);

  page->openForm(shop.box(boxes::repairTickets).records().front());
  settle();
  page->form()->issue()->setPlainText(u"No charging"_s);
  failsWritingNothing(box_name::repairTickets, save);
  EXPECT_EQ(page->form()->issue()->toPlainText(), u"No charging"_s);
  EXPECT_EQ(shop.box(boxes::repairTickets).records().front()->issueDescription, u"Screen cracked"_s);
}

TEST_F(BooksWrite, SavingAQuotationByHandKeepsItsLines) {
  QuotationService quotations{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  // Counts the calls to openDocument. The count of 0 after the failure and 1 after the retry shows
  // that a quotation is opened once it has been stored, and not before.
  int opened = 0;
  auto page = std::make_unique<ManualQuotationScreen>(
      ManualQuotationSources{.quotations = quotations,
                             .prompts = shop.prompts,
                             .candidates = [](const QString&) { return std::vector<ui::PartyOption>{}; },
                             .customers = [] { return std::vector<ui::PartyOption>{}; },
                             .dovra = shop.dovra,
                             .openDocument =
                                 [&opened](SavedQuotation) {
                                   ++opened;
                                   return []() -> QCoro::Task<> { co_return; }();
                                 },
                             .close = [] {}});
  page->resize(1024, 700);
  page->show();
  settle();
  page->item()->setText(u"Galaxy A15"_s);
  page->price()->setText(u"42000"_s);
  page->qty()->setText(u"1"_s);
  // The line is added before the first save and not again, so the retry can store a quotation only
  // if the failed save left the line on the page.
  page->addByHand();
  const auto save = [&] { QTest::mouseClick(page->saveButton(), Qt::LeftButton); };
  failsWritingNothing(box_name::savedQuotations, save);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(page->saveButton()->isEnabled());
  writesOnTheNextTry(save);
  EXPECT_EQ(opened, 1);
}

// ---- The reports

class ReportsWrite : public BooksWrite {
protected:
  LedgerDirectoryNotifier directory{shop.dovra, test::sessionOf(shop).shopId()};
  InvoiceBook invoices{shop.dovra};
  ExpenseList expenses{shop.box(boxes::expenses)};
  // Declared last, so it is destroyed first and takes a child page with it while the directory,
  // the invoices and the expenses that the page was built with still exist.
  QWidget host;
};

TEST_F(ReportsWrite, DeletingASavedReportKeepsItListed) {
  // Owned by `host`, its parent. The two tests after this one put their page on the stack instead,
  // where it is destroyed before the host.
  auto* page = new DesktopCustomReportsPage(
      std::make_unique<CustomReportsController>(shop.dovra, test::sessionOf(shop).shopId(), directory, invoices,
                                                expenses, [] { return true; }),
      shop.prompts, {}, &host);
  host.resize(1366, 768);
  host.show();
  settle();
  QTest::keyClicks(page->nameEdit(), u"Kept"_s);
  page->saveButton()->click();
  settle();
  ASSERT_EQ(page->controller().saved().size(), 1u);
  const auto remove = [&] {
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      // Returns right after the click: a deletion may redraw the list, and the buttons collected
      // for this loop could then be gone.
      if (button->accessibleName() == "Delete"_tr + u" Kept"_s) return QTest::mouseClick(button, Qt::LeftButton);
    }
    ADD_FAILURE() << "no delete button";
  };
  failsWritingNothing(box_name::settings, remove);
  EXPECT_EQ(page->controller().saved().size(), 1u);
  EXPECT_TRUE(test::buttonOf(page, u"Kept"_s));
  writesOnTheNextTry(remove);
  EXPECT_TRUE(page->controller().saved().empty());
}

TEST_F(ReportsWrite, LockingTheBooksLeavesThemOpen) {
  StatementsScreen page(StatementsScreen::Parts{.dovra = shop.dovra,
                                                .directory = directory,
                                                .expenses = expenses,
                                                .shopId = test::sessionOf(shop).shopId(),
                                                .prompts = shop.prompts,
                                                .sync = sync},
                        &host);
  host.resize(1200, 900);
  host.show();
  settle();
  const QString status = page.lockStatus()->text();
  failsWritingNothing(box_name::shopExtras, [&] {
    // The picker is accepted with the date it offers, so the test does not depend on a particular
    // day. The stored lock and the text on the page are both checked afterwards.
    ui::DialogFrame* picker = page.pickLock();
    ASSERT_TRUE(picker);
    picker->accept();
  });
  EXPECT_FALSE(DateLock(shop.dovra).lockedThrough(shopOne).has_value());
  EXPECT_EQ(page.lockStatus()->text(), status);
}

TEST_F(ReportsWrite, ARateThatCannotBeStoredKeepsTheDialog) {
  test::ShopRecords records{shop};
  records.phone({.id = u"p1"_s, .buyPrice = 1'000, .sellDate = Clock::now(), .sellPrice = 1'101, .shopId = shopOne});
  Salesmen salesmen{shop.dovra, shopOne, sync};
  salesmen.assign(u"p1"_s, u"Ziv"_s);
  // The rate is held in hundredths of a percent, so 50 is 0.5 percent. The 7.5 typed into the
  // dialog becomes 7.5 × 100 = 750, and until that is stored the rate has to read 50.
  salesmen.setRate(u"Ziv"_s, 50);
  CommissionScreen page(
      CommissionScreen::Parts{
          .dovra = shop.dovra, .shopId = test::sessionOf(shop).shopId(), .sync = sync, .prompts = shop.prompts},
      &host);
  host.resize(1300, 800);
  host.show();
  settle();
  ASSERT_EQ(page.rows().size(), 1U);
  ui::DialogFrame* dialog = nullptr;
  failsWritingNothing(box_name::shopExtras, [&] {
    dialog = page.editRate(0);
    auto* edit = dialog->findChild<ui::TextInput*>(u"rate-field"_s)->edit();
    // The field opens with the present rate in it, which has to go first, or the digits typed
    // would join it.
    edit->clear();
    QTest::keyClicks(edit, u"7.5"_s);
    dialog->confirmButton()->click();
  });
  EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another try";
  EXPECT_EQ(salesmen.rateBps(u"Ziv"_s), 50);
  writesOnTheNextTry([&] { dialog->confirmButton()->click(); });
  EXPECT_EQ(salesmen.rateBps(u"Ziv"_s), 750);
}

// ---- The branches

TEST_F(BooksWrite, AddingOrRenamingABranchKeepsTheBranches) {
  // showManageBranches is given no prompts, so the shop's own are installed for the application as
  // long as this object lives. That is how its messages reach the toasts the helpers count.
  AppPromptsInstalled prompts(shop.prompts);
  Services::put(std::make_unique<BranchNotifier>());
  QWidget host;
  host.resize(1200, 800);
  host.show();
  showManageBranches(&host);
  auto* dialog = dialogOpen<QDialog>();
  ASSERT_TRUE(dialog);
  QLineEdit* name = test::visibleLineEdit(dialog);
  QTest::keyClicks(name, u"Saddar"_s);
  const auto add = [&] { QTest::mouseClick(test::buttonOf(dialog, "Add"_tr), Qt::LeftButton); };
  failsWritingNothing(box_name::settings, add);
  EXPECT_EQ(name->text(), u"Saddar"_s);
  EXPECT_EQ(Branches::all(shop.dovra).size(), 1u) << "the main branch alone";
  writesOnTheNextTry(add);
  ASSERT_EQ(Branches::all(shop.dovra).size(), 2u);

  QAbstractButton* rename = nullptr;
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (button->text() == "Rename branch"_tr && button->isVisible()) rename = button;
  }
  ASSERT_TRUE(rename) << "the new branch is the last one listed";
  QTest::mouseClick(rename, Qt::LeftButton);
  // Held by a guarded pointer because the dialog may be deleted once the rename succeeds; the last
  // check on it accepts either a deleted dialog or a hidden one. If no new dialog had opened, the
  // active one would be `dialog` itself, which the next line rules out.
  QPointer<QDialog> naming = dialogOpen<QDialog>();
  ASSERT_TRUE(naming && naming != dialog);
  test::visibleLineEdit(naming)->setText(u"Saddar Bazaar"_s);
  const auto save = [&] { QTest::mouseClick(test::buttonOf(naming, "Save"_tr), Qt::LeftButton); };
  failsWritingNothing(box_name::settings, save);
  EXPECT_EQ(Branches::all(shop.dovra).back().name, u"Saddar"_s);
  ASSERT_TRUE(naming && naming->isVisible()) << "the rename stays open for another try";
  EXPECT_EQ(test::visibleLineEdit(naming)->text(), u"Saddar Bazaar"_s);
  writesOnTheNextTry(save);
  EXPECT_EQ(Branches::all(shop.dovra).back().name, u"Saddar Bazaar"_s);
  EXPECT_FALSE(naming && naming->isVisible());
  dialog->accept();
  settle();
}

TEST_F(BooksWrite, ABranchChosenThatCannotBeStoredLeavesTheOneInForce) {
  AppPromptsInstalled prompts(shop.prompts);
  Services::put(std::make_unique<BranchNotifier>());
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  // The branch was added straight to the store after the notifier was made, so the notifier is
  // told to read the branches again before the header is built.
  Services::find<BranchNotifier>().refresh();
  const Observable<QString> shopId{shopOne};
  const CurrentShop current{shopId, shop.box(boxes::shops)};
  BranchHeader header(current);
  header.resize(260, 64);
  header.show();
  // The menu that the header opens, answered with the branch as the user would.
  const auto choose = [&] {
    // Started before the click, because an open menu can hold up the click until it is closed. The
    // timer looks every 20 ms, goes on while no popup is there, and removes itself once it finds
    // one.
    auto* timer = new QTimer(&header);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
      auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      timer->deleteLater();
      for (QAction* action : menu->actions()) {
        if (action->text() == u"Saddar"_s) menu->setActiveAction(action);
      }
      QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start(20);
    QTest::mouseClick(&header, Qt::LeftButton);
  };
  // The branch in force before the choice, which may be none. It has to be read back unchanged
  // after the failure, and as Saddar after the retry.
  const OptionalText before = Branches::currentId(shop.dovra);
  failsWritingNothing(box_name::settings, choose);
  EXPECT_EQ(Branches::currentId(shop.dovra), before);
  writesOnTheNextTry(choose);
  EXPECT_EQ(Branches::currentId(shop.dovra), OptionalText(saddar));
}

// ---- The backups

/// The backup page of a shop with one safety copy.
class BackupWrite : public BooksWrite {
protected:
  BackupWrite() {
    // Makes the one copy that the page lists and that the cancelling test fetches as the front of
    // the snapshots. The service is registered before a page is opened, as BackupPage takes no
    // arguments of its own.
    EXPECT_TRUE(shop.dovra.snapshotNow());
    Services::put(std::make_unique<BackupService>());
  }
  // Left to the tests, because one of them has to schedule a restore first so that the page opens
  // with the button to cancel it.
  void open() {
    shown(page, std::make_unique<BackupPage>());
    settle();
  }
  DataSafety& safety() const { return *shop.dovra.dataSafety(); }
  /// The page's button or row that reads `label`, as it is drawn now.
  QAbstractButton* control(const QString& label) const {
    settle();
    return test::buttonOf(page.get(), label);
  }

  AppPromptsInstalled prompts{shop.prompts};
  std::unique_ptr<BackupPage> page;
};

TEST_F(BackupWrite, RestoringACopyThatCannotBeScheduledSaysSo) {
  open();
  failsWritingNothing(u"pending_restore"_s, [&] { QTest::mouseClick(control("restoreThisCopy"_tr), Qt::LeftButton); });
  // Asked separately, because the snapshot compares open boxes and says nothing about a scheduled
  // restore. For the same reason the retry is clicked by hand: writesOnTheNextTry demands a
  // changed box.
  EXPECT_FALSE(safety().pendingRestore());
  QTest::mouseClick(control("restoreThisCopy"_tr), Qt::LeftButton);
  settle();
  EXPECT_TRUE(safety().pendingRestore());
}

TEST_F(BackupWrite, CancellingARestoreThatCannotBeUndoneLeavesItScheduled) {
  // Scheduled while the disk works and before the page is built. The failure then falls on taking
  // the schedule back, and the restore has to remain pending.
  ASSERT_TRUE(safety().requestRestore(safety().listSnapshots().front().id));
  open();
  failsWritingNothing(u"pending_restore"_s, [&] { QTest::mouseClick(control("cancelRestore"_tr), Qt::LeftButton); });
  EXPECT_TRUE(safety().pendingRestore());
}

TEST_F(BackupWrite, AFrequencyThatCannotBeStoredLeavesTheOneInForce) {
  open();
  const BackupFrequency was = BackupController::backup().frequency().value();
  // The sheet is opened before the failure is armed, so what fails is the storing of the choice.
  // The frequency is compared with the one read at the start, and the same sheet must still be in
  // front.
  QTest::mouseClick(control("backupFrequency"_tr), Qt::LeftButton);
  auto* sheet = dialogOpen();
  ASSERT_TRUE(sheet);
  failsWritingNothing(box_name::settings, [&] {
    for (auto* tile : sheet->findChildren<QAbstractButton*>()) {
      if (tile->text() == "backupFreqMonthly"_tr) return QTest::mouseClick(tile, Qt::LeftButton);
    }
    ADD_FAILURE() << "no monthly tile";
  });
  EXPECT_EQ(BackupController::backup().frequency().value(), was);
  EXPECT_EQ(dialogOpen(), sheet) << "the sheet stays for another choice";
}

}  // namespace
}  // namespace kelvaro
