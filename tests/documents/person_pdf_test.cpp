/*
 * Checks the building blocks of a person's account on paper: the balance text and its colour, the
 * strip of sums, the table, and the sentence saying who owes whom. textOf() sets a block alone on
 * an A4 page, makes a PDF and reads it back as one line, so those tests see words and their order
 * but not colours or alignment. The last test takes its people from ledger records through the
 * customer and supplier lookups.
 */
#include "documents/ledger/person_pdf.h"

#include <gmock/gmock.h>

#include "core/format/pkr_formatter.h"
#include "documents/builder/document.h"
#include "ledger_people.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

std::string textOf(BlockPtr block) {
  Document document(PageFormat::a4());
  document.add(std::move(block));
  return PdfReader(document.toPdf()).text().simplified().toStdString();
}

/// Amounts to the rupee unless a test says otherwise.
using PersonPdf = testing::Test;

TEST_F(PersonPdf, BalancesReadAsDebitOrCreditInTheirColours) {
  struct Case {
    Rupees balance;
    const char16_t* text;
    QColor colour;
  };
  // The sign picks the side and is not printed: 800 reads "800 Dr" and -800 reads "800 Cr". Zero
  // is on neither side and gets a grey dash.
  for (const auto& [balance, text, colour] :
       {Case{0, u"-", person_pdf::grey}, Case{800, u"800 Dr", person_pdf::debit},
        Case{-800, u"800 Cr", person_pdf::credit}, Case{12'500, u"12,500 Dr", person_pdf::debit}}) {
    EXPECT_EQ(person_pdf::balanceText(balance), QString::fromUtf16(text)) << balance;
    EXPECT_EQ(person_pdf::balanceColor(balance), colour) << balance;
  }
}

TEST_F(PersonPdf, TheStripShowsBothSidesAndASettledBalanceAsPkrZero) {
  // The credit sum is passed before the debit sum, the reverse of the printed order: 300 debit -
  // 1,500 credit = -1,200, shown as 1,200 Cr.
  EXPECT_THAT(textOf(person_pdf::strip(-1'200, u"As of today"_s, 1'500, 300)),
              AllOf(HasSubstr("Debit (receivable)"), HasSubstr("PKR 300"), HasSubstr("Owed to you"),
                    HasSubstr("Credit (payable)"), HasSubstr("PKR 1,500"), HasSubstr("Owed by you"),
                    HasSubstr("Remaining balance"), HasSubstr("PKR 1,200 Cr"), HasSubstr("As of today")));
  // balanceText() gives a dash for 0, which would read "PKR -" here, so the strip needs a zero of
  // its own.
  EXPECT_THAT(textOf(person_pdf::strip(0, u"Settled"_s, 700, 700)), AllOf(HasSubstr("PKR 0"), Not(HasSubstr("PKR -"))));
  // Paper records the sum to the rupee whatever the screens' amount format.
  ASSERT_TRUE(PkrFormatter::usesLacCrore());
  // The assertion above gives this check its weight: even with lac and crore in force, the strip
  // prints 140,600 in full, grouped by thousands.
  EXPECT_THAT(textOf(person_pdf::strip(140'600, {}, 0, 140'600)), HasSubstr("PKR 140,600"));
}

TEST_F(PersonPdf, TablesPrintHeadingsRowsAndTotalsInOrder) {
  using person_pdf::cell;
  // Column indexes count from 0. The empty first cell of the totals leaves no trace in the text,
  // so "Total" follows straight after 15,000.
  const person_pdf::TableSpec spec{
      .headings = {u"Date"_s, u"Detail"_s, u"Debit"_s, u"Credit"_s},
      .rightAligned = {2, 3},
      .rows = {{cell(u"01/03/2026"_s), cell(u"Samsung A15"_s, true), cell(u"40,000"_s, false, person_pdf::debit),
                cell(u"-"_s)},
               {cell(u"05/03/2026"_s), cell(u"Collection"_s), cell(u"-"_s), cell(u"15,000"_s)}},
      .flex = {1, 3, 1, 1},
      .centered = {0, 2},
      .totals =
          std::vector{cell(u""_s), cell(u"Total"_s, false, person_pdf::brand), cell(u"40,000"_s), cell(u"15,000"_s)}};
  EXPECT_THAT(textOf(person_pdf::table(spec)),
              HasSubstr("Date Detail Debit Credit 01/03/2026 Samsung A15 40,000 - 05/03/2026 Collection - 15,000 "
                        "Total 40,000 15,000"));
  // A table without rows or totals must still print its headings.
  EXPECT_THAT(textOf(person_pdf::table({.headings = {u"Date"_s, u"Amount"_s}, .flex = {1, 1}})),
              HasSubstr("Date Amount"));
}

using PersonWords = test::LedgerPeople;

TEST_F(PersonWords, TellWhoOwesWhomForCustomersAndSuppliers) {
  const auto today = test::ShopFixture::startTime();
  // A sale without a plan leaves nothing open, so the person is settled.
  records.phone({.sellDate = today, .sellPrice = 20'000, .buyer = u"Ziv"_s});
  EXPECT_EQ(person_pdf::balanceWords(customer(u"ziv"_s)), u"Settled - nothing owed either way"_s);
  // 10,000 of the 30,000 plan is paid, so 20,000 is still to come in.
  records.phone({.sellDate = today, .sellPrice = 30'000, .buyer = u"Ali"_s, .qist = true, .installmentPaid = 10'000});
  EXPECT_EQ(person_pdf::balanceWords(customer(u"ali"_s)), u"Customer owes you - receivable"_s);
  // The 1,000 comes from a customer who owes nothing, so the shop now holds it as credit.
  records.collection(1'000, u"Sana"_s);
  EXPECT_EQ(person_pdf::balanceWords(customer(u"sana"_s)), u"You owe the customer (credit) - payable"_s);
  records.phone({.buyPrice = 50'000, .seller = u"Hafeez Traders"_s, .credit = 20'000});
  EXPECT_EQ(person_pdf::balanceWords(supplier(u"hafeez traders"_s)), u"You owe the supplier - payable"_s);
  // An advance changes sides with its holder: held by the supplier it is receivable, while a
  // customer's advance held by the shop is payable.
  records.supplierPayment(5'000, u"Malik"_s);
  EXPECT_EQ(person_pdf::balanceWords(supplier(u"malik"_s)), u"Supplier holds your advance - receivable"_s);
}

}  // namespace
}  // namespace kelvaro::documents
