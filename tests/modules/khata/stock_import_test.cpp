/*
 * Reads a small supplier sheet into the stock import and checks the whole path: text to preview,
 * preview to stored phones, and what the shop sees afterwards. The tests share one sheet, and a
 * preview with two ready rows and one rejected must exist before a commit has anything to write. A
 * commit is all or nothing, both when a locked date refuses it and when the disk fails at some
 * point in the middle.
 */
#include "modules/khata/stock_import.h"

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "modules/accounting/date_lock.h"
#include "modules/branches/phone_location.h"
#include "support/faulty_file_system.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The first row is complete, the second has no IMEI but is still ready, and the third is rejected:
// it has no model and its price is "abc". Dates are day first, so 05/03/2026 is 5 March.
const QString file =
    u"Supplier,Brand,Model,IMEI,Purchase Price,Purchase Date,Color,Warranty,RAM\n"
    u"City Mobiles,Samsung,A15,490154203237518,20000,05/03/2026,Blue,6 months,8GB\n"
    u",Tecno,Spark 20,,15000,06/03/2026,,1 year,\n"
    u",Infinix,,,abc,,,,\n"_s;

class Import : public testing::Test {
protected:
  explicit Import(FileSystem& files = FileSystem::system()) : shop(files) {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  }

  Records<PhoneRecord> phones() { return shop.box(boxes::phones).records(); }

  // The screen is built from the shop and the recording sync, so both must be declared before it.
  test::ShopFixture shop;
  test::RecordingSync sync;
  StockImport screen{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
};

TEST_F(Import, WritesTheReadyRowsAsPreviewedInOneGo) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  int finished = 0;
  const Connection done = screen.finished().connect([&] { ++finished; });

  screen.read(u"stock.csv"_s, file);
  ASSERT_TRUE(screen.preview());
  EXPECT_EQ(screen.preview()->ready.size(), 2u);
  EXPECT_EQ(screen.preview()->rejected.size(), 1u);
  EXPECT_TRUE(phones().empty()) << "nothing before the import";

  ASSERT_EQ(screen.commit(), 2);
  const Records<PhoneRecord> stored = phones();
  ASSERT_EQ(stored.size(), 2u);
  for (const auto& phone : stored) {
    EXPECT_EQ(phone->shopId, u"shop1"_s);
    EXPECT_EQ(phone->createdAt, test::ShopFixture::startTime());
    EXPECT_EQ(phone->updatedAt, phone->createdAt);
    EXPECT_EQ(PhoneLocation::of(shop.dovra, phone->clientId), saddar) << "an imported phone lies where it was added";
    if (phone->brand == u"Samsung"_s) {
      EXPECT_EQ(phone->imeis, QStringList{u"490154203237518"_s});
      // Colour and warranty share the note, joined by " · ". The Tecno row has no colour, so its
      // note is the warranty alone, without a separator.
      EXPECT_EQ(phone->accessoriesNote, u"Blue · 6 months"_s);
      EXPECT_EQ(phone->ram, u"8GB"_s);
      EXPECT_EQ(phone->sellerPhone, std::nullopt);
    } else {
      EXPECT_TRUE(phone->imeis.isEmpty());
      EXPECT_EQ(phone->accessoriesNote, u"1 year"_s);
      EXPECT_EQ(phone->ram, std::nullopt);
    }
  }
  EXPECT_EQ(sync.requests, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"2 phones added to your khata."_s);
}

TEST_F(Import, ALockedBuyDateImportsNothing) {
  // The lock falls on the Samsung's buy date; the Tecno was bought a day later. One locked row
  // refuses the import as a whole.
  DateLock(shop.dovra).set(u"shop1"_s, DateTime::local(2026, 3, 5));
  screen.read(u"stock.csv"_s, file);
  const Result<qsizetype> refused = screen.commit();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().title, u"Books locked"_s);
  EXPECT_TRUE(phones().empty());
  EXPECT_FALSE(screen.isBusy());
}

TEST_F(Import, PickingAFileKeepsTheLastGoodPreview) {
  const QString path = shop.dataDir() + u"/stock.csv"_s;
  FileSystem::system().write(path, file.toUtf8());
  // The prompts give one answer per pick: a good file, a cancelled dialog, then a path where no
  // file exists.
  shop.prompts.fileAnswers = {path, std::nullopt, shop.dataDir() + u"/missing.csv"_s};

  test::finish(screen.pickFile());
  EXPECT_EQ(screen.fileName(), u"stock.csv"_s);
  EXPECT_EQ(screen.error(), std::nullopt);
  ASSERT_TRUE(screen.preview());

  test::finish(screen.pickFile());
  EXPECT_EQ(screen.preview()->ready.size(), 2u) << "cancelled";
  test::finish(screen.pickFile());
  EXPECT_EQ(screen.error(), u"That file could not be read. Upload a .csv file."_s);
  EXPECT_EQ(screen.preview()->ready.size(), 2u);
  EXPECT_FALSE(screen.isBusy());

  // A file that was read but holds no phones does clear the preview, unlike a failed pick, and a
  // commit then adds 0 phones.
  screen.read(u"empty.csv"_s, u"Brand,Model\n"_s);
  EXPECT_FALSE(screen.preview());
  EXPECT_EQ(screen.error(), u"No rows found. Check the file has a header row and at least one phone."_s);
  EXPECT_EQ(screen.commit(), 0);
}

TEST(ImportTexts, DescribeEveryKeyAndTheRowsLeftOut) {
  EXPECT_EQ(StockImport::describe(u"importErrImeiRepeated|12"_s), u"IMEI repeated on row 12"_s);
  EXPECT_EQ(StockImport::describe(u"importErrQuantity"_s),
            u"Quantity must be 1 — give each phone its own row and IMEI"_s);
  EXPECT_EQ(StockImport::unreadNotice({.leftUnread = 30}),
            u"Only the first 2,000 rows were read; 30 more were left out."_s);
  EXPECT_EQ(StockImport::unreadNotice({}), std::nullopt);
}

class ImportOnAFailingDisk : public Import {
protected:
  ImportOnAFailingDisk() : Import(disk) {}
  // Static because the base constructor takes a reference to it before a non-static member of this
  // class would exist.
  static inline test::FaultyFileSystem disk;
};

TEST_F(ImportOnAFailingDisk, AWriteFailingAnywhereLeavesNoPhoneBehind) {
  screen.read(u"stock.csv"_s, file);
  int failures = 0;
  // The failure moves one file operation further on each round, until a commit gets through with
  // both phones stored. The sheet is read once, so the preview has to survive the failed commits.
  for (int n = 1;; ++n) {
    disk.failAt(n);
    try {
      ASSERT_TRUE(screen.commit());
    } catch (const std::exception&) {
      ++failures;
      EXPECT_TRUE(phones().empty()) << "failure at operation " << n;
      EXPECT_FALSE(screen.isBusy());
      continue;
    }
    disk.failAt(0);
    if (phones().size() == 2u) break;
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace kelvaro
