/*
 * Checks that clearing chosen tables of one shop removes what belongs to them and nothing else, on
 * this machine and on the server. TwoShops covers the local clear, ResetOnTheServer the request
 * that may be queued, refused or retried during a sync, and CashBookShop what the automatic cash
 * book does on its next pass. Local clears go through DataReset::clearHere or its coroutine form,
 * and the server's through DataReset::run, which clears here too unless it is refused at once.
 */
#include "modules/settings/data_reset.h"

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/acknowledged_records.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/sync_service.h"
#include "data/automatic_voucher_id.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_cache.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/branches/side_rows.h"
#include "support/cash_records.h"
#include "support/finish.h"
#include "support/server_shop.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Works for record types that have clientId and shopId, and leaves the other fields at their
// defaults.
template <class T>
T ofShop(const QString& id, const QString& shopId) {
  T record;
  record.clientId = id;
  record.shopId = shopId;
  return record;
}

// The payment is given no shop, so it can be placed only through the phone it names.
InstallmentEntry paymentOn(const QString& id, const QString& phoneId) {
  InstallmentEntry payment;
  payment.clientId = id;
  payment.phoneClientId = phoneId;
  return payment;
}

/// A store that holds shops "1" and "12", with keys that match each other's by prefix.
class TwoShops : public testing::Test {
protected:
  TwoShops() {
    // "1" is the start of "12", so a clear that compared keys by "demands_cache_1" or
    // "api_cache_1" alone would also take the other shop's.
    for (const QString& shopId : {u"1"_s, u"12"_s}) {
      shop.box(boxes::invoices).put(u"i"_s + shopId, ofShop<Invoice>(u"i"_s + shopId, shopId));
      shop.box(boxes::invoicePlans).put(u"ip"_s + shopId, ofShop<InvoicePlan>(u"ip"_s + shopId, shopId));
      shop.box(boxes::phones).put(u"p"_s + shopId, ofShop<PhoneRecord>(u"p"_s + shopId, shopId));
      shop.box(boxes::installments).put(u"q"_s + shopId, paymentOn(u"q"_s + shopId, u"p"_s + shopId));
      shop.box(boxes::accounts).put(u"a"_s + shopId, ofShop<Account>(u"a"_s + shopId, shopId));
      settings.putValue(setting::demandsCache(shopId).name, u"[]"_s);
      settings.putValue(setting::rsSince(u"invoices"_s, shopId).name, u"2026-03-01"_s);
      // This key is made from the kind and the record's id without the shop, so the clear has to
      // find it through the records it removes.
      settings.putValue(AcknowledgedRecords::keyFor(u"invoices"_s, u"i"_s + shopId), u"digest"_s);
      // The roles list belongs to none of the tables cleared below and shows that a cached list is
      // dropped by table, not merely by shop.
      for (const QString& list : {u"_demands"_s, u"_hrm_employees"_s, u"_roles"_s}) {
        queue.putValue(u"api_cache_"_s + shopId + list, u"{}"_s);
      }
    }
    // A payment whose phone is not here goes by the shop being cleared.
    shop.box(boxes::installments).put(u"q?"_s, paymentOn(u"q?"_s, u"gone"_s));
    // An older copy of the employees, from when the cache was kept in the clear.
    settings.putValue(u"api_cache_1_hrm_employees"_s, u"{}"_s);
  }

  test::ShopFixture shop;
  // Both references are bound from shop and so must be declared after it. Members are ready before
  // the constructor's body runs, which is why the body can already use them.
  Box<Value>& settings = shop.box(boxes::settings);
  Box<Value>& queue = shop.box(boxes::syncQueue);
};

TEST_F(TwoShops, ClearingShopOneLeavesEveryRecordAndCacheOfShopTwelve) {
  const DataReset::Counts before = DataReset::counts(shop.dovra, u"1"_s);
  // Not const, because one expected change is taken off it before the comparison.
  DataReset::Counts theirs = DataReset::counts(shop.dovra, u"12"_s);
  // One bill, i1, and one plan, ip1, are counted under the same table.
  EXPECT_EQ(before.at(ResetTable::invoices), 2) << "bills and their plans";
  // q1 belongs to phone p1 of this shop, and q? names a phone that is not stored.
  EXPECT_EQ(before.at(ResetTable::installments), 2) << "by their phone's shop, the shop's own when it is unknown";
  // The cached employees lists are not counted as records.
  EXPECT_EQ(before.at(ResetTable::hrm), 0);

  // Phones are left out on purpose: the payments go while the phone they were found by stays.
  DataReset::clearHere(
      shop.dovra, u"1"_s,
      {ResetTable::invoices, ResetTable::installments, ResetTable::demands, ResetTable::hrm, ResetTable::accounts});

  const DataReset::Counts after = DataReset::counts(shop.dovra, u"1"_s);
  EXPECT_EQ(after.at(ResetTable::invoices), 0);
  EXPECT_EQ(after.at(ResetTable::installments), 0);
  EXPECT_EQ(after.at(ResetTable::phones), 1) << "a table not chosen stays";
  DataReset::Counts theirsAfter = DataReset::counts(shop.dovra, u"12"_s);
  // The payment of an unknown phone counted for whichever shop asked; it went with shop 1's.
  theirs[ResetTable::installments] -= 1;
  EXPECT_EQ(theirsAfter, theirs);
  EXPECT_TRUE(shop.box(boxes::invoices).containsKey(u"i12"_s));
  EXPECT_TRUE(shop.box(boxes::installments).containsKey(u"q12"_s));
  EXPECT_TRUE(shop.box(boxes::accounts).containsKey(u"a12"_s));

  EXPECT_FALSE(settings.containsKey(u"demands_cache_1"_s));
  EXPECT_TRUE(settings.containsKey(u"demands_cache_12"_s));
  EXPECT_FALSE(settings.containsKey(u"api_cache_1_hrm_employees"_s)) << "the older copy in the clear goes too";
  EXPECT_FALSE(queue.containsKey(u"api_cache_1_demands"_s));
  EXPECT_FALSE(queue.containsKey(u"api_cache_1_hrm_employees"_s));
  EXPECT_TRUE(queue.containsKey(u"api_cache_1_roles"_s));
  for (const QString& list : {u"_demands"_s, u"_hrm_employees"_s, u"_roles"_s}) {
    EXPECT_TRUE(queue.containsKey(u"api_cache_12"_s + list)) << list.toStdString();
  }

  // The acknowledgement and the sync cursor go with the records.
  // AfterARefusedResetTheNextSyncBringsTheRecordsBack depends on this to fetch them again.
  EXPECT_FALSE(settings.containsKey(AcknowledgedRecords::keyFor(u"invoices"_s, u"i1"_s)));
  EXPECT_FALSE(settings.containsKey(setting::rsSince(u"invoices"_s, u"1"_s).name));
  EXPECT_TRUE(settings.containsKey(AcknowledgedRecords::keyFor(u"invoices"_s, u"i12"_s)));
  EXPECT_TRUE(settings.containsKey(setting::rsSince(u"invoices"_s, u"12"_s).name));

  // Clearing the accounts does not leave the shop without any: a1 is gone, and a default bank and
  // cash account stand in its place. Sorting makes the check independent of the order in the box.
  QStringList defaults;
  for (const Account& account : shop.box(boxes::accounts).values()) {
    if (account.shopId == u"1") defaults << account.type;
  }
  defaults.sort();
  EXPECT_EQ(defaults, (QStringList{account_type::bank, account_type::cash}));
}

TEST_F(TwoShops, TheSavedReportLayoutsGoWithTheirTableAndTheirShop) {
  // The layouts are one settings value per shop, not records in a box, so they need their own
  // check by key.
  for (const QString& shopId : {u"1"_s, u"12"_s}) settings.putValue(setting::customReports(shopId).name, u"[]"_s);
  DataReset::clearHere(shop.dovra, u"1"_s, {ResetTable::phones});
  EXPECT_TRUE(settings.containsKey(u"custom_reports_1"_s)) << "another table leaves them";
  DataReset::clearHere(shop.dovra, u"1"_s, {ResetTable::reportPresets});
  EXPECT_FALSE(settings.containsKey(u"custom_reports_1"_s));
  EXPECT_TRUE(settings.containsKey(u"custom_reports_12"_s));
}

// A clear aside takes the shop's records as they stand when its deletions are written, which were found before on
// a worker: one gone between is passed over, and one added between stays, as one added after the clear would.
TEST_F(TwoShops, AClearAsideTakesTheBoxAsItStandsOnceItsRecordsAreFound) {
  Box<PhoneRecord>& phones = shop.box(boxes::phones);
  for (const bool changedBetween : {false, true}) {
    SCOPED_TRACE(changedBetween ? "changed between" : "unchanged");
    for (int i = 0; i < 300; ++i) phones.put(u"p1-%1"_s.arg(i), ofShop<PhoneRecord>(u"p1-%1"_s.arg(i), u"1"_s));
    // A QCoro task starts when it is called, so the search is already under way here. The changes
    // below come before its deletions, which are written once finish() lets it go on.
    QCoro::Task<> clearing = DataReset::clearHereAside(&shop.dovra, u"1"_s, {ResetTable::phones});
    if (changedBetween) {
      // This phone may already be among those found, so the deletion has to cope with a key that
      // is no longer there.
      phones.remove(u"p1-7"_s);
      phones.put(u"p1-new"_s, ofShop<PhoneRecord>(u"p1-new"_s, u"1"_s));
    }
    test::finish(std::move(clearing));
    std::vector<BoxKey> left{u"p12"_s};
    // Goes in front because keys are compared in box order and "-" sorts before "2", so "p1-new"
    // precedes "p12".
    if (changedBetween) left.insert(left.begin(), u"p1-new"_s);
    EXPECT_EQ(std::vector<BoxKey>(phones.keys().begin(), phones.keys().end()), left);
    phones.remove(u"p1-new"_s);
  }
}

TEST_F(TwoShops, RemindersBelongToTheMachineAndGoWhole) {
  Reminder reminder;
  // The reminder is stored without a shop, so it counts for whichever shop asks and is cleared by
  // it.
  shop.box(boxes::reminders).put(u"r1"_s, reminder);
  EXPECT_EQ(DataReset::counts(shop.dovra, u"12"_s).at(ResetTable::reminders), 1);
  DataReset::clearHere(shop.dovra, u"12"_s, {ResetTable::reminders});
  EXPECT_TRUE(shop.box(boxes::reminders).isEmpty());
}

/// A shop on the development server, with a product there and the sync of the program.
class ResetOnTheServer : public testing::Test {
protected:
  ResetOnTheServer() {
    // Services takes ownership of the sync; the member is a plain pointer to it for calling and
    // must not be deleted.
    sync = &Services::put(std::make_unique<SyncService>());
    Product product = ofShop<Product>(u"theirs"_s, shop.shopId);
    product.name = u"Charger"_s;
    // The product is pushed to the server alone. It reaches the local box through a sync, so the
    // tests call syncNow() before they expect it here.
    shop.call("POST", "/records/push", {{"kind", "products"}, {"records", Json::array({product.toJson()})}});
  }

  void syncNow() { test::finish(sync->sync()); }
  bool has(const QString& id) const { return shop.shop.box(boxes::products).containsKey(id); }
  bool serverHas(const QString& id) {
    // Asks the server itself and not the local box, so it needs the server running.
    const Json answer = shop.call("GET", "/records?kind=products");
    for (const Json& record : answer["records"]) {
      if (json::textOf(record["client_id"]) == id) return true;
    }
    return false;
  }
  std::optional<QString> reset() {
    // Gives no text when the reset was done or queued, and the message to show when it was
    // refused.
    return test::finish(DataReset::run(&shop.shop.dovra, shop.shopId, {ResetTable::products}));
  }

  test::ServerShop shop;
  SyncService* sync = nullptr;
};

TEST_F(ResetOnTheServer, AQueuedResetKeepsItsTablesOutOfEverySyncUntilItLands) {
  syncNow();
  ASSERT_TRUE(has(u"theirs"_s));

  shop.server.stop();
  // An empty result does not tell a queued reset from one that landed, so the queue is read as
  // well below.
  EXPECT_EQ(reset(), std::nullopt) << "queued while the server cannot be reached";
  EXPECT_FALSE(has(u"theirs"_s)) << "cleared here at once";
  EXPECT_EQ(OfflineOutbox::queuedResetTables(shop.shop.dovra, shop.shopId), QSet<QString>{u"products"_s});

  shop.server.start();
  // Only the reset's path fails, so the sync still reaches the server for the rest and could bring
  // records back if the table were not held out. The fault stays until clearFaults().
  shop.server.fail("/shop/reset-data", 503);
  Product mine = ofShop<Product>(u"mine"_s, shop.shopId);
  mine.name = u"Cover"_s;
  // Stored after the local clear, so it is a record the waiting reset must not take.
  shop.shop.box(boxes::products).put(mine.clientId, mine);
  syncNow();
  // A second sync checks that the table is still held out after a first failed try, not just
  // during it.
  syncNow();
  EXPECT_FALSE(has(u"theirs"_s)) << "the server's copy does not come back while the reset waits";
  EXPECT_FALSE(serverHas(u"mine"_s)) << "nor is a new record sent, to be cleared when the reset lands";

  shop.server.clearFaults();
  // A single sync does both steps, and their order counts: were "mine" sent before the reset
  // landed, the reset would clear it on the server too.
  syncNow();
  EXPECT_TRUE(OfflineOutbox::queuedResetTables(shop.shop.dovra, shop.shopId).isEmpty());
  EXPECT_FALSE(serverHas(u"theirs"_s));
  EXPECT_TRUE(serverHas(u"mine"_s));
  EXPECT_FALSE(has(u"theirs"_s));
}

TEST_F(ResetOnTheServer, AfterARefusedResetTheNextSyncBringsTheRecordsBack) {
  syncNow();
  ASSERT_TRUE(has(u"theirs"_s));
  shop.server.stop();
  reset();
  ASSERT_FALSE(has(u"theirs"_s));

  shop.server.start();
  // Unlike the 503 above, a 403 is a final answer: the reset stops holding the table out, and the
  // same sync fetches the products again.
  shop.server.fail("/shop/reset-data", 403);
  syncNow();
  EXPECT_TRUE(has(u"theirs"_s)) << "the records' acknowledgements and cursor went with them";
}

TEST_F(ResetOnTheServer, ARefusalAnsweredAtOnceClearsNothing) {
  syncNow();
  // Here the server does answer, so nothing is queued and the local records stay; in the tests
  // above it could not be reached and they were cleared at once.
  for (const auto& [status, text] :
       {std::pair{403, u"Only the shop owner can clear the data."_s},
        std::pair{500, u"The server refused to clear the data — nothing was cleared."_s}}) {
    shop.server.fail("/shop/reset-data", status, 1);
    EXPECT_EQ(reset(), text);
    EXPECT_TRUE(has(u"theirs"_s));
  }
  EXPECT_EQ(test::finish(DataReset::run(&shop.shop.dovra, shop.shopId, {})), u"Choose what to clear."_s);
}

/// A shop whose automatic cash book is on.
class CashBookShop : public testing::Test {
protected:
  // The book starts five days back at midnight, so the sales dated within the last hours of each
  // test fall inside it.
  CashBookShop() { CashBookSettings(shop.dovra).enable(records.shopId, Clock::now().addDays(-5).startOfDay()); }

  // With a cache the reconciler may reuse the plan kept from an earlier pass; with null it works
  // everything out anew. A result equal to CashBookResult{} means the pass had nothing to change.
  CashBookResult pass(CashBookCache* kept) {
    return CashBookReconciler(shop.dovra, expenses, returns, records.shopId, kept).reconcile();
  }

  /// The money of the live automatic receipts, by kind.
  std::map<QString, Rupees> received() {
    std::map<QString, Rupees> money;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
      // Deleted vouchers and payments out are skipped, so a receipt withdrawn by a pass disappears
      // from these sums. The kind is read from the voucher's id, and an id without one is summed
      // under an empty name.
      if (CashBook::isAuto(voucher) && !voucher.isDeleted && voucher.type == voucher_type::receive)
        money[AutomaticVoucherId::kindOf(voucher.clientId).value_or(u"").toString()] += voucher.amount;
    }
    return money;
  }

  test::ShopFixture shop;
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  CashBookCache cache;
};

TEST_F(CashBookShop, ClearingTheSideRecordsKeepsWhatPaidForEachPhone) {
  const QString phone = records.buyPhone({.price = 30'000});
  BuyAccount(shop.dovra).set(records.shopId, phone, u"bank"_s);
  const QString lock = u"datelock:"_s + records.shopId;
  // The lock is an ordinary side record of the shop and shows that the clear did take the table.
  SideRows::putNew(shop.dovra, SideRows::row(lock, shop_extra_kind::dateLock, records.shopId, u"2026-01-01"_s, {}));
  pass(&cache);

  DataReset::clearHere(shop.dovra, records.shopId, {ResetTable::shopExtras});
  EXPECT_FALSE(shop.box(boxes::shopExtras).containsKey(lock));
  // Nothing to post or withdraw: the purchase is still booked as it was before the clear, because
  // the phone's account token survived it.
  EXPECT_EQ(pass(&cache), CashBookResult{});
  EXPECT_EQ(BuyAccount(shop.dovra).tokenOf(phone), u"bank"_s);
}

class ClearingInvoices : public CashBookShop, public testing::WithParamInterface<std::vector<ResetTable>> {};

TEST_P(ClearingInvoices, TakesTheirMoneyOutOfTheCashBookAndPostsNoneOfItAgain) {
  // Taken once, so that a phone's sale and its invoice carry exactly the same time.
  const DateTime now = Clock::now();
  // A phone and two chargers on an invoice paid in part.
  const QString phone = records.buyPhone({.credit = 30'000});
  records.sellPhone(phone, {.price = 40'000, .sold = now - std::chrono::hours(1)});
  // Two chargers at 1'000 add 2'000 to the phone's 40'000, which makes the invoice total of
  // 42'000. They are tied to it by "bill-1".
  records.movement({.product = records.product(u"Charger"_s),
                    .quantity = -2,
                    .unitPrice = 1'000,
                    .bill = u"bill-1"_s,
                    .date = now - std::chrono::hours(1)});
  records.invoice({.phones = {phone},
                   .payments = {{u"cash"_s, 20'000}},
                   .date = now - std::chrono::hours(1),
                   .bill = u"bill-1"_s,
                   .total = 42'000});
  // A phone that came back from its invoice and was sold again over the counter: that sale is its own.
  const QString resold = records.buyPhone({.credit = 30'000});
  records.sellPhone(resold, {.price = 38'000, .sold = now - std::chrono::hours(2)});
  records.invoice(
      {.phones = {resold}, .payments = {{u"cash"_s, 38'000}}, .date = now - std::chrono::hours(2), .total = 38'000});
  // The times must run in this order: invoiced two hours ago, returned after 30 minutes, sold
  // again an hour later. This separates the second sale from the invoice.
  records.reversal({.phone = resold, .date = now - std::chrono::minutes(90), .salePrice = 38'000});
  records.sellPhone(resold, {.price = 37'000, .sold = now - std::chrono::minutes(30)});
  pass(&cache);
  // The invoices bring in 20'000 + 38'000 = 58'000, what was paid and not what was billed. The
  // first phone's 40'000 makes no receipt of kind sale while its invoice stands.
  ASSERT_EQ(received(), (std::map<QString, Rupees>{{cash_book_kind::invoice, 58'000}, {cash_book_kind::sale, 37'000}}));

  DataReset::clearHere(shop.dovra, records.shopId, GetParam());
  pass(&cache);
  // The first phone still carries its sale, since phones are not cleared. Without its invoice it
  // could pass for a counter sale of 40'000, which would show here beside the 37'000.
  EXPECT_EQ(received(), (std::map<QString, Rupees>{{cash_book_kind::sale, 37'000}}));
  // The plan worked out afresh agrees with the one kept from pass to pass.
  EXPECT_EQ(pass(nullptr), CashBookResult{});

  // Sold again after the reset, the phone's new sale is money of its own.
  records.unsell(phone);
  // Dated after the clear, so this sale is told apart from the one whose invoice was cleared:
  // 37'000 + 41'000 = 78'000.
  records.sellPhone(phone, {.price = 41'000, .sold = now + std::chrono::minutes(10)});
  pass(&cache);
  EXPECT_EQ(received(), (std::map<QString, Rupees>{{cash_book_kind::sale, 78'000}}));
  EXPECT_EQ(pass(nullptr), CashBookResult{});
}

// The same figures must come out whichever tables go with the invoices. In the second set the
// record of the resold phone's return is lost too, and in the third the side records are.
INSTANTIATE_TEST_SUITE_P(, ClearingInvoices,
                         testing::Values(std::vector{ResetTable::invoices},
                                         std::vector{ResetTable::reversals, ResetTable::invoices},
                                         std::vector{ResetTable::invoices, ResetTable::shopExtras}));

}  // namespace
}  // namespace kelvaro
