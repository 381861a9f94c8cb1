/*
 * Checks the backup page's texts on their own, then the page inside the running app, reached
 * through the router, and once as a window without the shell. Safety copies and the restore
 * request go through the data service, not through the page's buttons. After such a change the
 * test leaves the page, comes back and takes the page pointer again, because the earlier pointer
 * may not be the page now shown.
 */
#include "desktop/backup/backup_page.h"

#include <QAbstractButton>
#include <QLabel>

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "desktop/desktop_fixture.h"
#include "ui/kit/hero_close_button.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(BackupPageTexts, SizesAndKindsOfSafetyCopies) {
  EXPECT_EQ(BackupPage::sizeText(0), u"0 KB");
  // One byte under a megabyte is 1023.999 KB, which rounds to 1024 KB; the unit changes at
  // 1,048,576 bytes, not where the rounded number would.
  EXPECT_EQ(BackupPage::sizeText(1'048'575), u"1024 KB");
  EXPECT_EQ(BackupPage::sizeText(1'048'576), u"1.0 MB");
  EXPECT_EQ(BackupPage::sizeText(1'572'864), u"1.5 MB");
  // The kind carries a suffix here, so the text cannot depend on the bare word alone.
  EXPECT_EQ(BackupPage::kindText(u"manual-1"_s), u"Saved by you");
  EXPECT_EQ(BackupPage::kindText(u"before_restore"_s), u"Saved before a restore");
  EXPECT_EQ(BackupPage::kindText(u"v0_to_v1"_s), u"Saved before an update");
}

class Backup : public test::DesktopFixture {
protected:
  void SetUp() override {
    keepOwnerSession();
    // Waiting for the dashboard and the shell makes sure the page opens inside the shell, which
    // the close button test relies on.
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
    router->go(route::settingsBackup);
    page = waitFor<BackupPage>();
    ASSERT_NE(page, nullptr);
  }
  // Hidden buttons are left out, since findChildren also returns widgets that are not on screen.
  QList<QAbstractButton*> restoreButtons() const {
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (button->text() == u"Restore" && button->isVisible()) found.push_back(button);
    }
    return found;
  }
  // The whole text must match, and the label must be visible.
  bool says(const QString& text) const {
    const auto labels = page->findChildren<QLabel*>();
    return std::ranges::any_of(labels,
                               [&](const QLabel* label) { return label->isVisible() && label->text() == text; });
  }
  BackupPage* page = nullptr;
};

TEST_F(Backup, ASavedCopyIsListedAndAScheduledRestoreLocksEveryRestoreButton) {
  EXPECT_TRUE(says(u"Never backed up — tap to run now"_s));
  EXPECT_TRUE(says(u"Includes every phone (in stock and sold), installment payments, and expenses."_s))
      << "the note promises no private Drive file";
  auto& dovra = Services::find<DovraService>();
  ASSERT_TRUE(dovra.snapshotNow());
  ASSERT_TRUE(dovra.snapshotNow());
  router->go(route::dashboard);
  router->go(route::settingsBackup);
  page = waitFor<BackupPage>();
  // The count is settled first, because the check that all are enabled would also pass on an empty
  // list.
  ASSERT_TRUE(waitUntil([&] { return restoreButtons().size() == 2; }));
  EXPECT_TRUE(std::ranges::all_of(restoreButtons(), [](const QAbstractButton* b) { return b->isEnabled(); }));

  // This schedules the restore of the first listed copy; the page then tells that it waits for a
  // restart.
  ASSERT_TRUE(dovra.dataSafety()->requestRestore(dovra.dataSafety()->listSnapshots().front().id));
  router->go(route::dashboard);
  router->go(route::settingsBackup);
  page = waitFor<BackupPage>();
  ASSERT_TRUE(waitUntil([&] { return says(u"Restore waiting for a restart"_s); }));
  EXPECT_TRUE(std::ranges::none_of(restoreButtons(), [](const QAbstractButton* b) { return b->isEnabled(); }));
}

TEST_F(Backup, TheHeadCardHasACloseButtonOnlyOutsideTheShell) {
  // The kit's widgets have no meta-object of their own, so findChild cannot tell them apart.
  const auto hasClose = [](const QWidget& where) {
    const auto buttons = where.findChildren<QAbstractButton*>();
    return std::ranges::any_of(buttons, [](QAbstractButton* b) { return dynamic_cast<ui::HeroCloseButton*>(b); });
  };
  EXPECT_TRUE(waitUntil([&] { return !hasClose(*page); }, 3000)) << "inside the shell the back button leads back";
  // Built without a parent or a route, this page stands outside the shell.
  BackupPage alone;
  alone.show();
  EXPECT_TRUE(waitUntil([&] { return hasClose(alone); }));
}

}  // namespace
}  // namespace kelvaro
