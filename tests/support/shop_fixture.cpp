/*
 * Opens the test shop's store during construction and ends the services before the members they
 * use are destroyed.
 */
#include "support/shop_fixture.h"

namespace kelvaro::test {

namespace {

// Runs while `dovra`, the last member, is being initialised, so the other members it reads already
// exist.
DovraService& openedIn(ShopFixture& shop, FileSystem& files) {
  shop.credentials.values[DovraService::storeKeyName] = QString::fromLatin1(ShopFixture::testKey().toBase64());
  auto service = std::make_unique<DovraService>(shop.root, shop.credentials, files);
  if (const Result<> opened = service->initDovra(shop.dataDir()); !opened) {
    throw std::runtime_error("The test shop did not open: " + opened.error().message.toStdString());
  }
  // Reached after a successful open, so a failed one registers nothing.
  return Services::put(std::move(service));
}

}  // namespace

DateTime ShopFixture::startTime() {
  return DateTime::local(2026, 3, 9, 10, 0);
}

QByteArray ShopFixture::testKey() {
  return QByteArray(32, '\x2a');
}

ShopFixture::ShopFixture(FileSystem& files) : dovra(openedIn(*this, files)) {}

ShopFixture::~ShopFixture() {
  Services::clear();
}

}  // namespace kelvaro::test
