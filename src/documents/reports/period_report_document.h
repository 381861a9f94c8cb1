#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/expense_entry.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "documents/actions/document_request.h"
#include "documents/shared/current_shop.h"
#include "modules/reports/reports_controller.h"

namespace kelvaro::documents {

/// What the period document prints: the export lists of one window, newest first.
struct PeriodReportContent {
  QString periodName;
  Records<PhoneRecord> sold;
  Records<PhoneRecord> purchased;
  std::vector<ExpenseEntry> expenses;
  Rupees expensesTotal = 0;

  /// The controller's export lists of the window, read now.
  static PeriodReportContent of(ReportsController& controller, const ExportWindow& window);
};

/// "Kelvaro_", `kind`, "_", the period's name, "_", the day of `now` as yyyy-MM-dd, "." and `extension`, made safe
/// as a file name: "Kelvaro_Summary_Last_Week_2026-03-09.csv".
QString periodExportFileName(const QString& kind, const QString& periodName, DateTime now, const QString& extension);

/// The period's phone sales on A4 pages under the shop's band: the money summary, the phones sold, the phones
/// bought and the expenses by category, largest first. Amounts are written in full. Returns the PDF bytes.
QByteArray buildPeriodReportPdf(const PeriodReportContent& content, const PrintedHeading& heading);

/// The request for the period document of `window`: "Reports — " and its name, "Kelvaro_Report_..." of today, A4.
/// The lists are read from `controller`, which must outlive the request, when the document is first built.
DocumentRequest periodReportRequest(ReportsController& controller, const ExportWindow& window);

/// Offers the period document through the document actions; ends when they close.
QCoro::Task<> openPeriodReportPdf(DocumentOpener open, ReportsController& controller, const ExportWindow& window);

}  // namespace kelvaro::documents
