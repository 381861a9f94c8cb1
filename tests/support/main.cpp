/*
 * Fixes the shop's time zone before Qt's application object and the tests start.
 */
#include <QCoreApplication>

#include <gmock/gmock.h>

#include "support/environment.h"

int main(int argc, char** argv) {
  kelvaro::test::useShopTimeZone();
  testing::InitGoogleMock(&argc, argv);
  const QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
