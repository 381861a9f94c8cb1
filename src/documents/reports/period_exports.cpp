/*
 * Makes two CSV exports of a chosen period, the period summary and the accountant's journal, and
 * saves each where the user picks. Each coroutine builds all its bytes first, through the matching
 * bytes function, and only then awaits the save dialog, so records changed while the dialog is
 * open do not reach the file. A path back from the download brings a success message; no path
 * brings none from here.
 */
#include "documents/reports/period_exports.h"

#include <QDir>

#include "core/interaction/user_prompts.h"
#include "documents/actions/document_actions.h"
#include "documents/reports/period_report_document.h"
#include "l10n/app_trans.h"
#include "modules/books/shop_books.h"
#include "modules/reports/accountant_export.h"
#include "modules/reports/period_summary.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

QByteArray periodSummaryCsvBytes(ReportsController& controller, const ExportWindow& window) {
  return periodSummaryCsv(controller.soldPhonesForExport(window.range), controller.expensesForExport(window.range),
                          window.name(), Clock::now())
      .toUtf8();
}

QCoro::Task<> downloadPeriodSummaryCsv(UserPrompts* prompts, ReportsController* controller, ExportWindow window) {
  // Declared outside the try so that only the making of the CSV is guarded: an exception from the
  // download below is not swallowed here.
  QByteArray bytes;
  try {
    bytes = periodSummaryCsvBytes(*controller, window);
  } catch (const std::exception&) {
    // Nothing to save and nothing to say: the export just ends.
    co_return;
  }
  const QString name = periodExportFileName(u"Summary"_s, window.name(), Clock::now(), u"csv"_s);
  const auto path = co_await downloadDocument(prompts, &FileSystem::system(), std::move(bytes), name, u"csv"_s);
  if (path) prompts->success("downloadedTitle"_tr, QDir::toNativeSeparators(*path));
}

QByteArray accountantCsvBytes(DovraService& dovra, const ExpenseList& expenses, const QString& shopId,
                              const PeriodRange& window) {
  return AccountantExport::toCsv(AccountantExport::rowsOf(dovra, expenses, shopId, window.start, window.end)).toUtf8();
}

QCoro::Task<> exportAccountantCsv(UserPrompts* prompts, ShopBooks* books, ExportWindow window) {
  QByteArray bytes;
  try {
    // The store, the expenses and the shop id are all read inside the try, so a std::exception
    // from any of them ends as the message below, before a dialog opens.
    bytes = accountantCsvBytes(books->store(), books->expenseList(), books->shopId().value(), window.range);
  } catch (const std::exception& failure) {
    prompts->info("error"_tr, QString::fromUtf8(failure.what()));
    co_return;
  }
  const QString name = AccountantExport::fileName(Clock::now());
  const auto path = co_await downloadDocument(prompts, &FileSystem::system(), std::move(bytes), name, u"csv"_s);
  if (path) prompts->success("downloadedTitle"_tr, QDir::toNativeSeparators(*path));
}

}  // namespace kelvaro::documents
