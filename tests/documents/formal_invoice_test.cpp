/*
 * Builds invoice PDFs from one sample bill and reads their text and page size back. Each test
 * copies the bill, changes what it needs and hands it to buildFormalInvoicePdf or buildInvoicePdf,
 * with a settlement where the balance matters. The text is compared with its white space squeezed
 * or removed, since a PDF holds placed pieces rather than sentences.
 */
#include <gmock/gmock.h>

#include "core/format/pkr_formatter.h"
#include "documents/sales/formal_invoice_document.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The total of 98,000 is before the trade-in: less 10,000 it prints as 88,000, and the 50,000 paid
// at the sale leaves the 38,000 that the tests give settlementOf as its first figure.
ReceiptContent bill() {
  ReceiptContent content{.shop = {.name = u"City Mobiles"_s, .owner = u"Asif"_s, .city = u"Lahore"_s},
                         .number = u"INV-0042"_s,
                         .date = u"05/03/2025"_s,
                         .customerLine = u"Bilal  ·  0300 1234567"_s,
                         .lines = {{.name = u"Samsung Galaxy A15"_s,
                                    .detail = u"IMEI 356789012345678"_s,
                                    .amount = 85'000,
                                    .unitPrice = 85'000},
                                   {.name = u"Charger"_s, .amount = 3'000, .quantity = 2, .unitPrice = 1'500}},
                         .subTotal = 90'000,
                         .discount = 2'000,
                         .total = 98'000,
                         .tradeInValue = 10'000,
                         .payments = {{u"Cash"_s, 50'000}},
                         .collections = {{u"10/03/2025"_s, 8'000, u"Meezan"_s, u"CRV-000123"_s}},
                         .planLines = {u"3 installments of PKR 10,000"_s},
                         .note = u"Box kept by the shop"_s,
                         .paidAtSale = 50'000};
  return content;
}

class FormalInvoice : public testing::Test {
protected:
  FormalInvoice() { PkrFormatter::setUsesLacCrore(false); }
  // Runs even when a failed ASSERT ends the test early, so the static setting does not leak into
  // later tests. It sets true, not whatever value stood before.
  ~FormalInvoice() override { PkrFormatter::setUsesLacCrore(true); }
};

TEST_F(FormalInvoice, ShowsTheLinesTotalsAndWhatAReturnTookOffTheBalance) {
  auto content = bill();
  // 38,000 was left due at the sale; a return took 10,000 off it and 8,000 came in since.
  content.settlement = settlementOf(38'000, 28'000, 8'000);
  const test::PdfReader pdf(buildFormalInvoicePdf(content, {}));
  ASSERT_TRUE(pdf.isSound());
  EXPECT_EQ(pdf.pageCount(), 1);
  // A4 is 210 mm wide, and 210 / 25.4 × 72 gives 595.28 points.
  EXPECT_NEAR(pdf.pageSize().width(), 595.28, 1);
  const auto text = pdf.text().simplified().toStdString();
  // Returned is 38,000 - 28,000 = 10,000, paid is 50,000 + 8,000 = 58,000, and the balance is
  // 28,000 - 8,000 = 20,000, the same as 88,000 - 58,000 - 10,000. A row reads as its cells in
  // order, so "2 1,500 3,000" is the charger's quantity, unit price and amount.
  EXPECT_THAT(
      text, AllOf(HasSubstr("SALES INVOICE"), HasSubstr("INV-0042"), HasSubstr("Asif"), HasSubstr("BALANCE DUE"),
                  HasSubstr("Bilal"), HasSubstr("Samsung Galaxy A15"), HasSubstr("IMEI 356789012345678"),
                  HasSubstr("2 1,500 3,000"), HasSubstr("Cash PKR 50,000"),
                  HasSubstr("10/03/2025 · Meezan · CRV-000123 PKR 8,000"), HasSubstr("3 installments"),
                  HasSubstr("Box kept by the shop"), HasSubstr("Discount -PKR 2,000"),
                  HasSubstr("Trade-in allowance -PKR 10,000"), HasSubstr("Total PKR 88,000"),
                  HasSubstr("Paid PKR 58,000"), HasSubstr("Returned -PKR 10,000"), HasSubstr("Balance due PKR 20,000"),
                  HasSubstr("Thank you for your business"), Not(HasSubstr("Tax")), Not(HasSubstr(" / "))));
  // The search minds case, so BALANCE DUE elsewhere on the page does not count.
  EXPECT_LT(pdf.text().indexOf(u"Returned"_s), pdf.text().indexOf(u"Balance due"_s));
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".invoice_classic.png"_s);
  }
}

TEST_F(FormalInvoice, PaidInFullEachStyleAndTheRollBelow400Points) {
  auto content = bill();
  content.showsBuyer = false;
  content.collections = {{.date = u"10/03/2025"_s, .amount = 38'000}};
  // Three equal figures mean that nothing was returned and the whole 38,000 came in, so no balance
  // is left to print.
  content.settlement = settlementOf(38'000, 38'000, 38'000);
  // An unknown style such as "odd" falls back to the title of the default one.
  for (const auto& [style, title] : std::vector<std::pair<QString, const char*>>{
           {u"modern"_s, "INVOICE"}, {u"bold"_s, "INVOICE"}, {u"minimal"_s, "INVOICE"}, {u"odd"_s, "SALES INVOICE"}}) {
    const test::PdfReader pdf(buildFormalInvoicePdf(content, {.style = style}));
    const auto text = pdf.text().simplified().toStdString();
    EXPECT_THAT(text, AllOf(HasSubstr(title), HasSubstr("PAID"), Not(HasSubstr("BALANCE")),
                            Not(HasSubstr("Balance due")), Not(HasSubstr("Bill to")), Not(HasSubstr("Returned"))))
        << style.toStdString();
    if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
      pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".invoice_"_s + style + u".png"_s);
    }
  }
  // 80 mm is 80 / 25.4 × 72 = 226.77 points.
  EXPECT_NEAR(test::PdfReader(buildInvoicePdf(content, {}, PageFormat::roll80())).pageSize().width(), 226.77, 1);
  const auto format = PageFormat::fixed({400, 600}, 10);
  EXPECT_NEAR(test::PdfReader(buildInvoicePdf(content, {}, format)).pageSize().width(), 400, 1);
  // The result fits about 7% of the colour in white: red 0x15 is 21, and 255 - 0.07 × 234 = 238.6
  // rounds to 239, which is ef.
  EXPECT_EQ(invoiceTint(QColor(0x15, 0x65, 0xC0)).name(), u"#eff4fb"_s);
}

TEST_F(FormalInvoice, ALongBillRunsOnWithNumberedPages) {
  auto content = bill();
  content.lines.assign(60, content.lines.front());
  const test::PdfReader pdf(buildFormalInvoicePdf(content, {}));
  ASSERT_GE(pdf.pageCount(), 2);
  const auto pages = QString::number(pdf.pageCount());
  EXPECT_THAT(pdf.text(1).remove(u' ').toStdString(),
              AllOf(HasSubstr("SALESINVOICE"), HasSubstr("1/" + pages.toStdString())));
  // A later page repeats the head of the table but not the title of the invoice.
  EXPECT_THAT(pdf.text(2).remove(u' ').toStdString(),
              AllOf(Not(HasSubstr("SALESINVOICE")), HasSubstr("ITEM"), HasSubstr("2/" + pages.toStdString())));
}

}  // namespace
}  // namespace kelvaro::documents
