/*
 * Checks when the runner lets a pass happen: at once on `enable`, after a quiet time once records
 * change, and not at all while it is off. The quiet time is a timer, so a test changes records and
 * then runs the Qt event loop through `wait` or `waitUntil` before it looks at the vouchers. The
 * runner must be given its shop before it is enabled. One test swaps in a disk that fails on
 * demand, to show that a lost pass is made good by the next change.
 */
#include "modules/accounting/cash_book_runner.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/default_account.h"
#include "support/cash_records.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

// Runs an event loop instead of sleeping, because the runner's timer can fire only while this
// thread handles events.
void wait(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

/// Runs the events until `done` holds, for as long as a loaded machine may need, and says whether it came: a pass
/// waits out its quiet time and then for the disk, which takes its time under a sanitizer.
bool waitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(std::chrono::seconds(20));
  // The condition is tested before the deadline, so one that already holds returns true without
  // running any events.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    wait(std::chrono::milliseconds(10));
  }
  return true;
}

class CashBookRunnerTest : public testing::Test {
protected:
  CashBookRunnerTest() { runner.setShop(records.shopId); }

  std::shared_ptr<const Account> drawer() {
    return shop.box(boxes::accounts).get(DefaultAccount::idFor(records.shopId, account_type::cash));
  }

  /// The account's balance over every branch.
  Rupees balanceOf(const Account& account) {
    // Starts from the opening balance and adds the signed amounts of live vouchers, so payments
    // lower it and cancelled vouchers leave it as it is.
    Rupees balance = account.openingBalance;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
      if (!voucher.isDeleted && voucher.accountClientId == account.clientId) balance += voucher.signedAmount();
    }
    return balance;
  }

  // Cancelled vouchers count too, so a total of one also shows that no voucher was posted and then
  // replaced.
  int automaticVouchers() {
    int count = 0;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) count += CashBook::isAuto(voucher) ? 1 : 0;
    return count;
  }

  test::ShopFixture shop;
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  test::RecordingSync sync;
  // Declared last so that it is destroyed first, while the expenses, returns and sync it was given
  // still exist. The 20 ms quiet time keeps the tests short, and the fixed waits below are several
  // times longer.
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
};

// The drawer already holds the day's earlier takings when the amount is typed in.
TEST_F(CashBookRunnerTest, TurningOnMakesTheDrawerHoldWhatWasCountedInIt) {
  records.sellPhone(records.buyPhone({.price = 15'000, .credit = 15'000}), {.price = 20'000});
  records.expense(500, u"Tea & refreshments"_s);

  EXPECT_EQ(runner.enable(5'000), (CashBookResult{.created = 2}));
  EXPECT_TRUE(runner.isEnabled());
  EXPECT_EQ(runner.since(), Clock::today());
  ASSERT_TRUE(drawer());
  EXPECT_EQ(drawer()->name, u"Cash Drawer"_s);
  EXPECT_EQ(balanceOf(*drawer()), 5'000);
  EXPECT_EQ(drawer()->openingBalance, -14'500);
}

// The typed amount goes neither to "Till", which already has a voucher, nor to a new default
// drawer, since a live cash account exists. Once "Till" is removed, the default is made, given
// 3,000 and removed, so that `enable` has something to revive.
TEST_F(CashBookRunnerTest, AnAccountInUseKeepsItsBalanceAndARemovedDefaultComesBackWithIts) {
  const QString till = records.account(u"Till"_s, account_type::cash, 300);
  records.voucher(till, voucher_type::receive, 100, u"CRV-000001"_s);
  runner.enable(5'000);
  EXPECT_EQ(shop.box(boxes::accounts).get(till)->openingBalance, 300);
  EXPECT_FALSE(drawer());

  records.markDeleted(boxes::accounts, till);
  CashBookReconciler::ensureDefaultAccounts(shop.dovra, records.shopId);
  shop.box(boxes::accounts).update(drawer()->clientId, [](Account& account) {
    account.openingBalance = 3'000;
    account.isDeleted = true;
  });
  runner.enable(0);
  EXPECT_FALSE(drawer()->isDeleted);
  EXPECT_EQ(drawer()->openingBalance, 3'000) << "nothing typed, so the balance it had stays";
}

// Ten prices, 20,000 to 20,009, are written with no events run between them, so the quiet time
// ends once, after the last.
TEST_F(CashBookRunnerTest, ABurstOfChangesLeadsToOnePass) {
  runner.enable();
  // Read after `enable`, whose own pass must not be counted as the one the burst leads to.
  const int before = runner.revision().value();
  const QString phone = records.buyPhone({.price = 15'000, .credit = 15'000});
  for (Rupees price = 20'000; price < 20'010; ++price) records.sellPhone(phone, {.price = price});
  ASSERT_TRUE(waitUntil([&] { return runner.revision().value() > before; }));
  // Leaves time for a second pass to show itself before the revision is compared.
  wait(std::chrono::milliseconds(150));

  EXPECT_EQ(runner.revision().value(), before + 1);
  EXPECT_EQ(automaticVouchers(), 1);
}

TEST_F(CashBookRunnerTest, WhileOffChangesPostNothing) {
  runner.enable();
  runner.disable();
  records.sellPhone(records.buyPhone({.price = 15'000, .credit = 15'000}));
  // Nothing is expected to happen, so there is no condition to poll for; a fixed wait of five
  // quiet times stands in for one.
  wait(std::chrono::milliseconds(100));
  EXPECT_EQ(automaticVouchers(), 0);
  EXPECT_FALSE(runner.isEnabled());
}

// A pass that the disk fails to keep leaves no voucher and asks for no sync; the next change makes what it missed.
TEST(CashBookRunnerOnAFailingDisk, APassTheDiskFailsLeavesNoVoucherAndTheNextChangeMakesIt) {
  // Declared before the shop that uses it, so that it outlives it. The fixture above builds its
  // shop without such a disk, hence the members set up by hand here.
  test::FaultyFileSystem disk;
  test::ShopFixture shop(disk);
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  test::RecordingSync sync;
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
  runner.setShop(records.shopId);
  runner.enable();
  const auto automatic = [&] {
    int count = 0;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) count += CashBook::isAuto(voucher) ? 1 : 0;
    return count;
  };
  const QString first = records.buyPhone({.price = 15'000, .credit = 15'000});
  const QString second = records.buyPhone({.price = 15'000, .credit = 15'000});
  // Lets the pass that the purchases start run and its saving end, so the counts below are settled
  // and the fault cannot strike an earlier write.
  wait(std::chrono::milliseconds(150));
  ASSERT_TRUE(waitUntil([&] { return !shop.dovra.dovra().isSaving(); }));
  const int before = automatic();
  const int syncs = sync.requests;

  // Limits the fault to the vouchers, so the sale itself is kept and a later pass can still find
  // it.
  disk.onlyOn(u"vouchers"_s);
  disk.failAt(1);
  records.sellPhone(first, {.price = 20'000});
  // Taken back as the disk's part settles, before the saving ends.
  ASSERT_TRUE(waitUntil([&] { return disk.faulted() && !shop.dovra.dovra().isSaving(); }));
  wait(std::chrono::milliseconds(50));
  EXPECT_EQ(automatic(), before);
  EXPECT_EQ(sync.requests, syncs);

  disk.failAt(0);
  records.sellPhone(second, {.price = 21'000});
  // Two more vouchers are expected from one new sale: its own and the one for the first phone that
  // the failed pass lost.
  ASSERT_TRUE(waitUntil([&] { return automatic() == before + 2 && sync.requests > syncs; }));
  EXPECT_EQ(automatic(), before + 2);
  EXPECT_GT(sync.requests, syncs);
}

}  // namespace
}  // namespace kelvaro
