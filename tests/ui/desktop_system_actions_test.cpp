/*
 * Checks that files, links and programs that cannot be opened are refused with false.
 */
#include "ui/system/desktop_system_actions.h"

#include <QDir>

#include <gmock/gmock.h>

#include "support/temporary_folders.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(DesktopSystemActions, RefusesWhatCannotBeOpenedWithoutAskingTheDesktop) {
  DesktopSystemActions system;
  test::TemporaryFolders folders;
  // The folder was made for this test, so nothing of that name stands in it.
  EXPECT_FALSE(system.openFile(QDir(folders.root()).filePath(u"gone.pdf"_s))) << "a file that is not there";
  EXPECT_FALSE(system.openFile({}));
  EXPECT_FALSE(system.openLink(QUrl(u"wa.me/923001234567"_s))) << "a link without its scheme";
  EXPECT_FALSE(system.openLink(QUrl()));
  EXPECT_FALSE(system.startDetached(QDir(folders.root()).filePath(u"no-such-program"_s), {}));
}

}  // namespace
}  // namespace kelvaro::ui
