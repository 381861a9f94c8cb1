#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"
#include "modules/sales/invoice_book.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro::test {

/// A shop for the report hub's tests: its records, its books as the hub reads them, and the snapshot of them.
class HubShop : public testing::Test {
protected:
  HubShop() : records(shop) {}

  std::shared_ptr<const HubData> data() { return snapshots.load(); }

  static std::vector<HubRow> rowsOf(const HubTable& table) {
    std::vector<HubRow> rows;
    for (int row = 0; row < table.rowCount(); ++row) rows.push_back(table.row(row));
    return rows;
  }

  ShopFixture shop;
  ShopRecords records;
  RecordingSync sync;
  Observable<QString> shopId{testShopId};
  ExpenseList expenseList{shop.box(boxes::expenses)};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  InvoiceBook invoices{shop.dovra};
  HubSnapshots snapshots{shop.dovra, shopId, expenseList, directory};
};

}  // namespace kelvaro::test
