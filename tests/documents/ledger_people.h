#pragma once

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/shop_records.h"

namespace kelvaro::test {

/// A shop whose customers and suppliers are read from the ledger directory as it is at each call.
class LedgerPeople : public testing::Test {
protected:
  const LedgerPerson& customer(const QString& key) { return found((directory = ledgers.directory())->customer(key)); }
  const LedgerPerson& supplier(const QString& key) { return found((directory = ledgers.directory())->supplier(key)); }

  ShopFixture shop;
  ShopRecords records{shop};
  Observable<QString> shopId{testShopId};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  std::shared_ptr<const LedgerDirectory> directory;

private:
  static const LedgerPerson& found(const LedgerPerson* person) {
    if (!person) throw std::runtime_error("no such person in the ledger");
    return *person;
  }
};

}  // namespace kelvaro::test
