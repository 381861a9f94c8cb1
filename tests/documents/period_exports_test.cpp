/*
 * Exports a chosen span of days as CSV files and a PDF request, and checks which sales and
 * vouchers land in them and what the files are called. The fixture signs an owner in and builds
 * the books on that session. saveTo() sets the path that the save dialog will answer with, so it
 * has to run before its export. The results are then read with contentOf() and from the toasts and
 * file questions the prompts have kept.
 */
#include "documents/reports/period_exports.h"

#include <QFile>

#include <gmock/gmock.h>

#include "core/services/auth_service.h"
#include "documents/reports/period_report_document.h"
#include "modules/books/shop_books.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/signed_in.h"

namespace kelvaro::documents {
namespace {

using testing::HasSubstr;

DateTime at(int month, int day, int hour = 10) {
  return DateTime::local(2026, month, day, hour);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class PeriodExports : public testing::Test {
protected:
  // Signing in comes first, because the shop id is read from the session and the books are built
  // on it.
  PeriodExports() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    shopId = test::sessionOf(shop).shopId().value();
    books = std::make_unique<ShopBooks>(shop.dovra, &test::sessionOf(shop), branches, shop.prompts, sync);
  }
  QString saveTo(const QString& name) {
    const QString path = shop.folders.applicationSupport() + u'/' + name;
    shop.prompts.fileAnswers = {path};
    return path;
  }
  static QString contentOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which fails the checks for expected text.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // The order matters: records is built from shop, and books, declared last, is destroyed first,
  // while the session, branches and sync it was given still exist.
  test::ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<BranchState> branches;
  test::RecordingSync sync;
  QString shopId;
  std::unique_ptr<ShopBooks> books;
};

TEST_F(PeriodExports, ACustomRangesFilesCoverItsDaysAndCarryItsName) {
  // Four moments at the edges: an hour before the range, its first hour, its last hour and the
  // midnight after it. The id is both buyer and voucher number, so one word finds either record in
  // a file.
  for (const auto& [id, day] : {std::pair{u"before"_s, at(2, 28, 23)},
                                {u"first"_s, at(3, 1, 0)},
                                {u"last"_s, at(3, 15, 23)},
                                {u"after"_s, at(3, 16, 0)}}) {
    records.phone(
        {.id = id, .buyDate = at(1, 10), .sellDate = day, .sellPrice = 12'000, .buyer = id, .shopId = shopId});
    records.voucher({.amount = 100, .date = day, .number = id, .shopId = shopId});
  }
  // 20 March lies past the range, so the date in the file names is shown to be the day of export
  // and not the end of the range.
  shop.clock.set(at(3, 20));
  ReportsController& reports = *books->reports();
  // Both ends are given at 10:00, yet records at 00:00 on the 1st and 23:00 on the 15th belong to
  // the range: whole days count.
  reports.setCustomRange(at(3, 1), at(3, 15));
  reports.setPeriod(ReportPeriod::custom);
  const ExportWindow window = reports.exportWindow(ReportPeriod::custom, Clock::now());

  const QString journal = saveTo(u"journal.csv"_s);
  test::finish(exportAccountantCsv(&shop.prompts, books.get(), window));
  const QString csv = contentOf(journal);
  EXPECT_THAT(csv.toStdString(), HasSubstr("2026-03-01,Sale,Samsung A15,first,,,12000,\n"));
  EXPECT_THAT(csv.toStdString(), HasSubstr("2026-03-15,Voucher (Receive),last,,,,100,\n"));
  // The two checks above fail on an unread file, so the absence of these words means the records
  // were left out.
  EXPECT_FALSE(csv.contains(u"before"_s) || csv.contains(u"after"_s)) << csv.toStdString();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Saved");
  EXPECT_EQ(shop.prompts.toasts.back().message, journal);
  EXPECT_EQ(shop.prompts.filesAsked.back().suggestedName, u"kelvaro-accountant-2026-03-20.csv");

  const QString summary = saveTo(u"summary.csv"_s);
  test::finish(downloadPeriodSummaryCsv(&shop.prompts, &reports, window));
  EXPECT_THAT(contentOf(summary).toStdString(), HasSubstr("Period,1 Mar - 15 Mar\n"));
  EXPECT_THAT(contentOf(summary).toStdString(), HasSubstr("Phones Sold,2\n"));
  // Spaces in the period's name become underscores in file names, while the title and the Period
  // line keep them.
  EXPECT_EQ(shop.prompts.filesAsked.back().suggestedName, u"Kelvaro_Summary_1_Mar_-_15_Mar_2026-03-20.csv");

  const DocumentRequest request = periodReportRequest(reports, window);
  EXPECT_EQ(request.title, u"Reports — 1 Mar - 15 Mar");
  EXPECT_EQ(request.fileName, u"Kelvaro_Report_1_Mar_-_15_Mar_2026-03-20.pdf");
  const PeriodReportContent content = PeriodReportContent::of(reports, window);
  EXPECT_EQ(content.sold.size(), 2u);
  EXPECT_EQ(content.periodName, u"1 Mar - 15 Mar");
}

TEST_F(PeriodExports, ACancelledSaveWritesNothingAndSaysNothing) {
  // The null answer is the user closing the save dialog, after which no toast may appear, not even
  // an error.
  shop.prompts.fileAnswers = {std::nullopt};
  test::finish(exportAccountantCsv(&shop.prompts, books.get(),
                                   books->reports()->exportWindow(ReportPeriod::today, Clock::now())));
  EXPECT_TRUE(shop.prompts.toasts.empty());
}

}  // namespace
}  // namespace kelvaro::documents
