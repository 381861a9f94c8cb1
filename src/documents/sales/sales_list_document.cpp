/*
 * Turns the sales passed in, with the filter that chose them, into the content of a printable
 * list. It neither filters nor sorts: rows keep the order of the records, and the filter serves
 * only to word the subtitle. One pass builds the rows and sums the figures, so the summary covers
 * exactly the sales listed.
 */
#include "documents/sales/sales_list_document.h"

#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"
#include "modules/sales/sales_register.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

namespace {

// An unset day gives an empty text, so a filter with only a first day of 5 March 2026 reads
// "05/03/2026 - ".
QString dayText(const std::optional<QDate>& day) {
  return day ? DateFormatter::toDisplay(DateTime::local(day->year(), day->month(), day->day())) : QString();
}

}  // namespace

QString salesListSubtitle(const SalesFilter& filter) {
  QStringList parts{filter.active() ? "Matching filters"_tr : "All sales"_tr};
  const QString search = filter.search.trimmed();
  if (!search.isEmpty()) parts << "Search"_tr + u": \""_s + search + u'"';
  if (filter.from || filter.to) parts << dayText(filter.from) + u" - "_s + dayText(filter.to);
  parts << "Sorted: @how"_tr.trParams({{"how", filter.sort.label().tr()}});
  return parts.join(u"  |  "_s);
}

ListPdfContent salesListContent(const Records<PhoneRecord>& sales, const SalesFilter& filter, bool seeCost) {
  Rupees revenue = 0;
  Rupees profit = 0;
  std::vector<QStringList> rows;
  rows.reserve(sales.size());
  for (const Shared<PhoneRecord>& phone : sales) {
    // A sale without a price counts as 0 in the revenue but still has its row and is part of the
    // count.
    const Rupees price = phone->sellPrice.value_or(0);
    const Rupees gain = SalesRegister::profit(*phone);
    revenue += price;
    profit += gain;
    const QString buyer = phone->buyerName.value_or(QString()).trimmed();
    QStringList row{phone->sellDate ? DateFormatter::toDisplay(*phone->sellDate) : u"-"_s, SalesRegister::label(*phone),
                    buyer.isEmpty() ? u"-"_s : buyer, SalesRegister::paymentKind(*phone), pdfMoney(price)};
    // The profit cell goes last because its column is appended after the other five below. Both
    // hang on seeCost; a row and the column list would differ in length if only one were changed.
    if (seeCost) row << pdfMoney(gain);
    rows.push_back(std::move(row));
  }
  ListPdfContent content{.columns = {{.label = "Date"_tr, .flex = 1.2},
                                     {.label = "Phone"_tr, .flex = 2.4},
                                     {.label = "Buyer"_tr, .flex = 2},
                                     {.label = "Payment"_tr, .flex = 1.1},
                                     {.label = "Price"_tr, .alignRight = true, .flex = 1.3}},
                         .rows = std::move(rows),
                         .subtitle = salesListSubtitle(filter),
                         .summary = {{"Sales"_tr, QString::number(sales.size())}, {"Revenue"_tr, pdfMoney(revenue)}},
                         .title = "Sales"_tr,
                         // The file keeps its English name in every language: the name keeps only Latin letters.
                         .fileTitle = u"Sales"_s};
  // The profit is summed in either case but leaves this function only here, as a column heading
  // and a summary figure.
  if (seeCost) {
    content.columns.push_back({.label = "Profit"_tr, .alignRight = true, .flex = 1.2});
    content.summary.emplace_back("Profit"_tr, pdfMoney(profit));
  }
  return content;
}

}  // namespace kelvaro::documents
