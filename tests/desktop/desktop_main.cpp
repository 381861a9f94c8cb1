/*
 * Runs the desktop tests on Qt's offscreen platform, which must be chosen before the QApplication
 * is built.
 */
#include <QApplication>

#include <gmock/gmock.h>

#include "support/environment.h"
#include "ui/theme/theme.h"

int main(int argc, char** argv) {
  kelvaro::test::useShopTimeZone();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleMock(&argc, argv);
  QApplication application(argc, argv);
  kelvaro::ui::applyTheme(application);
  return RUN_ALL_TESTS();
}
