/*
 * Turns the invoices, phones and stock movements of a test shop into printed lines, and checks
 * their prices, warranties and balances. Tests that need stored records fill the boxes of the shop
 * first and then build an InvoiceBook over it; both go to invoiceLines, receiptContentOf or
 * invoiceForPhone. Two tests go on to print the content and read the PDF back. Records refer to
 * each other by id: an invoice to its phones and stock bill, a movement to its product and bill, a
 * reversal to its phone.
 */
#include "documents/sales/invoice_lines.h"

#include <gmock/gmock.h>

#include "core/services/store_boxes.h"
#include "documents/sales/formal_invoice_document.h"
#include "documents/sales/phone_invoice.h"
#include "documents/sales/receipt_content.h"
#include "documents/shared/money_text.h"
#include "modules/khata/sale_totals.h"
#include "modules/sales/invoice_book.h"
#include "pdf_reader.h"
#include "platform/text.h"
#include "support/shop_fixture.h"

namespace kelvaro::documents {
namespace {

class InvoiceLines : public testing::Test {
protected:
  // Only builds the record; a test has to put it in the box itself. The last character of the id
  // ends the IMEI, so p1 gives 356789012345671.
  PhoneRecord phone(const QString& id, Rupees price) {
    PhoneRecord record;
    record.clientId = id;
    record.shopId = u"s1"_s;
    record.brand = u"Samsung"_s;
    record.model = u"Galaxy "_s + id;
    record.imei = u"35678901234567"_s + id.right(1);
    record.ram = u"8GB"_s;
    record.storage = u"256GB"_s;
    record.sellDate = saleDay;
    record.sellPrice = price;
    record.warrantyDays = 30;
    return record;
  }

  Invoice invoice() const {
    Invoice sale;
    sale.clientId = u"inv-1"_s;
    sale.shopId = u"s1"_s;
    sale.number = u"INV-2026-0001"_s;
    sale.date = saleDay;
    // No phone is stored under the id gone: its line is left out and p2 follows p1 directly.
    sale.phoneIds = {u"p1"_s, u"gone"_s, u"p2"_s};
    sale.stockBillId = u"bill-1"_s;
    return sale;
  }

  // A sale takes stock away, so its quantity is negative here, while the printed line shows it
  // positive.
  void movement(const QString& id, const QString& kind, qint64 quantity, std::optional<Rupees> lineTotal,
                bool deleted = false) {
    StockMovement line;
    line.clientId = id;
    line.productId = u"charger"_s;
    line.kind = kind;
    line.quantity = quantity;
    line.unitPrice = 500;
    line.lineTotal = lineTotal;
    line.billId = u"bill-1"_s;
    line.isDeleted = deleted;
    shop.box(boxes::stockMovements).put(id, line);
  }

  test::ShopFixture shop;
  // Phones and invoices share this day, so both warranties run from 1 March: 30 days to the 31st,
  // 7 days to the 8th.
  DateTime saleDay = DateTime::local(2026, 3, 1, 12);
};

TEST_F(InvoiceLines, PhonesInOrderThenTheSaleLinesOfTheBill) {
  shop.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s, 85'000));
  shop.box(boxes::phones).put(u"p2"_s, phone(u"p2"_s, 40'000));
  Product charger;
  charger.clientId = u"charger"_s;
  charger.name = u"Charger 25W"_s;
  charger.warrantyDays = 7;
  shop.box(boxes::products).put(u"charger"_s, charger);
  movement(u"m1"_s, movement_kind::sale, -3, std::nullopt);
  movement(u"m2"_s, movement_kind::sale, -1, 450, /*deleted=*/true);
  // Neither this line nor the deleted one belongs on the invoice: were the deleted sale counted,
  // the charger line would show 4, not 3.
  movement(u"m3"_s, u"return_in"_s, 1, std::nullopt);

  const auto lines = invoiceLines(shop.dovra, InvoiceBook(shop.dovra), invoice());
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0].name, u"Samsung Galaxy p1"_s);
  EXPECT_EQ(lines[0].amount, 85'000);
  EXPECT_THAT(lines[0].detail.value_or(u""_s).toStdString(),
              testing::AllOf(testing::HasSubstr("IMEI 356789012345671  ·  8GB / 256GB"),
                             testing::HasSubstr("Warranty until 31/03/2026")));
  EXPECT_EQ(lines[1].name, u"Samsung Galaxy p2"_s);
  EXPECT_EQ(lines[2].name, u"Charger 25W"_s);
  EXPECT_EQ(lines[2].quantity, 3);
  // 3 × 500, since m1 has no total of its own.
  EXPECT_EQ(lines[2].amount, 1'500);
  EXPECT_EQ(lines[2].detail, u"Warranty until 08/03/2026"_s) << "from the invoice's date";
}

TEST_F(InvoiceLines, ADiscountedBillPrintsEachLineAtItsPriceAndTheLinesAddUpToTheSubTotal) {
  // Two phones, then 1 × 435, 2 × 3,058 and 1 × 350, with 200 off the bill and 5% tax: each line keeps only its
  // share of the total, as the till stores it.
  const std::vector<Rupees> typed{39'500, 20'001, 435, 6'116, 350};
  // The quantities divide their amounts exactly, as in 6,116 / 2 = 3,058, so the unit prices below
  // have no remainder to lose.
  const std::vector<qint64> quantities{1, 1, 1, 2, 1};
  const SaleTotalsResult totals =
      SaleTotals::compute(discount_type::fixed, typed, 150, *parseDecimal(u"200"_s), *parseDecimal(u"5"_s));
  ASSERT_EQ(totals.subtotal, 66'402);
  // The phone record keeps its share and nothing of the 39,500 it was priced at, so the printed
  // price has to be worked back from the shares and the sums on the sale.
  shop.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s, totals.lineAmounts[0]));
  shop.box(boxes::phones).put(u"p2"_s, phone(u"p2"_s, totals.lineAmounts[1]));
  for (std::size_t i = 2; i < typed.size(); ++i) {
    StockMovement line;
    line.clientId = u"m%1"_s.arg(i);
    line.productId = u"charger"_s;
    line.kind = movement_kind::sale;
    line.quantity = -quantities[i];
    line.unitPrice = typed[i] / quantities[i];
    line.lineTotal = totals.lineAmounts[i];
    line.billId = u"bill-1"_s;
    shop.box(boxes::stockMovements).put(line.clientId, line);
  }
  auto sale = invoice();
  sale.phoneIds = {u"p1"_s, u"p2"_s};
  sale.subTotal = totals.subtotal;
  sale.discount = totals.discount;
  sale.tax = totals.tax;
  sale.shipping = totals.shipping;
  sale.total = totals.total;
  // Guards the test: if the shares equalled the prices, printing the stored amounts would pass
  // too.
  ASSERT_NE(totals.lineAmounts[0], typed[0]) << "the shares differ from the prices";

  const InvoiceBook book(shop.dovra);
  const auto content = receiptContentOf(shop.dovra, book, sale, {.name = u"City Mobiles"_s});
  ASSERT_EQ(content.lines.size(), typed.size());
  Rupees sum = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(content.lines[i].amount, typed[i]);
    EXPECT_EQ(content.lines[i].amount, content.lines[i].quantity * content.lines[i].unitPrice);
    sum += content.lines[i].amount;
  }
  EXPECT_EQ(sum, content.subTotal);

  for (const QByteArray& pdf : {buildFormalInvoicePdf(content, {}), buildRollReceipt(content)}) {
    const auto text = test::PdfReader(pdf).text().simplified().toStdString();
    EXPECT_THAT(text,
                testing::AllOf(testing::HasSubstr("39,500"), testing::HasSubstr("20,001"), testing::HasSubstr("6,116"),
                               testing::HasSubstr("Sub total PKR 66,402"), testing::HasSubstr("Discount -PKR 200"),
                               testing::Not(testing::HasSubstr(fullAmount(totals.lineAmounts[0]).toStdString()))));
  }
}

TEST_F(InvoiceLines, APhoneThatCameBackIsPricedAsItWasSoldHere) {
  // Returned, then sold again to the next buyer at another price.
  auto resold = phone(u"p1"_s, 99'000);
  // Sold on 1 March, returned on the 4th, sold again on the 6th: the record now tells of the later
  // sale, so the 85,000 can only come from the reversal.
  resold.sellDate = DateTime::local(2026, 3, 6);
  shop.box(boxes::phones).put(u"p1"_s, resold);
  SaleReversal reversal;
  reversal.clientId = u"r1"_s;
  reversal.shopId = u"s1"_s;
  reversal.phoneClientId = u"p1"_s;
  reversal.reversedAt = DateTime::local(2026, 3, 4);
  reversal.salePrice = 85'000;
  shop.box(boxes::saleReversals).put(u"r1"_s, reversal);
  auto sale = invoice();
  sale.phoneIds = {u"p1"_s};
  sale.stockBillId.reset();

  const auto lines = invoiceLines(shop.dovra, InvoiceBook(shop.dovra), sale);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_EQ(lines[0].amount, 85'000);
  EXPECT_EQ(lines[0].unitPrice, 85'000);
  // The phone came back, so its line promises no warranty, though the record still has its 30
  // days.
  EXPECT_THAT(lines[0].detail.value_or(u""_s).toStdString(), testing::Not(testing::HasSubstr("Warranty")));
}

TEST_F(InvoiceLines, TheReceiptOfAnInvoiceWhosePhoneCameBackOwesNothingAndSaysWhy) {
  shop.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s, 50'000));
  SaleReversal reversal;
  reversal.clientId = u"r1"_s;
  reversal.shopId = u"s1"_s;
  reversal.phoneClientId = u"p1"_s;
  reversal.reversedAt = DateTime::local(2026, 3, 4);
  reversal.salePrice = 50'000;
  shop.box(boxes::saleReversals).put(u"r1"_s, reversal);
  auto sale = invoice();
  sale.phoneIds = {u"p1"_s};
  sale.stockBillId.reset();
  sale.customerName = u"Ali Raza"_s;
  sale.customerPhone = u"0321 7654321"_s;
  sale.subTotal = sale.total = 50'000;
  sale.payMethods = {u"cash"_s};
  sale.payAmounts = {20'000};
  const InvoiceBook book(shop.dovra);
  // due() gives 50,000 - 20,000 even with the reversal stored; it is the settlement that takes the
  // return into account.
  ASSERT_EQ(sale.due(), 30'000);

  const auto content = receiptContentOf(shop.dovra, book, sale, {.name = u"City Mobiles"_s});
  // The return cancels just what was still unpaid, 30,000 and not the price of 50,000, and the
  // 20,000 already paid stays on the receipt.
  EXPECT_EQ(content.settlement.remainingDue, 0);
  const auto text = test::PdfReader(buildRollReceipt(content)).text().simplified().toStdString();
  EXPECT_THAT(text, testing::AllOf(testing::HasSubstr("Paid by Cash PKR 20,000"),
                                   testing::HasSubstr("Returned -PKR 30,000"), testing::HasSubstr("PAID IN FULL"),
                                   testing::Not(testing::HasSubstr("Balance due")), testing::HasSubstr("Ali Raza")));
  EXPECT_TRUE(content.verifyUrl.endsWith(u"/inv-1"_s));
}

TEST_F(InvoiceLines, APhoneResoldAfterAReturnPrintsItsNewBuyersInvoice) {
  auto record = phone(u"p1"_s, 99'000);
  record.sellDate = DateTime::local(2026, 3, 6);
  shop.box(boxes::phones).put(u"p1"_s, record);
  auto first = invoice();
  first.phoneIds = {u"p1"_s};
  first.customerName = u"Earlier Buyer"_s;
  shop.box(boxes::invoices).put(first.clientId, first);
  SaleReversal reversal;
  reversal.clientId = u"r1"_s;
  reversal.shopId = u"s1"_s;
  reversal.phoneClientId = u"p1"_s;
  reversal.reversedAt = DateTime::local(2026, 3, 4);
  reversal.salePrice = 50'000;
  shop.box(boxes::saleReversals).put(u"r1"_s, reversal);
  // The copy keeps the phone id, so both invoices list p1; the record's sale day, 6 March, is that
  // of the second.
  auto second = first;
  second.clientId = u"inv-2"_s;
  second.number = u"INV-2026-0002"_s;
  second.date = DateTime::local(2026, 3, 6);
  second.customerName = u"Next Buyer"_s;
  shop.box(boxes::invoices).put(second.clientId, second);

  EXPECT_EQ(invoiceForPhone(shop.dovra, InvoiceBook(shop.dovra), record).number, u"INV-2026-0002"_s);
}

TEST_F(InvoiceLines, APhoneWithoutAnInvoiceGetsOneMadeFromItsRecord) {
  // The phone is in no box and on no invoice, so the sale has to be made up from the record: its
  // price, paid in full in cash.
  auto record = phone(u"3f2a9c1e-77b0-4d"_s, 45'000);
  record.buyerName = u"Ali"_s;
  const auto made = invoiceForPhone(shop.dovra, InvoiceBook(shop.dovra), record);
  // The hyphens are dropped, the rest is put in capitals and cut to ten characters: 3f2a9c1e77b04d
  // gives 3F2A9C1E77. A shorter id is used whole, like ab-c below.
  EXPECT_EQ(made.number, u"KV-3F2A9C1E77"_s);
  EXPECT_EQ(made.total, 45'000);
  EXPECT_EQ(made.payMethods, QStringList{u"cash"_s});
  EXPECT_EQ(made.payAmounts, std::vector<Rupees>{45'000});
  EXPECT_EQ(made.customerName, u"Ali"_s);
  EXPECT_EQ(phoneReceiptNumber(phone(u"ab-c"_s, 0)), u"KV-ABC"_s);
}

}  // namespace
}  // namespace kelvaro::documents
