/*
 * Lays a finished report result out as an A4 PDF and wraps it in a request for the document
 * actions. openCustomReportPdf gives the request the current time and awaits the opener;
 * customReportRequest fixes title, file name and page format at once but leaves the PDF to a
 * builder that owns the result. When run, the builder reads the current heading and calls
 * buildCustomReportPdf, which stacks band, summary and table. Both sides work out the orientation
 * from landscapeFrom, so the announced format matches the page built.
 */
#include "documents/reports/custom_report_document.h"

#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/table.h"
#include "documents/lists/list_document.h"
#include "documents/shared/document_blocks.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

/// From 7 columns on, the page lies on its side.
constexpr int landscapeFrom = 7;

bool isNumeric(const ReportField& field) {
  return field.type == ReportFieldType::money || field.type == ReportFieldType::number;
}

// Empty parts are dropped before joining, so no separator stands alone: with no owner, an address
// and a city give "address, city", and with an owner "owner  |  address, city".
QString contactLine(const ShopBlock& shop) {
  QStringList place;
  for (const QString& part : {shop.address, shop.city}) {
    if (!part.isEmpty()) place << part;
  }
  QStringList parts;
  if (!shop.owner.isEmpty()) parts << shop.owner;
  if (!place.isEmpty()) parts << place.join(u", "_s);
  return parts.join(u"  |  "_s);
}

// Without totals the count has the line to itself; with them it takes one part of the width and
// the amounts two.
BlockPtr summaryBand(const ReportResult& result) {
  const TextStyle bold{.size = 11, .bold = true};
  std::vector<RowItem> items{{text("rowsCount"_tr.trParams({{"count", result.rowCount()}}), bold), Width::weight(1)}};
  if (!result.totals.empty()) {
    QStringList amounts;
    for (const auto& [key, total] : result.totals) amounts << PkrFormatter::grouped(total);
    items.push_back(
        {text(amounts.join(u"   |   "_s), {.size = 11, .bold = true, .color = colours::blue, .align = Qt::AlignRight}),
         Width::weight(2)});
  }
  return box(row(std::move(items), {.align = Qt::AlignVCenter}),
             {.padding = {14, 10, 14, 10}, .fill = colours::lightBlue, .radius = 8});
}

BlockPtr tableOf(const ReportResult& result) {
  TableContent sheet;
  for (int column = 0; column < result.columnCount(); ++column) {
    const ReportField& field = *result.fields[static_cast<size_t>(column)];
    // Sized from the contents: the share follows the widest text, within bounds, so that no column starves.
    qsizetype widest = field.label.tr().size();
    // Only the first 200 rows are measured, which bounds the extra pass over a long report; a
    // longer text further down does not change the share.
    for (int row = 0; row < std::min(result.rowCount(), 200); ++row) {
      widest = std::max(widest, result.cellText(row, column, ReportAmounts::full).size());
    }
    const Qt::Alignment align = isNumeric(field) ? Qt::AlignRight : Qt::AlignLeft;
    // The clamp keeps shares between 4 and 32: a widest text of 2 characters counts as 4 and one
    // of 90 as 32, so no column gets more than eight times another's share.
    sheet.columns.push_back({Width::weight(static_cast<qreal>(std::clamp<qsizetype>(widest, 4, 32))), align,
                             isNumeric(field) ? Qt::AlignRight : Qt::AlignHCenter});
    sheet.heading.push_back(field.label.tr());
  }
  sheet.rows.reserve(static_cast<size_t>(result.rowCount()));
  for (int row = 0; row < result.rowCount(); ++row) {
    std::vector<TableCell> cells;
    cells.reserve(static_cast<size_t>(result.columnCount()));
    for (int column = 0; column < result.columnCount(); ++column) {
      cells.push_back({result.cellText(row, column, ReportAmounts::full)});
    }
    sheet.rows.push_back(std::move(cells));
  }
  if (!result.totals.empty()) {
    for (int column = 0; column < result.columnCount(); ++column) {
      if (column == 0) {
        sheet.totals.push_back({"totalLabel"_tr});
        continue;
      }
      // A column without a total still gets an empty cell, which keeps the later totals under
      // their own columns.
      const std::optional<qint64> total = result.totalOf(result.fields[static_cast<size_t>(column)]->key);
      sheet.totals.push_back({total ? PkrFormatter::grouped(*total) : QString()});
    }
  }
  sheet.style.body = {.size = 8.5};
  sheet.style.totals = {.size = 8.5, .bold = true, .color = colours::blue};
  sheet.style.zebra = colours::lightBlue;
  sheet.style.gridWidth = 1;
  sheet.style.repeatHeading = true;
  return table(std::move(sheet));
}

QString documentTitle(const ReportResult& result) {
  const QString name = result.query.name.trimmed();
  return name.isEmpty() ? "customReports"_tr : name;
}

}  // namespace

// Falls back to another text than documentTitle, which names the page itself.
QString customReportActionsTitle(const ReportResult& result) {
  const QString name = result.query.name.trimmed();
  return name.isEmpty() ? "customReportTitle"_tr : name;
}

QByteArray buildCustomReportPdf(const ReportResult& result, const ShopBlock& shop, const QString& printedStamp) {
  Document document(PageFormat::a4(result.columnCount() >= landscapeFrom));
  document.setTitle(documentTitle(result));
  document.add(shopBand({.name = shop.name,
                         .details = {contactLine(shop), shop.phone},
                         .title = documentTitle(result),
                         .titleLines = {printedStamp}}));
  document.add(spacer(14));
  document.add(summaryBand(result));
  document.add(spacer(14));
  if (result.rows.empty()) {
    document.add(spacer(30));
    document.add(text("noReportRows"_tr, {.size = 11, .color = colours::grey, .align = Qt::AlignHCenter}));
    document.add(spacer(30));
  } else {
    document.add(tableOf(result));
  }
  document.setFooter([](int page, int pages) {
    return pageFooter("generatedByKelvaroPage"_tr.trParams({{"current", page}, {"total", pages}}));
  });
  return document.toPdf();
}

DocumentRequest customReportRequest(ReportResult result, qint64 epochMilliseconds) {
  const QString name = result.query.name.trimmed();
  QString title = customReportActionsTitle(result);
  QString fileName = listFileName(name.isEmpty() ? u"Report"_s : name, epochMilliseconds);
  // Read before the result moves into the builder below, as are the title and the file name;
  // afterwards its content can no longer be relied on.
  const bool landscape = result.columnCount() >= landscapeFrom;
  return {.title = std::move(title),
          .fileName = std::move(fileName),
          .format = PageFormat::a4(landscape),
          .builder = [result = std::move(result)] {
            // Runs when the PDF is asked for, so the shop and the stamp are those of that moment,
            // not of the request.
            const PrintedHeading heading = currentPrintedHeading();
            return buildCustomReportPdf(result, heading.shop, heading.printedStamp);
          }};
}

QCoro::Task<> openCustomReportPdf(DocumentOpener open, ReportResult result) {
  co_await open(customReportRequest(std::move(result), Clock::now().millisecondsSinceEpoch()));
}

}  // namespace kelvaro::documents
