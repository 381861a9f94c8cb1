/*
 * Builds the customer directory PDF and the request that opens it. The request keeps the people
 * and builds later: its builder reads the current shop and passes both to the build function. That
 * function orders pointers to the people, adds their figures up once, and stacks the shop band,
 * the balance strip, the chips, the table and the legend in one column. The strip, the chips and
 * the totals row share those sums, so they agree with one another.
 */
#include "documents/ledger/customer_directory_document.h"

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/document.h"
#include "documents/ledger/person_pdf.h"
#include "documents/shared/current_shop.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;
using person_pdf::cell;

namespace {

QString amount(Rupees value) {
  return PkrFormatter::grouped(value);
}

// Debits and credits are added up apart; whoever needs the net takes debit less credit.
struct Sums {
  qint64 people = 0;
  qint64 deals = 0;
  Rupees total = 0;
  Rupees debit = 0;
  Rupees credit = 0;
};

// One pass over the people, whose order does not matter here. A deal is one phone in a person's
// records, so a person with three phones adds 1 to `people` and 3 to `deals`. An empty list gives
// zeros throughout.
Sums sumsOf(const std::vector<const LedgerPerson*>& people) {
  Sums sums{.people = qint64(people.size())};
  for (const LedgerPerson* person : people) {
    sums.deals += qint64(person->records().phones.size());
    sums.total += person->totalAmount();
    sums.debit += person->debit();
    sums.credit += person->credit();
  }
  return sums;
}

// The value stands above its label, both centred, 2 pt apart.
BlockPtr summaryChip(const QString& label, const QString& value) {
  return column({text(value, {.size = 11, .bold = true, .align = Qt::AlignHCenter}),
                 text(label, {.size = 7.5, .color = person_pdf::grey, .align = Qt::AlignHCenter})},
                2);
}

// Columns are known by position from 0: the alignment lists hold indexes into `headings`, and
// `flex` has one number per heading. A new column therefore means changing the headings, the flex
// list, the indexes after it, the body cells and the totals cells together.
BlockPtr peopleTable(const std::vector<const LedgerPerson*>& people, const Sums& sums) {
  person_pdf::TableSpec spec{.headings = {"nameColumn"_tr, "phoneColumnHeader"_tr, "purchasesColumn"_tr, "Last deal"_tr,
                                          "totalSpentColumn"_tr, "Debit"_tr, "Credit"_tr, "balanceColumn"_tr},
                             .rightAligned = {4, 5, 6, 7},
                             .flex = {3.0, 2.0, 1.5, 1.7, 1.7, 1.5, 1.5, 1.9},
                             .centered = {2, 3}};
  spec.rows.reserve(people.size());
  for (const LedgerPerson* person : people) {
    // A missing phone and an empty one both end as an empty string here, and so print as "-".
    const QString phone = person->phone().value_or(QString());
    const auto last = person->lastActivity();
    // Positive when the person owes the shop: a debit of 5,000 and a credit of 2,000 give 3,000. A
    // negative balance is money the shop owes.
    const Rupees balance = person->debit() - person->credit();
    // A debit or credit of zero prints as a plain "-", so colour and bold mark just the amounts
    // that exist.
    spec.rows.push_back(
        {cell(person->name(), true), cell(phone.isEmpty() ? u"-"_s : phone),
         cell(QString::number(person->records().phones.size())), cell(last ? DateFormatter::toDisplay(*last) : u"-"_s),
         cell(amount(person->totalAmount())),
         person->debit() != 0 ? cell(amount(person->debit()), true, person_pdf::debit) : cell(u"-"_s),
         person->credit() != 0 ? cell(amount(person->credit()), true, person_pdf::credit) : cell(u"-"_s),
         cell(person_pdf::balanceText(balance), true, person_pdf::balanceColor(balance))});
  }
  // The net of the sums equals the sum of the balances in the rows above.
  const Rupees balance = sums.debit - sums.credit;
  // The two empty cells hold the places of the phone and the last deal, which have no total;
  // without them the later sums would move under the wrong headings.
  spec.totals = std::vector{cell("Total"_tr, true, person_pdf::brand),
                            cell(QString()),
                            cell(QString::number(sums.deals)),
                            cell(QString()),
                            cell(amount(sums.total)),
                            cell(amount(sums.debit), true, person_pdf::debit),
                            cell(amount(sums.credit), true, person_pdf::credit),
                            cell(person_pdf::balanceText(balance), true, person_pdf::balanceColor(balance))};
  return person_pdf::table(spec);
}

}  // namespace

QString customerDirectoryFileName(qint64 epochMilliseconds) {
  return u"Kelvaro_Customers_"_s + QString::number(epochMilliseconds) + u".pdf"_s;
}

// Works on pointers into `people`, so ordering leaves the caller's list as it is and copies no
// person. The pointers are used within this call alone, while `people` stays alive.
QByteArray buildCustomerDirectoryPdf(const std::vector<LedgerPerson>& people, bool keepOrder, const ShopBlock& shop) {
  std::vector<const LedgerPerson*> ordered;
  ordered.reserve(people.size());
  // The loop variable must be a reference: a copy would leave pointers to an object that ends with
  // its turn of the loop.
  for (const LedgerPerson& person : people) ordered.push_back(&person);
  if (!keepOrder) {
    // The comparison is strict, so equal totals count as ties and keep the order they came in:
    // totals of 500, 900 and 500 become 900, then the first 500, then the second.
    stableSort(ordered,
               [](const LedgerPerson* a, const LedgerPerson* b) { return a->totalAmount() > b->totalAmount(); });
  }
  const Sums sums = sumsOf(ordered);

  // The words follow the sign of debit less credit: 800 against 300 is receivable, 300 against 800
  // is payable. Equal sums are settled, which includes an empty list, where both are 0.
  const QString caption = sums.debit == sums.credit  ? "Settled"_tr
                          : sums.debit > sums.credit ? "Net receivable"_tr
                                                     : "Net payable"_tr;
  // The strip takes the net and its caption first, then the credits before the debits.
  std::vector<BlockPtr> parts{shopBand({.name = shop.name,
                                        .nameSize = 13,
                                        .details = {joinedDetails({shop.owner, shop.address}), shop.phone},
                                        .title = QString("Customer Directory"_tr).toUpper(),
                                        .titleSize = 10,
                                        .titleLines = {DateFormatter::printed()},
                                        .detailSize = 8,
                                        .fill = person_pdf::brand,
                                        .radius = 8,
                                        .padding = 12}),
                              person_pdf::strip(sums.debit - sums.credit, caption, sums.credit, sums.debit),
                              box(row({{summaryChip("Total Customers"_tr, QString::number(sums.people))},
                                       {summaryChip("Total Purchases"_tr, QString::number(sums.deals))},
                                       {summaryChip("Total Spend"_tr, amount(sums.total))}}),
                                  {.padding = QMarginsF(10, 10, 10, 10), .fill = person_pdf::light, .radius = 6})};
  // With nobody to list, a sentence takes the place of the table, which would otherwise be a
  // heading over a row of zeros. The band, the strip, the chips and the legend are printed either
  // way.
  if (ordered.empty()) {
    parts.push_back(text("No customers yet — sell a phone to get started."_tr,
                         {.size = 9, .color = person_pdf::grey, .align = Qt::AlignHCenter}));
  } else {
    parts.push_back(peopleTable(ordered, sums));
  }
  parts.push_back(
      text("Dr = owed to you (receivable).  Cr = owed by you (payable)."_tr, {.size = 7, .color = person_pdf::grey}));

  // The title and the footer are set before `toPdf`, which produces the bytes returned.
  Document document(person_pdf::pageFormat());
  document.setTitle("Customer Directory"_tr);
  document.add(column(std::move(parts), 12));
  document.setFooter(person_pdf::footer);
  return document.toPdf();
}

// The file name's time is fixed when the request is made, not when the PDF is built. The builder
// passes its people by reference and never moves them out, so it can run more than once.
DocumentRequest customerDirectoryRequest(std::vector<LedgerPerson> people, bool keepOrder) {
  return {.title = "Customer Directory"_tr,
          .fileName = customerDirectoryFileName(Clock::now().millisecondsSinceEpoch()),
          .format = person_pdf::pageFormat(),
          .builder = [people = std::move(people), keepOrder] {
            return buildCustomerDirectoryPdf(people, keepOrder, currentShopBlock());
          }};
}

QCoro::Task<> openCustomerDirectoryPdf(DocumentOpener open, std::vector<LedgerPerson> people, bool keepOrder) {
  return open(customerDirectoryRequest(std::move(people), keepOrder));
}

}  // namespace kelvaro::documents
