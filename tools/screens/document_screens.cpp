/*
 * Fills made-up records with fixed dates and amounts, passes them to the document builders and
 * writes each result as a PDF. The helpers near the top each make one kind of input, most of them
 * starting from the same shop and from `phone`. `documentsToWrite` pairs file names with functions
 * that build the bytes, and `writeDocumentScreens` runs them one at a time, so no document is
 * built before its turn. The shop and phones are also handed out through `sampleShop` and
 * `samplePhone`, which lets other screens show the same data.
 */
#include "document_screens.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "data/models/saved_quotation.h"
#include "documents/builder/blocks.h"
#include "documents/ledger/customer_directory_document.h"
#include "documents/ledger/payment_announcements.h"
#include "documents/ledger/payment_receipt_document.h"
#include "documents/ledger/person_ledger_document.h"
#include "documents/ledger/person_pdf.h"
#include "documents/lists/list_document.h"
#include "documents/reports/custom_report_document.h"
#include "documents/reports/hub_export.h"
#include "documents/reports/period_report_document.h"
#include "documents/sales/formal_invoice_document.h"
#include "documents/sales/quotation_document.h"
#include "documents/sales/till_receipt_document.h"
#include "documents/stock/accessories_list_document.h"
#include "documents/stock/khata_list_document.h"
#include "documents/stock/phone_labels_document.h"
#include "documents/stock/price_list_document.h"
#include "documents/stock/product_labels_document.h"
#include "documents/stock/purchase_receipt_document.h"
#include "modules/sales/sales_returns.h"
#include "platform/text.h"

namespace kelvaro::screens {
namespace {

using namespace documents;

// A long right-to-left name, put in one row or heading of many samples so that mixed scripts and
// wrapping show up beside the short Latin names.
const QString urduName = u"محمد عبدالرحمٰن قریشی اینڈ سنز موبائل ہاؤس"_s;
const ShopBlock shop{.name = u"City Mobiles"_s,
                     .owner = u"Imran Qureshi"_s,
                     .phone = u"0300 1234567"_s,
                     .city = u"Lahore"_s,
                     .address = u"Shop 12, Hall Road"_s};
// A fixed text, not the clock, so that the printed stamp stays the same from run to run.
const QString stamp = u"Printed 09 Mar 2026, 04:07 PM"_s;

// The index decides everything that varies. For example, 7 gives model A17, a buy price of 40,700
// and the IMEI 356789012310007. Models repeat after 50 phones, but the IMEI differs for each
// index; it keeps its 15 digits for indexes from 0 to 89,999.
PhoneRecord phone(int i, const QString& buyer = u"Ali Raza"_s) {
  PhoneRecord record;
  record.clientId = u"phone-%1"_s.arg(i);
  record.brand = u"Samsung"_s;
  record.model = u"Galaxy A%1"_s.arg(10 + i % 50);
  record.imei = u"3567890123%1"_s.arg(10'000 + i, 5, 10, QChar(u'0'));
  record.ram = u"8GB"_s;
  record.storage = u"256GB"_s;
  record.buyDate = DateTime::local(2026, 3, 1);
  record.buyPrice = 40'000 + i * 100;
  record.retailPrice = 46'000 + i * 100;
  record.sellerName = u"Hafeez Traders"_s;
  // Indexes 1, 4, 7 and so on are sold; the others stay in stock and ignore `buyer`. Callers rely
  // on this: `i * 3 + 1` always gives a sold phone, and the price list takes 0, 2 and 3 to get
  // phones in stock.
  if (i % 3 == 1) {
    record.sellDate = DateTime::local(2026, 3, 5);
    // The sale price is fixed while the buy price climbs by 100 a phone, so both profits and
    // losses occur: phone 1 cost 40,100, phone 76 cost 47,600.
    record.sellPrice = 47'500;
    record.buyerName = buyer;
  }
  return record;
}

// Makes a bill that is always 10,000 short of paid. Three lines come to 45,000 + 1,500 + 45,000 =
// 91,500, of which 81,500 is paid in cash. Ask for at least one line, since with none the payment
// would be negative.
ReceiptContent receipt(int lines, const QString& customer) {
  ReceiptContent content{.shop = shop,
                         .number = u"INV-2026-0042"_s,
                         .date = u"09/03/2026"_s,
                         .customerLine = customerLine(customer, u"0301 7654321"_s)};
  for (int i = 0; i < lines; ++i) {
    // Even lines are a phone with its IMEI, odd lines three chargers without a detail. `amount`
    // must stay `quantity` times `unitPrice`, here 3 x 500 = 1,500, because the subtotal adds up
    // the amounts as given.
    content.lines.push_back({.name = i % 2 ? u"Charger 25W"_s : u"Samsung Galaxy A15"_s,
                             .detail = i % 2 ? std::nullopt : std::optional(u"IMEI 356789012345678  ·  8GB / 256GB"_s),
                             .amount = i % 2 ? 1'500 : 45'000,
                             .quantity = i % 2 ? 3 : 1,
                             .unitPrice = i % 2 ? 500 : 45'000});
    content.subTotal += content.lines.back().amount;
  }
  content.total = content.subTotal;
  content.payments = {{u"Cash"_s, content.total - 10'000}};
  content.paidAtSale = content.total - 10'000;
  const Rupees due = content.total - content.paidAtSale;
  content.settlement = settlementOf(due, due, 0);
  return content;
}

std::vector<StockLevel> accessories(int count) {
  std::vector<StockLevel> levels;
  for (int i = 0; i < count; ++i) {
    auto product = std::make_shared<Product>();
    product->name = i == 0 ? urduName : u"Accessory %1"_s.arg(i + 1);
    // Every fourth product, starting with the first, has no brand, so the list also shows rows
    // where that value is missing.
    product->brand = i % 4 ? OptionalText(u"Anker"_s) : std::nullopt;
    product->category = u"Chargers"_s;
    product->retailPrice = 2'500;
    product->costPrice = 1'800;
    product->reorderLevel = 5;
    // Quantities run from -1 to 7 and start again every nine products: the first has -1, the
    // second 0, the ninth 7. With a reorder level of 5 this gives negative, empty, low and
    // sufficient stock.
    levels.push_back({.product = std::move(product), .quantity = (i % 9) - 1});
  }
  return levels;
}

ListPdfContent list(int rows) {
  // The summary is worked out from the row count and must keep to the 15,000 that each row below
  // carries: 200 rows give 3,000,000, and no rows give a total of zero.
  ListPdfContent content{.columns = {{u"Party"_s, false, 2}, {u"Bank"_s, false, 1.5}, {u"Amount"_s, true, 1}},
                         .subtitle = u"All cheques  |  Newest on top"_s,
                         .summary = {{u"Cheques"_s, QString::number(rows)}, {u"Total"_s, pdfMoney(rows * 15'000)}},
                         .title = u"Cheques received"_s};
  for (int i = 0; i < rows; ++i)
    content.rows.push_back({i == 0 ? urduName : u"Party %1"_s.arg(i + 1), u"HBL"_s, pdfMoney(15'000)});
  return content;
}

// Phone 1 is used because it is a sold one, so the payment has a buyer to belong to. The 6,000
// paid here also fits the plan shown on the roll receipt.
PaymentEntry instalment() {
  auto sold = std::make_shared<PhoneRecord>(phone(1, urduName));
  auto paid = std::make_shared<InstallmentEntry>();
  paid->clientId = u"inst-9c1d"_s;
  paid->paymentDate = DateTime::local(2026, 3, 9);
  paid->amount = 6'000;
  return installmentPaymentEntry(sold, paid, u"Cash"_s);
}

// The pieces of the person documents on one page: the balance strip over a table with its totals.
QByteArray personStyle() {
  using person_pdf::cell;
  // The totals are fixed figures, not sums of the rows below. They go with the strip above the
  // table, which shows the same three: 94,500 less 62,000 leaves 32,500. Change them in both
  // places together.
  person_pdf::TableSpec spec{
      .headings = {u"Date"_s, u"Detail"_s, u"Debit"_s, u"Credit"_s, u"Balance"_s},
      .rightAligned = {2, 3, 4},
      .flex = {1.2, 3, 1.2, 1.2, 1.4},
      .totals = std::vector{cell({}), cell(u"Total"_s, false, person_pdf::brand),
                            cell(u"94,500"_s, false, person_pdf::debit), cell(u"62,000"_s, false, person_pdf::credit),
                            cell(person_pdf::balanceText(32'500), false, person_pdf::balanceColor(32'500))}};
  // Every third row is a debit of 31,500 and the rest are credits, with the balance carried from
  // row to row: 31,500, then 25,400 after a credit of 6,100, then 19,200 after 6,200.
  Rupees balance = 0;
  for (int i = 0; i < 12; ++i) {
    const Rupees debit = i % 3 ? 0 : 31'500;
    const Rupees credit = i % 3 ? 6'000 + i * 100 : 0;
    balance += debit - credit;
    spec.rows.push_back(
        {cell(u"%1/03/2026"_s.arg(i + 1, 2, 10, QChar(u'0'))), cell(i % 3 ? u"Installment"_s : urduName, i % 3 == 0),
         cell(debit ? pdfMoney(debit) : u"-"_s, false, debit ? std::optional(person_pdf::debit) : std::nullopt),
         cell(credit ? pdfMoney(credit) : u"-"_s, false, credit ? std::optional(person_pdf::credit) : std::nullopt),
         cell(person_pdf::balanceText(balance), true, person_pdf::balanceColor(balance))});
  }
  Document document(PageFormat::a4());
  // Blocks are added from the top of the page down: the strip, a gap, then the table.
  document.add(person_pdf::strip(32'500, u"Customer owes you - receivable"_s, 62'000, 94'500));
  document.add(spacer(14));
  document.add(person_pdf::table(spec));
  return document.toPdf();
}

/// A report of the hub as its builders lay one out: the daily report's ten columns and thirteen pairs, or the qist
/// register's dense sheet.
HubTable hubReport(bool dense, int rows) {
  // In both layouts the cells of a row and of the totals are matched to the columns by position,
  // so a column added, removed or moved needs the same change in every list of cells. An empty
  // `{}` holds the place of a blank cell.
  HubTableParts parts{.title = dense ? u"Qist register"_s : u"Daily report"_s,
                      .subtitle = dense ? u"As on 09/03/2026"_s : u"City Mobiles  ·  01/03/2026 - 09/03/2026"_s,
                      .dense = dense};
  if (dense) {
    parts.columns = {{.label = u"No."_s, .kind = HubKind::number, .width = 24},
                     {.label = u"Name"_s, .flex = 2.6},
                     {.label = u"Phone number"_s, .flex = 2.1},
                     {.label = u"Address"_s, .flex = 2.2},
                     {.label = u"Mobile model"_s, .flex = 2},
                     {.label = u"Total agreed amount"_s, .kind = HubKind::money, .flex = 1.65},
                     {.label = u"This month installment"_s, .kind = HubKind::money, .flex = 1.65},
                     {.label = u"Outstanding amount"_s, .kind = HubKind::money, .flex = 1.65},
                     {.label = u"Due date"_s, .kind = HubKind::date, .width = 52}};
    for (int i = 0; i < rows; ++i) {
      // The second row has the long name and every third row an empty address. Due days run from 5
      // to 24 and then repeat, which keeps them inside March for any number of rows.
      parts.rows.push_back({qint64{i + 1}, i == 1 ? urduName : u"Ali Raza"_s, u"0300 1234567"_s,
                            i % 3 == 0 ? QString() : u"House 12, Street 4, Saddar"_s, u"Samsung Galaxy A15"_s,
                            qint64{60'000}, qint64{5'000}, qint64{35'000 - i * 100},
                            DateTime::local(2026, 3, 5 + i % 20)});
    }
    // Agreed amounts and instalments are the same in every row, so a product gives their totals:
    // 40 rows make 2,400,000 and 200,000. The outstanding amount falls by 100 a row and its total
    // is left blank.
    parts.totals =
        HubTotals{.cells = {{}, u"Total"_s, {}, {}, {}, qint64{60'000} * rows, qint64{5'000} * rows, {}, {}}};
    parts.summary = {{u"Running plans"_s, QString::number(rows)}, {u"This month"_s, u"PKR 5,000"_s}};
    return HubTable(std::move(parts));
  }
  const QStringList labels{
      u"Date"_s,    u"Time"_s,   u"Type"_s,   u"Details"_s, u"Party"_s, u"Sale amount"_s, u"Purchase amount"_s,
      u"Expense"_s, u"Profit"_s, u"Sold by"_s};
  for (const QString& label : labels) {
    // The kind of a column follows from its heading, so rewording one can change how its cells are
    // treated. "Sale amount", "Purchase amount", "Expense" and "Profit" become money, "Date" a
    // date, and the rest text.
    const bool money = label.contains(u"amount"_s) || label == u"Expense"_s || label == u"Profit"_s;
    parts.columns.push_back({.label = label,
                             .kind = label == u"Date"_s ? HubKind::date
                                     : money            ? HubKind::money
                                                        : HubKind::text});
  }
  for (int i = 0; i < rows; ++i) {
    parts.rows.push_back({DateTime::local(2026, 3, 1 + i % 9),
                          u"2:10 PM"_s,
                          u"Sale"_s,
                          u"Samsung Galaxy A15 · 356789012345678"_s,
                          i == 1 ? urduName : u"Ali Raza"_s,
                          qint64{46'000},
                          {},
                          {},
                          qint64{6'000},
                          u"Bilal"_s});
  }
  // These products must follow the fixed 46,000 and 6,000 of each row: 200 rows give 9,200,000 in
  // sales and 1,200,000 in profit.
  parts.totals =
      HubTotals{.cells = {{}, {}, u"Total"_s, {}, {}, qint64{46'000} * rows, {}, {}, qint64{6'000} * rows, {}}};
  // Eleven pairs share one fixed amount that has nothing to do with the rows; the two counts added
  // after them bring the summary to thirteen.
  for (const QString& label : {u"Sales"_s, u"Phone sales"_s, u"Accessory sales"_s, u"Purchases"_s, u"Phone purchases"_s,
                               u"Accessory purchases"_s, u"PROFIT"_s, u"Phone profit"_s, u"Accessory profit"_s,
                               u"Expenses"_s, u"Net profit"_s}) {
    parts.summary.push_back({label, u"PKR 1,234,567"_s});
  }
  parts.summary.push_back({u"Items sold"_s, QString::number(rows)});
  parts.summary.push_back({u"Items bought"_s, u"0"_s});
  return HubTable(std::move(parts));
}

/// A customer with `phones` of the made-up phones sold to them, every third on qist, or a supplier of them.
LedgerPerson person(LedgerPersonType type, const QString& name, int phones) {
  LedgerPersonRecords records{.key = name.toLower(), .name = name, .phone = u"0301 7654321"_s, .type = type};
  for (int i = 0; i < phones; ++i) {
    // `i * 3 + 1` picks sold phones, so `name` is written as the buyer on each of them. The seller
    // is always the one set in `phone`, which is the name the supplier ledger is made for.
    auto record = std::make_shared<PhoneRecord>(phone(i * 3 + 1, name));
    // `phone` leaves the qist fields alone, so they are set here: phones 0, 3, 6 and so on are on
    // qist with 20,000 paid. Just the first has a guarantor, which shows a ledger with and without
    // one.
    record->isInstallment = i % 3 == 0;
    record->installmentPaid = record->isInstallment ? 20'000 : 0;
    record->guarantorName = i == 0 ? OptionalText(u"Bilal Ahmed"_s) : std::nullopt;
    records.phones.push_back(std::move(record));
  }
  return LedgerPerson(std::move(records), ReturnsInRecords());
}

std::vector<PaymentEntry> payments(int count, bool in) {
  std::vector<PaymentEntry> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back({.id = u"pay-%1"_s.arg(i),
                       .date = DateTime::local(2026, 3, 8 - i % 7),
                       .amount = 5'000 + i * 250,
                       .isIn = in != (i == 2),
                       .title = in ? u"Qist received"_s : u"Payment to supplier"_s,
                       .detail = u"Samsung Galaxy A%1"_s.arg(11 + i),
                       .methodLabel = u"Cash"_s,
                       .reference = u"CRV-%1"_s.arg(100 + i, 6, 10, QChar(u'0'))});
  }
  return entries;
}

PeriodReportContent periodReport(int sold) {
  PeriodReportContent content{.periodName = u"Last Year"_s, .expensesTotal = 0};
  for (int i = 0; i < sold; ++i) {
    auto record = std::make_shared<PhoneRecord>(phone(i * 3 + 1, i == 1 ? urduName : u"Ali Raza"_s));
    // `sold` takes a copy of the pointer before the move below, so a phone in both lists is one
    // shared record. Every second phone sold also counts as purchased.
    content.sold.push_back(record);
    if (i % 2 == 0) content.purchased.push_back(std::move(record));
  }
  // Expenses are added whatever the number of phones, and the total grows with them to 58,400. The
  // period report with no phones therefore still shows three expenses.
  for (const auto& [category, amount] : {std::pair{u"Rent"_s, 45'000}, {u"Electricity"_s, 12'500}, {u"Tea"_s, 900}}) {
    content.expenses.push_back(
        ExpenseEntry{u"e"_s, u"shop-1"_s, amount, category, {}, DateTime::local(2026, 3, 2), false});
    content.expensesTotal += amount;
  }
  return content;
}

// Each name becomes a file name and must be unique, or a later document would overwrite an earlier
// one. The functions run after this one has returned, so they may use the constants above or their
// own copies, but no reference to a local.
std::vector<std::pair<QString, std::function<QByteArray()>>> documentsToWrite() {
  std::vector<std::pair<QString, std::function<QByteArray()>>> all{
      {u"receipt"_s, [] { return buildRollReceipt(receipt(3, u"Ali Raza"_s)); }},
      {u"receipt-urdu"_s, [] { return buildRollReceipt(receipt(3, urduName)); }},
      {u"receipt-200"_s, [] { return buildRollReceipt(receipt(200, u"Ali Raza"_s)); }},
      {u"khata-list-200"_s,
       [] {
         std::vector<PhoneRecord> phones;
         // The long name goes to phone 1 because that is the first sold phone; phone 0 is in stock
         // and would drop the buyer.
         for (int i = 0; i < 200; ++i) phones.push_back(phone(i, i == 1 ? urduName : u"Ali Raza"_s));
         return buildKhataListPdf(phones, u"All phones"_s,
                                  {.shop = shop, .printedStamp = stamp, .showBuyPrices = true});
       }},
      {u"price-list"_s, [] { return buildPriceListPdf({phone(0), phone(2), phone(3)}, shop, QDate(2026, 3, 9)); }},
      {u"purchase-receipt"_s, [] { return buildPurchaseReceiptPdf(phone(0), shop, {}); }},
      {u"stock-card"_s,
       [] { return buildStockReceiptCardPdf(phone(0), shop.name, shop.phone, {}, QUrl(u"https://kelvaro.app"_s)); }},
      {u"quotation"_s,
       [] {
         SavedQuotation quotation;
         quotation.customerName = urduName;
         quotation.createdAt = DateTime::local(2026, 3, 9);
         const std::vector<SavedQuotationItem> items{
             {.kind = u"phone"_s, .brand = u"Samsung"_s, .model = u"Galaxy A15"_s, .price = 45'000}};
         // The total is set by hand and must match the items, which are passed beside the
         // quotation and not inside it.
         quotation.total = 45'000;
         return buildQuotationPdf(quotation, items, shop);
       }},
      {u"phone-labels"_s, [] { return buildPhoneLabelsPdf({phone(0), phone(1)}, {.shopName = true}, shop.name); }},
      {u"product-labels"_s,
       [] {
         Product item;
         item.name = u"Power Bank 20000"_s;
         item.brand = u"Anker"_s;
         item.barcode = u"4006381333931"_s;
         item.retailPrice = 12'500;
         // The copy keeps the brand and price but swaps the barcode for a SKU, so the sheet has
         // one label for each way of identifying a product.
         Product urdu = item;
         urdu.name = urduName;
         urdu.barcode.reset();
         urdu.sku = u"ACC-0042"_s;
         return buildProductLabelsPdf({item, urdu}, 1, {.shopName = true, .brand = true}, shop.name);
       }},
      {u"accessories-list-200"_s,
       [] { return buildAccessoriesListPdf(accessories(200), true, u"All accessories"_s, {shop, stamp}); }},
      {u"list-200"_s, [] { return buildListPdf(list(200), {shop, stamp}); }},
      {u"custom-report-60"_s,
       [] {
         ReportQuery query;
         query.name = u"Phones with their IMEI"_s;
         query.columns = {u"brand"_s,    u"model"_s,     u"imei"_s,   u"status"_s,
                          u"buyPrice"_s, u"sellPrice"_s, u"profit"_s, u"buyerName"_s};
         ReportInput input;
         // Of the 60 phones 20 are sold; the other 40 have no sale price or buyer, which shows how
         // the report fills those columns.
         for (int i = 0; i < 60; ++i) input.phones.push_back(std::make_shared<const PhoneRecord>(phone(i)));
         return buildCustomReportPdf(ReportEngine::run(query, input, true), shop, stamp);
       }},
      {u"custom-report-empty"_s,
       [] { return buildCustomReportPdf(ReportEngine::run(ReportQuery{}, {}, true), {}, stamp); }},
      {u"list-empty"_s, [] { return buildListPdf(list(0), {{}, stamp}); }},
      {u"person-style"_s, personStyle},
      {u"person-ledger-customer-urdu"_s,
       [] { return buildPersonLedgerPdf(person(LedgerPersonType::customer, urduName, 6), payments(8, true), shop); }},
      {u"person-ledger-supplier"_s,
       [] {
         return buildPersonLedgerPdf(person(LedgerPersonType::supplier, u"Hafeez Traders"_s, 40), payments(5, false),
                                     shop);
       }},
      {u"customer-directory-200"_s,
       [] {
         std::vector<LedgerPerson> people;
         for (int i = 0; i < 200; ++i) {
           // Customers have 0 to 3 phones in turn, so every fourth one, starting with the first,
           // has bought nothing. The long name goes to the second, who has one phone.
           people.push_back(person(LedgerPersonType::customer, i == 1 ? urduName : u"Customer %1"_s.arg(i), i % 4));
         }
         return buildCustomerDirectoryPdf(people, false, shop);
       }},
      {u"customer-directory-empty"_s, [] { return buildCustomerDirectoryPdf({}, false, {}); }},
      {u"period-report-200"_s, [] { return buildPeriodReportPdf(periodReport(200), {shop, stamp}); }},
      {u"period-report-empty"_s, [] { return buildPeriodReportPdf(periodReport(0), {{}, stamp}); }},
      {u"hub-daily-200"_s, [] { return buildHubPdf(hubReport(false, 200), shop.name); }},
      {u"hub-qist-register"_s, [] { return buildHubPdf(hubReport(true, 40), shop.name); }},
      {u"hub-empty"_s, [] { return buildHubPdf(hubReport(false, 0), shop.name); }},
      {u"payment-receipt"_s,
       [] {
         const PaymentEntry entry{.id = u"col-7f3a"_s,
                                  .date = DateTime::local(2026, 3, 9),
                                  .amount = 15'000,
                                  .kind = PaymentKind::collection,
                                  .title = u"Payment received"_s,
                                  .detail = u"March dues"_s,
                                  .methodLabel = u"Cash Drawer"_s};
         return buildPaymentReceiptPdf(entry, {.name = urduName, .phone = u"0301 7654321"_s, .balance = 32'500},
                                       paymentReceiptFormat(false), {.shop = shop});
       }},
      {u"payment-receipt-roll"_s,
       [] {
         // The figures agree with each other and with `instalment`: two payments of 6,000 make
         // 12,000 of 36,000, and 24,000 remains.
         const PlanPosition plan{
             .number = 2, .count = 6, .paidSoFar = 12'000, .planTotal = 36'000, .remaining = 24'000};
         return buildPaymentReceiptPdf(instalment(), {.name = urduName}, paymentReceiptFormat(true),
                                       {.shop = shop, .plan = plan});
       }},
  };
  for (const auto* style : {u"classic", u"modern", u"bold", u"minimal"}) {
    // `name` is captured by value below, because the loop variable is gone by the time the invoice
    // is built.
    const QString name = QString::fromUtf16(style);
    all.emplace_back(u"invoice-"_s + name,
                     [name] { return buildFormalInvoicePdf(receipt(4, urduName), {.style = name}); });
  }
  all.emplace_back(u"invoice-classic-200"_s,
                   [] { return buildFormalInvoicePdf(receipt(200, u"Ali Raza"_s), {.style = u"classic"_s}); });
  return all;
}

}  // namespace

// Refers to a constant set up when the program starts, so it must not be called from another
// file's static initialisers, which may run earlier.
const documents::ShopBlock& sampleShop() {
  return shop;
}
PhoneRecord samplePhone(int i) {
  return phone(i);
}

// Stops at the first file that cannot be opened or written and leaves the earlier ones in place.
// `folder` must already exist, since opening a file does not create it.
int writeDocumentScreens(const QString& folder) {
  int written = 0;
  for (const auto& [name, build] : documentsToWrite()) {
    const QString path = QDir(folder).filePath(name + u".pdf"_s);
    QFile file(path);
    // The file is opened, and any old content cleared, before the document is built; if it does
    // not open, the building is skipped.
    if (!file.open(QIODevice::WriteOnly) || file.write(build()) < 0) {
      std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(path));
      return -1;
    }
    std::printf("%s\n", qPrintable(path));
    ++written;
  }
  return written;
}

}  // namespace kelvaro::screens
