/*
 * Opens the dialog that follows a sale and checks the text it shows to the cashier. Each test
 * builds its records in memory and passes them straight to showSaleCompleteDialog, so the amounts
 * expected come from those records alone. The DialogCloser is made before the call, and the text
 * is read afterwards from its `seen` list, one entry for each dialog.
 */
#include "desktop/sales/sale_complete_dialog.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "modules/sales/invoice_book.h"
#include "support/dialog_closer.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(SaleComplete, TheTotalTheCashierReadsOutIsWrittenToTheRupee) {
  // Without short amounts switched on the test would prove nothing, as 140,600 would be written in
  // full anyway.
  ASSERT_TRUE(PkrFormatter::usesLacCrore());
  test::ShopFixture shop;
  const InvoiceBook invoices{shop.dovra};
  PhoneRecord phone;
  phone.clientId = u"p1"_s;
  phone.brand = u"Samsung"_s;
  phone.model = u"A15"_s;
  phone.sellDate = test::ShopFixture::startTime();
  phone.sellPrice = 140'600;
  phone.buyerName = u"Bilal"_s;

  test::DialogCloser dialogs;
  showSaleCompleteDialog(nullptr, shop.dovra, invoices, shop.prompts, {phone}, nullptr);
  ASSERT_EQ(dialogs.seen.size(), 1);
  EXPECT_TRUE(dialogs.seen.front().contains(u"PKR 140,600 · Bilal"_s)) << dialogs.seen.front().toStdString();
}

// A bill of a phone and a product: both are listed, and every amount of the dialog is in the one form of its total,
// to the rupee, although the shop reads amounts short elsewhere.
TEST(SaleComplete, ListsThePhonesAndTheProductsOfTheBillInFull) {
  ASSERT_TRUE(PkrFormatter::usesLacCrore());
  test::ShopFixture shop;
  const InvoiceBook invoices{shop.dovra};
  PhoneRecord phone;
  phone.clientId = u"p1"_s;
  phone.brand = u"Samsung"_s;
  phone.model = u"A15"_s;
  phone.sellDate = test::ShopFixture::startTime();
  phone.sellPrice = 35'000;
  phone.buyerName = u"Bilal"_s;
  auto invoice = std::make_shared<Invoice>();
  invoice->clientId = u"i1"_s;
  invoice->number = u"INV-2026-0001"_s;
  invoice->total = 37'700;
  invoice->subTotal = 37'700;
  // The two lines below, 2,000 and 700, make this 2,700; with the phone's 35,000 the bill comes to
  // 37,700.
  invoice->accessoriesTotal = 2'700;
  invoice->phoneIds = {phone.clientId};
  invoice->payMethods = {u"cash"_s};
  // Cash covers 30,000 of 37,700, so 7,700 is expected as the part on account.
  invoice->payAmounts = {30'000};

  test::DialogCloser dialogs;
  showSaleCompleteDialog(
      nullptr, shop.dovra, invoices, shop.prompts, {phone}, invoice,
      {{.name = u"Charger"_s, .quantity = 2, .amount = 2'000}, {.name = u"Cover"_s, .quantity = 1, .amount = 700}});
  ASSERT_EQ(dialogs.seen.size(), 1);
  const QString shown = dialogs.seen.front();
  for (const QString& text : {u"PKR 37,700 · Bilal"_s, u"Samsung A15\nPKR 35,000"_s, u"Charger × 2\nPKR 2,000"_s,
                              u"Cover\nPKR 700"_s, u"On account: PKR 7,700"_s})
    EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.toStdString();
  // Catches a short form anywhere in the dialog: "37.7K" or "1 Lac" would match, "PKR 37,700" does
  // not.
  EXPECT_FALSE(shown.contains(QRegularExpression(u"\\d(K|\\sLac|\\sCr)\\b"_s))) << shown.toStdString();
}

}  // namespace
}  // namespace kelvaro
