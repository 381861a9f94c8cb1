/*
 * Checks the rows and CSV text handed to an accountant, the quoting of CSV fields, and the sales
 * report for a period. Sales, purchases, expenses and vouchers are put into a shop fixture, and
 * AccountantExport turns those within a date window into rows that toCsv writes out. Once the cash
 * book is on, the reconciler posts vouchers for the same records, so the export has to avoid
 * listing the same money twice. The field and summary tests need no shop and work on plain values.
 */
#include "modules/reports/accountant_export.h"

#include <gmock/gmock.h>

#include "core/expenses/expense_list.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/reports/csv_field.h"
#include "modules/reports/period_summary.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

DateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime::local(2026, month, day, hour, minute, second);
}

/// The rows as "type reference credit/debit" for short comparisons.
std::vector<QString> summaryOf(const std::vector<AccountantExportRow>& rows) {
  // Credit stands before debit here, the reverse of the CSV columns. Notes are added when there
  // are some, as in "Sale Samsung A25 40000/0 Qist sale".
  std::vector<QString> lines;
  for (const auto& row : rows) {
    lines.push_back(row.type + u' ' + row.reference + u' ' + QString::number(row.credit) + u'/' +
                    QString::number(row.debit) + (row.notes.isEmpty() ? QString() : u' ' + row.notes));
  }
  return lines;
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class AccountantCsv : public testing::Test {
protected:
  // The window ends at the clock's 10:00 by default, so records made at 09:00 the same day fall
  // inside it.
  std::vector<AccountantExportRow> rows(DateTime from = at(3, 1), DateTime to = Clock::now()) {
    return AccountantExport::rowsOf(shop.dovra, expenses, records.shopId, from, to);
  }
  // Turns the cash book on from 1 March and posts vouchers for what is stored at that moment.
  // Records changed afterwards keep the vouchers they had, since nothing runs the reconciler
  // again.
  void postCashBook() {
    CashBookSettings(shop.dovra).enable(records.shopId, at(3, 1));
    CashBookReconciler(shop.dovra, expenses, returns, records.shopId).reconcile(&sync);
  }

  // Must stay the first member: the ones below are built from it, and members are initialised in
  // the order they are declared.
  test::ShopFixture shop;
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  test::RecordingSync sync;
};

TEST_F(AccountantCsv, WithTheCashBookOnEachMovementOfMoneyIsWrittenOnce) {
  const DateTime morning = at(3, 9, 9);
  const QString cash = records.buyPhone({.price = 20'000, .bought = morning, .model = u"A15"_s});
  records.sellPhone(cash, {.price = 25'000, .sold = morning});
  const QString qist = records.buyPhone({.price = 30'000, .bought = morning, .model = u"A25"_s});
  // A sale on instalments is exported once at its full price of 40,000, so the two instalments of
  // 5,000 must not appear as rows of their own.
  records.sellPhone(qist, {.price = 40'000, .sold = morning, .qist = true});
  records.instalment(qist, 5'000, morning);
  records.instalment(qist, 5'000, morning);
  records.expense(1'200, u"Tea"_s, std::nullopt, morning);
  const QString onInvoice = records.buyPhone({.price = 50'000, .bought = morning, .model = u"S24"_s});
  records.sellPhone(onInvoice, {.price = 60'000, .sold = morning});
  const QString product = records.product(u"Case"_s);
  // Two cases at 500 make 1,000 of accessories, which with the phone at 60,000 gives the invoice
  // total of 61,000.
  records.movement({.product = product, .quantity = -2, .unitPrice = 500, .bill = u"bill-1"_s, .date = morning});
  const QString invoice = records.invoice({.phones = {onInvoice},
                                           .payments = {{u"cash"_s, 61'000}},
                                           .date = morning,
                                           .bill = u"bill-1"_s,
                                           .total = 61'000});
  shop.box(boxes::invoices).update(invoice, [](Invoice& bill) { bill.accessoriesTotal = 1'000; });
  const QString accessories = u"Sale "_s + shop.box(boxes::invoices).get(invoice)->number + u" 1000/0"_s;
  // A voucher written by hand, not posted by the cash book, so it belongs in the export whether
  // the cash book is on or off.
  test::ShopRecords(shop).voucher(
      {.amount = 3'000, .date = morning, .party = u"Sana"_s, .number = u"CRV-000900"_s, .shopId = records.shopId});

  // Taken before the vouchers are posted; at the end it serves as the expectation, with one row
  // added.
  const std::vector<QString> withoutCashBook = summaryOf(rows());
  postCashBook();
  // The handwritten voucher accounts for one, so more than one proves that the reconciler posted
  // something. Without this the test could pass with nothing to leave out.
  ASSERT_GT(shop.box(boxes::vouchers).length(), 1) << "the cash book has posted its vouchers";

  // The phones, the expense and the invoice all have posted vouchers by now. Each still gives one
  // row, and the invoice's 61,000 is split into 60,000 for the phone and 1,000 for accessories.
  EXPECT_THAT(summaryOf(rows()),
              testing::UnorderedElementsAre(u"Sale Samsung A15 25000/0"_s, u"Purchase Samsung A15 0/20000"_s,
                                            u"Sale Samsung A25 40000/0 Qist sale"_s, u"Purchase Samsung A25 0/30000"_s,
                                            u"Expense Tea 0/1200"_s, u"Sale Samsung S24 60000/0"_s,
                                            u"Purchase Samsung S24 0/50000"_s, accessories,
                                            u"Voucher (Receive) CRV-000900 3000/0"_s));
  // Without the cash book, the accessories on the phone's invoice are what only its vouchers carry.
  std::vector<QString> expected = withoutCashBook;
  expected.push_back(accessories);
  EXPECT_THAT(summaryOf(rows()), testing::UnorderedElementsAreArray(expected));
}

TEST_F(AccountantCsv, AnInvoiceOfAccessoriesAloneKeepsItsVouchersAndACancelledOneHasNoSale) {
  const DateTime morning = at(3, 9, 9);
  // No phone on this invoice, so there is no phone sale to stand for its 800 and the posted
  // voucher has to be kept.
  const QString kept = records.invoice({.payments = {{u"cash"_s, 800}}, .date = morning, .total = 800});
  // Bought and sold in February, outside the default window, so the phone adds no rows and
  // anything extra would come from the cancelled invoice.
  const QString phone = records.buyPhone({.price = 10'000, .bought = at(2, 1)});
  records.sellPhone(phone, {.price = 12'000, .sold = at(2, 2)});
  const QString cancelled =
      records.invoice({.phones = {phone}, .payments = {{u"cash"_s, 12'500}}, .date = morning, .total = 12'500});
  shop.box(boxes::invoices).update(cancelled, [](Invoice& bill) { bill.accessoriesTotal = 500; });
  postCashBook();
  // Cancelled after posting, so its vouchers are still in the box and the export itself has to
  // leave them out.
  shop.box(boxes::invoices).update(cancelled, [](Invoice& bill) { bill.isCancelled = true; });

  std::vector<QString> types;
  for (const auto& row : rows()) types.push_back(row.type + u' ' + QString::number(row.credit));
  EXPECT_THAT(types, ElementsAre(u"Voucher (Receive) 800"_s)) << kept.toStdString();
}

TEST_F(AccountantCsv, TheWindowHoldsBothEndsAndNothingOutside) {
  test::ShopRecords put(shop);
  const auto voucher = [&](const QString& number, DateTime date) {
    put.voucher({.amount = 100, .date = date, .number = number, .shopId = records.shopId});
  };
  // One second before the window opens; "after" below lies one second past its end.
  voucher(u"before"_s, at(2, 28, 23, 59, 59));
  voucher(u"first"_s, at(3, 1));
  voucher(u"last"_s, at(3, 15, 23, 59, 59));
  voucher(u"after"_s, at(3, 16));
  // Well inside the window, so its absence is due to the deleted flag and not the date.
  put.voucher({.amount = 100, .date = at(3, 5), .number = u"cancelled"_s, .deleted = true, .shopId = records.shopId});
  std::vector<QString> numbers;
  for (const auto& row : rows(at(3, 1), at(3, 15, 23, 59, 59))) numbers.push_back(row.reference);
  EXPECT_THAT(numbers, ElementsAre(u"first"_s, u"last"_s));
}

TEST_F(AccountantCsv, TextsFromOutsideComeBackAsTextInTheirOwnRows) {
  const std::vector<AccountantExportRow> rows{{.date = at(3, 2, 11),
                                               .type = u"Sale"_s,
                                               .reference = u"Samsung A15 IMEI 1234"_s,
                                               .partyName = u"=HYPERLINK(\"http://x\",\"pay\")"_s,
                                               .partyPhone = u"+92 300-1234567"_s,
                                               .credit = 25'000},
                                              {.date = at(3, 3),
                                               .type = u"Voucher (Payment)"_s,
                                               .reference = u"CPV-000001 — Cash"_s,
                                               .partyName = u"Ali, Raza"_s,
                                               .debit = 700,
                                               .notes = u"tea\rsugar"_s}};
  // A zero amount becomes an empty cell. The party name starting with "=" gets an apostrophe in
  // front, and because it holds quotes and a comma it is also quoted, with the inner quotes
  // doubled. The phone number keeps its leading plus.
  EXPECT_EQ(
      AccountantExport::toCsv(rows),
      u"Date,Type,Reference,Party Name,Party Phone,Debit (PKR),Credit (PKR),Notes\n"
      "2026-03-02,Sale,Samsung A15 IMEI 1234,\"'=HYPERLINK(\"\"http://x\"\",\"\"pay\"\")\",+92 300-1234567,,25000,\n"
      "2026-03-03,Voucher (Payment),CPV-000001 — Cash,\"Ali, Raza\",,700,,\"tea\rsugar\"\n"_s);
  EXPECT_EQ(AccountantExport::toCsv({}),
            u"Date,Type,Reference,Party Name,Party Phone,Debit (PKR),Credit (PKR),Notes\n"_s);
}

TEST(CsvField, GuardsWhatASpreadsheetWouldRunAndQuotesWhatWouldSplitARow) {
  struct Case {
    const char16_t* in;
    const char16_t* text;
  };
  // The first character decides on the apostrophe, so "a=b" stays as it is, and a plus followed by
  // a phone number is let through while "+cmd" is not. Quotes are a separate step: a leading tab
  // gets the apostrophe alone, a leading carriage return gets both.
  for (const auto& [in, out] :
       {Case{u"=1+2", u"'=1+2"}, Case{u"@SUM(A1)", u"'@SUM(A1)"}, Case{u"-2+3", u"'-2+3"}, Case{u"+cmd", u"'+cmd"},
        Case{u"\tx", u"'\tx"}, Case{u"\rx", u"\"'\rx\""}, Case{u"+92 300 1234567", u"+92 300 1234567"},
        Case{u"0300-1234567", u"0300-1234567"}, Case{u"a=b", u"a=b"}, Case{u"say \"hi\"", u"\"say \"\"hi\"\"\""},
        Case{u"line\nbreak", u"\"line\nbreak\""}, Case{u"", u""}}) {
    EXPECT_EQ(csv_field::text(QString::fromUtf16(in)), QString::fromUtf16(out)) << QString::fromUtf16(in).toStdString();
  }
  // quoted() adds the quotes even where text() would not, and still puts in the apostrophe.
  EXPECT_EQ(csv_field::quoted(u"=A1"_s), u"\"'=A1\""_s);
  EXPECT_EQ(csv_field::quoted(QString()), u"\"\""_s);
  // A negative amount passes through plain() without an apostrophe, so it can still be read as a
  // number.
  EXPECT_EQ(csv_field::plain(u"-500"_s), u"-500"_s);
}

TEST(PeriodSummary, AverageProfitRoundsHalvesAwayFromZero) {
  struct Case {
    Rupees gross;
    qint64 phones;
    Rupees average;
  };
  // 1,001 over 2 is 500.5 and becomes 501; the same loss becomes -501, not -500. No phones gives 0
  // instead of a division by zero.
  for (const auto& [gross, phones, average] :
       {Case{1'000, 3, 333}, Case{1'001, 2, 501}, Case{-1'001, 2, -501}, Case{-1'000, 3, -333}, Case{500, 0, 0}}) {
    EXPECT_EQ(averageProfit(gross, phones), average) << gross << " over " << phones;
  }
}

TEST(PeriodSummary, TheCsvStatesTheMoneyAndUnitsThenEachPhoneSold) {
  auto phone = std::make_shared<PhoneRecord>();
  phone->brand = u"Samsung"_s;
  phone->model = u"A15, 8GB"_s;
  phone->imei = u"3512"_s;
  phone->buyDate = at(3, 1, 9);
  phone->buyPrice = 20'000;
  phone->sellDate = at(3, 8, 15);
  phone->sellPrice = 21'001;
  phone->buyerName = u"Ali \"Bhai\""_s;
  phone->paymentMethod = u"cash"_s;
  phone->hasCharger = true;
  // A full copy, so the two phones differ only in the missing sale price and the buyer's name.
  auto unpriced = std::make_shared<PhoneRecord>(*phone);
  unpriced->sellPrice.reset();
  unpriced->buyerName = u"=cmd"_s;

  const QString csv = periodSummaryCsv({phone, unpriced}, 300, u"Last Week"_s, at(3, 9, 10, 4, 5));
  // Revenue is 21,001, as the unpriced phone adds nothing, while both purchases count towards the
  // cost of 40,000. That leaves -18,999, then -19,299 after the 300 of expenses. The average is
  // -9,499.5, rounded away from zero to -9,500.
  EXPECT_EQ(csv.section(u'\n', 0, 17),
            u"Kelvaro - Sales Report\nPeriod,Last Week\nGenerated,2026-03-09 10:04:05\n\nSUMMARY\n"
            "Metric,Value (PKR)\nTotal Revenue,21001\nTotal Cost,40000\nGross Profit,-18999\nExpenses,300\n"
            "Net Profit (after expenses),-19299\nAvg Profit Per Phone,-9500\n\nUNITS\nMetric,Count\nPhones Sold,2\n\n"
            "SOLD PHONES DETAIL"_s);
  // Texts are always quoted here, while prices and the Yes/No columns are not. The 1001 is the
  // phone's own profit, 21,001 less 20,000.
  EXPECT_THAT(
      csv.toStdString(),
      HasSubstr("\"Samsung\",\"A15, 8GB\",\"3512\",\"Good\",\"\",\"\",\"2026-03-01\",\"2026-03-08\",20000,21001,"
                "1001,\"Ali \"\"Bhai\"\"\",\"\",\"\",\"Cash\",Yes,No,No,\"\"\n"));
  // Without a sale price, both price and profit are written as 0. The row does not show a loss of
  // 20,000, although the summary above counts that cost.
  EXPECT_THAT(csv.toStdString(), HasSubstr(",20000,0,0,\"'=cmd\","));
  EXPECT_TRUE(csv.endsWith(u"\"\"\n"_s));

  const QString empty = periodSummaryCsv({}, 0, u"Today"_s, at(3, 9));
  // With no phones the report stops after the units, without a heading for the details.
  EXPECT_TRUE(empty.endsWith(u"Phones Sold,0\n\n"_s));
  EXPECT_THAT(empty.toStdString(), HasSubstr("Avg Profit Per Phone,0\n"));
}

}  // namespace
}  // namespace kelvaro
