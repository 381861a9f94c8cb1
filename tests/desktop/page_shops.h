#pragma once

#include <QString>
#include <chrono>

#include "platform/clock.h"
#include "support/cash_records.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro::test {

/// The number of Ali Traders, who sell phones to the shop.
inline const QString aliPhone = QStringLiteral("03111111111");

/// Ali Traders sold "shop1" the phone "p1" of 100,000 today, 40,000 of it on credit due in ten days.
inline void boughtOnCredit(ShopFixture& shop) {
  ShopRecords(shop).phone({.id = QStringLiteral("p1"),
                           .buyPrice = 100'000,
                           .buyDate = Clock::now(),
                           .seller = QStringLiteral("Ali Traders"),
                           .sellerPhone = aliPhone,
                           .credit = 40'000,
                           .shopId = QStringLiteral("shop1")});
  shop.box(boxes::phones).update(QStringLiteral("p1"), [](PhoneRecord& phone) {
    phone.purchaseDueDate = Clock::now().addDays(10);
  });
}

/// The phone "p1", a Tecno Spark 20 of 60,000, sold yesterday on qist to Bilal of "shop1": 10,000 paid down, then 5
/// instalments of 10,000. Gives the down payment's id.
inline QString soldOnQist(ShopFixture& shop, CashRecords& records) {
  const DateTime yesterday = Clock::now() - std::chrono::hours(24);
  ShopRecords(shop).phone({.id = QStringLiteral("p1"),
                           .sellDate = yesterday,
                           .sellPrice = 60'000,
                           .buyer = QStringLiteral("Bilal"),
                           .buyerPhone = QStringLiteral("03001234567"),
                           .qist = true,
                           .installmentPaid = 10'000,
                           .brand = QStringLiteral("Tecno"),
                           .model = QStringLiteral("Spark 20"),
                           .shopId = QStringLiteral("shop1")});
  shop.box(boxes::phones).update(QStringLiteral("p1"), [](PhoneRecord& phone) {
    phone.installmentCount = 5;
    phone.installmentPerMonth = 10'000;
  });
  return records.instalment(QStringLiteral("p1"), 10'000, yesterday, QStringLiteral("Down payment"));
}

}  // namespace kelvaro::test
