#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include "modules/reports/reports_controller.h"

namespace kelvaro {
class DovraService;
class ExpenseList;
class ShopBooks;
class UserPrompts;
}  // namespace kelvaro

namespace kelvaro::documents {

/// The summary CSV of the window in UTF-8, from the controller's export lists, in the language shown.
QByteArray periodSummaryCsvBytes(ReportsController& controller, const ExportWindow& window);

/// Asks where to save the summary CSV of the window ("Kelvaro_Summary_", its name and today) and says "Saved" with
/// the path. A cancelled dialog ends it silently; a failed write is told by the download. Both must outlive the task.
QCoro::Task<> downloadPeriodSummaryCsv(UserPrompts* prompts, ReportsController* controller, ExportWindow window);

/// The accountant's journal of the window in UTF-8: the shop's records of every branch, read from the store now.
QByteArray accountantCsvBytes(DovraService& dovra, const ExpenseList& expenses, const QString& shopId,
                              const PeriodRange& window);

/// Asks where to save the accountant's journal of the window ("kelvaro-accountant-" and today) and says "Saved"
/// with the path. A failure to make it is told as an error and saves nothing; a cancelled dialog ends it silently.
/// Both must outlive the task.
QCoro::Task<> exportAccountantCsv(UserPrompts* prompts, ShopBooks* books, ExportWindow window);

}  // namespace kelvaro::documents
