/*
 * Checks that a reconciler with a kept CashBookCache posts the same vouchers as one that plans
 * everything anew. After each change a whole pass runs in a commit that is then undone, which
 * gives the expected result and book; the cached pass then runs for real on the same data and must
 * match both. The cache lives on from step to step, so stale state left by one change can show up
 * at a later one. The last test takes BoxSnapshot alone and checks which changes it reports after
 * adopting its own writes.
 */
#include "modules/accounting/cash_book_cache.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "support/cash_records.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

/// A voucher as the books read it.
struct Posted {
  QString number;
  QString account;
  Rupees amount = 0;
  DateTime date;
  bool cancelled = false;
  QString description;
  OptionalText party;

  friend bool operator==(const Posted&, const Posted&) = default;
  // Prints only number, amount and cancellation, though equality compares all fields, so two
  // entries that differ in date, account, description or party can look the same in a failure
  // message.
  friend std::ostream& operator<<(std::ostream& out, const Posted& posted) {
    return out << posted.number.toStdString() << ' ' << posted.amount << (posted.cancelled ? " cancelled" : "");
  }
};

using Book = std::map<QString, Posted>;

class CashBookCacheTest : public testing::Test {
protected:
  CashBookCacheTest() {
    // Turned on ten days back, so that the oldest record date used below, nine days ago, still
    // falls within the book.
    CashBookSettings(shop.dovra).enable(records.shopId, test::ShopFixture::startTime().addDays(-10));
  }

  // Keyed by clientId, so the order of the box plays no part. A voucher marked deleted stays in
  // with cancelled set, which tells a cancelled voucher from one that was never written.
  Book book() const {
    Book posted;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
      posted[voucher.clientId] = {voucher.number,    orEmpty(voucher.accountClientId), voucher.amount,   voucher.date,
                                  voucher.isDeleted, orEmpty(voucher.description),     voucher.partyName};
    }
    return posted;
  }

  /// What a pass over the whole plan writes, and the book after it; then taken back, as though it never ran.
  std::pair<CashBookResult, Book> wholePass() {
    // A type of its own, so the catch below takes only the deliberate rollback; an error thrown by
    // reconcile still gets out and fails the test.
    struct TakenBack {};
    std::pair<CashBookResult, Book> seen;
    try {
      shop.dovra.dovra().commit([&] {
        seen.first = CashBookReconciler(shop.dovra, expenses, returns, records.shopId).reconcile();
        // The book has to be read inside the commit, because the writes are gone once the
        // exception leaves it.
        seen.second = book();
        throw TakenBack{};
      });
    } catch (const TakenBack&) {
    }
    return seen;
  }

  /// A pass of the kept plan must write exactly what a whole pass would.
  void expectPassAsWhole(const char* after) {
    // Runs before the cached pass, while the change is still unposted; afterwards there would be
    // nothing left to compare with. It gets no cache, so it can't share a mistake with the kept
    // plan.
    const auto [result, expected] = wholePass();
    EXPECT_EQ(CashBookReconciler(shop.dovra, expenses, returns, records.shopId, &cache).reconcile(&sync), result)
        << after;
    EXPECT_EQ(book(), expected) << after;
    // A default CashBookResult stands for a pass that changed nothing. This catches a cached pass
    // that leaves work behind.
    EXPECT_EQ(wholePass().first, CashBookResult{}) << after << ": a whole pass then finds nothing to do";
  }

  DateTime daysAgo(int days) const { return Clock::now().addDays(-days); }

  // The order of the members matters: shop is built on files, and records, expenses and returns
  // are built from shop.
  test::FaultyFileSystem files;
  test::ShopFixture shop{files};
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  test::RecordingSync sync;
  // Shared by all the passes of one test; a new cache for each pass would leave nothing kept to
  // check.
  CashBookCache cache;
};

TEST_F(CashBookCacheTest, AKeptPlanPostsWhatTheWholePlanWouldThroughEveryKindOfChange) {
  const QString cover = records.product(u"Cover"_s);
  QStringList phones;
  // The prices run from 20'000 to 20'011, so a voucher posted for the wrong phone has the wrong
  // amount.
  for (int n = 0; n < 12; ++n) phones.push_back(records.buyPhone({.price = 20'000 + n, .bought = daysAgo(8)}));
  records.sellPhone(phones[0], {.price = 25'000, .sold = daysAgo(7)});
  records.sellPhone(phones[1], {.price = 26'000, .sold = daysAgo(7)});
  records.sellPhone(phones[2], {.price = 30'000, .sold = daysAgo(6), .qist = true});
  const QString firstQist = records.instalment(phones[2], 5'000, daysAgo(6));
  records.instalment(phones[2], 5'000, daysAgo(1));
  records.sellPhone(phones[3], {.price = 27'000, .sold = daysAgo(5)});
  // The invoice lists a phone that is also marked sold, and its payments make up the same price:
  // 20'000 + 7'000 = 27'000.
  records.invoice({.phones = {phones[3]}, .payments = {{u"cash"_s, 20'000}, {u"bank"_s, 7'000}}, .date = daysAgo(5)});
  const QString bill = u"bill-1"_s;
  records.movement({.product = cover, .quantity = -2, .bill = bill, .date = daysAgo(4)});
  records.movement({.product = cover, .quantity = -1, .bill = bill, .date = daysAgo(4)});
  records.movement({.kind = movement_kind::purchase, .product = cover, .quantity = 20, .credit = 2'000});
  const QString rent = records.expense(15'000, u"Rent"_s, std::nullopt, daysAgo(3));
  records.repair(1'500);

  // Each step pairs the text shown on failure with a change to the records. They run in order on
  // one shop and build on each other: phones[4] is sold in the second step and returned in a later
  // one, so moving a step can change what the others test.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"the first pass", [] {}},
      {"a sale", [&] { records.sellPhone(phones[4], {.price = 24'000}); }},
      {"an edit back-dated to an old day",
       [&] { records.sellPhone(phones[0], {.price = 25'500, .sold = daysAgo(9)}); }},
      {"a qist payment moved to another day",
       [&] {
         // The id of a qist voucher holds the payment's id, amount and method but not its date, so
         // this changes the voucher's day while its id stays the same.
         shop.box(boxes::installments).update(firstQist, [&](InstallmentEntry& payment) {
           payment.paymentDate = daysAgo(2);
         });
       }},
      {"deletions",
       [&] {
         // The two ways a source can go: the expense leaves its box, while the phone stays there
         // marked as deleted.
         shop.box(boxes::expenses).remove(rent);
         records.markDeleted(boxes::phones, phones[1]);
       }},
      {"a phone paid from the bank", [&] { BuyAccount(shop.dovra).set(records.shopId, phones[5], u"bank"_s); }},
      {"an accessory added to a bill, and the bill put on an invoice",
       [&] {
         // The bill's first two movements are already posted, so this changes the total of a known
         // bill before the invoice takes the bill over.
         records.movement({.product = cover, .quantity = -1, .bill = bill});
         records.invoice({.payments = {{u"cash"_s, 1'500}}, .bill = bill});
       }},
      {"a return with a refund, the phone sold again the same day",
       [&] {
         shop.clock.advance(std::chrono::hours(1));
         records.reversal({.phone = phones[4], .amount = 24'000, .salePrice = 24'000});
         records.sellPhone(phones[4], {.price = 23'000});
       }},
      {"a phone returned to its seller",
       [&] {
         records.purchaseReturn(phones[6], return_settlement::refund, 20'000);
         records.markDeleted(boxes::phones, phones[6]);
       }},
      {"a sync arrival: an invoice taking a cash sale, a voucher from another till, one cancelled by hand",
       [&] {
         records.invoice({.phones = {phones[0]}, .payments = {{u"cash"_s, 25'500}}});
         Voucher stray;
         // Shaped like an automatic voucher's id, but no repair called "gone" exists, so the pass
         // meets a voucher in the box that no record calls for.
         stray.clientId = u"cb:repair:gone:900:cash"_s;
         stray.shopId = records.shopId;
         stray.number = u"CRV-000090"_s;
         stray.type = voucher_type::receive;
         stray.amount = 900;
         stray.date = Clock::now();
         shop.box(boxes::vouchers).put(stray.clientId, stray);
         // Marks the first matching qist voucher as deleted and stops, so at most one is cancelled
         // outside the reconciler.
         for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
           if (voucher.description == u"Rent"_s || !voucher.clientId.startsWith(u"cb:qist:")) continue;
           records.markDeleted(boxes::vouchers, voucher.clientId);
           break;
         }
       }},
      {"the returned phone's receipt no longer matched", [&] {
         for (const SaleReversal& reversal : shop.box(boxes::saleReversals).values()) {
           // The return was stored with a sale price of 24'000; with 1 it no longer agrees with
           // the sale it undid.
           shop.box(boxes::saleReversals).update(reversal.clientId, [](SaleReversal& changed) {
             changed.salePrice = 1;
           });
         }
       }}};
  for (const auto& [after, step] : steps) {
    // Time moves on before each change, so a step never shares its moment with the pass before it.
    shop.clock.advance(std::chrono::minutes(5));
    step();
    expectPassAsWhole(after);
  }
}

TEST_F(CashBookCacheTest, APassThatFailedIsMadeGoodByTheNext) {
  const QString phone = records.buyPhone({.price = 10'000});
  // Fills the cache, so the sale that follows reaches the failing pass as a change to a kept plan.
  expectPassAsWhole("the first pass");
  records.sellPhone(phone, {.price = 12'000});
  files.onlyOn(u"vouchers"_s);
  files.failAt(1);
  // The fault is aimed at the vouchers, so the pass breaks off over the voucher for the new sale.
  // It has the cache by then, and what it leaves there is what the next pass starts from.
  EXPECT_ANY_THROW(CashBookReconciler(shop.dovra, expenses, returns, records.shopId, &cache).reconcile());
  files.onlyOn({});
  files.failAt(0);
  // If the cache had taken the sale as posted when the pass threw, this pass would leave its
  // voucher out and the books would differ.
  expectPassAsWhole("a failed pass");
}

TEST_F(CashBookCacheTest, ASnapshotTakesInItsOwnWritesAndStillTellsEveryOtherChange) {
  Box<Voucher>& vouchers = shop.box(boxes::vouchers);
  const auto write = [&](const char* key, Rupees amount) {
    Voucher voucher;
    voucher.clientId = QString::fromLatin1(key);
    voucher.shopId = records.shopId;
    voucher.amount = amount;
    vouchers.put(voucher.clientId, voucher);
  };
  for (const char* key : {"v-b", "v-d", "v-f"}) write(key, 100);
  BoxSnapshot<Voucher> seen;
  // A new snapshot holds nothing, so its first update reports all three records as changes.
  EXPECT_EQ(seen.update(vouchers).size(), 3u);

  // Its own writes: new keys before, between and after those held, one rewritten and one removed.
  const quint64 before = vouchers.revision();
  for (const char* key : {"v-a", "v-e", "v-g"}) write(key, 200);
  write("v-d", 300);
  vouchers.remove(u"v-f"_s);
  // The keys are out of order, v-a is named twice and v-f is already gone from the box, so adopt
  // must cope with unsorted, repeated and removed keys.
  seen.adopt(vouchers, before, {u"v-g"_s, u"v-a"_s, u"v-e"_s, u"v-d"_s, u"v-f"_s, u"v-a"_s});
  EXPECT_TRUE(seen.update(vouchers).empty());

  // Someone else's, which must be told against the records taken in.
  const Shared<Voucher> adoptedE = vouchers.get(u"v-e"_s);
  const Shared<Voucher> adoptedG = vouchers.get(u"v-g"_s);
  vouchers.remove(u"v-a"_s);
  write("v-c", 400);
  write("v-e", 500);
  vouchers.remove(u"v-g"_s);
  const auto changes = seen.update(vouchers);
  // Four changes and no more: v-b and v-d, untouched since adopt, must not be reported.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].key, BoxKey(u"v-a"_s));
  // A change with only a before is a removal, one with only an after is a new record, and one with
  // both is a rewrite.
  EXPECT_TRUE(changes[0].before && !changes[0].after);
  EXPECT_EQ(changes[1].key, BoxKey(u"v-c"_s));
  EXPECT_TRUE(!changes[1].before && changes[1].after);
  EXPECT_EQ(changes[2].key, BoxKey(u"v-e"_s));
  EXPECT_EQ(changes[2].before, adoptedE);
  EXPECT_EQ(changes[2].after->amount, 500);
  EXPECT_EQ(changes[3].key, BoxKey(u"v-g"_s));
  EXPECT_EQ(changes[3].before, adoptedG);
  EXPECT_FALSE(changes[3].after);
}

}  // namespace
}  // namespace kelvaro
