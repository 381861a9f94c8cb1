/*
 * Turns aging rows into a printable list and hands it to the caller's opener. printAging stops at
 * an empty row set with a message; otherwise agingListContent makes the cell texts and adds up the
 * grand total, and the finished content goes to openListPdf. The content is complete before that
 * call, so it holds its own texts and does not point back into the rows.
 */
#include "documents/reports/aging_list.h"

#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

ListPdfContent agingListContent(const QString& filterLabel, bool payables, const std::vector<AgingRow>& rows,
                                std::optional<ListSort> sort) {
  ListPdfContent content{
      .subtitle = printedListSubtitle({filterLabel}, sort ? QString(sort->label()) : QString("Biggest debt first"_tr)),
      .title = payables ? "Payables Aging"_tr : "Receivables Aging"_tr,
      // The file keeps its English name in every language: the name keeps only Latin letters and digits.
      .fileTitle = payables ? u"Payables Aging"_s : u"Receivables Aging"_s};
  content.columns.push_back({.label = "Name"_tr, .flex = 2.4});
  for (const AgingBucket bucket : agingBuckets) content.columns.push_back({labelOf(bucket), true, 1});
  content.columns.push_back({.label = "Total"_tr, .alignRight = true, .flex = 1.3});
  Rupees outstanding = 0;
  content.rows.reserve(rows.size());
  for (const AgingRow& row : rows) {
    QStringList line{row.name};
    // Runs over agingBuckets in the same order as the column headings, so each amount lands under
    // its own age.
    for (const AgingBucket bucket : agingBuckets) line << (row.has(bucket) ? pdfMoney(row.amount(bucket)) : u"-"_s);
    line << pdfMoney(row.total());
    content.rows.push_back(std::move(line));
    outstanding += row.total();
  }
  content.summary = {{"People"_tr, QString::number(rows.size())}, {"Outstanding"_tr, pdfMoney(outstanding)}};
  return content;
}

QCoro::Task<> printAging(DocumentOpener open, UserPrompts& prompts, const QString& filterLabel, bool payables,
                         const std::vector<AgingRow>& rows, std::optional<ListSort> sort) {
  if (rows.empty()) {
    prompts.info("Nothing to print"_tr, "Nobody matches."_tr);
    // printAging is no coroutine itself, so this path hands back an empty one that the caller can
    // await like the other.
    return []() -> QCoro::Task<> { co_return; }();
  }
  return openListPdf(std::move(open), agingListContent(filterLabel, payables, rows, sort));
}

}  // namespace kelvaro::documents
