/*
 * Lays out the printed statement of one customer or supplier as a single column of blocks and
 * turns it into PDF bytes. personLedgerRequest fixes the person, title and file name and hands
 * over a builder; running it looks up the history and the signed-in shop and passes them to the
 * overload that does the layout. That overload sorts the phones once and shares the list between
 * the period line, the phones table and the qist plans. The helpers keep no state and return
 * finished blocks or texts. Customers and suppliers share the frame but differ in headings, tables
 * and the direction of payment that counts as usual.
 */
#include "documents/ledger/person_ledger_document.h"

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/document.h"
#include "documents/ledger/person_pdf.h"
#include "documents/shared/current_shop.h"
#include "l10n/app_trans.h"
#include "modules/ledger/supplier_statement.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;
using person_pdf::cell;
using person_pdf::Cell;

namespace {

// Gives the grouped digits alone. Callers that want the currency put "PKR " in front, while table
// cells leave it out.
QString amount(Rupees value) {
  return PkrFormatter::grouped(value);
}

// Also goes into the file name, where cleanFileName has to deal with the slashes of dd/MM/yyyy.
QString day(DateTime date) {
  return DateFormatter::toDisplay(date);
}

BlockPtr heading(const QString& title) {
  return text(title, {.size = 10, .bold = true, .color = person_pdf::brand});
}

// The label takes all the width the value leaves, so the values of stacked rows end at the same
// right edge.
BlockPtr summaryRow(const QString& label, const QString& value) {
  return row({{text(label, {.size = 8.5, .color = person_pdf::grey}), Width::weight(1)},
              {text(value, {.size = 8.5, .align = Qt::AlignRight}), Width::content()}},
             {.gap = 8});
}

QString phoneName(const PhoneRecord& phone) {
  return phone.brand + u' ' + phone.model;
}

/// Newest first: a customer's phones by their sale, or their purchase when unsold; a supplier's by their purchase.
Records<PhoneRecord> sortedPhones(const LedgerPerson& person) {
  Records<PhoneRecord> phones = person.records().phones;
  const bool supplier = person.isSupplier();
  const auto dateOf = [supplier](const PhoneRecord& phone) {
    return supplier ? phone.buyDate : phone.sellDate.value_or(phone.buyDate);
  };
  // Phones with equal dates keep the order of the records, so those bought on one day print in the
  // same order each time.
  stableSort(phones, [&](const auto& a, const auto& b) { return dateOf(*a) > dateOf(*b); });
  return phones;
}

/// From the earliest to the latest date of the person's phones and payments; empty when there is none.
QString periodOf(const Records<PhoneRecord>& phones, const std::vector<PaymentEntry>& history) {
  std::optional<DateTime> first;
  std::optional<DateTime> last;
  // Widens the span by one date. The first date taken sets both ends, so `last` is set whenever
  // `first` is and the return below needs to test only `first`.
  const auto take = [&](DateTime date) {
    if (!first || date < *first) first = date;
    if (!last || date > *last) last = date;
  };
  for (const auto& phone : phones) {
    // Both dates of a phone count, for customers too: bought on 2 March, sold on 10 March and last
    // paid for on 15 April gives 2 March to 15 April.
    take(phone->buyDate);
    if (phone->sellDate) take(*phone->sellDate);
  }
  for (const PaymentEntry& entry : history) take(entry.date);
  return first ? DateFormatter::range(*first, *last) : QString();
}

// Finds the undone sale of a phone that has no sale date now. A phone with a sale date gives null
// even if an earlier sale of it was reversed, because its present sale is the one to print. Of
// several reversals of one phone, the first in the records wins. The pointer is not owning: use it
// only while the person's records live.
const SaleReversal* reversalOf(const LedgerPerson& person, const PhoneRecord& phone) {
  if (phone.sellDate) return nullptr;
  for (const auto& reversal : person.records().reversals) {
    if (reversal->phoneClientId == phone.clientId) return reversal.get();
  }
  return nullptr;
}

// The title is put in capitals after translation, so it does not depend on how the translated text
// is typed.
BlockPtr headerBand(const ShopBlock& shop, bool supplier) {
  const QString title = supplier ? "supplierStatementCaps"_tr : "customerStatementCaps"_tr;
  return shopBand({.name = shop.name,
                   .nameSize = 13,
                   .details = {joinedDetails({shop.owner, shop.address}), joinedDetails({shop.phone, shop.city})},
                   .title = title.toUpper(),
                   .titleSize = 10,
                   .titleLines = {DateFormatter::printed()},
                   .detailSize = 8,
                   .fill = person_pdf::brand,
                   .radius = 8,
                   .padding = 12});
}

// The side's label takes the leftover width, which pushes the phone number to the right edge; a
// person without a number gets no item for it. Bottom alignment sets the smaller texts level with
// the foot of the 12 pt name.
BlockPtr nameRow(const LedgerPerson& person) {
  const QString side = person.isSupplier() ? "Supplier"_tr : "Customer"_tr;
  std::vector<RowItem> items{
      {text(person.name(), {.size = 12, .bold = true}), Width::content()},
      {text(side.toUpper(), {.size = 7.5, .bold = true, .color = person_pdf::grey}), Width::weight(1)}};
  const QString phone = person.phone().value_or(QString());
  if (!phone.isEmpty()) items.push_back({text(phone, {.size = 9, .align = Qt::AlignRight}), Width::content()});
  return row(std::move(items), {.gap = 8, .align = Qt::AlignBottom});
}

// The figures come from the person's own records and totals, not from adding up the tables printed
// below.
BlockPtr summaryBox(const LedgerPerson& person) {
  const bool supplier = person.isSupplier();
  return box(
      column({summaryRow("Total Transactions"_tr, QString::number(person.records().phones.size())),
              summaryRow(supplier ? "Total Purchased"_tr : "Total Sold"_tr, u"PKR "_s + amount(person.totalAmount())),
              summaryRow(supplier ? "paidColumn"_tr : "Received"_tr, u"PKR "_s + amount(person.totalPaid()))},
             4),
      {.padding = QMarginsF(10, 8, 10, 8), .fill = person_pdf::light, .radius = 6});
}

BlockPtr phonesTable(const LedgerPerson& person, const Records<PhoneRecord>& phones) {
  const bool supplier = person.isSupplier();
  person_pdf::TableSpec spec{
      .headings = {"phoneColumn"_tr, "IMEI"_tr, supplier ? "date"_tr : "Sold On"_tr,
                   supplier ? "Buy Price"_tr : "Sell Price"_tr, supplier ? "Status"_tr : "Payment"_tr},
      .rightAligned = {3},
      .flex = {3.2, 2.6, 1.6, 1.6, 1.5}};
  spec.rows.reserve(phones.size());
  for (const auto& phone : phones) {
    // A supplier's row is about the purchase: its date and price, then whether the phone is still
    // in stock, judged by the sale date alone.
    if (supplier) {
      spec.rows.push_back({cell(phoneName(*phone)), cell(phone->imei), cell(day(phone->buyDate)),
                           cell(amount(phone->buyPrice)),
                           phone->sellDate ? cell("Sold"_tr, false, person_pdf::grey)
                                           : cell("In Stock"_tr, false, person_pdf::credit)});
      continue;
    }
    const SaleReversal* reversal = reversalOf(person, *phone);
    // Date and price fall back separately: first the phone's own sale, then the reversed sale,
    // then the purchase date or 0. A phone returned on 8 May after a sale at 45,000, with its sale
    // date and sell price now empty, prints 8 May, 45,000 and "Returned".
    const DateTime soldOn = phone->sellDate ? *phone->sellDate : reversal ? reversal->reversedAt : phone->buyDate;
    const Rupees price = phone->sellPrice ? *phone->sellPrice : reversal ? reversal->salePrice : 0;
    Cell payment = reversal ? cell("Returned"_tr, false, person_pdf::debit)
                            : cell(phone->paymentMethod ? paymentMethodLabel(*phone->paymentMethod) : QString());
    spec.rows.push_back(
        {cell(phoneName(*phone)), cell(phone->imei), cell(day(soldOn)), cell(amount(price)), std::move(payment)});
  }
  return person_pdf::table(spec);
}

/// The customer's phones sold on qist; none when there is none.
BlockPtr qistTable(const Records<PhoneRecord>& phones) {
  person_pdf::TableSpec spec{.headings = {"phoneColumn"_tr, "Sold on"_tr, "Plan total"_tr, "paidColumn"_tr,
                                          "Remaining"_tr, "Guarantor (Zamin)"_tr},
                             .rightAligned = {2, 3, 4},
                             .flex = {2.6, 1.5, 1.5, 1.5, 1.6, 3.0}};
  for (const auto& phone : phones) {
    // A phone whose sale was undone has no sale date, so its plan drops out here.
    if (!phone->sellDate || !phone->isInstallment) continue;
    const Rupees total = phone->installmentTotal.value_or(phone->sellPrice.value_or(0));
    // The remainder is measured against the sell price, whatever the plan's total says.
    const Rupees remaining = phone->sellPrice ? *phone->sellPrice - phone->installmentPaid : 0;
    const QString guarantor = phone->guarantorName.value_or(QString()).trimmed();
    const QString guarantorPhone = phone->guarantorPhone.value_or(QString());
    // A remainder of 0 or less prints the paid label in place of an amount. With a sell price of
    // 50,000, a plan total of 60,000 and 20,000 paid, the row shows 60,000, 20,000 and 30,000.
    spec.rows.push_back(
        {cell(phoneName(*phone)), cell(day(*phone->sellDate)), cell(amount(total)),
         cell(amount(phone->installmentPaid), false, person_pdf::credit),
         remaining >= 1 ? cell(amount(remaining), true, person_pdf::debit)
                        : cell("paidColumn"_tr, true, person_pdf::credit),
         cell(guarantor.isEmpty() ? u"-"_s
                                  : guarantor + (guarantorPhone.isEmpty() ? QString() : u"  ·  "_s + guarantorPhone))});
  }
  // Null tells buildPersonLedgerPdf to leave out the heading together with the table.
  if (spec.rows.empty()) return nullptr;
  return column({heading("Qist plans"_tr), person_pdf::table(spec)}, 6);
}

BlockPtr statementTable(const LedgerPerson& supplier) {
  person_pdf::TableSpec spec{
      .headings = {"date"_tr, "Description"_tr, "Purchased"_tr, "paidColumn"_tr, "balanceColumn"_tr},
      .rightAligned = {2, 3, 4},
      .flex = {1.5, 4.2, 1.6, 1.6, 1.8}};
  for (const StatementLine& line : SupplierStatement::build(supplier)) {
    // The colours read the sign the other way round from the balance strip: above 0 is printed in
    // the green of what the shop owes, below 0 in red and in parentheses, so -1,500 reads (1,500).
    Cell balance = line.balance < 0   ? cell(u'(' + amount(-line.balance) + u')', true, person_pdf::debit)
                   : line.balance > 0 ? cell(amount(line.balance), true, person_pdf::credit)
                                      : cell(amount(0), true, person_pdf::grey);
    // The "Purchased" column holds the line's debit and the paid column its credit; a side that is
    // 0 prints "-" so that the filled one stands out.
    spec.rows.push_back(
        {cell(day(line.date)), cell(line.detail.isEmpty() ? line.title : line.title + u"  ·  "_s + line.detail),
         line.debit != 0 ? cell(amount(line.debit), false, person_pdf::credit) : cell(u"-"_s),
         line.credit != 0 ? cell(amount(line.credit), false, person_pdf::debit) : cell(u"-"_s), std::move(balance)});
  }
  return column({heading("Statement"_tr), person_pdf::table(spec)}, 6);
}

BlockPtr historyTable(const LedgerPerson& person, const std::vector<PaymentEntry>& history) {
  // Money in is the usual direction for a customer, money out for a supplier. An entry going the
  // other way, such as 2,000 paid back to a customer, prints as (2,000) in red.
  const bool usualIn = person.isCustomer();
  person_pdf::TableSpec spec{.headings = {"date"_tr, "For"_tr, "Paid by"_tr, "Reference"_tr, "amount"_tr},
                             .rightAligned = {4},
                             .flex = {1.5, 3.4, 1.6, 1.8, 1.5}};
  for (const PaymentEntry& entry : history) {
    // The program's own titles come already translated, and a phone's name stays as typed.
    const QString detail = entry.detail.value_or(QString());
    spec.rows.push_back({cell(day(entry.date)),
                         cell(detail.isEmpty() ? entry.title : entry.title + u"  ·  "_s + detail),
                         cell(entry.methodLabel.value_or(QString())), cell(entry.reference.value_or(QString())),
                         entry.isIn == usualIn ? cell(amount(entry.amount), true, person_pdf::credit)
                                               : cell(u'(' + amount(entry.amount) + u')', true, person_pdf::debit)});
  }
  // The total follows the usual direction as well: totalIn for a customer, totalOut for a
  // supplier.
  const QString total = usualIn ? "Collected"_tr + u": PKR "_s + amount(PaymentHistory::totalIn(history))
                                : "Paid to supplier"_tr + u": PKR "_s + amount(PaymentHistory::totalOut(history));
  return column({heading("Payment history"_tr), person_pdf::table(spec),
                 text(total, {.size = 8.5, .bold = true, .color = person_pdf::credit, .align = Qt::AlignRight})},
                6);
}

}  // namespace

// The side is written in English whatever the language of the app. The date comes from the clock
// at each call, so the same person gets another name on another day.
QString personLedgerFileName(const LedgerPerson& person) {
  const QString side = person.isSupplier() ? u"Supplier"_s : u"Customer"_s;
  return cleanFileName(u"Kelvaro_"_s + side + u'_' + person.name() + u'_' + day(Clock::now()) + u".pdf"_s);
}

// Gathers the parts in print order and adds them as one column with a gap of 12. A part that does
// not apply is not pushed at all, so it leaves no double gap behind.
QByteArray buildPersonLedgerPdf(const LedgerPerson& person, const std::vector<PaymentEntry>& history,
                                const ShopBlock& shop) {
  const bool supplier = person.isSupplier();
  const Records<PhoneRecord> phones = sortedPhones(person);

  std::vector<BlockPtr> parts{headerBand(shop, supplier), nameRow(person)};
  const QString period = periodOf(phones, history);
  if (!period.isEmpty()) {
    // These two pieces are written as they stand, in every language.
    parts.push_back(text(u"Period: "_s + period + u"   |   Balance as on "_s + DateFormatter::toFull(Clock::now()),
                         {.size = 8, .color = person_pdf::grey}));
  }
  // strip takes the credit before the debit although it draws the debit box first. Both are
  // Rupees, so swapped arguments would still compile and print each amount under the other's
  // label.
  parts.push_back(
      person_pdf::strip(person.balance(), person_pdf::balanceWords(person), person.credit(), person.debit()));
  parts.push_back(summaryBox(person));
  parts.push_back(column({heading(supplier ? "Purchases"_tr : "Sales"_tr), phonesTable(person, phones)}, 6));
  // A supplier gets the running statement even when it has no lines; a customer gets the plans
  // only when qistTable returns a block.
  if (supplier) {
    parts.push_back(statementTable(person));
  } else if (BlockPtr plans = qistTable(phones)) {
    parts.push_back(std::move(plans));
  }
  if (!history.empty()) parts.push_back(historyTable(person, history));

  Document document(person_pdf::pageFormat());
  document.setTitle(person.name() + u" — "_s + "Statement"_tr);
  document.add(column(std::move(parts), 12));
  // Handed over as a function, since its text depends on the page number and the page count.
  document.setFooter(person_pdf::footer);
  return document.toPdf();
}

QByteArray buildPersonLedgerPdf(const LedgerPerson& person, const PaymentHistory& history) {
  return buildPersonLedgerPdf(person, history.forPerson(person), currentShopBlock());
}

// The title and file name are worked out first because the person is then moved into the builder.
// The builder captures the person and the history by value, so it can run after this function has
// returned.
DocumentRequest personLedgerRequest(LedgerPerson person, PaymentHistory history) {
  QString title = person.name() + u" — "_s + "Statement"_tr;
  QString fileName = personLedgerFileName(person);
  return {.title = std::move(title),
          .fileName = std::move(fileName),
          .format = person_pdf::pageFormat(),
          .builder = [person = std::move(person), history] { return buildPersonLedgerPdf(person, history); }};
}

// Not a coroutine itself: the request is made from `person` and `history` during the call, and the
// task returned is the opener's own.
QCoro::Task<> openPersonLedgerPdf(DocumentOpener open, const LedgerPerson& person, const PaymentHistory& history) {
  return open(personLedgerRequest(person, history));
}

}  // namespace kelvaro::documents
