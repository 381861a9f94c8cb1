#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/money.h"
#include "documents/actions/document_request.h"
#include "documents/shared/current_shop.h"

namespace kelvaro::documents {

/// One column of a printed list. The label is already in the caller's language.
struct ListPdfColumn {
  QString label;
  bool alignRight = false;
  qreal flex = 1;  ///< The column's share of the width left after the row numbers.
};

/// A summary figure over the table: its label and its value, both as the caller wrote them.
using ListSummaryPair = std::pair<QString, QString>;

/// What a printed list holds. Each row has one text per column, in column order; the document numbers the rows.
struct ListPdfContent {
  std::vector<ListPdfColumn> columns;
  std::vector<QStringList> rows;
  QString subtitle;
  std::vector<ListSummaryPair> summary;
  QString title;
  /// What the file is named by, where the title is translated; the title itself when empty.
  QString fileTitle;
};

/// Money in the cells and figures of printed lists: grouped by thousands with ",", no decimals, no currency, "-" for
/// a debt, whatever the shop's amount format (1234567 is "1,234,567").
QString pdfMoney(Rupees amount);

/// "Kelvaro_" and the title with each run of characters other than A-Z, a-z and 0-9 as one "_", then "_", the
/// milliseconds and ".pdf".
QString listFileName(const QString& title, qint64 epochMilliseconds);

/// The A4 list under the shop's band: the title in capitals with the print stamp, the subtitle, the summary
/// figures when there are any, and the numbered table (or "Nothing to show." without rows) whose heading row
/// repeats on every page. Prints the texts it is given as they are. Returns the PDF bytes.
QByteArray buildListPdf(const ListPdfContent& content, const PrintedHeading& heading);

/// The request that offers the list: its title, a file name of now, A4, and a builder that reads the signed-in
/// shop and prints when first needed. The content is taken now, so later changes on the page do not reach it.
DocumentRequest listPdfRequest(ListPdfContent content, qint64 epochMilliseconds);

/// Offers the list through the document actions; ends when they close.
QCoro::Task<> openListPdf(DocumentOpener open, ListPdfContent content);

}  // namespace kelvaro::documents
