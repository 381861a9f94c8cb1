/*
 * Lays a metric report out as an upright A4 PDF in the report's accent colour and offers it
 * through the opener. openMetricPdf fixes title, file name and format, then awaits the opener with
 * a builder that owns the report and reads the current heading when it runs. buildMetricPdf draws
 * the band, a box with count and amount, one table and the total. The table is modelTable when
 * there are phone rows, periodTable when only periods with figures exist, and otherwise a short
 * message stands in its place.
 */
#include "documents/reports/metric_report_document.h"

#include "documents/builder/blocks.h"
#include "documents/builder/table.h"
#include "documents/lists/list_document.h"
#include "documents/shared/document_blocks.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro::documents {
namespace {

constexpr qreal numberColumnWidth = 28;

QString addressLine(const ShopBlock& shop) {
  QStringList parts;
  for (const QString& part : {shop.address, shop.city}) {
    if (!part.isEmpty()) parts << part;
  }
  return parts.join(u", "_s);
}

// Shared by both tables so that they look alike; the accent fills the heading row under white
// text.
TableStyle tableStyle(const QColor& accent) {
  TableStyle style;
  style.heading = {.size = 9, .bold = true, .color = Qt::white};
  style.headingFill = accent;
  style.body = {.size = 9};
  style.gridWidth = 1;
  style.repeatHeading = true;
  return style;
}

BlockPtr modelTable(const MetricReport& report, const QColor& accent) {
  TableContent sheet;
  const auto columns = report.columns.size();
  sheet.columns.push_back({Width::of(numberColumnWidth), Qt::AlignLeft, Qt::AlignLeft});
  sheet.heading.push_back(u"#"_s);
  // Across the page as the band above it: the model takes the most room, and its figures stand at the end of
  // theirs, each under the next.
  for (qsizetype i = 0; i < columns; ++i) {
    if (i == 0) {
      sheet.columns.push_back({Width::weight(3), Qt::AlignLeft, Qt::AlignLeft});
    } else {
      sheet.columns.push_back({Width::weight(2), Qt::AlignRight, Qt::AlignRight, true});
    }
    sheet.heading.push_back(report.columns[i]);
  }
  qint64 number = 0;
  for (const MetricPhoneRow& phone : report.phoneRows) {
    std::vector<TableCell> row{{QString::number(++number)}};
    for (const QString& cell : phone.cells) row.push_back({cell});
    // Makes the row exactly one cell longer than the report's column list, for the running number
    // in front. With 4 columns, a phone with 3 cells has 4 entries here and gets a fifth, empty
    // one; cells past the fourth are dropped.
    row.resize(std::size_t(columns) + 1);
    sheet.rows.push_back(std::move(row));
  }
  if (report.phoneTotals) {
    // An empty cell stands under "#", so that the totals line up with the model columns.
    sheet.totals.push_back({});
    for (const QString& cell : report.phoneTotals->cells) sheet.totals.push_back({cell});
    sheet.totals.resize(std::size_t(columns) + 1);
  }
  sheet.style = tableStyle(accent);
  return table(std::move(sheet));
}

// The pointers in kept lead into the report's own rows, so the report must outlive them. The
// numbers count the kept periods only and run without gaps.
BlockPtr periodTable(const std::vector<const MetricRow*>& kept, const MetricReport& report, const QColor& accent) {
  TableContent sheet;
  sheet.columns = {{Width::of(numberColumnWidth), Qt::AlignLeft, Qt::AlignLeft},
                   {Width::weight(3), Qt::AlignLeft, Qt::AlignLeft},
                   {Width::weight(2), Qt::AlignHCenter, Qt::AlignHCenter, true},
                   {Width::weight(3), Qt::AlignRight, Qt::AlignRight, true}};
  sheet.heading = {u"#"_s, "periodColumn"_tr, report.countLabel, "amountColumn"_tr};
  qint64 number = 0;
  for (const MetricRow* period : kept) {
    sheet.rows.push_back(
        {{QString::number(++number)}, {period->label}, {QString::number(period->count)}, {pdfMoney(period->amount)}});
  }
  sheet.style = tableStyle(accent);
  return table(std::move(sheet));
}

}  // namespace

QString metricFileName(const QString& title, qint64 epochMilliseconds) {
  // The title is copied first because replace changes the string in place. "Phone Sales" with
  // 1700000000000 gives "Kelvaro_Phone_Sales_1700000000000.pdf".
  return u"Kelvaro_"_s + QString(title).replace(u' ', u'_') + u'_' + QString::number(epochMilliseconds) + u".pdf"_s;
}

QByteArray buildMetricPdf(const MetricReport& report, const PrintedHeading& heading) {
  // fromRgba keeps the alpha of the value, so report.accent must carry one: with a top byte of 0
  // the colour would be fully transparent.
  const QColor accent = QColor::fromRgba(report.accent);
  Document document(PageFormat::a4());
  document.setTitle(report.title);
  document.add(shopBand({.name = heading.shop.name,
                         .nameSize = 16,
                         .details = {heading.shop.owner, addressLine(heading.shop), heading.shop.phone},
                         .title = report.title,
                         .titleSize = 14,
                         .titleLines = {report.subtitle, heading.printedStamp},
                         .fill = accent,
                         .radius = 8,
                         .padding = 14}));
  document.add(spacer(16));

  const TextStyle caption{.size = 8, .color = colours::grey};
  BlockPtr count = column({text(report.countLabel.toUpper(), caption), spacer(2),
                           text(QString::number(report.totalCount), {.size = 15, .bold = true})});
  BlockPtr amount =
      column({text(report.title.toUpper(), {.size = 8, .color = colours::grey, .align = Qt::AlignRight}), spacer(2),
              text(u"PKR "_s + pdfMoney(report.totalAmount),
                   {.size = 15, .bold = true, .color = accent, .align = Qt::AlignRight})});
  document.add(box(row({{std::move(count)}, {std::move(amount)}}, {.align = Qt::AlignVCenter}),
                   {.padding = {14, 12, 14, 12}, .fill = colours::lightBlue, .radius = 8}));
  document.add(spacer(16));

  std::vector<const MetricRow*> kept;
  for (const MetricRow& period : report.metricRows) {
    // Drops a period only when both figures are zero; one with no count but an amount of 500
    // stays.
    if (period.count != 0 || period.amount != 0) kept.push_back(&period);
  }
  // Phone rows win over periods even when both are there.
  if (!report.phoneRows.empty()) {
    document.add(modelTable(report, accent));
  } else if (!kept.empty()) {
    document.add(periodTable(kept, report, accent));
  } else {
    document.add(spacer(30));
    document.add(text("noDataForPeriod"_tr, {.size = 11, .color = colours::grey, .align = Qt::AlignHCenter}));
    document.add(spacer(30));
  }

  document.add(spacer(10));
  document.add(rule(0.6, colours::ruleGrey, 0, 6));
  // Prints the report's own total, the same figure as in the box above, not a sum of the rows; it
  // appears also when there is no table.
  document.add(row({{text("totalLabel"_tr, {.size = 11, .bold = true})},
                    {text(u"PKR "_s + pdfMoney(report.totalAmount),
                          {.size = 12, .bold = true, .color = accent, .align = Qt::AlignRight})}}));
  document.add(spacer(18));
  document.add(text(u"Kelvaro"_s, {.size = 8, .color = colours::grey, .align = Qt::AlignHCenter}));
  return document.toPdf();
}

QCoro::Task<> openMetricPdf(DocumentOpener open, MetricReport report) {
  // Copied, since the report moves into the builder below.
  QString title = report.title;
  QString fileName = metricFileName(title, Clock::now().millisecondsSinceEpoch());
  co_await open({.title = std::move(title),
                 .fileName = std::move(fileName),
                 .format = PageFormat::a4(),
                 .builder = [report = std::move(report)] { return buildMetricPdf(report, currentPrintedHeading()); }});
}

}  // namespace kelvaro::documents
