/*
 * Tests the receipt for a paper roll, from the sums behind it to the printed page. settlementOf
 * works out what is still due and what returns took off, customerLine joins name and phone, and
 * buildRollReceipt lays out the result. One sample sale feeds the page tests, which change their
 * own copy and search the text and codes read back from the PDF.
 */
#include <gmock/gmock.h>

#include "documents/sales/till_receipt_document.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// The figures fit together: 85,000 + 1,500 = 86,500, less the discount 86,000, less the trade-in
// 76,000. Cash of 50,000 leaves the 26,000 given to settlementOf, and the 6,000 collected later
// leaves a balance of 20,000. Change one and the others, along with the expected texts, have to
// follow.
ReceiptContent sale() {
  return {.shop = {.name = u"City Mobiles"_s,
                   .owner = u"Imran"_s,
                   .phone = u"0300 1234567"_s,
                   .city = u"Lahore"_s,
                   .address = u"Hall Road"_s},
          .number = u"INV-2025-0042"_s,
          .date = u"09/03/2025"_s,
          .customerLine = customerLine(u"Ali Raza"_s, u"0321 7654321"_s),
          .lines = {{.name = u"Samsung Galaxy A54"_s,
                     .detail = u"IMEI 356789012345678  ·  8GB / 256GB"_s,
                     .amount = 85'000,
                     .unitPrice = 85'000},
                    {.name = u"Charger 25W"_s, .amount = 1'500, .quantity = 3, .unitPrice = 500}},
          .subTotal = 86'500,
          .discount = 500,
          .total = 86'000,
          .tradeInValue = 10'000,
          .payments = {{u"Cash"_s, 50'000}},
          .collections = {{.date = u"12/03/2025"_s, .amount = 6'000}},
          .settlement = settlementOf(26'000, 26'000, 6'000),
          .verifyUrl = u"https://verify.example.test/verify/inv-abc"_s,
          .verifyHost = u"verify.example.test"_s};
}

TEST(Settlement, ReturnsAndCollectionsComeOffWhatIsDue) {
  // Returned is the due amount less what is still owed, with a negative debt counted as 0: 20,000
  // - 8,000 = 12,000, but 20,000 and not 24,000 when owed is -4,000. Remaining is owed less
  // collected and stops at 0, so 8,000 - 9,000 does not turn into a credit.
  const struct {
    Rupees due, owed, collected, remaining, returned;
  } cases[] = {
      {20'000, 20'000, 5'000, 15'000, 0},     // no return
      {20'000, 8'000, 5'000, 3'000, 12'000},  // a return set against the debt
      {20'000, -4'000, 0, 0, 20'000},         // returns cover more than the balance
      {20'000, 8'000, 9'000, 0, 12'000},      // collected beyond what is owed
  };
  for (const auto& c : cases) {
    const auto s = settlementOf(c.due, c.owed, c.collected);
    EXPECT_EQ(s.remainingDue, c.remaining) << c.owed << " " << c.collected;
    EXPECT_EQ(s.returned, c.returned) << c.owed << " " << c.collected;
  }
}

TEST(TillReceipt, TheCustomerLineLeavesOutWhatIsEmpty) {
  EXPECT_EQ(customerLine(u" "_s, u""_s), u""_s);
  // The blank inside the phone becomes a no-break space, which keeps the number on one line.
  EXPECT_EQ(customerLine(u""_s, u"0300 1"_s), u"0300\u00A01"_s);
  // The name is wrapped in Unicode isolate marks, so a right-to-left name cannot reorder the
  // digits beside it.
  EXPECT_EQ(customerLine(u"Ali"_s, u""_s), u"\u2068Ali\u2069"_s);
  // An Urdu name is a run of its own, and nothing between it and the phone lets the phone wrap alone.
  const QString both = customerLine(u"بلال ملک"_s, u"0300 1234567"_s);
  EXPECT_TRUE(both.startsWith(u"\u2068بلال ملک\u2069"_s));
  // Looks only at what follows the closing mark; the blanks inside the name may still break.
  EXPECT_FALSE(both.mid(both.indexOf(QChar(0x2069))).contains(u' ')) << both.toStdString();
}

TEST(TillReceipt, PrintsTheSaleOnOneRollPageWithAReadableCode) {
  const PdfReader pdf(buildRollReceipt(sale()));
  ASSERT_TRUE(pdf.isSound());
  EXPECT_EQ(pdf.pageCount(), 1);
  // The roll is 80 mm wide, which is 226.77 points. The height is not fixed and is left unchecked
  // here.
  EXPECT_NEAR(pdf.pageSize().width(), 226.77, 0.5);
  const auto all = pdf.text().simplified().toStdString();
  // Phone and city share a line, while the street address is left off although the shop has one.
  EXPECT_THAT(all, AllOf(HasSubstr("City Mobiles"), HasSubstr("0300 1234567 | Lahore"), Not(HasSubstr("Hall Road")),
                         HasSubstr("SALE RECEIPT"), HasSubstr("INV-2025-0042 · 09/03/2025"), HasSubstr("Ali Raza")));
  // The printed total already has the trade-in taken off: 86,000 - 10,000 = 76,000. The charger,
  // sold as three, also shows its quantity and unit price.
  EXPECT_THAT(all, AllOf(HasSubstr("Samsung Galaxy A54 85,000"), HasSubstr("3 × 500"), HasSubstr("1,500"),
                         HasSubstr("Discount -PKR 500"), HasSubstr("Trade-in allowance -PKR 10,000"),
                         HasSubstr("TOTAL PKR 76,000"), HasSubstr("Paid by Cash PKR 50,000"),
                         HasSubstr("Paid 12/03/2025 PKR 6,000"), HasSubstr("Balance due PKR 20,000")));
  // Lines with nothing to report are left out rather than printed as 0. The text under the code
  // gives host and path without the last part of the link.
  EXPECT_THAT(all, AllOf(Not(HasSubstr("PAID IN FULL")), Not(HasSubstr("Returned")), Not(HasSubstr("Tax")),
                         HasSubstr("Scan to verify · verify.example.test/verify")));
  // The full link is only in the code, so the code is decoded and compared whole.
  EXPECT_THAT(pdf.codes(), Contains(u"QR-Code:https://verify.example.test/verify/inv-abc"_s));
}

TEST(TillReceipt, AReturnShowsWhatItTookOffAndThenPaidInFull) {
  auto receipt = sale();
  // Of the 26,000 due only 2,000 is still owed, so 24,000 was returned. The 6,000 collected covers
  // the rest, which leaves 0 and prints the paid line instead of a balance.
  receipt.settlement = settlementOf(26'000, 2'000, 6'000);
  const auto all = PdfReader(buildRollReceipt(receipt)).text().simplified().toStdString();
  EXPECT_THAT(all, AllOf(HasSubstr("Returned -PKR 24,000"), HasSubstr("PAID IN FULL"), Not(HasSubstr("Balance due"))));
}

TEST(TillReceipt, ManyLinesStayOnOnePageThatGrows) {
  auto receipt = sale();
  // Measured before the lines are added, as the height to compare the long receipt with.
  const auto shortHeight = PdfReader(buildRollReceipt(receipt)).pageSize().height();
  // A long Urdu name is used here so that the growing page is also built with a wide right-to-left
  // customer line.
  receipt.customerLine = customerLine(u"محمد عبدالرحمٰن قریشی موبائل سینٹر والے"_s, u"0300 1234567"_s);
  for (int i = 0; i < 200; ++i) {
    receipt.lines.push_back({.name = u"Screen protector %1"_s.arg(i), .amount = 300, .unitPrice = 300});
  }
  const PdfReader pdf(buildRollReceipt(receipt));
  EXPECT_EQ(pdf.pageCount(), 1);
  // A loose bound: it shows that the page grew with its lines without tying the test to a line
  // height. Finding item 199, the last one added, shows that the end of the list was not cut off.
  EXPECT_GT(pdf.pageSize().height(), shortHeight * 5);
  EXPECT_THAT(pdf.text().toStdString(), HasSubstr("Screen protector 199"));
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    PdfReader(buildRollReceipt(sale())).renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".receipt.png"_s);
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".long_receipt.png"_s, 110, 1, 420);
  }
}

}  // namespace
}  // namespace kelvaro::documents
