/*
 * Runs the backup controller's restore, its manual backup run and its error wording against a
 * fixture shop, and judges them by the toasts left in the fixture's prompts. The fixture registers
 * a BackupService before any test body; the sync test then signs a user in and adds an ApiService
 * and a SyncService before it calls the controller. Each controller task goes through test::finish
 * before its toasts are read.
 */
#include "modules/backup/backup_controller.h"

#include <QFile>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/sync/sync_service.h"
#include "support/finish.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class BackupPage : public testing::Test {
protected:
  // The members are built before this body runs, so the controller exists before its service is
  // registered, and the service is in place before a test calls it.
  BackupPage() { Services::put(std::make_unique<BackupService>()); }

  // The counter gives each call its own name, backup-1.json, then backup-2.json, so two files in
  // one test don't overwrite each other. The bytes go in raw, which allows text that is not UTF-8,
  // and the QFile destructor closes the file before the caller can use the path.
  QString fileHolding(const QByteArray& bytes) {
    const QString path = shop.folders.temporary() + u"/backup-%1.json"_s.arg(++files);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  int files = 0;
  test::ShopFixture shop;
  // Must stay below shop, since it is built from shop.prompts and members are built in the order
  // they are declared.
  BackupController controller{shop.prompts};
};

TEST_F(BackupPage, APickedFileIsRestoredAndItsOutcomeToasted) {
  // One answer for each restore below: a backup with one expense, bytes that can't begin UTF-8
  // text, and no file picked.
  shop.prompts.fileAnswers = {fileHolding(R"({"expenses":[{"id":"e1","amount":5}]})"), fileHolding("\xff\xfe{}"),
                              std::nullopt};
  test::finish(controller.restoreFromFile());
  test::finish(controller.restoreFromFile());
  test::finish(controller.restoreFromFile());

  ASSERT_EQ(shop.prompts.toasts.size(), 2u) << "nothing is shown when no file is picked";
  EXPECT_EQ(shop.prompts.toasts[0].title, u"Restore Complete"_s);
  EXPECT_EQ(shop.prompts.toasts[0].message,
            u"Restored 0 phones, 0 installment payments, 1 expenses, 0 other records."_s);
  EXPECT_EQ(shop.prompts.toasts[1].title, u"Restore Failed"_s);
  EXPECT_EQ(shop.prompts.toasts[1].message, u"The file is not UTF-8 text."_s);
}

TEST_F(BackupPage, AManualRunThatCouldNotSyncSaysSo) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  // Nothing answers on that port: the network is up and the server is not.
  Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = QUrl(u"http://127.0.0.1:9/api/v1"_s)}));
  const SyncService& sync = Services::put(std::make_unique<SyncService>());
  shop.box(boxes::phones).put(u"p1"_s, PhoneRecord{});
  // Signed in offline, and signed in online to a server that is down.
  for (const QString& token : {u"local_u1"_s, u"token-u1"_s}) {
    SCOPED_TRACE(token.toStdString());
    // Cleared so that the count of one below belongs to this round alone.
    shop.prompts.toasts.clear();
    test::sessionOf(shop).saveSession({.token = token, .userId = u"u1"_s, .shopId = u"shop1"_s, .role = u"owner"_s});

    test::finish(controller.manualBackupAndSync());

    ASSERT_EQ(shop.prompts.toasts.size(), 1u);
    EXPECT_EQ(shop.prompts.toasts[0].title, u"Backup Done — Sync Issue"_s);
    // Online, what went wrong follows.
    EXPECT_TRUE(shop.prompts.toasts[0].message.startsWith(
        u"Saved a safety copy on this computer. Not synced with the server."_s));
    EXPECT_FALSE(controller.isRunning().value());
    EXPECT_EQ(sync.lastSyncAt().value(), std::nullopt);
  }
}

TEST(BackupErrors, ShowTheFailuresOwnText) {
  // The leading "Exception: " is dropped, while the colon in 10:42 shows that text is not simply
  // cut at a colon.
  EXPECT_EQ(BackupController::friendlyError(u"Exception: This file is not a valid Kelvaro backup."_s),
            u"This file is not a valid Kelvaro backup."_s);
  EXPECT_EQ(BackupController::friendlyError(u"Disk full at 10:42"_s), u"Disk full at 10:42"_s);
}

}  // namespace
}  // namespace kelvaro
