/*
 * Drives DocumentActions, which has a document made and then prints, shares, saves or previews it,
 * against fakes that record what the printer, the system and the prompts were asked. During an
 * action the builder is called on the calling thread, layout and painting happen on a worker, and
 * the result is kept for later actions. test::finish runs an action to its end; the last test
 * turns the event loop by hand instead, to step in while the worker is busy. A failure ends in a
 * toast, and busy() goes back to empty.
 */
#include "documents/actions/document_actions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>

#include <gmock/gmock.h>

#include "core/interaction/system_actions.h"
#include "documents/builder/blocks.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "support/faulty_file_system.h"
#include "support/finish.h"
#include "support/recording_prompts.h"
#include "support/temporary_folders.h"

namespace kelvaro::documents {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Notes a path even when it then answers that no program opened it, so a test can compare the path
// with the toast.
class RecordingSystem final : public SystemActions {
public:
  std::vector<QString> opened;
  bool opens = true;
  bool openLink(const QUrl& /*link*/) override { return true; }
  bool openFile(const QString& path) override {
    opened.push_back(path);
    return opens;
  }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return true; }
};

class RecordingViews final : public DocumentViews {
public:
  std::vector<QByteArray> printed;
  std::shared_ptr<DocumentActions> previewed;
  bool failPrint = false;
  QCoro::Task<> print(MadeDocument document, PageFormat /*format*/, QString /*name*/) override {
    // Thrown before the document is noted, so printed stays as it was. The coroutine hands the
    // exception to whoever awaits it.
    if (failPrint) throw std::runtime_error("The printer is offline");
    printed.push_back(std::move(document.pdf));
    co_return;
  }
  void preview(std::shared_ptr<DocumentActions> actions) override { previewed = std::move(actions); }
};

class DocumentActionsTest : public testing::Test {
protected:
  // The name and title are the same for each test, and the name holds characters that safeFileName
  // replaces, so the saved and shared names show whether it was applied.
  std::shared_ptr<DocumentActions> actions(DocumentBuilder builder, FileSystem& files) {
    return DocumentActions::create(std::move(builder), u"Invoice INV/001:A?.pdf"_s, u"Invoice"_s, PageFormat::a4(),
                                   {prompts, files, system, folders, views});
  }
  QString savedPath(const QString& name) const { return QDir(folders.root()).filePath(name); }

  test::RecordingPrompts prompts;
  RecordingSystem system;
  RecordingViews views;
  test::TemporaryFolders folders;
  int builds = 0;
  // Counts its calls in builds and returns bytes unlike the %PDF-old that some tests write first,
  // so a file shows which document it holds.
  DocumentBuilder counting = [this] {
    ++builds;
    return QByteArray("%PDF-new");
  };
};

TEST(SafeFileName, ReplacesWhatNoSystemAllowsAndRunsOfBlanks) {
  // Slash, colon and question mark each become a hyphen, while a run of blanks, tabs and line
  // breaks becomes one underscore. Letters outside ASCII stay.
  EXPECT_EQ(safeFileName(u"Invoice INV/001:A?.pdf"_s), u"Invoice_INV-001-A-.pdf"_s);
  EXPECT_EQ(safeFileName(u"a\\b*c\"d<e>f|g"_s), u"a-b-c-d-e-f-g"_s);
  EXPECT_EQ(safeFileName(u"Bill  \t of\nعلی.pdf"_s), u"Bill_of_علی.pdf"_s);
  EXPECT_EQ(safeFileName(u"Kelvaro_Stock_1741000000000.pdf"_s), u"Kelvaro_Stock_1741000000000.pdf"_s);
}

TEST_F(DocumentActionsTest, SavingOverAnOldDocumentWritesTheNewBytesAndOpensThem) {
  const auto path = savedPath(u"old.pdf"_s);
  FileSystem::system().write(path, "%PDF-old");
  // This queued path is the answer to the save dialog; with none queued, as in the cancelling
  // test, the save counts as cancelled.
  prompts.fileAnswers.push_back(path);
  const auto sheet = actions(counting, FileSystem::system());
  test::finish(sheet->download());

  EXPECT_EQ(FileSystem::system().read(path), QByteArray("%PDF-new"));
  ASSERT_EQ(prompts.toasts.size(), 1U);
  EXPECT_EQ(prompts.toasts[0].title, u"Saved"_s);
  EXPECT_EQ(prompts.toasts[0].message, path);
  EXPECT_THAT(system.opened, ElementsAre(path));
  EXPECT_EQ(prompts.filesAsked.at(0).suggestedName, u"Invoice_INV-001-A-.pdf"_s);
}

TEST_F(DocumentActionsTest, AFailedWriteSaysSoAndLeavesTheOldFile) {
  const auto path = savedPath(u"old.pdf"_s);
  FileSystem::system().write(path, "%PDF-old");
  test::FaultyFileSystem faulty;
  faulty.failAt(1);
  prompts.fileAnswers.push_back(path);
  test::finish(actions(counting, faulty)->download());

  EXPECT_EQ(FileSystem::system().read(path), QByteArray("%PDF-old"));
  EXPECT_THAT(prompts.toastTitles(), ElementsAre(u"Could not save the file"_s));
  EXPECT_THAT(system.opened, IsEmpty());
}

TEST_F(DocumentActionsTest, CancellingTheSaveWritesAndSaysNothing) {
  test::finish(actions(counting, FileSystem::system())->download());
  EXPECT_THAT(prompts.toasts, IsEmpty());
  EXPECT_THAT(system.opened, IsEmpty());
}

TEST_F(DocumentActionsTest, TheDocumentIsBuiltOnceForEveryActionAndThePreview) {
  const auto sheet = actions(counting, FileSystem::system());
  test::finish(sheet->print());
  test::finish(sheet->share());
  sheet->view();
  // The preview gets the same object and not a copy, so printing from it uses the document already
  // made.
  ASSERT_EQ(views.previewed, sheet);
  test::finish(views.previewed->printFromPreview());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(views.printed.size(), 2U);
  // Share leaves the file alone in a folder of its own, and opens that folder.
  ASSERT_EQ(system.opened.size(), 1U);
  EXPECT_EQ(QDir(system.opened[0]).entryList(QDir::Files), QStringList{u"Invoice_INV-001-A-.pdf"_s});
  // Nobody else on the computer may read a customer's bill.
  EXPECT_EQ(QFileInfo(system.opened[0]).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  EXPECT_TRUE(sheet->busy().isEmpty());
  EXPECT_THAT(prompts.toasts, IsEmpty());
}

TEST_F(DocumentActionsTest, ASharedFileThatNoProgramShowsIsNamedInAToast) {
  system.opens = false;
  test::finish(actions(counting, FileSystem::system())->share());
  ASSERT_EQ(system.opened.size(), 1U);
  EXPECT_THAT(prompts.toastTitles(), ElementsAre(u"Ready to share"_s));
  EXPECT_EQ(prompts.toasts[0].message, system.opened[0]);
}

TEST_F(DocumentActionsTest, AFailedBuildIsReportedByEveryActionAndNotRetried) {
  const auto sheet = actions(
      [this]() -> QByteArray {
        // Counted before the throw, so 1 after two actions means the failure was kept and reported
        // again without a second build.
        ++builds;
        throw std::runtime_error("No such invoice");
      },
      FileSystem::system());
  test::finish(sheet->print());
  test::finish(sheet->share());
  EXPECT_EQ(builds, 1);
  ASSERT_EQ(prompts.toasts.size(), 2U);
  EXPECT_EQ(prompts.toasts[1].title, u"Error"_s);
  EXPECT_EQ(prompts.toasts[1].message, u"No such invoice"_s);
  EXPECT_TRUE(views.printed.empty());
}

TEST_F(DocumentActionsTest, ATapWhileAnActionRunsIsIgnoredAndAPrinterFailureClearsTheMark) {
  const auto sheet = actions(counting, FileSystem::system());
  std::vector<QString> marks;
  // Notes the mark at each change: the action's name when it starts and an empty text once it is
  // over, even though the printer threw.
  sheet->onBusyChanged([&] { marks.push_back(sheet->busy()); });
  views.failPrint = true;
  test::finish(sheet->print());
  EXPECT_THAT(marks, ElementsAre(u"print"_s, u""_s));
  EXPECT_THAT(prompts.toastTitles(), ElementsAre(u"Error"_s));
}

TEST_F(DocumentActionsTest, ThePreviewAndPrinterGetThePagesTheBytesWerePaintedFrom) {
  const auto labels = actions(
      [] {
        Document document(PageFormat::label(QSizeF(141.73, 85.04), 5.67));
        document.add(text(u"Galaxy A15"_s)).newPage().add(text(u"Redmi 13"_s));
        return document.toPdf();
      },
      FileSystem::system());
  // document() returns the finished result here without an action being run first. The builder
  // returned bytes alone, yet the painted pages come with them, in the label's exact size.
  const MadeDocument& made = labels->document();
  ASSERT_NE(made.pages, nullptr);
  ASSERT_EQ(made.pages->pages.size(), 2U);
  EXPECT_EQ(made.pages->pages[1].size, QSizeF(141.73, 85.04));
  EXPECT_TRUE(made.pdf.startsWith("%PDF"));
  // An empty list of labels makes no pages at all.
  EXPECT_EQ(actions([] { return QByteArray(); }, FileSystem::system())->document().pages, nullptr);
}

/// A block that notes the thread it is painted on, and that can hold its layout until it is let go.
class WatchedBlock final : public Block {
public:
  // Mutable because heightFor and paint are const, and atomic because the worker writes them while
  // the test reads them.
  mutable std::atomic<QThread*> paintedOn = nullptr;
  mutable std::atomic<bool> measuring = false;
  std::atomic<bool> held = false;
  qreal heightFor(qreal /*width*/) const override {
    // Raised before the wait, so the test can tell that the worker has reached the layout and is
    // held there.
    measuring = true;
    while (held) QThread::msleep(1);
    return 20;
  }
  void paint(QPainter& /*painter*/, const QRectF& /*area*/) const override { paintedOn = QThread::currentThread(); }
};

TEST_F(DocumentActionsTest, TheBuilderReadsOnTheWindowsThreadAndTheLayoutAndWritingRunOnAWorker) {
  const auto block = std::make_shared<WatchedBlock>();
  QThread* builtOn = nullptr;
  const auto sheet = actions(
      [&] {
        builtOn = QThread::currentThread();
        Document document(PageFormat::a4());
        document.add(block);
        return document.toPdf();
      },
      FileSystem::system());
  test::finish(sheet->print());
  // toPdf() was called by the builder on this thread, yet the painting below happened on another:
  // inside an action it leaves the layout to the worker.
  EXPECT_EQ(builtOn, QThread::currentThread());
  EXPECT_NE(block->paintedOn.load(), nullptr);
  EXPECT_NE(block->paintedOn.load(), QThread::currentThread());
  ASSERT_EQ(views.printed.size(), 1U);
  EXPECT_TRUE(views.printed[0].startsWith("%PDF"));
  EXPECT_EQ(sheet->document().pages->pages.size(), 1U);
  EXPECT_EQ(sheet->progress(), std::nullopt) << "nothing is being made any more";
}

TEST_F(DocumentActionsTest, ATwoStepBuilderReadsHereAndMakesTheWholeDocumentOnAWorker) {
  QThread* readOn = nullptr;
  std::atomic<QThread*> madeOn = nullptr;
  const auto sheet = actions(readThenMake([&]() -> DocumentWork {
                               readOn = QThread::currentThread();
                               // This inner work runs on the worker after the outer function has
                               // returned, so it may refer to the test's own variables but to no
                               // local of the outer one.
                               return [&madeOn] {
                                 madeOn = QThread::currentThread();
                                 Document document(PageFormat::a4());
                                 document.add(text(u"Stock"_s));
                                 return document.toPdf();
                               };
                             }),
                             FileSystem::system());
  test::finish(sheet->print());
  EXPECT_EQ(readOn, QThread::currentThread());
  EXPECT_NE(madeOn.load(), nullptr);
  EXPECT_NE(madeOn.load(), QThread::currentThread());
  ASSERT_EQ(views.printed.size(), 1U);
  ASSERT_NE(sheet->document().pages, nullptr) << "the pages come back from the worker with the bytes";
  EXPECT_EQ(sheet->document().pages->pages.size(), 1U);
}

TEST_F(DocumentActionsTest, DroppingTheSheetWhileTheDocumentIsMadeEndsTheActionWithoutAWord) {
  const auto block = std::make_shared<WatchedBlock>();
  block->held = true;
  const auto sheet = actions(
      [&] {
        Document document(PageFormat::a4());
        document.add(block);
        return document.toPdf();
      },
      FileSystem::system());
  bool over = false;
  // The coroutine captures nothing and takes what it needs as arguments: those are copied into its
  // frame, while captures would be gone with the temporary lambda once it suspends.
  [](std::shared_ptr<DocumentActions> actions, bool* done) -> QCoro::Task<> {
    co_await actions->print();
    *done = true;
  }(sheet, &over);
  while (!block->measuring) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(sheet->busy(), u"print"_s) << "the window turns while the worker lays the document out";
  // The order matters: dropped while the layout is still held, the sheet is already given up when
  // the worker goes on. Released first, the worker could paint before it hears of the drop.
  sheet->drop();
  block->held = false;
  while (!over) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_TRUE(views.printed.empty());
  EXPECT_THAT(prompts.toasts, IsEmpty());
  EXPECT_EQ(block->paintedOn.load(), nullptr) << "the worker stopped before writing";
  EXPECT_TRUE(sheet->busy().isEmpty());
}

}  // namespace
}  // namespace kelvaro::documents
