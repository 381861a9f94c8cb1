/*
 * Records returns of accessories through the product return dialog, from a customer or to a
 * supplier, and checks the amounts it fills in, what it refuses and what it does to the stock.
 * open() shows the dialog over a host window, field() finds an input by its caption and retype()
 * stands for the user. A confirmed return moves the stock and raises recorded; a refused one
 * leaves both alone and the dialog open. Two further tests cover the removal of products without
 * the right to do so and the payment accounts offered after a change of shop.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "desktop/app/app_prompts.h"
#include "desktop/products/accessories_page.h"
#include "desktop/products/product_pages.h"
#include "modules/accounting/payment_token.h"
#include "modules/sales/invoice_book.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/fields/payment_account_field.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/number_input.h"
#include "ui/products/product_return_view.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class ReturnDialog : public testing::Test, protected test::StockShop {
protected:
  ReturnDialog() {
    test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
    host.resize(900, 700);
    host.show();
  }

  // toSupplier picks the direction: goods coming back from a customer raise the stock, goods going
  // to the supplier lower it. The callback counts the returns that went through.
  ui::DialogFrame* open(const Product& product, bool toSupplier) {
    return ui::openProductReturnDialog(&host, stock, invoices, shop.prompts, product, toSupplier, sources,
                                       [this] { ++recorded; });
  }
  /// The line edit of the input labelled `label`.
  static QLineEdit* field(const ui::DialogFrame* dialog, const QString& label) {
    for (auto* input : test::widgetsOf<ui::TextInput>(dialog)) {
      for (const QLabel* caption : input->findChildren<QLabel*>()) {
        if (caption->text().compare(label, Qt::CaseInsensitive) == 0) return input->edit();
      }
    }
    for (auto* input : test::widgetsOf<ui::NumberInput>(dialog)) {
      for (const QLabel* caption : input->findChildren<QLabel*>()) {
        if (caption->text().compare(label, Qt::CaseInsensitive) == 0) return input->edit();
      }
    }
    return nullptr;
  }
  // Uses keys and not setText, because a QLineEdit emits textEdited for what a user types but not
  // for text set by code.
  static void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

  InvoiceBook invoices{shop.dovra};
  ui::StockDialogSources sources;
  QWidget host;
  int recorded = 0;
};

TEST_F(ReturnDialog, ACustomerReturnFromABillFillsThePartyAndTheRefund) {
  const auto cover = test::putProduct(shop, {.name = u"Cover"_s, .cost = 100, .retail = 250});
  stock.move(*cover, movement_kind::purchase, 10);
  // Two bills hold the product, 1 unit for a walk-in customer and 4 for a named one, which leaves
  // 10 - 5 = 5 in stock.
  test::sellOnInvoice(shop, stock,
                      {.customerName = std::nullopt, .lines = {{.product = cover, .quantity = 1, .unitPrice = 250}}});
  const auto bill = test::sellOnInvoice(
      shop, stock, {.number = u"INV-2026-0002"_s, .lines = {{.product = cover, .quantity = 4, .unitPrice = 250}}});

  auto* dialog = open(*cover, false);
  QLineEdit* quantity = field(dialog, u"QUANTITY"_s);
  QLineEdit* refund = field(dialog, u"REFUND TO THE CUSTOMER (PKR)"_s);
  ASSERT_TRUE(quantity && refund);
  EXPECT_EQ(refund->text(), u"250"_s) << "one unit at its price, at once";
  retype(quantity, u"3"_s);
  // Until it is typed over, the refund follows the quantity: 3 × 250 = 750.
  EXPECT_EQ(refund->text(), u"750"_s);

  QComboBox* bills = nullptr;
  // The dropdown is recognised by its first entry, so the search does not depend on where it
  // stands among others.
  for (auto* dropdown : test::widgetsOf<ui::DropdownInput>(dialog)) {
    if (dropdown->combo()->itemText(0) == u"Not from a bill"_s) bills = dropdown->combo();
  }
  ASSERT_TRUE(bills);
  // Three entries are the one for no bill and the two bills. findText gives -1 for a missing text
  // and the first entry has index 0, so a bill must be at 1 or above.
  ASSERT_EQ(bills->count(), 3);
  EXPECT_GE(bills->findText(u"INV-2026-0001 · Walk-in customer · 1"_s), 1);
  const int bilal = bills->findText(u"INV-2026-0002 · Bilal · 4"_s);
  ASSERT_GE(bilal, 1);
  bills->setCurrentIndex(bilal);
  EXPECT_EQ(field(dialog, u"CUSTOMER (OPTIONAL)"_s)->text(), u"Bilal"_s);
  EXPECT_EQ(field(dialog, u"PHONE (OPTIONAL)"_s)->text(), u"0300-1234567"_s);

  // The chosen bill has 4 units, so 5 is too many even though that customer and product match. The
  // dialog must stay usable, since the same one is confirmed further down.
  retype(quantity, u"5"_s);
  dialog->confirmButton()->click();
  EXPECT_TRUE(dialog->isVisible()) << "more than the bill has left is refused";
  EXPECT_FALSE(dialog->error().isEmpty());
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());
  EXPECT_EQ(recorded, 0);

  retype(quantity, u"2"_s);
  // Once 400 is typed, going from 2 to 3 units no longer changes the refund, which would otherwise
  // become 750.
  retype(refund, u"400"_s);
  retype(quantity, u"3"_s);
  EXPECT_EQ(refund->text(), u"400"_s) << "a typed amount is kept";
  dialog->confirmButton()->click();
  EXPECT_EQ(recorded, 1);
  // Bought 10, sold 1 + 4, taken back 3: 8 are left. The 3 are also charged to the chosen bill,
  // which limits later returns from it.
  EXPECT_EQ(stock.stockOf(cover->clientId), 10 - 5 + 3);
  EXPECT_EQ(InvoiceBook::returnedAccessories(*bill, invoices.returns()).at(cover->clientId), 3);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Return recorded"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"3 × Cover"_s);
}

TEST_F(ReturnDialog, TheSupplierReturnAsksForTheAccountOnlyWhileCashComesBack) {
  Product charger = *test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500});
  charger.supplierName = u"Hafeez Traders"_s;
  // The supplier is set on a copy, so the copy is put back under the same id before the dialog is
  // opened with it.
  shop.box(boxes::products).put(charger.clientId, charger);
  stock.move(charger, movement_kind::purchase, 5);

  auto* dialog = open(charger, true);
  EXPECT_EQ(field(dialog, u"SUPPLIER"_s)->text(), u"Hafeez Traders"_s);
  EXPECT_EQ(field(dialog, u"CREDIT AGAINST WHAT YOU OWE THEM (PKR)"_s)->text(), u"900"_s) << "at cost";
  auto* account = test::widgetsOf<ui::PaymentAccountField>(dialog).front();
  EXPECT_TRUE(account->isHidden());
  // An account matters once money is received, so the field appears when the cash is more than
  // nothing.
  retype(field(dialog, u"CASH THEY HAND BACK (PKR)"_s), u"100"_s);
  EXPECT_FALSE(account->isHidden());
  // Starts as false, so a missing label fails the test as well as a wrong sum. The sum is 900 of
  // credit + 100 in cash = 1,000.
  bool valueShown = false;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    if (label->text().startsWith(u"Value of this return"_s))
      valueShown = label->text().contains(PkrFormatter::format(1'000));
  }
  EXPECT_TRUE(valueShown) << "the credit and the cash together";
}

TEST_F(ReturnDialog, WithoutTheRightToSeeCostsTheCreditIsNotFilledAndMustBeTyped) {
  auto staff = test::userOf(u"u2"_s, u"staff"_s);
  test::signIn(shop, staff);
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500});
  stock.move(*charger, movement_kind::purchase, 5);

  auto* dialog = open(*charger, true);
  // The amount filled in for the owner above is the cost itself, so for staff without that right
  // the field stays empty.
  EXPECT_EQ(field(dialog, u"CREDIT AGAINST WHAT YOU OWE THEM (PKR)"_s)->text(), QString());
  dialog->confirmButton()->click();
  EXPECT_EQ(dialog->error(), u"Enter the credit or the cash handed back"_s);
  EXPECT_EQ(stock.stockOf(charger->clientId), 5);

  // An empty field and a 0 are told apart: with both amounts empty the return is refused, while a
  // typed 0 lets one unit go back, from 5 to 4.
  retype(field(dialog, u"CASH THEY HAND BACK (PKR)"_s), u"0"_s);
  dialog->confirmButton()->click();
  EXPECT_EQ(recorded, 1) << "a typed 0 is an answer";
  EXPECT_EQ(stock.stockOf(charger->clientId), 4);
}

TEST(AccessoriesRemoval, IsRefusedWithoutTheRightToDelete) {
  test::StockShop shop;
  test::signIn(shop.shop, test::userOf(u"u3"_s, u"staff"_s));
  Access::remember(u"u3"_s, QStringList{permission::khataView});
  const auto charger = test::putProduct(shop.shop, {.name = u"Charger"_s});
  ui::StockDialogSources sources;
  DesktopProductsPage page(shop.stock, shop.shop.dovra, shop.shop.prompts, sources, {});
  page.resize(1360, 900);
  page.show();
  QTest::qWait(1);
  // Removal is tried both ways, by row and by selection. Each must stop at the missing right with
  // a toast of its own, which makes the two counted at the end.
  page.removeProduct(0);
  page.rows().setHeaderData(ProductRows::select, Qt::Horizontal, Qt::Checked, Qt::CheckStateRole);
  page.removeSelected();
  QTest::qWait(1);
  EXPECT_TRUE(shop.shop.prompts.confirmations.empty()) << "refused before the question";
  EXPECT_FALSE(shop.shop.box(boxes::products).get(charger->clientId)->isDeleted);
  EXPECT_EQ(shop.shop.prompts.toasts.size(), 2u);
}

// The service lives for the whole run: a refund after a change of shop must not be offered the last shop's accounts.
TEST(ProductReturnAccounts, AreThoseOfTheShopSignedInNow) {
  test::StockShop shop;
  AppPromptsInstalled prompts(shop.shop.prompts);
  AuthService& session = test::signIn(shop.shop, test::userOf(u"u1"_s, u"owner"_s));
  const PaymentAccounts accounts(shop.shop.dovra);
  accounts.ensureForShop(u"shop1"_s);
  accounts.ensureForShop(u"shop2"_s);
  // Gives a name to the bank account of shop2 alone, so that its label tells whose accounts are
  // being offered.
  shop.shop.box(boxes::accounts).update(accounts.primary(u"shop2"_s, payment_token::bank)->clientId, [](Account& bank) {
    bank.name = u"Meezan"_s;
  });
  // Goes through the service on each call and keeps nothing but the labels, so both checks see
  // what is offered at that moment.
  const auto offered = [] {
    QStringList names;
    for (const PaymentChoice& choice : ProductsService::get().dialogSources().accounts.choices()) names << choice.label;
    return names;
  };
  // Asked once before the switch, so that the service has already answered for the first shop when
  // the session changes.
  EXPECT_FALSE(offered().contains(u"Meezan"_s));

  // Same user and role, different shop: the shop in the session is what must change the answer.
  session.saveSession({.token = u"token-u1"_s, .userId = u"u1"_s, .shopId = u"shop2"_s, .role = u"owner"_s});
  EXPECT_TRUE(offered().contains(u"Meezan"_s)) << offered().join(u", "_s).toStdString();
}

}  // namespace
}  // namespace kelvaro
