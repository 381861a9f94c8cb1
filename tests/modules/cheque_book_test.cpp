/*
 * Checks the cheque register: what it accepts, and how clearing, bouncing and cancelling keep a
 * cheque and its voucher in step. Clearing posts a voucher and links it to the cheque; bouncing or
 * cancelling later follows that link to take the money back out. When the voucher side refuses,
 * the cheque must stay as it was, so the refusal tests compare box revisions as well as messages.
 * The tests share one signed-in owner, one cash account and a clock that stands at the fixture's
 * start time.
 */
#include "modules/cheques/cheque_book.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "data/models/party_type.h"
#include "support/recording_sync.h"
#include "support/shop_vouchers.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

const QString shop1 = u"shop1"_s;

class Cheques : public testing::Test {
protected:
  // Signs in an owner, so that a refusal in a test comes from the rule under test and not from a
  // missing permission.
  Cheques() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }

  // Adds a pending cheque that is expected to be accepted. The spaces around the party name are
  // deliberate: the first test checks that the register trims them.
  Shared<Cheque> received(QString number, Rupees amount = 25'000, OptionalText bank = u"HBL"_s,
                          DateTime date = DateTime::local(2026, 3, 12)) {
    auto added = book.add({.amount = amount,
                           .bank = std::move(bank),
                           .chequeDate = date,
                           .direction = cheque_direction::received,
                           .number = std::move(number),
                           .partyName = u" Ali "_s,
                           .partyType = party_type::customer});
    EXPECT_TRUE(added.has_value());
    return added.value_or(nullptr);
  }
  // Reads the record again, since the pointer handed out by `add` shows the cheque as it was then
  // and not its later status.
  Shared<Cheque> stored(const Shared<Cheque>& cheque) const { return shop.box(boxes::cheques).get(cheque->clientId); }
  // Covers both boxes in one figure, so a refusal that wrote a voucher but no cheque, or the
  // reverse, would still show.
  quint64 revisions() const { return shop.box(boxes::cheques).revision() + shop.box(boxes::vouchers).revision(); }
  /// A cashier who may post vouchers but not cancel them.
  void signInCashierWithoutDelete() {
    test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
    Access::remember(u"cashier"_s, QStringList{u"accounting.view"_s, u"accounting.create"_s});
  }

  // The order of these members matters: `vouchers` is built from the shop and the sync, and `cash`
  // is made through `vouchers`.
  ShopFixture shop;
  test::RecordingSync sync;
  test::ShopVouchers vouchers{shop, test::sessionOf(shop).shopId(), sync};
  ChequeBook book{shop.dovra, sync, shop1};
  Shared<Account> cash = vouchers.cashAccount(shop1);
};

// A number is taken only when the bank and the direction match too and the cheque is live. Case
// and outer spaces are ignored, so "hbl" with "100200 " clashes with the stored "HBL" and
// "100200".
TEST_F(Cheques, TheRegisterRefusesASecondLiveChequeOfOneNumberAndBank) {
  const auto first = received(u" 100200 "_s, 25'000, u"HBL "_s);
  EXPECT_EQ(first->number, u"100200"_s);
  EXPECT_EQ(first->partyName, u"Ali"_s);
  const auto second = received(u"100300"_s);
  ASSERT_TRUE(book.cancel(second->clientId, vouchers).has_value());

  // An accepted cheque gives an empty string, so acceptance and the exact refusal can be compared
  // in the same way.
  const auto refusal = [&](Rupees amount, OptionalText bank, QString direction, QString number) {
    const Result<> result = book.validate(amount, bank, direction, number);
    return result.has_value() ? QString() : result.error().message;
  };
  const QString taken = u"This cheque number is already in the register."_s;
  EXPECT_EQ(refusal(100, u"hbl"_s, cheque_direction::received, u"100200 "_s), taken);
  EXPECT_EQ(refusal(100, u"HBL"_s, cheque_direction::issued, u"100200"_s), QString());
  EXPECT_EQ(refusal(100, u"MCB"_s, cheque_direction::received, u"100200"_s), QString());
  EXPECT_EQ(refusal(100, u"HBL"_s, cheque_direction::received, u"100300"_s), QString());  // that one was cancelled
  EXPECT_EQ(refusal(0, u"HBL"_s, cheque_direction::received, u"1"_s), u"Enter the amount."_s);
  EXPECT_EQ(refusal(100, u"HBL"_s, cheque_direction::received, u"   "_s), u"Enter the cheque number."_s);

  const quint64 before = revisions();
  // `add` applies the same rule itself, so a caller that skips `validate` still cannot store a
  // duplicate.
  EXPECT_FALSE(book.add({.amount = 5, .bank = u"hbl"_s, .direction = cheque_direction::received, .number = u"100200"_s})
                   .has_value());
  EXPECT_EQ(revisions(), before);
  EXPECT_EQ(ChequeBook(shop.dovra, sync, u"shop2"_s).all().size(), 0u);
  // A book with an empty shop id lists all shops. The count of two includes the cancelled cheque,
  // which stays in the register.
  EXPECT_EQ(ChequeBook(shop.dovra, sync, {}).all().size(), 2u);
}

// A received cheque becomes a receipt voucher for its full amount. The second `clear` must be
// refused before it writes, or the same money would be posted twice.
TEST_F(Cheques, ClearingPostsTheAmountOnceAndLinksTheVoucher) {
  const auto cheque = received(u"1"_s);
  ASSERT_TRUE(book.clear(cheque->clientId, *cash, vouchers).has_value());
  const auto cleared = stored(cheque);
  EXPECT_EQ(cleared->status, cheque_status::cleared);
  EXPECT_EQ(cleared->clearedAt, test::ShopFixture::startTime());
  ASSERT_TRUE(cleared->voucherClientId);
  const auto voucher = shop.box(boxes::vouchers).get(*cleared->voucherClientId);
  EXPECT_EQ(voucher->type, voucher_type::receive);
  EXPECT_EQ(voucher->amount, 25'000);
  EXPECT_EQ(voucher->description, u"Cheque 1 · HBL"_s);
  EXPECT_EQ(voucher->accountClientId, cash->clientId);

  const quint64 before = revisions();
  const Result<> again = book.clear(cheque->clientId, *cash, vouchers);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().message, u"Only a pending cheque can be cleared."_s);
  EXPECT_EQ(revisions(), before);
}

// The books are locked through the present day, so no voucher can be posted. The voucher side
// explains the lock in a toast, while the register returns its own general message.
TEST_F(Cheques, ARefusedVoucherLeavesTheChequePending) {
  const auto cheque = received(u"1"_s);
  vouchers.lockThrough(test::ShopFixture::startTime());
  const quint64 before = revisions();
  const Result<> cleared = book.clear(cheque->clientId, *cash, vouchers);
  ASSERT_FALSE(cleared.has_value());
  EXPECT_EQ(cleared.error().message, u"The cheque could not be cleared."_s);
  EXPECT_EQ(revisions(), before);
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>{u"Books locked"_s});
}

// Bouncing has to cancel the voucher first; were the cheque marked bounced without that, the
// account would still hold money that never arrived.
TEST_F(Cheques, BouncingTakesTheMoneyBackOutOrLeavesTheChequeAsItWas) {
  const auto cheque = received(u"1"_s);
  ASSERT_TRUE(book.clear(cheque->clientId, *cash, vouchers).has_value());
  // Kept now because a successful bounce removes the link from the cheque.
  const QString voucherId = *stored(cheque)->voucherClientId;

  // A role without "accounting.delete", then a locked day: the voucher stays live, and so does the cheque.
  signInCashierWithoutDelete();
  // Used for both refusals below, so the second comparison also shows that the change of user
  // wrote to neither box.
  quint64 before = revisions();
  Result<> bounced = book.bounce(cheque->clientId, vouchers);
  ASSERT_FALSE(bounced.has_value());
  EXPECT_EQ(bounced.error().message, u"Your role does not allow this. Ask the shop owner."_s);
  EXPECT_EQ(revisions(), before);

  test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  vouchers.lockThrough(test::ShopFixture::startTime());
  bounced = book.bounce(cheque->clientId, vouchers);
  ASSERT_FALSE(bounced.has_value());
  EXPECT_EQ(bounced.error().message, u"This date is locked, so it cannot be cancelled."_s);
  EXPECT_EQ(revisions(), before);
  EXPECT_EQ(stored(cheque)->status, cheque_status::cleared);

  vouchers.lockThrough(std::nullopt);
  // With the lock lifted, the same call succeeds. The clearing date, voucher and account are
  // emptied together, as the cheque no longer stands for money received.
  ASSERT_TRUE(book.bounce(cheque->clientId, vouchers).has_value());
  const auto after = stored(cheque);
  EXPECT_EQ(after->status, cheque_status::bounced);
  EXPECT_FALSE(after->clearedAt || after->voucherClientId || after->accountClientId);
  EXPECT_TRUE(shop.box(boxes::vouchers).get(voucherId)->isDeleted);
}

// Two cases without a live voucher to cancel: one cancelled directly beforehand, and a pending
// cheque that was never given one. Both must go through, or the cheque could not leave its old
// status.
TEST_F(Cheques, AVoucherAlreadyGoneIsNoReasonToRefuse) {
  const auto cleared = received(u"1"_s);
  ASSERT_TRUE(book.clear(cleared->clientId, *cash, vouchers).has_value());
  ASSERT_TRUE(vouchers.cancelVoucher(*stored(cleared)->voucherClientId, {}));
  ASSERT_TRUE(book.cancel(cleared->clientId, vouchers).has_value());
  EXPECT_EQ(stored(cleared)->status, cheque_status::cancelled);
  EXPECT_TRUE(stored(cleared)->clearedAt);  // cancelling keeps it

  const auto pending = received(u"2"_s);
  ASSERT_TRUE(book.bounce(pending->clientId, vouchers).has_value());
  EXPECT_EQ(stored(pending)->status, cheque_status::bounced);
}

// A cheque of another shop is treated like an id that does not exist, although its record is in
// the same box.
TEST_F(Cheques, BouncingOrCancellingAChequeNotInTheRegisterIsRefusedWithNothingWritten) {
  Cheque elsewhere;
  elsewhere.clientId = u"other-shop-cheque"_s;
  elsewhere.shopId = u"shop2"_s;
  elsewhere.number = u"3"_s;
  elsewhere.amount = 25'000;
  // Written straight to the box because `book` belongs to shop1. The revisions are read after
  // this, so the write is not counted.
  shop.box(boxes::cheques).put(elsewhere.clientId, elsewhere);
  const quint64 before = revisions();
  const int syncs = sync.requests;
  for (const QString& id : {u"no-such-cheque"_s, elsewhere.clientId}) {
    SCOPED_TRACE(id.toStdString());
    // Both calls run while the list is built, before the first result is looked at.
    for (const Result<>& result : {book.bounce(id, vouchers), book.cancel(id, vouchers)}) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().message, u"This cheque is not in the register."_s);
    }
  }
  EXPECT_EQ(revisions(), before);
  EXPECT_EQ(sync.requests, syncs);
  // A change to an unknown id must not leave a new record behind under that id.
  EXPECT_FALSE(shop.box(boxes::cheques).containsKey(u"no-such-cheque"_s));
}

// Each amount is double the last, so a total shows which cheques went into it: 70,000 is 10,000 +
// 20,000 + 40,000, without the cleared 80,000.
TEST_F(Cheques, PendingTotalsCountPendingChequesUpToADate) {
  received(u"1"_s, 10'000, u"HBL"_s, DateTime::local(2026, 3, 1));
  received(u"2"_s, 20'000, u"HBL"_s, DateTime::local(2026, 3, 16));
  received(u"3"_s, 40'000, u"HBL"_s, DateTime::local(2026, 3, 17));
  const auto cleared = received(u"4"_s, 80'000, u"HBL"_s, DateTime::local(2026, 3, 10));
  ASSERT_TRUE(book.clear(cleared->clientId, *cash, vouchers).has_value());
  EXPECT_EQ(book.pendingTotal(cheque_direction::received), 70'000);
  // The end date is included: the cheque of 16 March counts and that of the 17th does not, giving
  // 30,000.
  EXPECT_EQ(book.pendingTotal(cheque_direction::received, DateTime::local(2026, 3, 16)), 30'000);
  EXPECT_EQ(book.pendingTotal(cheque_direction::issued), 0);
}

}  // namespace
}  // namespace kelvaro
