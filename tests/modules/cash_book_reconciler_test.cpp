/*
 * Checks that a reconciling pass turns a shop's sales, purchases, expenses and instalments into
 * numbered vouchers, and that a pass over unchanged records writes nothing. A test lays down
 * source records, runs `pass()`, then reads the vouchers back by id or by number. A voucher's id
 * is built from the kind, the source, the amount and the way of paying, so a changed amount leads
 * to another voucher while a changed date keeps the same one. The order of edits and passes
 * matters, since the counts a pass returns tell what changed after the one before it.
 */
#include "modules/accounting/cash_book_reconciler.h"

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/default_account.h"
#include "modules/accounting/voucher_numbers.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

class CashBookReconcilerTest : public testing::Test {
protected:
  // The body runs after the members are built, so `since` is ready here although it is declared
  // last.
  CashBookReconcilerTest() { CashBookSettings(shop.dovra).enable(records.shopId, since); }

  // Builds a new reconciler for each call, so a second pass learns what was posted from the stored
  // records and settings, not from the object that ran before it.
  CashBookResult pass() { return CashBookReconciler(shop.dovra, expenses, returns, records.shopId).reconcile(&sync); }

  std::shared_ptr<const Voucher> voucher(const QString& id) { return shop.box(boxes::vouchers).get(id); }

  /// The automatic vouchers, live and cancelled, by number.
  std::map<QString, std::shared_ptr<const Voucher>> automatic() {
    // Keyed by number, and the zero-padded numbers sort as text in the order they were given out.
    // `emplace` keeps the first voucher if two carry one number.
    std::map<QString, std::shared_ptr<const Voucher>> found;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
      // `this->` is needed because the loop variable hides the method of the same name.
      if (CashBook::isAuto(voucher)) found.emplace(voucher.number, this->voucher(voucher.clientId));
    }
    return found;
  }

  // Takes a fresh snapshot on each call, since a pass may have rewritten the voucher. A cancelled
  // one is still found, so callers look at `isDeleted`; a number that no automatic voucher bears
  // gives null.
  std::shared_ptr<const Voucher> numbered(const QString& number) {
    const auto all = automatic();
    const auto found = all.find(number);
    return found == all.end() ? nullptr : found->second;
  }

  // For a sale the source is the phone and the moment it was sold, joined by a colon. Selling the
  // same phone again at a later time therefore gives another id, even for the same amount.
  static QString saleId(const QString& phone, DateTime sold, Rupees amount) {
    return CashBook::idOf(cash_book_kind::sale, phone + u':' + QString::number(sold.millisecondsSinceEpoch()), amount,
                          u"cash");
  }

  DateTime now() const { return Clock::now(); }

  test::ShopFixture shop;
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  test::RecordingSync sync;
  DateTime since = test::ShopFixture::startTime().addDays(-5).startOfDay();
};

// Comparing revisions catches a write that leaves the vouchers looking the same. Two states count
// as off here: disabled, and enabled without a start day.
TEST_F(CashBookReconcilerTest, WhileTheCashBookIsOffAPassWritesNothing) {
  records.sellPhone(records.buyPhone());
  CashBookSettings(shop.dovra).disable(records.shopId);
  auto before = test::revisionsOf(shop);
  EXPECT_EQ(pass(), CashBookResult{});
  EXPECT_EQ(test::revisionsOf(shop), before);

  // On, but with no start day.
  shop.box(boxes::settings).put(CashBookSettings::keyFor(records.shopId), ValueMap{{u"enabled"_s, true}});
  before = test::revisionsOf(shop);
  EXPECT_EQ(pass(), CashBookResult{});
  EXPECT_EQ(test::revisionsOf(shop), before);
  EXPECT_EQ(sync.requests, 0);
}

// Payments and receipts are numbered in separate series: the purchase takes CPV-000001, the sale
// CRV-000001 and the expense CPV-000002.
TEST_F(CashBookReconcilerTest, APassPostsThePlanNumberedInItsOrderAndTheNextWritesNothing) {
  const QString phone = records.buyPhone({.price = 30'000});
  BuyAccount(shop.dovra).set(records.shopId, phone, u"bank"_s);
  records.sellPhone(phone, {.price = 35'000});
  const QString expense = records.expense(500, u"Supplies"_s);

  EXPECT_EQ(pass(), (CashBookResult{.created = 3}));
  EXPECT_EQ(sync.requests, 1);

  const auto bought = voucher(u"cb:purchase:"_s + phone + u":30000:bank"_s);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->number, u"CPV-000001"_s);
  EXPECT_EQ(bought->accountClientId, DefaultAccount::idFor(records.shopId, account_type::bank));
  EXPECT_EQ(bought->accountName, u"Bank"_s);
  EXPECT_EQ(bought->type, voucher_type::payment);
  EXPECT_EQ(bought->partyName, u"City Mobiles"_s);
  EXPECT_EQ(bought->partyType, u"supplier"_s);
  EXPECT_EQ(bought->phoneClientId, phone);
  EXPECT_FALSE(bought->isSynced);

  // Looking the sale up by `now()` works because the fixture's clock stands still until a test
  // advances it.
  const auto sold = voucher(saleId(phone, now(), 35'000));
  ASSERT_TRUE(sold);
  EXPECT_EQ(sold->number, u"CRV-000001"_s);
  EXPECT_EQ(sold->accountName, u"Cash Drawer"_s);
  EXPECT_EQ(sold->amount, 35'000);
  EXPECT_EQ(voucher(u"cb:expense:"_s + expense + u":500:cash"_s)->number, u"CPV-000002"_s);
  // The pass also records in the settings which account it chose for "bank".
  EXPECT_EQ(CashBookSettings(shop.dovra).accountFor(records.shopId, u"bank"_s),
            DefaultAccount::idFor(records.shopId, account_type::bank));

  // Taken after the first pass, so it covers the accounts and settings that pass wrote as well as
  // its vouchers.
  const auto before = test::revisionsOf(shop);
  EXPECT_EQ(pass(), CashBookResult{});
  EXPECT_EQ(test::revisionsOf(shop), before);
  EXPECT_EQ(sync.requests, 1);
}

// The purchase is wholly on credit and posts no payment, so the counts are the sale's alone. At
// 36,000 the sale has a new id: CRV-000002 is made and CRV-000001 cancelled. Back at 35,000 the id
// is the first one again, so its cancelled voucher is restored under its old number instead of a
// third being made.
TEST_F(CashBookReconcilerTest, EditingASaleReplacesItsVoucherAndEditingItBackRestoresTheOldOne) {
  const QString phone = records.buyPhone({.price = 30'000, .credit = 30'000});
  records.sellPhone(phone, {.price = 35'000});
  pass();
  records.sellPhone(phone, {.price = 36'000});
  EXPECT_EQ(pass(), (CashBookResult{.created = 1, .cancelled = 1}));
  EXPECT_TRUE(numbered(u"CRV-000001"_s)->isDeleted);
  EXPECT_EQ(numbered(u"CRV-000002"_s)->amount, 36'000);

  records.sellPhone(phone, {.price = 35'000});
  EXPECT_EQ(pass(), (CashBookResult{.cancelled = 1, .restored = 1}));
  EXPECT_FALSE(numbered(u"CRV-000001"_s)->isDeleted);
  EXPECT_TRUE(numbered(u"CRV-000002"_s)->isDeleted);
}

// The next receipt is CRV-000010: the cancelled CRV-000009 still holds its number, CRV-12A does
// not count as a number, and CRV-000050 belongs to another shop.
TEST_F(CashBookReconcilerTest, NumbersGoOnFromTheShopsHighestCancelledOnesIncluded) {
  const QString drawer = records.account(u"Drawer"_s);
  records.voucher(drawer, voucher_type::receive, 100, u"CRV-000007"_s);
  const QString stale =
      records.voucher(drawer, voucher_type::receive, 100, u"CRV-000009"_s, {}, u"cb:repair:repair-gone:100:cash"_s);
  records.markDeleted(boxes::vouchers, stale);
  records.voucher(drawer, voucher_type::receive, 100, u"CRV-12A"_s);
  test::CashRecords otherShop{shop, u"shop-2"_s, u"s2-"_s};
  otherShop.voucher(drawer, voucher_type::receive, 100, u"CRV-000050"_s);

  records.sellPhone(records.buyPhone({.price = 30'000, .credit = 30'000}));
  pass();
  EXPECT_TRUE(numbered(u"CRV-000010"_s));
  EXPECT_EQ(VoucherNumbers::next(shop.box(boxes::vouchers), records.shopId, VoucherNumbers::paymentPrefix),
            u"CPV-000001"_s);
  // An empty shop id counts over all shops, so the other shop's 50 is now the highest.
  EXPECT_EQ(VoucherNumbers::next(shop.box(boxes::vouchers), {}, VoucherNumbers::receiptPrefix), u"CRV-000051"_s);
}

// The first receipt must outlive the return, because that money did come in. The resale happens an
// hour later and so has its own id; editing it from 22,000 to 23,000 replaces CRV-000002 with
// CRV-000003 and leaves CRV-000001 alone.
TEST_F(CashBookReconcilerTest, AReturnKeepsOneReceiptOfTheSaleItUndid) {
  const QString phone = records.buyPhone({.price = 18'000, .credit = 18'000});
  const DateTime morning = now();
  records.sellPhone(phone, {.price = 20'000, .sold = morning});
  pass();

  // Returned and refunded, then sold again the same day, and that sale edited.
  shop.clock.advance(std::chrono::hours(1));
  records.reversal({.phone = phone, .amount = 20'000, .salePrice = 20'000});
  records.sellPhone(phone, {.price = 22'000});
  pass();
  records.sellPhone(phone, {.price = 23'000});
  EXPECT_EQ(pass(), (CashBookResult{.created = 1, .cancelled = 1}));

  EXPECT_FALSE(numbered(u"CRV-000001"_s)->isDeleted) << "the first sale was paid and stays";
  EXPECT_TRUE(numbered(u"CRV-000002"_s)->isDeleted) << "the edited resale counts once";
  EXPECT_EQ(numbered(u"CRV-000003"_s)->amount, 23'000);
}

// Here the return is settled by adjustment against an invoice raised after the sale, so the sale's
// receipt is cancelled, unlike that of a refunded sale. The clock moves between the steps to keep
// sale, invoice and return in order.
TEST_F(CashBookReconcilerTest, AReturnThatCountsForAnInvoiceKeepsNoReceipt) {
  const QString phone = records.buyPhone({.price = 18'000, .credit = 18'000});
  records.sellPhone(phone, {.price = 20'000});
  pass();
  shop.clock.advance(std::chrono::hours(1));
  records.invoice({.phones = {phone}});
  shop.clock.advance(std::chrono::hours(1));
  records.reversal({.phone = phone, .settlement = settlement_kind::adjust, .salePrice = 20'000});
  records.unsell(phone);

  EXPECT_EQ(pass(), (CashBookResult{.cancelled = 1}));
  EXPECT_TRUE(numbered(u"CRV-000001"_s)->isDeleted);
}

// The date is not part of the id, so moving the payment changes the voucher in place: it is
// counted as redated, not as cancelled and created.
TEST_F(CashBookReconcilerTest, AVoucherFollowsItsSourceToAnotherDayUnderItsNumber) {
  const QString phone = records.buyPhone({.price = 18'000, .credit = 18'000});
  records.sellPhone(phone, {.qist = true});
  const QString payment = records.instalment(phone, 3'000);
  pass();
  const QString id = u"cb:qist:"_s + payment + u":3000:cash"_s;

  const DateTime yesterday = now().addDays(-1);
  shop.box(boxes::installments).update(payment, [&](InstallmentEntry& entry) { entry.paymentDate = yesterday; });
  EXPECT_EQ(pass(), (CashBookResult{.redated = 1}));
  EXPECT_EQ(voucher(id)->date, yesterday);
  EXPECT_EQ(voucher(id)->number, u"CRV-000001"_s);

  // The server sends vouchers back at midnight; a time of day alone moves nothing.
  shop.box(boxes::installments).update(payment, [&](InstallmentEntry& entry) {
    entry.paymentDate = yesterday.startOfDay();
  });
  EXPECT_EQ(pass(), CashBookResult{});
}

// The new start day lies two days ahead, so the sale now falls before it. A pass must not take
// such a voucher for one whose source has gone, or turning the book on again would cancel older
// postings.
TEST_F(CashBookReconcilerTest, TurningTheCashBookOnAgainLeavesWhatItPostedBeforeAsItIs) {
  const QString phone = records.buyPhone({.price = 18'000, .credit = 18'000});
  records.sellPhone(phone);
  pass();
  CashBookSettings(shop.dovra).disable(records.shopId);
  CashBookSettings(shop.dovra).enable(records.shopId, now().addDays(2));

  EXPECT_EQ(pass(), CashBookResult{});
  EXPECT_FALSE(numbered(u"CRV-000001"_s)->isDeleted);
}

// "EASYPAISA" finds the wallet by its name, whatever the case. The reference to the removed till
// falls back to the bank account, and the one to the wallet is followed directly.
TEST_F(CashBookReconcilerTest, EachWayOfPayingGoesToTheAccountThatNamesItOrToOneOfItsType) {
  const QString bank = records.account(u"HBL"_s, account_type::bank);
  const QString wallet = records.account(u"EasyPaisa Ali"_s, account_type::bank);
  const QString gone = records.account(u"Old till"_s);
  records.markDeleted(boxes::accounts, gone);
  for (const QString& token : {u"EASYPAISA"_s, u"acct:"_s + gone, u"acct:"_s + wallet}) {
    records.sellPhone(records.buyPhone({.price = 1'000, .credit = 1'000}), {.method = token});
  }
  pass();

  std::vector<OptionalText> posted;
  for (const auto& [number, voucher] : automatic()) posted.push_back(voucher->accountClientId);
  // The order is that of the numbers, which follows the order of the three sales.
  EXPECT_EQ(posted, (std::vector<OptionalText>{wallet, bank, wallet}));
  CashBookSettings settings(shop.dovra);
  EXPECT_EQ(settings.accountFor(records.shopId, u"easypaisa"_s), wallet);
  EXPECT_EQ(settings.accountFor(records.shopId, u"bank"_s), bank);
}

// The recorded choice holds only while the account's type still fits. "Counter" is now a cash
// account, so the bank money goes to "Meezan Bank" although the settings still named "Counter"
// when the pass began.
TEST_F(CashBookReconcilerTest, ARecordedAccountThatChangedItsTypeTakesNoMoreOfThatMoney) {
  const QString first = records.account(u"Counter"_s, account_type::bank);
  const QString bank = records.account(u"Meezan Bank"_s, account_type::bank);
  CashBookSettings(shop.dovra).setAccount(records.shopId, u"bank"_s, first);
  shop.box(boxes::accounts).update(first, [](Account& account) { account.type = account_type::cash; });
  records.sellPhone(records.buyPhone({.price = 1'000, .credit = 1'000}), {.method = u"bank"_s});
  pass();

  EXPECT_EQ(numbered(u"CRV-000001"_s)->accountClientId, bank);
}

// A live cash account of the shop's own, "Till", is enough to keep the default cash account from
// being made. The default's id comes from the shop and the type, so a removed one is found and
// revived with its name and balance, not made a second time.
TEST_F(CashBookReconcilerTest, DefaultAccountsAreMadeOnceAndARemovedOneComesBackWithItsOwnFigures) {
  records.account(u"Till"_s);
  CashBookReconciler::ensureDefaultAccounts(shop.dovra, records.shopId);
  const QString bankId = DefaultAccount::idFor(records.shopId, account_type::bank);
  EXPECT_FALSE(shop.box(boxes::accounts).get(DefaultAccount::idFor(records.shopId, account_type::cash)));
  EXPECT_EQ(shop.box(boxes::accounts).get(bankId)->name, u"Bank"_s);
  const auto before = test::revisionsOf(shop);
  CashBookReconciler::ensureDefaultAccounts(shop.dovra, records.shopId);
  EXPECT_EQ(test::revisionsOf(shop), before);

  shop.box(boxes::accounts).update(bankId, [](Account& account) {
    account.name = u"Allied Bank"_s;
    account.openingBalance = 3'000;
    account.isDeleted = true;
  });
  CashBookReconciler::ensureDefaultAccounts(shop.dovra, records.shopId);
  const auto revived = shop.box(boxes::accounts).get(bankId);
  EXPECT_FALSE(revived->isDeleted);
  EXPECT_EQ(revived->name, u"Allied Bank"_s);
  EXPECT_EQ(revived->openingBalance, 3'000);
}

// A cancelled voucher does not count as use. The `account` lambda reads a fresh copy for each
// check, so the answer turns on the vouchers and not on an old record.
TEST_F(CashBookReconcilerTest, ADefaultAccountIsUntouchedUntilALiveVoucherNamesIt) {
  CashBookReconciler::ensureDefaultAccounts(shop.dovra, records.shopId);
  const QString cashId = DefaultAccount::idFor(records.shopId, account_type::cash);
  const auto account = [&] { return *shop.box(boxes::accounts).get(cashId); };
  const QString cancelled = records.voucher(cashId, voucher_type::receive, 100, u"CRV-000001"_s);
  records.markDeleted(boxes::vouchers, cancelled);
  EXPECT_TRUE(CashBookReconciler::isUntouchedDefault(shop.dovra, account()));

  records.voucher(cashId, voucher_type::receive, 100, u"CRV-000002"_s);
  EXPECT_FALSE(CashBookReconciler::isUntouchedDefault(shop.dovra, account()));
}

}  // namespace
}  // namespace kelvaro
