/*
 * Prints any list a page hands over as a numbered A4 table under the shop's band. openListPdf
 * stamps the request with the current time, listPdfRequest moves the content into a builder, and
 * the builder reads the shop's heading and calls buildListPdf when it runs. Cells and figures
 * arrive as finished text, so no value is formatted on the way except the row numbers.
 */
#include "documents/lists/list_document.h"

#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/table.h"
#include "documents/shared/document_blocks.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

// Fixed, so that the flex values of the caller's columns share only the width that is left.
constexpr qreal numberColumnWidth = 26;

// Empty parts are skipped so that no separator stands alone: without a city the line is the
// address, "  |  " and the phone.
QString infoLine(const ShopBlock& shop) {
  QStringList parts;
  for (const auto& part : {shop.address, shop.city, shop.phone}) {
    if (!part.isEmpty()) parts << part;
  }
  return parts.join(u"  |  "_s);
}

// The pair holds the label first, while the figure takes the value first, hence the swap.
BlockPtr summaryOf(const std::vector<ListSummaryPair>& summary) {
  std::vector<ValueOverLabel> figures;
  for (const auto& [label, value] : summary) figures.push_back({value, label});
  return figureBand(figures, 15, 14);
}

// The number column is put in front three times: in the columns, in the heading and in each row.
// These must stay in step, or the texts move under the wrong heading.
BlockPtr tableOf(const ListPdfContent& content) {
  TableContent sheet;
  sheet.columns.push_back({Width::of(numberColumnWidth), Qt::AlignLeft, Qt::AlignLeft});
  sheet.heading.push_back("No."_tr);
  for (const auto& column : content.columns) {
    const Qt::Alignment align = column.alignRight ? Qt::AlignRight : Qt::AlignLeft;
    sheet.columns.push_back({Width::weight(column.flex), align, align});
    sheet.heading.push_back(column.label);
  }
  sheet.rows.reserve(content.rows.size());
  // Counts on through the whole list, starting at 1 and not restarting on a new page.
  qint64 number = 0;
  for (const auto& cells : content.rows) {
    std::vector<TableCell> row{{QString::number(++number)}};
    row.reserve(cells.size() + 1);
    for (const auto& cell : cells) row.push_back({cell});
    sheet.rows.push_back(std::move(row));
  }
  sheet.style.body = {.size = 9};
  sheet.style.zebra = colours::lightBlue;
  sheet.style.gridWidth = 1;
  sheet.style.repeatHeading = true;
  return table(std::move(sheet));
}

}  // namespace

QString pdfMoney(Rupees amount) {
  return PkrFormatter::grouped(amount);
}

// "Due (all)" at 5 milliseconds gives Kelvaro_Due_all__5.pdf: the closing bracket leaves one "_"
// and the separator adds another. Letters outside A-Z count as other characters, so a title in
// another script shrinks to a single "_".
QString listFileName(const QString& title, qint64 epochMilliseconds) {
  QString name = u"Kelvaro_"_s;
  bool inRun = false;
  for (const QChar c : title) {
    const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (kept) name += c;
    if (!kept && !inRun) name += u'_';
    inRun = !kept;
  }
  return name + u'_' + QString::number(epochMilliseconds) + u".pdf"_s;
}

QByteArray buildListPdf(const ListPdfContent& content, const PrintedHeading& heading) {
  Document document(PageFormat::a4());
  document.setTitle(content.title);
  document.add(shopBand({.name = heading.shop.name,
                         .details = {infoLine(heading.shop)},
                         .title = content.title.toUpper(),
                         .titleLines = {heading.printedStamp}}));
  document.add(spacer(16));
  // An empty subtitle still takes its line, so that every list starts its figures at the same height.
  document.add(
      text(content.subtitle.isEmpty() ? u" "_s : content.subtitle, {.size = 12, .bold = true, .color = colours::grey}));
  document.add(spacer(12));
  // The spacer belongs to the figures, so a list without a summary starts its table right after
  // the subtitle's gap.
  if (!content.summary.empty()) {
    document.add(summaryOf(content.summary));
    document.add(spacer(14));
  }
  if (content.rows.empty()) {
    document.add(text(u"Nothing to show."_s));
  } else {
    document.add(tableOf(content));
  }
  document.setFooter([](int page, int pages) {
    return pageFooter("generatedByKelvaroPage"_tr.trParams({{"current", page}, {"total", pages}}));
  });
  return document.toPdf();
}

// The file name is made before `content` is moved into the builder, and `title` is moved only
// after it has served as the fallback.
DocumentRequest listPdfRequest(ListPdfContent content, qint64 epochMilliseconds) {
  QString title = content.title;
  QString fileName = listFileName(content.fileTitle.isEmpty() ? title : content.fileTitle, epochMilliseconds);
  return {.title = std::move(title),
          .fileName = std::move(fileName),
          .format = PageFormat::a4(),
          .builder = [content = std::move(content)] { return buildListPdf(content, currentPrintedHeading()); }};
}

// The parameters are taken by value because a coroutine keeps its own copies while suspended;
// references could dangle during the wait.
QCoro::Task<> openListPdf(DocumentOpener open, ListPdfContent content) {
  co_await open(listPdfRequest(std::move(content), Clock::now().millisecondsSinceEpoch()));
}

}  // namespace kelvaro::documents
