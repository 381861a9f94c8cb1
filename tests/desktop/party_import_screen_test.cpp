/*
 * Feeds CSV files to the import page and follows them from preview to saved contacts. choose()
 * writes the file, queues its path as the answer of the file prompt and clicks the button, after
 * which the page holds a result with ready and skipped rows. The import button then writes the
 * ready rows to the contacts box. The shop's store runs on a disk that can be told to fail, while
 * the page reads the CSV through the system's own file system.
 */
#include "desktop/customers/party_import_screen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include "core/services/auth_service.h"
#include "core/services/store_boxes.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "ui/kit/button.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class PartyImportPage : public testing::Test {
protected:
  PartyImportPage() {
    // Signing in comes first because the page takes its shop id from the session.
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    page = std::make_unique<PartyImportScreen>(shop.dovra, test::sessionOf(shop).shopId(), shop.prompts, sync,
                                               FileSystem::system());
    page->resize(1000, 900);
    page->show();
  }

  void choose(const QByteArray& csv) {
    const QString path = shop.folders.applicationSupport() + u"/parties.csv"_s;
    QFile file(path);
    // A failed assertion leaves only this helper, not the test that called it. Opening for writing
    // alone also empties the file, so a second choose() in a test starts clean.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    shop.prompts.fileAnswers = {path};
    // The recording prompts answer at once, so the file is read within the click.
    QTest::mouseClick(page->fileButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  qsizetype contacts() const { return shop.box(boxes::contacts).length(); }

  // Static, so it outlives each fixture's shop, which is built on it. It is also shared between
  // the tests, so one that sets a failure must clear it again.
  static inline test::FaultyFileSystem disk;
  test::ShopFixture shop{disk};
  test::RecordingSync sync;
  std::unique_ptr<PartyImportScreen> page;
};

TEST_F(PartyImportPage, PreviewsTheFileAndTheSideOfRowsWithoutATypeFollowsTheChoice) {
  // The header is row 1, which makes "Bad" row 4. Ali has no type and takes the page's choice;
  // Hafeez Traders brings its own.
  choose("Name,Phone,Type\nAli,0300-1234567,\nHafeez Traders,03211112223,supplier\nBad,12,\n");
  EXPECT_EQ(page->fileButton()->text(), u"parties.csv");
  ASSERT_EQ(page->readyRows().rowCount(), 2);
  EXPECT_EQ(page->readyRows().item(0)->text(), u"Ali");
  EXPECT_EQ(page->readyRows().item(0)->data(ui::TableRole::secondLine).toString(), u"03001234567 · Customer");
  ASSERT_EQ(page->skippedRows().rowCount(), 1);
  EXPECT_EQ(page->skippedRows().item(0)->text(), u"Row 4: Bad");
  EXPECT_EQ(page->skippedRows().item(0)->data(ui::TableRole::secondLine).toString(), u"The phone number is not valid.");
  ASSERT_NE(page->importButton(), nullptr);
  EXPECT_EQ(page->importButton()->text(), u"Import 2");

  page->setDefaultType(u"supplier"_s);
  EXPECT_EQ(page->readyRows().item(0)->data(ui::TableRole::secondLine).toString(), u"03001234567 · Supplier");

  // A file with a header alone gives an error and no result, and then there is no import button at
  // all.
  choose("Name,Phone\n");
  EXPECT_EQ(page->error(), u"No rows were found in that file.");
  EXPECT_FALSE(page->result());
  EXPECT_EQ(page->importButton(), nullptr);
}

TEST_F(PartyImportPage, AFailedWriteKeepsThePreviewAndWritesNothing) {
  // Sana has no phone and is still ready: a missing number is accepted, while a malformed one is
  // skipped.
  choose("name,phone\nAli,03001234567\nSana,\n");
  // The failure covers just this one click; setting 0 afterwards lets the retry below go through
  // from the kept preview.
  disk.failAt(1);
  QTest::mouseClick(page->importButton(), Qt::LeftButton);
  disk.failAt(0);
  EXPECT_EQ(contacts(), 0);
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
  ASSERT_TRUE(page->result());
  EXPECT_EQ(page->readyRows().rowCount(), 2);
  EXPECT_EQ(sync.requests, 0);

  QTest::mouseClick(page->importButton(), Qt::LeftButton);
  EXPECT_EQ(contacts(), 2);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Imported");
  EXPECT_EQ(shop.prompts.toasts.back().message, u"2");
  EXPECT_EQ(sync.requests, 1);
  EXPECT_FALSE(page->result());
  EXPECT_EQ(page->fileButton()->text(), u"Pick a CSV file");

  // The file is still held: choosing a side reads it again, and its rows are now saved.
  page->setDefaultType(u"supplier"_s);
  // Ends on the side the page began with, by way of the other one, so the file is read again. Both
  // rows now count as skipped, and the button is there but disabled.
  page->setDefaultType(u"customer"_s);
  ASSERT_TRUE(page->result());
  EXPECT_EQ(page->result()->ready.size(), 0u);
  EXPECT_EQ(page->result()->skipped.size(), 2u);
  EXPECT_FALSE(page->importButton()->isEnabled());
}

}  // namespace
}  // namespace kelvaro
