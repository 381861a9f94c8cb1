/*
 * Takes a document through its sheet, its preview, the printer and the label options, with fakes
 * for the system, the prompts and the views. The fixture hands out a place that leads to those
 * fakes and a request whose builder counts its runs, so a test can tell whether a document was
 * made once, or at all. The dialogs run as coroutines that are started and not awaited: a test
 * acts on the open widget, then turns the event loop until a flag or a recorded page count shows
 * that the work has ended.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

#include <gmock/gmock.h>

#include "core/interaction/system_actions.h"
#include "core/util/signal_wait.h"
#include "documents/builder/blocks.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "support/dialog_closer.h"
#include "support/finish.h"
#include "support/recording_prompts.h"
#include "support/temporary_folders.h"
#include "ui/documents/document_pages_view.h"
#include "ui/documents/document_preview.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/label_options_dialog.h"
#include "ui/documents/window_document_views.h"
#include "ui/kit/button.h"

namespace kelvaro::ui {
namespace {

using documents::Document;
using documents::PageFormat;
using testing::ElementsAre;

// Keeps the paths of the files it is asked to open and opens nothing. Links and programs are
// answered with success and leave no trace, so a test can make claims about opened files alone.
class RecordingSystem final : public SystemActions {
public:
  std::vector<QString> opened;
  bool openLink(const QUrl& /*link*/) override { return true; }
  bool openFile(const QString& path) override {
    opened.push_back(path);
    return true;
  }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return true; }
};

// Views whose printing takes a moment, as the print dialog does while the user chooses.
class SlowViews final : public documents::DocumentViews {
public:
  std::vector<std::size_t> printedPages;
  std::shared_ptr<documents::DocumentActions> previewed;
  QCoro::Task<> print(documents::MadeDocument document, PageFormat /*format*/, QString /*name*/) override {
    // Suspends without blocking, so the event loop goes on and a test can press other tiles
    // meanwhile.
    co_await sleepFor(std::chrono::milliseconds(300));
    // Recorded after the pause, so an entry here means that the printing has ended, not that it
    // has begun. A document without pages counts as 0.
    printedPages.push_back(document.pages ? document.pages->pages.size() : 0);
  }
  // Shares ownership of the actions, which lets a test read them after the sheet has closed.
  void preview(std::shared_ptr<documents::DocumentActions> actions) override { previewed = std::move(actions); }
};

// A document of `pages` A5 pages, one line of text on each.
QByteArray pagesOf(int pages) {
  // A new document already has its first page, so a break comes before each later page only; one
  // before the first would give a page too many.
  Document document(PageFormat::a5());
  for (int page = 0; page < pages; ++page) {
    if (page > 0) document.newPage();
    document.add(documents::text(u"Page %1"_s.arg(page + 1)));
  }
  return document.toPdf();
}

// The page sizes of a PDF in points, as pdfinfo reads them.
std::vector<QSizeF> pageSizesOf(const QString& path) {
  QProcess info;
  // With a page range given, pdfinfo prints a size line for each page in place of one for the
  // whole file.
  info.start(u"pdfinfo"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"99"_s, path});
  info.waitForFinished();
  std::vector<QSizeF> sizes;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
    const QStringList words = line.simplified().split(u' ');
    // "Page    1 size: 226.77 x 300 pts"
    if (words.size() >= 6 && words[0] == u"Page" && words[2] == u"size:") {
      sizes.emplace_back(words[3].toDouble(), words[5].toDouble());
    }
  }
  return sizes;
}

class DocumentDialogs : public testing::Test {
protected:
  DocumentDialogs() {
    window.resize(1200, 800);
    window.show();
  }
  // The place leads to the fixture's own fakes, so what a dialog does through it can be read from
  // the fixture afterwards.
  DocumentPlace place() { return {.page = &window, .prompts = prompts, .system = system, .views = views}; }
  DocumentRequest request(int pages = 2) {
    return {.builder =
                [this, pages] {
                  // Shows whether printing and viewing share one made document or make it again.
                  ++builds;
                  return pagesOf(pages);
                },
            .fileName = u"Invoice INV/001.pdf"_s,
            .title = u"Invoice INV/001"_s};
  }
  // Opens the sheet of a two-page document; `closed` turns true once it has closed.
  QCoro::Task<> openSheet(bool* closed) {
    co_await showDocumentActions(place(), request());
    *closed = true;
  }
  // Opens the preview of a one-page document alone; `closed` turns true once it has closed.
  QCoro::Task<> viewOnly(bool* closed) {
    co_await viewDocument(place(), request(1));
    *closed = true;
  }
  // The search goes down through all descendants of the window, so it finds a preview laid in the
  // window itself as well as one that belongs to a dialog of that window.
  DocumentPreview* shownPreview() const {
    for (QWidget* child : window.findChildren<QWidget*>()) {
      if (auto* preview = dynamic_cast<DocumentPreview*>(child)) return preview;
    }
    return nullptr;
  }
  // The sheet is a window of its own and is looked for among the top-level widgets; one that is
  // hidden but not yet deleted does not count.
  static DocumentSheet* shownSheet() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* sheet = dynamic_cast<DocumentSheet*>(widget); sheet && sheet->isVisible()) return sheet;
    }
    return nullptr;
  }

  QWidget window;
  test::RecordingPrompts prompts;
  RecordingSystem system;
  SlowViews views;
  int builds = 0;
};

TEST_F(DocumentDialogs, WhilePrintRunsItsTileSpinsAndShareDoesNothingThenViewClosesTheSheet) {
  bool closed = false;
  // A QCoro task starts at once and runs to its first suspension, so the sheet is already up when
  // the call returns.
  openSheet(&closed);
  DocumentSheet* sheet = shownSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_LE(sheet->width(), 440);

  Q_EMIT sheet->tile(u"print"_s)->clicked();
  // Shorter than the 300 ms that the print takes, so the tile is looked at while it is still at
  // work.
  QTest::qWait(100);
  EXPECT_TRUE(sheet->tile(u"print"_s)->isBusy());
  Q_EMIT sheet->tile(u"share"_s)->clicked();
  EXPECT_FALSE(sheet->tile(u"share"_s)->isBusy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !views.printedPages.empty(); }, 5000));
  EXPECT_FALSE(sheet->tile(u"print"_s)->isBusy());
  EXPECT_TRUE(system.opened.empty()) << "the share pressed while printing";
  EXPECT_THAT(views.printedPages, ElementsAre(2U));

  Q_EMIT sheet->tile(u"view"_s)->clicked();
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
  ASSERT_NE(views.previewed, nullptr);
  // The space becomes an underscore and the slash a hyphen, since a slash would split the name
  // into a folder and a file.
  EXPECT_EQ(views.previewed->fileName(), u"Invoice_INV-001.pdf"_s);
  // Printed and then viewed, but made once: the sheet keeps the finished document for the next
  // action.
  EXPECT_EQ(builds, 1);
}

// A block that takes its time to measure, as a long list does, and tells when it has started.
class SlowBlock final : public documents::Block {
public:
  // Atomic because the layout runs on another thread than the test that reads it, and mutable
  // because heightFor is const.
  mutable std::atomic<bool> started = false;
  qreal heightFor(qreal /*width*/) const override {
    started = true;
    // Long enough for the test to see the start and close the sheet before the layout ends.
    QThread::msleep(300);
    return 20;
  }
  void paint(QPainter& /*painter*/, const QRectF& /*area*/) const override {}
};

TEST_F(DocumentDialogs, ClosingTheSheetWhileItsDocumentIsMadeDropsItAndPrintsNothing) {
  const auto slow = std::make_shared<SlowBlock>();
  bool closed = false;
  // The lambda captures nothing and takes all it needs as parameters. Those are kept in the
  // coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement, before the coroutine resumes.
  [](DocumentPlace place, DocumentRequest request, bool* over) -> QCoro::Task<> {
    co_await showDocumentActions(place, std::move(request));
    *over = true;
  }(place(),
                                                               {.builder =
                                                                    [slow] {
                                                                      Document document(PageFormat::a4());
                                                                      document.add(slow);
                                                                      return document.toPdf();
                                                                    },
                                                                .fileName = u"List.pdf"_s,
                                                                .title = u"Stock List"_s},
                                                               &closed);
  DocumentSheet* sheet = shownSheet();
  ASSERT_NE(sheet, nullptr);
  // Held weakly, so that the test does not itself keep the actions alive; once it has expired, the
  // sheet and the unfinished work have both let go of them.
  const std::weak_ptr<documents::DocumentActions> actions = sheet->actions();
  Q_EMIT sheet->tile(u"print"_s)->clicked();
  // The window goes on turning while the list is laid out elsewhere.
  ASSERT_TRUE(QTest::qWaitFor([&] { return slow->started.load(); }, 5000));
  EXPECT_TRUE(sheet->tile(u"print"_s)->isBusy());
  sheet->reject();
  // The sheet closes first, but the layout still has to run to its end before the actions can go,
  // so both are waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed && actions.expired(); }, 5000));
  EXPECT_TRUE(views.printedPages.empty());
  // A document dropped by closing the sheet is no failure, and the user is told nothing.
  EXPECT_TRUE(prompts.toasts.empty());
}

TEST_F(DocumentDialogs, AClickOnTheWindowBesideTheSheetClosesIt) {
  bool closed = false;
  openSheet(&closed);
  ASSERT_NE(shownSheet(), nullptr);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
  EXPECT_EQ(builds, 0) << "nothing was asked of the document";
}

TEST_F(DocumentDialogs, ThePreviewMakesTheDocumentOnceShownAndPrintsItsPages) {
  const auto actions =
      documents::DocumentActions::create(request(3).builder, u"List.pdf"_s, u"Stock List"_s, PageFormat::a5(),
                                         {prompts, FileSystem::system(), system, Folders::system(), views});
  DocumentPreview preview(actions, prompts, &window);
  // The preview has its waiting message from the start, before it is shown and before any page
  // exists.
  EXPECT_EQ(preview.pages()->message(), u"Making the document…"_s);
  preview.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.pages()->pageCount() == 3; }, 5000));
  EXPECT_TRUE(preview.pages()->message().isEmpty());
  // An A5 page is drawn as wide as the view allows, up to 820 px, in its own proportion.
  const QRect first = preview.pages()->pageArea(0);
  EXPECT_LE(first.width(), 820);
  // The ratio of an A5 page in points, about 1.419: a page drawn 820 px wide is about 1,164 px
  // high.
  EXPECT_NEAR(double(first.height()) / first.width(), 595.28 / 419.53, 0.01);

  Q_EMIT preview.printButton()->clicked();
  EXPECT_TRUE(preview.printButton()->isLoading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !views.printedPages.empty(); }, 5000));
  EXPECT_THAT(views.printedPages, ElementsAre(3U));
  // The three pages shown are the ones printed; the builder has not run again.
  EXPECT_EQ(builds, 1);
}

TEST_F(DocumentDialogs, APreviewOfADocumentThatFailsSaysWhy) {
  const auto actions = documents::DocumentActions::create(
      [] -> QByteArray { throw std::runtime_error("The invoice is gone"); }, u"x.pdf"_s, u"Invoice"_s, PageFormat::a4(),
      {prompts, FileSystem::system(), system, Folders::system(), views});
  DocumentPreview preview(actions, prompts, &window);
  preview.show();
  // An exception thrown by the builder ends as text in the preview and does not leave the event
  // loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview.pages()->message().contains(u"The invoice is gone"_s); }, 5000));
  EXPECT_EQ(preview.pages()->pageCount(), 0U);
}

TEST_F(DocumentDialogs, APreviewOpenedWithoutTheSheetEndsWhenEscapeClosesIt) {
  bool closed = false;
  viewOnly(&closed);
  DocumentPreview* preview = shownPreview();
  ASSERT_NE(preview, nullptr);
  // Here the preview is a child laid in the window, so its geometry is in the window's own
  // coordinates and starts at 0, 0.
  EXPECT_EQ(preview->geometry(), window.rect()) << "it covers the whole window";
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview->pages()->pageCount() == 1; }, 5000));
  QTest::keyClick(preview->pages(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
  // Carries out the deletions put off with deleteLater, so that the next check sees the preview
  // gone and not merely hidden.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shownPreview(), nullptr);
}

TEST_F(DocumentDialogs, APreviewAskedForFromADialogCoversTheWindowAndStandsAboveTheDialog) {
  // As from the sale's dialog: the window beneath takes no keys or clicks while the dialog is open.
  QPointer dialog = new QDialog(&window);
  dialog->open();
  bool closed = false;
  const DocumentPlace fromDialog{.page = dialog, .prompts = prompts, .system = system, .views = views};
  // Parameters, not captures, for the same reason as in the test that closes the sheet early: they
  // have to outlive the lambda.
  [](DocumentPlace place, DocumentRequest request, bool* closed) -> QCoro::Task<> {
    co_await viewDocument(place, std::move(request));
    *closed = true;
  }(fromDialog, request(1), &closed);
  DocumentPreview* preview = shownPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isWindow());
  EXPECT_EQ(preview->parentWidget(), dialog.data()) << "above the dialog";
  // As a window of its own the preview has its geometry in screen coordinates, so the window's
  // corner is mapped to the screen before they are compared.
  EXPECT_EQ(preview->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), window.size())) << "over the whole window";
  window.resize(1000, 700);
  EXPECT_EQ(preview->size(), window.size()) << "and it follows the window";
  QTest::keyClick(preview, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
  dialog->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A QPointer turns null if the dialog has already been deleted, and deleting null does nothing.
  delete dialog;
}

TEST(PrintPages, EachPageTakesItsOwnSize) {
  // A till roll as long as its content, then a label: a printer must not fit either to the other's paper.
  documents::Layout layout;
  // The sizes are in points, 72 to the inch: 226.77 is 80 mm wide, and the label on the next page
  // is 50 x 30 mm.
  layout.pages.push_back({.size = QSizeF(226.77, 400)});
  layout.pages.push_back({.size = QSizeF(141.73, 85.04)});
  test::TemporaryFolders folders;
  const QString path = QDir(folders.root()).filePath(u"printed.pdf"_s);
  QPrinter printer(QPrinter::HighResolution);
  // Written as a PDF, the pages can be measured with no printer present.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  ASSERT_TRUE(printPages(printer, layout));
  const auto sizes = pageSizesOf(path);
  ASSERT_EQ(sizes.size(), 2U);
  // One point of tolerance covers the rounding of page sizes on the way to the file.
  EXPECT_NEAR(sizes[0].width(), 226.77, 1);
  EXPECT_NEAR(sizes[0].height(), 400, 1);
  EXPECT_NEAR(sizes[1].width(), 141.73, 1);
  EXPECT_NEAR(sizes[1].height(), 85.04, 1);
  EXPECT_FALSE(printPages(printer, documents::Layout{})) << "no pages, nothing printed";
}

TEST(LabelOptions, TheTicksSizeAndCopiesChosenComeBackAndCancelGivesNone) {
  QWidget window;
  window.resize(900, 700);
  // Set up before the dialog is asked for, because the call below waits until the dialog has been
  // answered.
  test::answerOpenDialog([](QDialog& dialog) {
    test::tickBox(dialog, u"Shop name"_s)->click();
    // This box starts ticked, so the click clears it, while the click on the shop name sets it.
    // The IMEI number is left alone and keeps its starting tick.
    test::tickBox(dialog, u"IMEI barcode"_s)->click();
    dialog.findChild<QComboBox*>()->setCurrentIndex(2);
    auto* copies = dialog.findChildren<QLineEdit*>().last();
    EXPECT_EQ(copies->text(), u"1"_s);
    // The spaces are ignored and 250 is cut to 200, the most copies that come back.
    copies->setText(u" 250 "_s);
    dialog.accept();
  });
  const auto chosen = QCoro::waitFor(showPhoneLabelOptions(&window, 3, {}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_TRUE(chosen->shopName);
  EXPECT_FALSE(chosen->barcode);
  EXPECT_TRUE(chosen->imeiNumber);
  EXPECT_EQ(chosen->size, documents::LabelSize::large);
  EXPECT_EQ(chosen->copies, 200);

  QString copiesLabel;
  test::answerOpenDialog([&](QDialog& dialog) {
    for (auto* label : dialog.findChildren<QLabel*>()) {
      if (label->text().startsWith(u"Copies"_s, Qt::CaseInsensitive)) copiesLabel = label->text();
    }
    // Makes a change before the dialog is rejected, so that there is something for Cancel to throw
    // away.
    test::tickBox(dialog, u"Price"_s)->click();
    dialog.reject();
  });
  EXPECT_FALSE(QCoro::waitFor(showPhoneLabelOptions(&window, 1, {})).has_value());
  // The search takes any label that starts with "copies"; this asks that nothing follows the word,
  // whatever its case.
  EXPECT_EQ(copiesLabel.toLower(), u"copies"_s);
}

}  // namespace
}  // namespace kelvaro::ui
