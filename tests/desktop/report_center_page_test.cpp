#include "desktop/reports/report_center_page.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThreadPool>
#include <map>

#include <gtest/gtest.h>

#include "core/navigation/routes.h"
#include "desktop/reports/report_center_dialogs.h"
#include "documents/builder/document.h"
#include "modules/ledger/ledger_directory.h"
#include "support/dialog_closer.h"
#include "support/hub_shop.h"
#include "support/recording_navigator.h"
#include "support/signed_in.h"
#include "ui/kit/button.h"
#include "ui/kit/check_row.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Until the report under way is made: it runs on the shared pool and comes back through the event loop.
void settle() {
  // The pool is waited for first, since its results arrive as events afterwards. Handling them may
  // start another job, which the next turn waits for; tests call this twice where a longer chain
  // is expected.
  for (int turn = 0; turn < 3; ++turn) {
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
  }
}

QCoro::Task<> opened() {
  co_return;
}

DateTime day(int date, int hour = 0) {
  return DateTime::local(2026, 3, date, hour);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00. Today Ali bought a phone for 30,000 and Sana one on
// credit, leaving 4,000 owing; Zafar sold the shop a phone a week ago.
class ReportCenterPageTest : public test::HubShop {
protected:
  // One phone record gives two events: Zafar's sale to the shop on 2 March and Ali's purchase on 9
  // March at 09:00, an hour before the clock.
  ReportCenterPageTest() {
    records.phone({.id = u"p1"_s,
                   .buyPrice = 25'000,
                   .buyDate = day(2),
                   .seller = u"Zafar"_s,
                   .sellDate = day(9, 9),
                   .sellPrice = 30'000,
                   .buyer = u"Ali"_s});
    records.invoice(
        {.date = day(9, 9), .customer = u"Sana"_s, .total = 10'000, .paid = {6'000}, .accessoriesTotal = 10'000});
    host.resize(1366, 768);
  }

  // The host is marked as a shell before the page is made under it, because the page chooses
  // between the wide or narrow layout and the phone screens by that mark. Sign a user in before
  // calling this.
  void open(QSize size = {1366, 768}, bool inShell = true) {
    if (inShell) ui::DesktopShellScope::mark(host);
    host.resize(size);
    page = new ReportCenterPage({.prompts = shop.prompts,
                                 .load = [this] { return data(); },
                                 .selectPerson = [this](const LedgerPerson& person) { selected = person.name(); },
                                 .open =
                                     [this](const documents::DocumentRequest& request) {
                                       // The request is kept whole, so a test can run its builder
                                       // later; nothing here makes the document's bytes.
                                       printed << request.fileName;
                                       lastRequest = request;
                                       return opened();
                                     }},
                                &host);
    page->resize(size);
    host.show();
    page->show();
    settle();
  }

  // Finds the first row with a cell of exactly this text, in whichever column. It gives -1 when
  // there is none, so check the result before passing it to openRow().
  int rowOf(const QString& text) const {
    const HubTable& table = page->rows().table();
    for (int row = 0; row < table.rowCount(); ++row) {
      for (int column = 0; column < table.columnCount(); ++column) {
        if (hubCellText(table.cell(row, column)) == text) return row;
      }
    }
    return -1;
  }

  // The tiles have no meta-object of their own, so findChild cannot tell them apart.
  std::size_t tiles() const {
    std::size_t found = 0;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
      found += dynamic_cast<ReportTile*>(button) != nullptr ? 1 : 0;
    return found;
  }
  QStringList litTiles() const {
    QStringList lit;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (auto* tile = dynamic_cast<ReportTile*>(button); tile && tile->isHighlighted()) lit << tile->reportId();
    }
    return lit;
  }

  QWidget host;
  // Owned by the host as its child; a test that deletes it has to null this pointer.
  ReportCenterPage* page = nullptr;
  test::RecordingNavigator navigator;
  QString selected;
  QStringList printed;
  std::optional<documents::DocumentRequest> lastRequest;
};

/// A part of a workbook, read back.
QByteArray partOf(const QByteArray& book, const QString& part) {
  // Needs the `unzip` program, whose -p option prints the part to standard output. The file is
  // closed first so that its bytes are all on disk. A missing program or part also gives an empty
  // result, so check for known text before comparing two parts.
  QTemporaryFile file;
  if (!file.open()) return {};
  file.write(book);
  file.close();
  QProcess unzip;
  unzip.start(u"unzip"_s, {u"-p"_s, file.fileName(), part});
  unzip.waitForFinished();
  return unzip.readAllStandardOutput();
}

TEST_F(ReportCenterPageTest, OpensWideOnTodaysDailyReportAndDropsNothingUntilShownAgain) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open();
  EXPECT_EQ(page->layout(), ReportCenterPage::Layout::wide);
  EXPECT_EQ(page->state().shown()->id, u"daily"_s);
  EXPECT_EQ(page->state().selected(), nullptr);
  ASSERT_TRUE(page->table());
  EXPECT_GE(page->rows().rowCount(), 1);
  // The shown report's tile is lit though nothing is chosen.
  EXPECT_EQ(tiles(), 27u);
  EXPECT_EQ(litTiles(), QStringList{u"daily"_s});

  const int before = page->rows().rowCount();
  // The report on show is a result already worked out, so this sale leaves the row count alone
  // until hiding and showing the page loads the data again.
  records.phone({.buyPrice = 5'000, .sellDate = day(9, 9), .sellPrice = 6'000, .buyer = u"Hina"_s});
  EXPECT_EQ(page->rows().rowCount(), before);
  page->hide();
  page->show();
  settle();
  EXPECT_GT(page->rows().rowCount(), before) << "a sale made elsewhere shows when the centre is shown again";
}

// The navigator's steps pile up through the test, so the indexes 1 and 2 below depend on the order
// of these blocks.
TEST_F(ReportCenterPageTest, EachKindOfRowOpensItsPage) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open();
  page->select(u"receivables"_s);
  settle();
  settle();
  const int sana = rowOf(u"Sana"_s);
  ASSERT_GE(sana, 0);
  page->openRow(sana);
  settle();
  EXPECT_EQ(selected, u"Sana"_s);
  ASSERT_EQ(navigator.paths(), QStringList{route::reportsLedgerPerson});

  page->select(u"sales"_s);

  settle();
  settle();
  const int ali = rowOf(u"Ali"_s);
  ASSERT_GE(ali, 0);
  page->openRow(ali);
  settle();
  ASSERT_EQ(navigator.steps.size(), 2u);
  EXPECT_EQ(navigator.steps[1].path, route::khataDetail);
  // any_cast needs the exact type and throws on another: a phone travels as a PhoneRecord by
  // value, a product as a Shared<Product>.
  EXPECT_EQ(std::any_cast<PhoneRecord>(navigator.steps[1].argument).clientId, u"p1"_s);

  records.product(u"acc1"_s, u"Charger"_s, 500);
  records.voucher({.id = u"v1"_s, .amount = 700, .party = u"Hamid"_s, .number = u"CRV-000001"_s});
  // The product and the voucher were stored after the page had loaded its data, so it has to load
  // again before they can be found.
  page->refresh();
  page->select(u"stock"_s);
  settle();
  settle();
  ASSERT_GE(rowOf(u"Charger"_s), 0);
  page->openRow(rowOf(u"Charger"_s));
  settle();
  ASSERT_EQ(navigator.steps.size(), 3u);
  EXPECT_EQ(navigator.steps[2].path, route::khataAccessoriesForm);
  EXPECT_EQ(std::any_cast<Shared<Product>>(navigator.steps[2].argument)->clientId, u"acc1"_s);

  page->select(u"bestsellers"_s);

  settle();
  settle();
  ASSERT_GT(page->rows().rowCount(), 0);
  // The trend is worked out beside the UI thread, then its dialog opens.
  page->openRow(0);
  settle();
  // The class name is taken as proof that a dialog came up; without one this stays empty and the
  // check below fails.
  QString trend;
  test::answerOpenDialog([&trend](QDialog& dialog) {
    if (auto* view = dialog.findChild<QWidget*>(); view) trend = dialog.metaObject()->className();
    dialog.reject();
  });
  settle();
  EXPECT_FALSE(trend.isEmpty()) << "a best seller opens its trend";

  page->select(u"daybook"_s);

  settle();
  settle();
  ASSERT_GE(rowOf(u"CRV-000001"_s), 0);
  page->openRow(rowOf(u"CRV-000001"_s));
  settle();
  EXPECT_EQ(printed.size(), 1) << "the voucher's document is offered";
}

TEST_F(ReportCenterPageTest, ThePartyReportWaitsForItsPartyAndTheExportsAskForTheRight) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open();
  page->select(u"statement"_s);
  settle();
  settle();
  EXPECT_FALSE(page->pdfButton()->isEnabled());
  EXPECT_FALSE(page->excelButton()->isEnabled());

  // Set up before pickParty() opens the dialog. "ZAF" finds Zafar whatever the case, and with one
  // row left, row 0 is his.
  test::answerOpenDialog([](QDialog& dialog) {
    auto& picker = dynamic_cast<PartyPickerDialog&>(dialog);
    if (const QString pictures = qEnvironmentVariable("KELVARO_PICTURES"); !pictures.isEmpty())
      picker.grab().save(QDir(pictures).filePath(u"report-center-party-picker.png"_s));
    QTest::keyClicks(picker.searchEdit(), u"ZAF"_s);
    ASSERT_EQ(picker.rows().rowCount(), 1);
    picker.list()->activate(0);
  });
  page->pickParty();
  settle();
  EXPECT_EQ(page->state().partyLabel(), u"Zafar"_s);
  // Zafar's one record is the purchase of 2 March, a week before the clock's day, so the period is
  // set to the month before exporting.
  page->choose(ReportPreset::month);
  settle();
  ASSERT_TRUE(page->pdfButton()->isEnabled());
  page->exportPdf();
  settle();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_TRUE(printed[0].startsWith(u"Kelvaro_Party_statement_"_s)) << printed[0].toStdString();
}

TEST_F(ReportCenterPageTest, WithoutTheExportRightNothingIsMade) {
  UserModel cashier = test::userOf(u"u2"_s, u"cashier"_s);
  // This lets the cashier open the reports but not export them. Both exports stop with a toast,
  // before a document is offered or a file name asked for.
  cashier.canViewReports = true;
  test::signIn(shop, cashier);
  open();
  page->select(u"sales"_s);
  settle();
  settle();
  page->exportPdf();
  page->exportExcel();
  settle();
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector<QString>{u"No access"_s, u"No access"_s}));
  EXPECT_TRUE(shop.prompts.filesAsked.empty());
}

TEST_F(ReportCenterPageTest, TheExportsAreMadeBesideTheWindowWithTheirButtonBusyAndAGonePageOpensNothing) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open();
  page->select(u"sales"_s);
  settle();
  page->setSearch(u"ali"_s);
  ASSERT_EQ(page->rows().rowCount(), 1);

  const QTemporaryDir folder;
  const QString path = folder.filePath(u"sales.xlsx"_s);
  shop.prompts.fileAnswers.emplace_back(path);
  page->exportExcel();
  // Looked at before settle(): the button is busy from the click until the result has come back
  // through the event loop, which has not run yet.
  EXPECT_TRUE(page->excelButton()->isLoading());
  settle();
  EXPECT_FALSE(page->excelButton()->isLoading());
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The sheet's own XML is compared, not the whole archives. Finding "Ali" first also rules out
  // that both sides are empty because the part could not be read.
  const QByteArray sheet = partOf(written.readAll(), u"xl/worksheets/sheet1.xml"_s);
  EXPECT_TRUE(sheet.contains("Ali")) << "the table as shown";
  EXPECT_EQ(sheet, partOf(page->workbookBytes(), u"xl/worksheets/sheet1.xml"_s));

  page->exportPdf();
  EXPECT_TRUE(page->pdfButton()->isLoading());
  settle();
  EXPECT_FALSE(page->pdfButton()->isLoading());
  ASSERT_EQ(printed.size(), 1);
  ASSERT_TRUE(lastRequest);
  // Has to exist before the builder runs, as it picks up the pages painted while the bytes are
  // made.
  const documents::PaintedPages painted;
  EXPECT_TRUE(lastRequest->builder().startsWith("%PDF"));
  EXPECT_NE(painted.last(), nullptr) << "the preview paints the pages made with the bytes";

  // The page is deleted with its export under way. settle() still lets the pool finish and
  // deliver, and the count staying at 1 shows that the late result opens nothing.
  page->exportPdf();
  delete page;
  page = nullptr;
  settle();
  EXPECT_EQ(printed.size(), 1);
}

TEST_F(ReportCenterPageTest, AWorkbookThatCannotBeWrittenIsReportedAndNoFileIsSaved) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open();
  page->select(u"sales"_s);
  settle();

  // The workbook is written in the temporary folder first; a file in its place leaves nowhere to write it.
  const QTemporaryDir folder;
  // Both temporary items are made before TMPDIR is changed, as they need a working temporary
  // folder themselves.
  QTemporaryFile notAFolder;
  ASSERT_TRUE(notAFolder.open());
  // qgetenv() gives an empty value for an unset variable as well as for an empty one, so whether
  // it was set is remembered apart.
  const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
  const QByteArray temporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(notAFolder.fileName()));
  shop.prompts.fileAnswers.emplace_back(folder.filePath(u"sales.xlsx"_s));
  page->exportExcel();
  settle();
  // Put back after settle(), because the export reads the variable while it runs, and before the
  // checks, so that later tests find it as it was.
  wasSet ? qputenv("TMPDIR", temporary) : qunsetenv("TMPDIR");

  EXPECT_FALSE(page->excelButton()->isLoading());
  // The workbook fails before a file name is asked for, so the answer queued above stays unused.
  EXPECT_TRUE(shop.prompts.filesAsked.empty());
  EXPECT_FALSE(QFile::exists(folder.filePath(u"sales.xlsx"_s)));
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>{u"Could not save the file"_s});
}

TEST_F(ReportCenterPageTest, TheColumnsDialogKeepsOneColumnAndTheTableLosesWhatItHides) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open();
  page->select(u"sales"_s);
  settle();
  settle();
  const int columns = page->state().rawTable().columnCount();
  // Clicks the box of each column once. Every click but the last hides its column; the last is
  // refused, so of 5 columns 4 would be hidden and the fifth stay checked.
  test::answerOpenDialog([columns](QDialog& dialog) {
    auto& chooser = dynamic_cast<ReportColumnsDialog&>(dialog);
    for (int column = 0; column < columns; ++column) chooser.row(column)->box()->click();
    EXPECT_EQ(chooser.hidden().size(), static_cast<std::size_t>(columns - 1));
    EXPECT_TRUE(chooser.row(columns - 1)->box()->isChecked());
    chooser.confirmButton()->click();
  });
  page->chooseColumns();
  settle();
  ASSERT_TRUE(page->table());
  EXPECT_EQ(page->table()->columns().size(), 1u);
  EXPECT_EQ(page->state().exportTable().columnCount(), 1);
}

TEST_F(ReportCenterPageTest, NarrowInTheShellItShowsTheListThenTheViewerWithAWayBack) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open({800, 640});
  EXPECT_EQ(page->layout(), ReportCenterPage::Layout::narrow);
  // Narrow, the page shows either the list or the viewer, so there is no table yet and no tile is
  // lit, unlike the wide layout, which starts on the daily report.
  EXPECT_FALSE(page->table());
  EXPECT_EQ(tiles(), 27u);
  EXPECT_TRUE(litTiles().isEmpty());
  page->select(u"sales"_s);
  settle();
  settle();
  EXPECT_TRUE(page->table());
  page->backToList();
  settle();
  EXPECT_FALSE(page->table());
}

// A page of 790 by 580, as the window of 1024 by 640 leaves beside the full sidebar.
TEST_F(ReportCenterPageTest, NarrowTheSaleReportKeepsFourRowsAndItsKeyColumnsInSight) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open({790, 580});
  page->select(u"sales"_s);
  settle();
  settle();
  ui::TableView* table = page->table();
  ASSERT_TRUE(table);
  // The part of the table that can be seen without scrolling; the table itself may be wider.
  const QWidget* sight = table->parentWidget();
  std::map<QString, int> at;
  for (int column = 0; column < static_cast<int>(table->columns().size()); ++column)
    at[table->columns()[static_cast<std::size_t>(column)].title] = column;
  // True when the column is shown and its right edge lies within sight. A title that is missing
  // makes at() throw instead of passing unnoticed.
  const auto whole = [&](const QString& title) {
    const int column = at.at(title);
    return table->shows(column) && table->columnSpan(column, table->width()).second <= sight->width();
  };
  for (const QString& title : {u"Date"_s, u"Type"_s, u"Customer"_s, u"Item"_s, u"Sale amount"_s})
    EXPECT_TRUE(whole(title)) << title.toStdString();
  for (const QString& title : {u"Time"_s, u"Qty"_s, u"Sold by"_s})
    EXPECT_FALSE(table->shows(at.at(title))) << title.toStdString();
  EXPECT_TRUE(table->shows(at.at(u"Profit"_s))) << "the other amounts are a scroll away";
  EXPECT_GE(sight->height(), ui::TableView::headerHeight + 4 * table->rowHeight() + ui::TableView::footerHeight);

  // With room, every column shows.
  page->resize(1800, 900);
  host.resize(1800, 900);
  settle();
  // Asked for again instead of reusing the pointer, as the resize may have built another table.
  table = page->table();
  ASSERT_TRUE(table);
  for (int column = 0; column < static_cast<int>(table->columns().size()); ++column) EXPECT_TRUE(table->shows(column));
}

// The phone screens show only outside the shell; pictures of them are written where KELVARO_PICTURES names.
TEST_F(ReportCenterPageTest, OutsideTheShellThePhoneScreensListAndShowReports) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  open({412, 800}, false);
  EXPECT_EQ(page->layout(), ReportCenterPage::Layout::phone);
  // Pictures are a by-product: with the variable unset none is saved and the checks stay the same.
  const QString pictures = qEnvironmentVariable("KELVARO_PICTURES");
  if (!pictures.isEmpty()) host.grab().save(QDir(pictures).filePath(u"report-center-phone-list.png"_s));
  page->select(u"sales"_s);
  settle();
  settle();
  EXPECT_EQ(page->rows().rowCount(), 1);
  EXPECT_EQ(page->rowsLineText(), u"1 rows"_s);
  if (!pictures.isEmpty()) host.grab().save(QDir(pictures).filePath(u"report-center-phone-viewer.png"_s));
  page->select(u"statement"_s);
  settle();
  settle();
  if (!pictures.isEmpty()) host.grab().save(QDir(pictures).filePath(u"report-center-phone-party.png"_s));
}

}  // namespace
}  // namespace kelvaro
