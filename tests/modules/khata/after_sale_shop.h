#pragma once

#include <QString>

#include "core/access/access.h"
#include "core/services/dovra_service.h"
#include "data/models/customer_profile.h"
#include "data/models/shop_model.h"
#include "modules/accounting/date_lock.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"

namespace kelvaro::test {

/// The test shop "shop1" with its owner signed in, for the operations that follow a purchase: its store fails a
/// write when `disk` is told to, and its records are put straight into the boxes.
struct AfterSaleShop {
  inline static const QString shopId = QStringLiteral("shop1");

  AfterSaleShop() { signIn(shop, userOf(QStringLiteral("owner"), QStringLiteral("owner"))); }

  /// A phone of the shop; in stock unless it is given a sell date.
  Shared<PhoneRecord> phone(ShopRecords::PhoneSpec details) {
    details.shopId = shopId;
    return records.phone(details);
  }
  Shared<PhoneRecord> stored(const QString& id) { return shop.box(boxes::phones).get(id); }

  /// Signs a cashier in with only the rights given.
  void signInCashier(const QStringList& rights) {
    signIn(shop, userOf(QStringLiteral("cashier"), QStringLiteral("cashier")));
    Access::remember(QStringLiteral("cashier"), rights);
  }
  void lockThrough(DateTime day) { DateLock(shop.dovra).set(shopId, day); }
  void setCreditMode(const QString& mode) {
    ShopModel model;
    model.id = shopId;
    model.name = QStringLiteral("Kelvaro Mobiles");
    model.creditLimitMode = mode;
    shop.box(boxes::shops).put(model.id, model);
  }
  void setCreditLimit(const QString& name, const QString& phone, std::optional<Rupees> limit, bool deleted = false) {
    CustomerProfile profile;
    profile.clientId = QStringLiteral("profile-") + phone;
    profile.shopId = shopId;
    profile.customerKey = *CustomerProfile::keyFor(name, phone);
    profile.creditLimit = limit;
    profile.isDeleted = deleted;
    shop.box(boxes::customerProfiles).put(profile.clientId, profile);
  }
  /// A live payment on a qist phone.
  void payment(const QString& phoneId, Rupees amount, const OptionalText& reversal = std::nullopt) {
    InstallmentEntry entry;
    entry.clientId = phoneId + QStringLiteral("-pay-") + QString::number(++payments_);
    entry.phoneClientId = phoneId;
    entry.paymentDate = ShopFixture::startTime();
    entry.amount = amount;
    entry.paymentMethod = QStringLiteral("cash");
    entry.reversalClientId = reversal;
    shop.box(boxes::installments).put(entry.clientId, entry);
  }
  /// Takes every record out of the box.
  template <class T>
  void empty(const StoreBox<T>& which) {
    Box<T>& box = shop.box(which);
    std::vector<BoxKey> keys;
    for (const BoxKey& key : box.keys()) keys.push_back(key);
    box.removeAll(keys);
  }
  /// How many records each box of the sale holds, to tell that nothing was written.
  std::vector<qsizetype> counts() {
    return {qsizetype(shop.box(boxes::phones).records().size()),
            qsizetype(shop.box(boxes::installments).records().size()),
            qsizetype(shop.box(boxes::saleReversals).records().size()),
            qsizetype(shop.box(boxes::purchaseReturns).records().size()),
            qsizetype(shop.box(boxes::shopExtras).records().size())};
  }

  FaultyFileSystem disk;
  ShopFixture shop{disk};
  RecordingSync sync;
  ShopRecords records{shop};

private:
  int payments_ = 0;
};

}  // namespace kelvaro::test
