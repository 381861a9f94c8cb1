#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/money.h"
#include "documents/actions/document_request.h"
#include "documents/shared/current_shop.h"

namespace kelvaro::documents {

/// One period of a metric: its label, its units and its amount.
struct MetricRow {
  QString label;
  qint64 count = 0;
  Rupees amount = 0;
};

/// One row of the model table: a text per column, as the caller wrote them.
struct MetricPhoneRow {
  QStringList cells;
};

/// What the metric report prints; the texts are the caller's, in its language.
struct MetricReport {
  /// The band's, the headline amount's and the tables' heading colour.
  QRgb accent = 0xFF2E7D32;
  /// What the count is of: "Sold", "Bought".
  QString countLabel;
  QString subtitle;
  /// The model table's headings, without the number column: the model's, then those of its figures, which are
  /// set at the end of their columns.
  QStringList columns;
  std::vector<MetricPhoneRow> phoneRows;
  /// Under the model rows, unnumbered; none for no totals row.
  std::optional<MetricPhoneRow> phoneTotals;
  std::vector<MetricRow> metricRows;
  QString title;
  Rupees totalAmount = 0;
  qint64 totalCount = 0;
};

/// "Kelvaro_", the title with each blank as "_", "_", the milliseconds and ".pdf".
QString metricFileName(const QString& title, qint64 epochMilliseconds);

/// The A4 report under the shop's band in the accent: the count and the amount, then the model table when there
/// are model rows, else the periods with a count or an amount, else "No data for this period", and the total.
/// Prints the totals as given. Returns the PDF bytes.
QByteArray buildMetricPdf(const MetricReport& report, const PrintedHeading& heading);

/// Offers the report through the document actions, titled by its title; ends when they close.
QCoro::Task<> openMetricPdf(DocumentOpener open, MetricReport report);

}  // namespace kelvaro::documents
