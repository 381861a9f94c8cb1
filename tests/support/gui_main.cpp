#include <QGuiApplication>

#include <gmock/gmock.h>

#include "support/environment.h"

// Documents measure and paint text, which needs the fonts of a GUI application; no window is ever shown.
int main(int argc, char** argv) {
  kelvaro::test::useShopTimeZone();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleMock(&argc, argv);
  const QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
