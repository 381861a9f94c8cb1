#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "documents/shared/current_shop.h"
#include "modules/reports/custom/report_engine.h"

namespace kelvaro::documents {

/// The title the document actions show: the report's trimmed name, or "Custom Report".
QString customReportActionsTitle(const ReportResult& result);

/// The printed custom report: the shop's band with the report's name, a band with the row count and the totals in
/// column order, and the rows as a table (upright A4 below 7 columns, on its side from 7) ending in a totals line;
/// "No records match these filters" without rows. Amounts are written to the rupee. Returns the PDF bytes.
QByteArray buildCustomReportPdf(const ReportResult& result, const ShopBlock& shop, const QString& printedStamp);

/// The request that offers the result: named as lists are (`listFileName`) with the moment given, A4, built from the
/// signed-in shop when first needed. The result is taken now.
DocumentRequest customReportRequest(ReportResult result, qint64 epochMilliseconds);

/// Offers the result through the document actions; ends when they close.
QCoro::Task<> openCustomReportPdf(DocumentOpener open, ReportResult result);

}  // namespace kelvaro::documents
