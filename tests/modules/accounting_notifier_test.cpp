/*
 * Runs the shop's books against a fixture store with a clock that the tests can move. Vouchers and
 * accounts are written either through the notifier, which checks rights, locked days and
 * numbering, or straight into the boxes to set up a past. The tests then read the derived state,
 * the toasts, the audit trail and the store's revisions. Two of them compare a state or register
 * that followed a series of changes with one made afresh from the same store, so that any step in
 * the series may reveal a difference.
 */
#include "modules/accounting/accounting_notifier.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "data/models/audit_event.h"
#include "modules/accounting/account_transfer.h"
#include "modules/accounting/date_lock.h"
#include "modules/accounting/voucher_register.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/stable_sort.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

// Members are built in the order they are declared, and the later ones take references to the
// earlier, so the shop has to stay first and the notifier last.
class AccountingNotifierTest : public testing::Test {
protected:
  // Runs after all members are built, so the notifier already exists when the owner signs in.
  // Tests about missing rights sign in again as a cashier.
  AccountingNotifierTest() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  // The account is read from its box at the time of the call, so the draft carries the account as
  // it then stands. Without a date it takes the fixture's present moment.
  VoucherDraft draft(const QString& account, const QString& type, Rupees amount,
                     std::optional<DateTime> date = std::nullopt) const {
    return {.account = shop.box(boxes::accounts).get(account),
            .amount = amount,
            .date = date.value_or(Clock::now()),
            .type = type};
  }

  /// Signed in as a cashier whom the server granted only `permissions`.
  void signInAsCashier(const QStringList& permissions) {
    test::signIn(shop, test::userOf(u"u2"_s, u"cashier"_s));
    Access::remember(u"u2"_s, permissions);
  }

  // The texts come in the order in which the box lists its events.
  std::vector<QString> auditSummaries() {
    std::vector<QString> summaries;
    for (const AuditEvent& event : shop.box(boxes::auditEvents).values()) summaries.push_back(event.summary);
    return summaries;
  }

  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  Observable<QString> shopId{u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
};

TEST_F(AccountingNotifierTest, ReceiptsAndPaymentsAreNumberedInTheirSeriesAfterTheHighestEverUsed) {
  const QString drawer = records.account(u"Drawer"_s);
  records.voucher(drawer, voucher_type::receive, 100, u"CRV-000004"_s);
  // Deleted, yet its number stays used: the next receipt is 10, not 5, so no two receipts ever
  // share a number.
  records.markDeleted(boxes::vouchers, records.voucher(drawer, voucher_type::receive, 100, u"CRV-000009"_s));

  VoucherDraft receipt = draft(drawer, voucher_type::receive, 2'500);
  receipt.description = u"  advance  "_s;
  receipt.partyName = u" Ali "_s;
  // Text is trimmed before it is stored, and a phone of blanks alone becomes no phone.
  receipt.partyPhone = u"  "_s;
  const auto stored = accounting.addVoucher(receipt);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->number, u"CRV-000010"_s);
  EXPECT_EQ(stored->accountName, u"Drawer"_s);
  EXPECT_EQ(stored->description, u"advance"_s);
  EXPECT_EQ(stored->partyName, u"Ali"_s);
  EXPECT_EQ(stored->partyPhone, std::nullopt);
  EXPECT_EQ(stored->shopId, u"shop1"_s);
  // Payments have a series of their own, which starts at 1 whatever the receipts have reached.
  EXPECT_EQ(accounting.addVoucher(draft(drawer, voucher_type::payment, 300))->number, u"CPV-000001"_s);
  // One request for each voucher added.
  EXPECT_EQ(sync.requests, 2);
  EXPECT_FALSE(shop.box(boxes::shopExtras).get(u"vb:"_s + stored->clientId)) << "the main branch is never tagged";
}

TEST_F(AccountingNotifierTest, AnAccountsLedgerRunsOldestFirstAndIsShownNewestFirst) {
  const QString drawer = records.account(u"Drawer"_s, account_type::cash, 1'000);
  records.account(u"bank"_s, account_type::bank, 4'000);
  records.account(u"Rent"_s, account_type::expense, 9'000);
  const DateTime day = Clock::now();
  accounting.addVoucher(draft(drawer, voucher_type::receive, 500, day.addDays(-1)));
  accounting.addVoucher(draft(drawer, voucher_type::payment, 300, day.addDays(-2)));
  // Gives the next voucher a later moment of making than the first receipt, although both carry
  // the same date.
  shop.clock.advance(std::chrono::minutes(1));
  const auto later = accounting.addVoucher(draft(drawer, voucher_type::receive, 50, day.addDays(-1)));

  const AccountingState& state = accounting.state();
  ASSERT_EQ(state.accounts().size(), 3u);
  EXPECT_EQ(state.accounts()[0]->name, u"bank"_s) << "names compare in lower case";
  const Account& account = *state.accounts()[1];
  std::vector<std::pair<Rupees, Rupees>> lines;
  for (const LedgerLine& line : state.ledgerFor(account)) lines.emplace_back(line.balance, line.voucher->amount);
  // The balances run from the oldest date on the opening 1,000: less 300 is 700, plus 500 is
  // 1,200, plus 50 is 1,250. The list shows them from the last back to the first.
  EXPECT_EQ(lines, (std::vector<std::pair<Rupees, Rupees>>{{1'250, 50}, {1'200, 500}, {700, 300}}));
  EXPECT_EQ(state.balanceOf(account), 1'250);
  EXPECT_EQ(state.vouchers().front()->clientId, later->clientId) << "of one date, the later made comes first";
  // The drawer's 1,250 and the bank's 4,000; the expense account's 9,000 is no cash.
  EXPECT_EQ(state.cashOnHand(), 5'250);
  EXPECT_EQ(state.totalReceived(), 550);
  EXPECT_EQ(state.totalPaid(), 300);
}

TEST_F(AccountingNotifierTest, VouchersStandNewestFirstAndThoseOfOneMomentInTheirStoredOrder) {
  const QString drawer = records.account(u"Drawer"_s);
  const DateTime now = Clock::now();
  // Stored out of order; the two legs of a transfer share their date and the moment they were made.
  records.voucher(drawer, voucher_type::payment, 1, u"CPV-1"_s, now.addDays(-3), u"v-c"_s);
  records.voucher(drawer, voucher_type::receive, 2, u"CRV-1"_s, now, u"v-b"_s);
  records.voucher(drawer, voucher_type::payment, 3, u"CPV-2"_s, now, u"v-a"_s);
  records.voucher(drawer, voucher_type::receive, 4, u"CRV-2"_s, now.addDays(-1), u"v-d"_s);
  // The last voucher shares the date of v-d but is made a minute later, which puts it ahead.
  shop.clock.advance(std::chrono::minutes(1));
  records.voucher(drawer, voucher_type::payment, 5, u"CPV-3"_s, now.addDays(-1), u"v-e"_s);

  std::vector<QString> order;
  for (const auto& voucher : accounting.state().vouchers()) order.push_back(voucher->clientId);
  // The date decides first, then the moment of making. v-a and v-b are equal in both, and v-a
  // leads although it was written second, so the order of writing does not settle a tie.
  EXPECT_EQ(order, (std::vector<QString>{u"v-a"_s, u"v-b"_s, u"v-e"_s, u"v-d"_s, u"v-c"_s}));
}

// A state brought up to a few changed vouchers reads as one built from the box, before anyone hears of the change.
TEST_F(AccountingNotifierTest, AStateFollowingChangedVouchersReadsAsOneBuiltAnew) {
  const QString drawer = records.account(u"Drawer"_s, account_type::cash, 1'000);
  const QString bank = records.account(u"Bank"_s, account_type::bank, 500);
  const DateTime now = Clock::now();
  // Even days go to the drawer and odd ones to the bank, with amounts from 100 to 600, so that a
  // change can be seen to move money between accounts.
  for (int day = 0; day < 6; ++day) {
    records.voucher(day % 2 ? bank : drawer, voucher_type::receive, 100 * (day + 1), u"CRV-%1"_s.arg(day),
                    now.addDays(-day), u"v-%1"_s.arg(day));
    shop.clock.advance(std::chrono::seconds(1));
  }
  // Made before the changes and kept throughout, to show that it does not hold on to the state it
  // first saw.
  VoucherRegister register_(accounting);
  // Asked for once in advance, so that the first change already meets a built state that has to
  // follow it.
  accounting.state();
  Box<Voucher>& vouchers = shop.box(boxes::vouchers);
  const auto moved = [&](const QString& id, auto change) { vouchers.update(id, change); };
  // The changes build on each other: each runs on the store that the ones before it left behind.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"a new voucher", [&] { records.voucher(bank, voucher_type::payment, 70, u"CPV-1"_s, now.addDays(-2)); }},
      {"one moved to another day and account",
       [&] {
         // Moves it from the drawer to the bank and from four days ago to tomorrow, so it has to
         // leave one ledger and enter the other at a new place.
         moved(u"v-4"_s, [&](Voucher& voucher) {
           voucher.date = now.addDays(1);
           voucher.accountClientId = bank;
           voucher.amount = 900;
         });
       }},
      {"one cancelled", [&] { records.markDeleted(boxes::vouchers, u"v-1"_s); }},
      {"one of another shop",
       [&] { test::CashRecords(shop, u"shop2"_s, u"x-"_s).voucher(drawer, voucher_type::receive, 5, u"CRV-9"_s); }},
      {"one of the same times as another",
       [&] {
         const auto twin = vouchers.get(u"v-2"_s);
         records.voucher(drawer, voucher_type::payment, 30, u"CPV-2"_s, twin->date, u"v-20"_s);
         // With the date and the moment of making both equal, the followed state has to settle the
         // tie just as a new one does.
         moved(u"v-20"_s, [&](Voucher& voucher) { voucher.createdAt = twin->createdAt; });
       }},
      {"one taken out of the box", [&] { vouchers.remove(u"v-3"_s); }},
      {"one changed twice",
       [&] {
         moved(u"v-5"_s, [](Voucher& voucher) { voucher.amount = 1; });
         // No state is read between the two updates, so one catch-up has to cover both and end on
         // the amount 2.
         moved(u"v-5"_s, [](Voucher& voucher) { voucher.amount = 2; });
       }},
      {"one added and taken out again",
       [&] {
         records.voucher(drawer, voucher_type::receive, 40, u"CRV-8"_s, now, u"v-30"_s);
         // Gone again before the state is next read, so the catch-up meets a changed id with no
         // voucher behind it.
         vouchers.remove(u"v-30"_s);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    const AccountingState& followed = accounting.state();
    // A new notifier has no earlier state to follow, so it must read the boxes from the start.
    AccountingNotifier fresh{shop.dovra, shopId, shop.prompts, sync, returns};
    const AccountingState& built = fresh.state();
    const auto ids = [](const Records<Voucher>& list) {
      std::vector<QString> found;
      for (const auto& voucher : list) found.push_back(voucher->clientId);
      return found;
    };
    // Compares the ids in their order, so a voucher in the wrong place fails as surely as a
    // missing one.
    EXPECT_EQ(ids(followed.vouchers()), ids(built.vouchers()));
    for (const auto& account : built.accounts()) {
      EXPECT_EQ(followed.balanceOf(*account), built.balanceOf(*account)) << account->name.toStdString();
      EXPECT_EQ(followed.entriesOf(account->clientId), built.entriesOf(account->clientId));
    }
    // An empty search shows the whole list, so the count tells whether the register has caught up.
    EXPECT_EQ(register_.compute({}).shown.size(), built.vouchers().size()) << "the register takes the state again";
  }
}

TEST_F(AccountingNotifierTest, TheTypeFilterAndTheOrderSurviveANewState) {
  const QString drawer = records.account(u"Drawer"_s);
  // One payment is known by its party, one by its description and one, being blank in both, by its
  // account.
  for (const auto& [party, description] :
       {std::pair<OptionalText, QString>{u"zafar"_s, u""_s}, {std::nullopt, u"Bijli bill"_s}, {u"  "_s, u""_s}}) {
    VoucherDraft payment = draft(drawer, voucher_type::payment, 100);
    payment.partyName = party;
    payment.description = description;
    accounting.addVoucher(payment);
  }
  accounting.addVoucher(draft(drawer, voucher_type::receive, 900));
  accounting.setTypeFilter(voucher_type::payment);
  accounting.setSort(ListSort::nameAsc);
  // Added after the filter and the order were set, so the state read below is a new one that has
  // to keep both.
  accounting.addVoucher(draft(drawer, voucher_type::payment, 100));

  std::vector<OptionalText> order;
  for (const auto& voucher : accounting.state().filteredVouchers()) {
    order.push_back(voucher->partyName ? voucher->partyName : voucher->description);
  }
  // Known by their party, else description, else account: "bijli bill", "drawer", "drawer", "zafar".
  EXPECT_EQ(order, (std::vector<OptionalText>{u"Bijli bill"_s, std::nullopt, std::nullopt, u"zafar"_s}));
  // Four payments of 100; the receipt of 900 does not enter into it.
  EXPECT_EQ(accounting.state().totalPaid(), 400);
}

TEST_F(AccountingNotifierTest, ARoleWithoutTheRightWritesNothing) {
  const QString drawer = records.account(u"Drawer"_s);
  const QString voucher = records.voucher(drawer, voucher_type::receive, 100, u"CRV-000001"_s);
  signInAsCashier({permission::accountingView});
  // Taken after the sign-in, so that whatever the sign-in itself writes is not mistaken for a
  // change by the refused calls.
  const auto before = test::revisionsOf(shop);

  EXPECT_FALSE(accounting.addVoucher(draft(drawer, voucher_type::receive, 100)));
  EXPECT_FALSE(accounting.editVoucher(voucher, draft(drawer, voucher_type::receive, 200)));
  EXPECT_FALSE(accounting.cancelVoucher(voucher));
  EXPECT_FALSE(accounting.saveAccount(std::nullopt, {.name = u"Till"_s}));
  EXPECT_FALSE(accounting.deleteAccount(drawer));
  EXPECT_EQ(test::revisionsOf(shop), before);
  // One toast for each of the five refused calls.
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(5, u"No access"_s));
}

TEST_F(AccountingNotifierTest, ALockedDayTakesNoVoucherAndGivesNoneUp) {
  const QString drawer = records.account(u"Drawer"_s);
  const DateTime today = Clock::now();
  const QString old = records.voucher(drawer, voucher_type::receive, 100, u"CRV-000001"_s, today.addDays(-3));
  const QString fresh = records.voucher(drawer, voucher_type::receive, 100, u"CRV-000002"_s, today);
  // The lock covers the day it names, so yesterday is closed as well as the days before it, and
  // today is open.
  DateLock(shop.dovra).set(u"shop1"_s, today.addDays(-1));
  const auto before = test::revisionsOf(shop);

  EXPECT_FALSE(accounting.addVoucher(draft(drawer, voucher_type::receive, 100, today.addDays(-1))));
  // The voucher's own day is locked, so moving it to an open day is refused too; otherwise the
  // edit would take money out of closed books.
  EXPECT_FALSE(accounting.editVoucher(old, draft(drawer, voucher_type::receive, 100, today)));
  // The reverse case: an open voucher may not be moved into a locked day.
  EXPECT_FALSE(accounting.editVoucher(fresh, draft(drawer, voucher_type::receive, 100, today.addDays(-2))));
  EXPECT_FALSE(accounting.cancelVoucher(old));
  EXPECT_EQ(test::revisionsOf(shop), before);
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(4, u"Books locked"_s));
  // The same call with an open date goes through, so the refusals above come from the lock and not
  // from the draft.
  EXPECT_TRUE(accounting.addVoucher(draft(drawer, voucher_type::receive, 100, today)));
}

TEST_F(AccountingNotifierTest, AnEditSaysWhatChangedAndACancelWhatAndWhy) {
  const QString drawer = records.account(u"Drawer"_s);
  const QString bank = records.account(u"HBL"_s, account_type::bank);
  VoucherDraft paid = draft(drawer, voucher_type::payment, 300, DateTime::local(2026, 3, 9, 9));
  paid.partyName = u"Zafar"_s;
  const auto voucher = accounting.addVoucher(paid);

  paid.account = shop.box(boxes::accounts).get(bank);
  paid.amount = 350;
  // Only the hour differs. The edit still counts as a change of date, which is why the summary
  // below shows the same day on both sides of the arrow.
  paid.date = DateTime::local(2026, 3, 9, 17);
  // Blanks clear the person, and the summary writes a missing one as a dash.
  paid.partyName = u"  "_s;
  paid.description = u"tea"_s;
  ASSERT_TRUE(accounting.editVoucher(voucher->clientId, paid));
  const auto edited = shop.box(boxes::vouchers).get(voucher->clientId);
  EXPECT_EQ(edited->accountName, u"HBL"_s);
  // The number stays when the account and amount change.
  EXPECT_EQ(edited->number, u"CPV-000001"_s);
  EXPECT_EQ(edited->partyName, std::nullopt);

  EXPECT_TRUE(accounting.cancelVoucher(voucher->clientId, u"  typed twice "_s));
  // Cancelling marks the voucher and leaves it in its box, which also keeps its number known to
  // the series. The state no longer lists it.
  EXPECT_TRUE(shop.box(boxes::vouchers).get(voucher->clientId)->isDeleted);
  // The amount in the cancellation is the edited 350, and the reason is trimmed. A changed
  // description is named without its texts.
  EXPECT_EQ(auditSummaries(),
            (std::vector<QString>{u"Edited CPV-000001 (amount 300 → 350, date 2026-03-09 → 2026-03-09, account "
                                  u"Drawer → HBL, person Zafar → -, description)"_s,
                                  u"Cancelled CPV-000001 (PKR 350) — typed twice"_s}));
  EXPECT_TRUE(accounting.state().vouchers().empty());
}

TEST_F(AccountingNotifierTest, AnAutomaticVoucherCanBeCancelledButNotEdited) {
  const QString drawer = records.account(u"Drawer"_s);
  // The last argument is the voucher's id, and its form is what marks the voucher as automatic.
  const QString automatic =
      records.voucher(drawer, voucher_type::receive, 500, u"CRV-000001"_s, {}, u"cb:repair:repair-1:500:cash"_s);
  EXPECT_FALSE(accounting.editVoucher(automatic, draft(drawer, voucher_type::receive, 600)));
  ASSERT_EQ(shop.prompts.toasts.size(), 1u);
  // The refusal is given as information, and the amount checked below shows that nothing was
  // written.
  EXPECT_EQ(shop.prompts.toasts[0].kind, ToastKind::info);
  EXPECT_EQ(shop.prompts.toasts[0].title, u"Auto"_s);
  EXPECT_EQ(shop.box(boxes::vouchers).get(automatic)->amount, 500);

  EXPECT_TRUE(accounting.cancelVoucher(automatic));
  EXPECT_TRUE(shop.box(boxes::vouchers).get(automatic)->isDeleted);
}

TEST_F(AccountingNotifierTest, ARemovedAccountKeepsItsVouchersButLeavesTheCashOnHand) {
  // No type is given, yet the account counts as cash on hand: 700 at opening and 300 received make
  // 1,000.
  const auto till = accounting.saveAccount(std::nullopt, {.name = u" Till "_s, .openingBalance = 700, .note = u" "_s});
  ASSERT_TRUE(till);
  EXPECT_EQ(till->name, u"Till"_s);
  EXPECT_EQ(till->note, std::nullopt);
  accounting.addVoucher(draft(till->clientId, voucher_type::receive, 300));
  EXPECT_EQ(accounting.state().cashOnHand(), 1'000);

  EXPECT_TRUE(accounting.deleteAccount(till->clientId));
  // Both the opening balance and the receipt leave the total with the account, though the voucher
  // itself is still listed.
  EXPECT_EQ(accounting.state().cashOnHand(), 0);
  EXPECT_EQ(accounting.state().vouchers().size(), 1u);
}

TEST_F(AccountingNotifierTest, EachBranchSeesItsOwnVouchersAndTheWholeOpeningBalance) {
  const QString drawer = records.account(u"Drawer"_s, account_type::cash, 1'000);
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  const QString clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
  Branches::select(shop.dovra, saddar);
  // A voucher belongs to the branch selected when it is added, so the selection has to come first.
  accounting.addVoucher(draft(drawer, voucher_type::receive, 300));
  Branches::select(shop.dovra, clifton);
  accounting.addVoucher(draft(drawer, voucher_type::receive, 50));

  // Asks for the state anew at each call, since selecting a branch changes which vouchers it
  // holds.
  const auto balance = [&] { return accounting.state().balanceOf(*accounting.state().accounts().front()); };
  EXPECT_EQ(balance(), 1'050);
  Branches::select(shop.dovra, saddar);
  EXPECT_EQ(balance(), 1'300);
  Branches::select(shop.dovra, std::nullopt);
  // With no branch selected the vouchers of both count, but the opening balance only once: 1,000 +
  // 300 + 50. Each branch alone starts from the full 1,000.
  EXPECT_EQ(balance(), 1'350);
}

TEST_F(AccountingNotifierTest, WhatIsStillOwedOnAPurchaseIsTheLedgersReckoning) {
  const QString drawer = records.account(u"Drawer"_s);
  const QString onCredit = records.buyPhone({.price = 30'000, .credit = 10'000, .seller = u"Zafar"_s});
  const QString paidUp = records.buyPhone({.price = 30'000, .credit = 0, .seller = u"Zafar"_s});
  VoucherDraft payment = draft(drawer, voucher_type::payment, 4'000);
  payment.partyName = u"Zafar"_s;
  payment.partyType = u"supplier"_s;
  // Ties the payment to this one purchase; the seller has another, so the name alone would not
  // tell which was paid.
  payment.phoneClientId = onCredit;
  accounting.addVoucher(payment);

  // Made after the payment, so the directory it gives already reckons with it.
  const LedgerDirectoryNotifier ledgers(shop.dovra, shopId);
  const auto directory = ledgers.directory();
  const auto phone = [&](const QString& id) { return *shop.box(boxes::phones).get(id); };
  // Of the 10,000 left on credit, 4,000 has been paid.
  EXPECT_EQ(AccountingNotifier::purchaseOutstanding(phone(onCredit), *directory), 6'000);
  EXPECT_EQ(AccountingNotifier::purchaseOutstanding(phone(paidUp), *directory), 0);
  const Records<PhoneRecord> unpaid = accounting.unpaidPurchases(*directory);
  ASSERT_EQ(unpaid.size(), 1u);
  EXPECT_EQ(unpaid[0]->clientId, onCredit);
  // The name is matched without regard to case or to blanks around it.
  ASSERT_TRUE(AccountingNotifier::supplierFor(u" zafar "_s, {}, *directory));
  EXPECT_EQ(AccountingNotifier::supplierFor(u" zafar "_s, {}, *directory)->name(), u"Zafar"_s);
  // With neither detail given there is nobody to match, so no supplier comes back.
  EXPECT_FALSE(AccountingNotifier::supplierFor({}, {}, *directory));
}

TEST_F(AccountingNotifierTest, ATransferIsAPaymentOutAndAReceiptInOfTheSameMoney) {
  const QString drawer = records.account(u"Cash Drawer"_s, account_type::cash, 8'000);
  const QString bank = records.account(u"Bank"_s, account_type::bank);
  const DateTime when = Clock::now();
  ASSERT_TRUE(AccountTransfer::transfer(
      shop.dovra, accounting,
      {.fromAccountId = drawer, .toAccountId = bank, .amount = 5'000, .date = when, .note = u"  deposit "_s}));

  const AccountingState& state = accounting.state();
  ASSERT_EQ(state.vouchers().size(), 2u);
  std::vector<std::tuple<QString, QString, QString>> posted;
  for (const auto& voucher : state.vouchers()) {
    EXPECT_EQ(voucher->date, when);
    EXPECT_EQ(voucher->partyType, u"other"_s);
    posted.emplace_back(voucher->number, *voucher->accountName, *voucher->description);
  }
  // Both sides share one date, so the test does not lean on their order in the state; sorted by
  // number, the payment comes before the receipt.
  stableSort(posted, [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  EXPECT_EQ(posted, (std::vector<std::tuple<QString, QString, QString>>{
                        {u"CPV-000001"_s, u"Cash Drawer"_s, u"Transfer to Bank — deposit"_s},
                        {u"CRV-000001"_s, u"Bank"_s, u"Transfer from Cash Drawer — deposit"_s}}));
  // Accounts are listed by name, so the bank is at 0 and the drawer at 1. It holds 8,000 less
  // 5,000, and the cash on hand stays at 8,000 because the bank gained what the drawer lost.
  EXPECT_EQ(state.balanceOf(*state.accounts()[1]), 3'000);
  EXPECT_EQ(state.cashOnHand(), 8'000);
}

TEST_F(AccountingNotifierTest, ARefusedTransferWritesNeitherSide) {
  const QString drawer = records.account(u"Cash Drawer"_s);
  const QString bank = records.account(u"Bank"_s, account_type::bank);
  const DateTime today = Clock::now();
  DateLock(shop.dovra).set(u"shop1"_s, today.addDays(-1));
  auto before = test::revisionsOf(shop);
  // Gives an empty text when the transfer succeeds, so one that wrongly goes through fails the
  // comparison with its message.
  const auto refusal = [&](TransferDraft transfer) {
    const Result<> done = AccountTransfer::transfer(shop.dovra, accounting, transfer);
    return done ? QString() : done.error().message;
  };

  EXPECT_EQ(refusal({.fromAccountId = drawer, .toAccountId = drawer, .amount = 10, .date = today}),
            u"Choose two different accounts."_s);
  EXPECT_EQ(refusal({.fromAccountId = drawer, .toAccountId = bank, .amount = 0, .date = today}), u"Enter an amount."_s);
  // Only the opening words are compared.
  EXPECT_TRUE(refusal({.fromAccountId = drawer, .toAccountId = bank, .amount = 10, .date = today.addDays(-1)})
                  .startsWith(u"The books are locked up to"_s));
  EXPECT_EQ(test::revisionsOf(shop), before);

  signInAsCashier({permission::accountingView});
  // Taken again, as signing in as the cashier may itself have written to the store.
  before = test::revisionsOf(shop);
  // This draft is in order and its day is open, so what stops it is the missing right. Neither the
  // payment nor the receipt may remain.
  EXPECT_EQ(refusal({.fromAccountId = drawer, .toAccountId = bank, .amount = 10, .date = today}),
            u"The transfer could not be recorded."_s);
  EXPECT_EQ(test::revisionsOf(shop), before);
}

// The register finds a search in any field of a voucher, in any case, and never across two fields: whichever way
// it looks (a single letter, a word, digits, other scripts), it finds what a look at each field would.
TEST_F(AccountingNotifierTest, TheRegistersSearchFindsWhatEachFieldHolds) {
  const QString drawer = records.account(u"Drawer"_s);
  // An ASSERT returns from the function it stands in, which here is this lambda, so a failure is
  // recorded but the test goes on.
  const auto add = [&](const QString& type, const QString& party, const QString& phone, const QString& description) {
    VoucherDraft voucher = draft(drawer, type, 100);
    voucher.partyName = party;
    voucher.partyPhone = phone;
    voucher.description = description;
    ASSERT_TRUE(accounting.addVoucher(voucher));
  };
  add(voucher_type::receive, u"Kamran"_s, u"0300 1234567"_s, u"Advance"_s);
  // The name starts with a dotted capital I, which Unicode lowers to two code points, so the
  // lowered text can be longer than the name as typed.
  add(voucher_type::payment, u"İmran"_s, {}, u"Shop rent"_s);
  add(voucher_type::payment, {}, {}, u"Tea"_s);
  add(voucher_type::receive, u"علی رضا"_s, u"0321 7654321"_s, u"Qist"_s);
  const VoucherRegister shown(accounting);
  const Records<Voucher> all = accounting.state().filteredVouchers();

  // The searches include ones that meet every voucher ("dr" in Drawer, "00" in the numbers), one
  // that spans a blank within a single field ("shop rent") and some that no field holds ("9",
  // "kad", "z").
  for (const QString& search : {u"k"_s, u"Q"_s, u"9"_s, u"7"_s, u"mran"_s, u"rent"_s, u"ea"_s, u"kad"_s, u"dr"_s,
                                u"00"_s, u"رضا"_s, u"shop rent"_s, u"crv-000002"_s, u"z"_s}) {
    std::vector<QString> expected;
    for (const Shared<Voucher>& voucher : all) {
      // The plain reckoning to compare with: each field is lowered and searched by itself, so a
      // match across two fields cannot arise.
      const QString needle = search.toLower();
      const bool holds = std::ranges::any_of(
          std::initializer_list<QString>{
              voucher->number, voucher->accountName.value_or(QString()), voucher->partyName.value_or(QString()),
              voucher->partyPhone.value_or(QString()), voucher->description.value_or(QString())},
          [&](const QString& field) { return field.toLower().contains(needle); });
      if (holds) expected.push_back(voucher->number);
    }
    const VoucherRegisterView view = shown.compute(search);
    std::vector<QString> found;
    // The view gives positions in its own list, not vouchers, so they have to be looked up in that
    // same view.
    for (const std::uint32_t at : view.shown) found.push_back(view.listed->at(at)->number);
    // Both lists follow the order of the filtered vouchers, so the order is checked along with the
    // matches.
    EXPECT_EQ(found, expected) << search.toStdString();
  }
}

// The books keep one register for every page, and a list taken again keeps the texts of the vouchers that did not
// change: after every kind of change, and after a new order, it finds what a register made afresh finds.
TEST_F(AccountingNotifierTest, TheBooksRegisterFindsAfterEachChangeWhatOneMadeAfreshFinds) {
  const QString drawer = records.account(u"Drawer"_s);
  std::vector<QString> ids;
  // Every third voucher is a payment, which makes 30 payments and 60 receipts; the odd ones are
  // advances and the even ones rent.
  for (int n = 0; n < 90; ++n) {
    VoucherDraft voucher = draft(drawer, n % 3 ? voucher_type::receive : voucher_type::payment, 100 + n);
    voucher.partyName = u"Party %1"_s.arg(n);
    voucher.description = n % 2 ? u"Advance"_s : u"Rent"_s;
    // Each voucher gets a moment of its own, so their order by date never rests on a tie.
    shop.clock.advance(std::chrono::seconds(1));
    ids.push_back(accounting.addVoucher(voucher)->clientId);
  }
  // Belongs to the notifier and is used through a reference, so it is the same register before and
  // after each change.
  const VoucherRegister& kept = accounting.voucherRegister();
  // Fills the register before the first change, so that there is something to carry over.
  kept.compute({});

  // Copies the type, amount, date and party from the stored voucher, so that the description is
  // the only text that changes.
  const auto edit = [&](const QString& id, const QString& description) {
    const auto voucher = shop.box(boxes::vouchers).get(id);
    VoucherDraft changed = draft(drawer, voucher->type, voucher->amount, voucher->date);
    changed.description = description;
    changed.partyName = voucher->partyName;
    ASSERT_TRUE(accounting.editVoucher(id, changed));
  };
  // The order matters: the note on voucher 7 is changed while the list stands by name, and the
  // filter is applied on top of that order before both are put back.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"a voucher added",
       [&] {
         VoucherDraft voucher = draft(drawer, voucher_type::receive, 5'000);
         voucher.partyName = u"Zubair"_s;
         ASSERT_TRUE(accounting.addVoucher(voucher));
       }},
      {"a note changed", [&] { edit(ids[40], u"Generator fuel"_s); }},
      {"a voucher cancelled", [&] { ASSERT_TRUE(accounting.cancelVoucher(ids[41])); }},
      {"the order by name", [&] { accounting.setSort(ListSort::nameDesc); }},
      {"a note changed in that order", [&] { edit(ids[7], u"Zinc sheets"_s); }},
      {"receipts only", [&] { accounting.setTypeFilter(voucher_type::receive); }},
      {"every type again, newest first",
       [&] {
         accounting.setTypeFilter(AccountingState::allTypes);
         accounting.setSort(ListSort::dateNewest);
       }},
  };
  const auto found = [](const VoucherRegisterView& view) {
    std::vector<QString> numbers;
    for (const std::uint32_t at : view.shown) numbers.push_back(view.listed->at(at)->number);
    return numbers;
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    // Made for each change, so it cannot have kept any text from an earlier list.
    const VoucherRegister afresh(accounting);
    // The empty search compares the whole list. "zubair" meets only the added voucher, and "party
    // 4" meets number 4 as well as the forties.
    for (const QString& search : {u""_s, u"z"_s, u"zubair"_s, u"fuel"_s, u"rent"_s, u"party 4"_s, u"cpv"_s}) {
      const VoucherRegisterView view = kept.compute(search);
      EXPECT_EQ(found(view), found(afresh.compute(search))) << search.toStdString();
      // The sum received has to follow the search too, not just the list.
      EXPECT_EQ(view.received, afresh.compute(search).received);
    }
  }
  // Only voucher 40 was given that note. This also proves that the comparisons above were not all
  // between empty results.
  EXPECT_EQ(found(kept.compute(u"fuel"_s)).size(), 1u);
  // Of the 45 odd vouchers that began as advances, number 41 was cancelled and number 7 got
  // another note, which leaves 43.
  EXPECT_TRUE(found(kept.compute(u"advance"_s)).size() > 40);
}

}  // namespace
}  // namespace kelvaro
