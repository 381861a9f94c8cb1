/*
 * Builds the papers of the cash book, voucher slips, the day-end report and account statements,
 * and reads their text back from the PDF. Vouchers and an Account are put into an AccountingState,
 * which gives the balance and feeds the statement; DayClosing::summarize draws the day's figures
 * from the same state for the report. Amounts are compared in their full form, because the default
 * format shortens 1,250 to 1.3K. Patterns with a blank and a plus allow for the varying space
 * between a label and its value.
 */
#include <QFontDatabase>
#include <QScopeGuard>

#include <gmock/gmock.h>

#include "core/format/pkr_formatter.h"
#include "documents/accounting/account_statement_document.h"
#include "documents/accounting/day_close_document.h"
#include "documents/accounting/voucher_document.h"
#include "modules/accounting/day_closing.h"
#include "pdf_reader.h"

namespace kelvaro::documents {
namespace {

using namespace Qt::StringLiterals;
using test::PdfReader;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// A voucher with no party, account or description, which a test adds as it needs. Its 1,250 reads
// differently in the short and the full format, and any type other than receive gets the payment
// number.
Voucher voucher(const QString& type) {
  Voucher made;
  made.clientId = u"v-1"_s;
  made.number = type == voucher_type::receive ? u"CRV-000007"_s : u"CPV-000003"_s;
  made.type = type;
  made.amount = 1'250;
  made.date = DateTime::local(2025, 3, 7, 11);
  return made;
}

TEST(CashBookDocuments, AReceiptSlipWithoutPartyOrDescriptionPrintsDashesAndTheAmountInFull) {
  // Checked first, because the absence of 1.3K further down proves something only while the short
  // format would print it.
  ASSERT_EQ(PkrFormatter::format(1'250), u"PKR 1.3K"_s) << "the default amount format is short";
  const QString text = PdfReader(buildVoucherPdf(voucher(voucher_type::receive), {.name = u"City Mobiles"_s})).text();
  EXPECT_THAT(text.toStdString(),
              AllOf(HasSubstr("CASH RECEIPT"), HasSubstr("CRV-000007"), HasSubstr("07/03/2025"), HasSubstr("PKR 1,250"),
                    HasSubstr("Received by"), HasSubstr("Prepared by"), Not(HasSubstr("1.3K"))));
  for (const char* label : {"Account", "Received from", "Description"}) {
    EXPECT_THAT(text.toStdString(), testing::ContainsRegex(std::string(label) + " +-")) << label;
  }
}

TEST(CashBookDocuments, APaymentSlipNamesTheParty) {
  Voucher paid = voucher(voucher_type::payment);
  // The phone alone names the party until there is a name; with both, a middle dot stands between
  // them.
  paid.partyPhone = u"0300 1112223"_s;
  const QString phoneOnly = PdfReader(buildVoucherPdf(paid, {})).text();
  EXPECT_THAT(phoneOnly.toStdString(),
              AllOf(HasSubstr("CASH PAYMENT"), HasSubstr("0300 1112223"), HasSubstr("Paid by")));
  paid.partyName = u"Zafar Traders"_s;
  EXPECT_THAT(PdfReader(buildVoucherPdf(paid, {})).text().toStdString(),
              testing::ContainsRegex("Zafar Traders +· +0300 1112223"));

  const DocumentRequest request = voucherSlipRequest(paid);
  EXPECT_EQ(request.title, u"Payment voucher CPV-000003"_s);
  EXPECT_EQ(request.fileName, u"Kelvaro_CPV-000003.pdf"_s);
}

// 2,000 + 3,000 - 500 leaves 4,500 expected in the drawer.
DayCloseSummary evening() {
  return {.day = DateTime::local(2025, 3, 7),
          .opening = 2'000,
          .inLines = {{.label = u"Cash sales"_s, .amount = 3'000}},
          .outLines = {{.label = u"Expenses"_s, .amount = 500}}};
}

TEST(CashBookDocuments, TheDayEndReportStatesTheCountShortMatchedOrNone) {
  // 3,250 counted against 4,500 expected gives -1,250, printed with its sign beside the word
  // Short.
  const std::string shortOne =
      PdfReader(buildDayClosePdf(evening(), {.closedBy = u"Asad"_s, .counted = 3'250}, u"City Mobiles"_s))
          .text()
          .toStdString();
  EXPECT_THAT(shortOne, AllOf(HasSubstr("City Mobiles"), HasSubstr("Day-end cash report — 07/03/2025"),
                              testing::ContainsRegex("Opening cash +PKR 2,000"),
                              testing::ContainsRegex("Expected in drawer +PKR 4,500"),
                              testing::ContainsRegex("Counted +PKR 3,250"), testing::ContainsRegex("Short +-PKR 1,250"),
                              HasSubstr("Closed by: Asad"), Not(HasSubstr("1.3K"))));

  // A count equal to the expected 4,500 reads as a match with a difference of 0. Without a shop
  // name the heading falls back to Kelvaro, and without a name for who closed there is a line to
  // sign on.
  const std::string matched = PdfReader(buildDayClosePdf(evening(), {.counted = 4'500}, {})).text().toStdString();
  EXPECT_THAT(matched, AllOf(HasSubstr("Kelvaro"), testing::ContainsRegex("Matches +PKR 0"),
                             HasSubstr("Closed by: ________________")));

  // No lines and no count: both lists still state a zero, and the row for the count is left out
  // altogether, so a day not counted is not taken for one that matches.
  DayCloseSummary quiet{.day = DateTime::local(2025, 3, 8)};
  const std::string none = PdfReader(buildDayClosePdf(quiet, {}, u"City Mobiles"_s)).text().toStdString();
  EXPECT_THAT(none,
              AllOf(testing::ContainsRegex("Nothing received +PKR 0"), testing::ContainsRegex("Nothing paid +PKR 0"),
                    Not(HasSubstr("Counted")), Not(HasSubstr("Matches")), Not(HasSubstr("Short"))));

  EXPECT_THAT(PdfReader(buildDayClosePdf(evening(), {.branch = u"Saddar"_s}, {})).text().toStdString(),
              HasSubstr("Branch: Saddar"));
  EXPECT_THAT(matched, Not(HasSubstr("Branch"))) << "a shop without branches names none";

  // The file name carries month and day without leading zeros, the title with them.
  const DocumentRequest request = dayCloseRequest(evening(), {});
  EXPECT_EQ(request.fileName, u"Kelvaro_DayEnd_2025-3-7.pdf"_s);
  EXPECT_EQ(request.title, u"Day-end report — 07/03/2025"_s);
}

TEST(CashBookDocuments, AStatementRunsOverPagesAndClosesOnTheBalance) {
  auto drawer = std::make_shared<Account>();
  drawer->clientId = u"a-cash"_s;
  drawer->name = u"Cash / Drawer"_s;
  drawer->openingBalance = -5'000;
  Records<Voucher> vouchers;
  for (int n = 0; n < 60; ++n) {
    // n % 3 is 0 for 20 of the 60 numbers, which makes 20 payments and 40 receipts: -5,000 +
    // 50,000 - 25,000 = 20,000.
    auto made = std::make_shared<Voucher>(voucher(n % 3 == 0 ? voucher_type::payment : voucher_type::receive));
    made->clientId = u"v-"_s + QString::number(n);
    made->number = u"V-%1"_s.arg(n, 3, 10, QChar(u'0'));
    made->accountClientId = drawer->clientId;
    // One hour apart from 1 March on, so the last falls at 11 on 3 March, before the 7 March
    // passed to the statement.
    made->date = made->createdAt = DateTime::local(2025, 3, 1) + std::chrono::hours(n);
    // Newest first, the reverse of the printed order, in which V-000 is on page 1 and V-059 on
    // page 3.
    vouchers.insert(vouchers.begin(), made);
  }
  const AccountingState state({drawer}, vouchers, AccountingState::allTypes, {});
  ASSERT_EQ(state.balanceOf(*drawer), -5'000 + 40 * 1'250 - 20 * 1'250);

  const PdfReader statement(buildAccountStatementPdf(state, *drawer, {}, QDate(2025, 3, 7)));
  ASSERT_EQ(statement.pageCount(), 3);
  for (int page = 1; page <= 3; ++page) {
    EXPECT_THAT(statement.text(page).toStdString(), HasSubstr("page " + std::to_string(page) + " of 3"));
  }
  EXPECT_THAT(
      statement.text(1).toStdString(),
      AllOf(testing::ContainsRegex("Opening balance +-PKR 5,000"), testing::ContainsRegex("Received +PKR 50,000"),
            testing::ContainsRegex("Closing balance +PKR 20,000"), HasSubstr("V-000")));
  EXPECT_THAT(statement.text(3).toStdString(), AllOf(HasSubstr("V-059"), HasSubstr("20,000")))
      << "the last line's balance is the closing one";
  // The blanks and the slash in the account's name come out as a single underscore.
  EXPECT_EQ(accountStatementFileName(*drawer, QDate(2025, 3, 7)), u"Kelvaro_Account_Cash_Drawer_07_03_2025.pdf"_s);
}

// The day and the number of a line are read whole, not broken over two lines that run into the next one, in the
// program's own face, whose digits are wider than the fallback's.
TEST(CashBookDocuments, AStatementLineKeepsItsDayAndNumberOnOneLine) {
  const int face = QFontDatabase::addApplicationFont(QString::fromUtf8(KELVARO_FONTS_DIR) +
                                                     u"/poppins-0.4.1/Poppins_400Regular.ttf"_s);
  // addApplicationFont returns -1 on failure. Leaving here keeps the guard below from being set up
  // for a face that was never added.
  if (face < 0) GTEST_SKIP() << "the program's face is not fetched";
  // An added face serves the whole process, so it is taken out again before other tests lay out
  // their text, however this one ends.
  const auto faceRemoved = qScopeGuard([face] { QFontDatabase::removeApplicationFont(face); });
  auto drawer = std::make_shared<Account>();
  drawer->clientId = u"a-cash"_s;
  drawer->name = u"Cash Drawer"_s;
  Records<Voucher> vouchers;
  for (const auto& [number, day] : {std::pair{u"CRV-000507"_s, 24}, std::pair{u"CPV-008888"_s, 28}}) {
    auto made = std::make_shared<Voucher>(voucher(voucher_type::receive));
    made->clientId = made->number = number;
    made->accountClientId = drawer->clientId;
    made->partyName = u"Madina Cell Point"_s;
    made->description = u"Bought 27 × Data cable Type-C 21"_s;
    made->date = made->createdAt = DateTime::local(2026, 9, day, 12);
    vouchers.insert(vouchers.begin(), made);
  }
  const AccountingState state({drawer}, vouchers, AccountingState::allTypes, {});
  const std::string text =
      PdfReader(buildAccountStatementPdf(state, *drawer, {}, QDate(2026, 9, 30))).text().toStdString();
  // Blanks alone may stand between day, number and party; a line break inside or between them
  // would fail the match.
  EXPECT_THAT(text, AllOf(testing::ContainsRegex("24/09/2026 +CRV-000507 +Madina"),
                          testing::ContainsRegex("28/09/2026 +CPV-008888 +Madina")));
}

// Of the same books on the drawer's last day, the day-end report and the drawer's statement agree to the rupee.
TEST(CashBookDocuments, TheDayEndReportAndTheDrawersStatementPrintTheSameFigures) {
  auto drawer = std::make_shared<Account>();
  drawer->clientId = u"a-cash"_s;
  drawer->name = u"Cash Drawer"_s;
  drawer->openingBalance = 2'000;
  Records<Voucher> vouchers;
  const auto add = [&](const QString& type, Rupees amount, DateTime date) {
    auto made = std::make_shared<Voucher>(voucher(type));
    made->clientId = made->number = u"v-"_s + QString::number(vouchers.size());
    made->accountClientId = drawer->clientId;
    made->amount = amount;
    made->date = made->createdAt = date;
    vouchers.insert(vouchers.begin(), made);
  };
  // The receipt of the 6th belongs to the opening: 2,000 + 1,250 = 3,250. The 7th then adds 3,000
  // and takes 500, which leaves 5,750.
  add(voucher_type::receive, 1'250, DateTime::local(2025, 3, 6, 12));
  add(voucher_type::receive, 3'000, DateTime::local(2025, 3, 7, 11));
  add(voucher_type::payment, 500, DateTime::local(2025, 3, 7, 16));
  const AccountingState state({drawer}, vouchers, AccountingState::allTypes, {});
  const DayCloseSummary day = DayClosing::summarize(state.accounts(), DateTime::local(2025, 3, 7), state.vouchers());

  const std::string report = PdfReader(buildDayClosePdf(day, {}, {})).text().toStdString();
  const std::string statement =
      PdfReader(buildAccountStatementPdf(state, *drawer, {}, QDate(2025, 3, 7))).text().toStdString();
  EXPECT_THAT(report, AllOf(testing::ContainsRegex("Opening cash +PKR 3,250"),
                            testing::ContainsRegex("Expected in drawer +PKR 5,750")));
  EXPECT_THAT(statement, AllOf(HasSubstr("3,250"), testing::ContainsRegex("Closing balance +PKR 5,750")))
      << "the balance after the day before opens the day";
  EXPECT_EQ(state.balanceOf(*drawer), day.expected());
}

}  // namespace
}  // namespace kelvaro::documents
