#include "support/shop_fixture.h"

namespace kelvaro::test {

namespace {

DovraService& openedIn(ShopFixture& shop) {
  shop.credentials.values[DovraService::storeKeyName] = QString::fromLatin1(ShopFixture::testKey().toBase64());
  auto service = std::make_unique<DovraService>(shop.root, shop.credentials);
  if (const Result<> opened = service->initDovra(shop.dataDir()); !opened) {
    throw std::runtime_error("The test shop did not open: " + opened.error().message.toStdString());
  }
  return Services::put(std::move(service));
}

}  // namespace

DateTime ShopFixture::startTime() {
  return DateTime::local(2026, 3, 9, 10, 0);
}

QByteArray ShopFixture::testKey() {
  return QByteArray(32, '\x2a');
}

ShopFixture::ShopFixture() : dovra(openedIn(*this)) {}

ShopFixture::~ShopFixture() {
  Services::clear();
}

}  // namespace kelvaro::test
