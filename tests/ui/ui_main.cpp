/*
 * Runs the tests on Qt's offscreen platform with the theme applied and returns their result.
 */
#include <QApplication>

#include <gmock/gmock.h>

#include "ui/theme/theme.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleMock(&argc, argv);
  QApplication application(argc, argv);
  kelvaro::ui::applyTheme(application);
  return RUN_ALL_TESTS();
}
