/*
 * Exercises sale returns, supplier returns and deletions against a real test store, checking the
 * records written as well as the errors given. Each call looks at the state of the phone, the
 * user's role or the locked days first and writes afterwards, so a refusal must leave the store as
 * it was. A sale return stores a reversal and puts the phone back in stock; a supplier return
 * stores its own entry and marks the phone deleted. The suites share one fixture, and a fault test
 * fails the sale return at one disk operation after another.
 */
#include "modules/khata/phone_actions.h"

#include <gtest/gtest.h>

#include "core/services/audit_log.h"
#include "data/models/audit_event.h"
#include "modules/khata/after_sale_shop.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Sharing one IMEI makes separate phone records the same handset, which is what decides whether an
// old sale can still be returned.
const QString imei = u"490154203237518"_s;

// Base of the supplier and deletion suites too. The order of the members matters: invoices is
// built from the shop, and actions from both.
class PhoneReturns : public testing::Test {
protected:
  /// A phone sold today for `price` to Bilal.
  Shared<PhoneRecord> sold(const QString& id, Rupees price, bool qist = false) {
    return shop.phone({.id = id,
                       .buyPrice = 20'000,
                       .sellDate = test::ShopFixture::startTime(),
                       .sellPrice = price,
                       .buyer = u"Bilal"_s,
                       .buyerPhone = u"0300-1234567"_s,
                       .qist = qist,
                       .imei = imei});
  }
  // Null means none or more than one, so a true result also proves that a return was recorded just
  // once.
  Shared<SaleReversal> onlyReversal() {
    const auto all = shop.shop.box(boxes::saleReversals).records();
    return all.size() == 1 ? all.front() : nullptr;
  }

  test::AfterSaleShop shop;
  InvoiceBook invoices{shop.shop.dovra};
  PhoneActions actions{shop.shop.dovra, invoices, shop.shop.prompts, shop.sync};
};

TEST_F(PhoneReturns, ACashSaleGivesBackWhatWasPaidInMoneyAndNoMore) {
  auto phone = sold(u"p1"_s, 30'000);
  // Changes a copy and puts it back under the same id, so the stored record is replaced and the
  // actions read the new values.
  PhoneRecord withCredit = *phone;
  withCredit.creditApplied = 5'000;
  withCredit.guarantorName = u"Aslam"_s;
  withCredit.warrantyDays = 30;
  shop.shop.box(boxes::phones).put(withCredit.clientId, withCredit);
  // Of the price of 30,000, 5,000 was met with store credit, which leaves 25,000 paid in money.
  EXPECT_EQ(actions.refundableFor(withCredit), 25'000);

  // One zero too many is refused, with nothing written: no more than was paid goes back.
  const auto refused = actions.returnSale(u"p1"_s, u" screen "_s, {settlement_kind::refund, 250'000}, u""_s);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, u"Only PKR 25,000 was paid on this sale; the refund cannot be more."_s);
  EXPECT_FALSE(onlyReversal());
  EXPECT_TRUE(shop.shop.box(boxes::phones).get(u"p1"_s)->sellDate);
  ASSERT_TRUE(actions.returnSale(u"p1"_s, u" screen "_s, {settlement_kind::refund, 25'000}, u""_s));
  // The reversal has to hold the price, buyer and credit of the sale itself, since the return
  // wipes sale date, buyer and credit from the phone. The reason is stored trimmed, and an empty
  // note becomes no note.
  const auto reversal = onlyReversal();
  ASSERT_TRUE(reversal);
  EXPECT_EQ(reversal->settlement, settlement_kind::refund);
  EXPECT_EQ(reversal->settlementAmount, 25'000);
  EXPECT_EQ(reversal->creditApplied, 5'000);
  EXPECT_EQ(reversal->salePrice, 30'000);
  EXPECT_EQ(reversal->reason, u"screen"_s);
  EXPECT_EQ(reversal->note, std::nullopt);
  EXPECT_EQ(reversal->phoneLabel, u"Samsung A15"_s);
  EXPECT_EQ(reversal->processedByName, u"owner Khan"_s);
  EXPECT_EQ(reversal->buyerName, u"Bilal"_s);

  const auto back = shop.stored(u"p1"_s);
  EXPECT_FALSE(back->sellDate);
  EXPECT_FALSE(back->buyerName);
  EXPECT_EQ(back->creditApplied, 0);
  EXPECT_TRUE(back->isReturned);
  EXPECT_EQ(back->returnReason, u"screen"_s);
  EXPECT_EQ(back->guarantorName, u"Aslam"_s) << "kept as the record of the old sale";
  EXPECT_EQ(back->warrantyDays, 30);
  // Two calls were made, but the refused one asked for no sync.
  EXPECT_EQ(shop.sync.requests, 1);
}

TEST_F(PhoneReturns, AQistSaleGivesBackItsLivePaymentsAndTakesThemOutOfTheCount) {
  auto phone = sold(u"p1"_s, 20'000, true);
  shop.payment(u"p1"_s, 2'000);
  shop.payment(u"p1"_s, 1'000);
  // This payment already belongs to an earlier return, so it is not live: 2,000 + 1,000 count,
  // these 4,000 do not.
  shop.payment(u"p1"_s, 4'000, u"older-return"_s);
  PhoneRecord paid = *phone;
  paid.installmentPaid = 3'000;
  shop.shop.box(boxes::phones).put(paid.clientId, paid);
  EXPECT_EQ(actions.refundableFor(paid), 3'000);

  // Created before the return and read again after it, so it has to follow the change by itself.
  const PhonePaid paidOnPage(shop.shop.dovra, u"p1"_s);
  EXPECT_EQ(paidOnPage.value(), 3'000);
  ASSERT_TRUE(actions.returnSale(u"p1"_s, std::nullopt, {settlement_kind::credit, 3'000}, std::nullopt));
  EXPECT_EQ(paidOnPage.value(), 0);
  const auto reversal = onlyReversal();
  EXPECT_EQ(reversal->installmentPaid, 3'000);
  EXPECT_TRUE(reversal->wasInstallment);
  // The price of 20,000 less the 3,000 paid. After the return nothing is owed.
  EXPECT_EQ(reversal->balanceBefore, 17'000);
  EXPECT_EQ(reversal->balanceAfter, 0);
  EXPECT_EQ(PhoneActions::paidFor(shop.shop.dovra, u"p1"_s), 0);
  int tagged = 0;
  // Payments are not deleted but marked with the id of the reversal, and that mark is what takes
  // them out of paidFor. Two carry the new id; the older one keeps its own.
  for (const InstallmentEntry& entry : shop.shop.box(boxes::installments).values()) {
    if (entry.reversalClientId == reversal->clientId) ++tagged;
  }
  EXPECT_EQ(tagged, 2);
}

TEST_F(PhoneReturns, OnAnInvoiceOnlyWhatWasCollectedCanGoBack) {
  auto phone = sold(u"p1"_s, 50'000);
  shop.records.invoice({.customer = u"Bilal"_s,
                        .customerPhone = u"0300-1234567"_s,
                        .total = 50'000,
                        .paid = {10'000},
                        .phones = {u"p1"_s},
                        .shopId = shop.shopId});
  // The phone record alone would suggest 50,000, but its invoice has collected only 10,000. The
  // voucher below names the customer and not the invoice, and still counts towards it: 10,000 +
  // 40,000.
  EXPECT_EQ(actions.refundableFor(*phone), 10'000);
  shop.records.voucher({.amount = 40'000, .party = u"Bilal"_s, .partyPhone = u"0300-1234567"_s, .shopId = shop.shopId});
  EXPECT_EQ(actions.refundableFor(*phone), 50'000);
}

TEST_F(PhoneReturns, AQistSaleGivesBackNoStoreCreditAsMoney) {
  // 2,000 down in money and 5,000 of store credit, both among the phone's payments.
  auto phone = sold(u"p1"_s, 20'000, true);
  shop.payment(u"p1"_s, 2'000);
  shop.payment(u"p1"_s, 5'000);
  PhoneRecord paid = *phone;
  paid.installmentPaid = 7'000;
  paid.creditApplied = 5'000;
  shop.shop.box(boxes::phones).put(paid.clientId, paid);
  // The amount paid on the phone includes the credit, so it has to come off: 7,000 - 5,000 =
  // 2,000.
  EXPECT_EQ(actions.refundableFor(paid), 2'000);

  EXPECT_FALSE(actions.returnSale(u"p1"_s, std::nullopt, {settlement_kind::refund, 7'000}, std::nullopt))
      << "the store credit used is no money to give back";
  ASSERT_TRUE(actions.returnSale(u"p1"_s, std::nullopt, {settlement_kind::refund, 2'000}, std::nullopt));
  EXPECT_EQ(onlyReversal()->settlementAmount, 2'000);
  EXPECT_EQ(onlyReversal()->creditApplied, 5'000) << "the credit stays used";
}

TEST_F(PhoneReturns, NothingRefundableIsSettledAsAdjustWithNothing) {
  sold(u"p1"_s, 10'000, true);
  // With nothing paid, asking for 5,000 is not refused as too much. The return goes through and
  // its settlement is turned into adjust with 0.
  ASSERT_TRUE(actions.returnSale(u"p1"_s, std::nullopt, {settlement_kind::refund, 5'000}, std::nullopt));
  EXPECT_EQ(onlyReversal()->settlement, settlement_kind::adjust);
  EXPECT_EQ(onlyReversal()->settlementAmount, 0);
}

TEST_F(PhoneReturns, RefusalsWriteNothing) {
  sold(u"bought-back"_s, 10'000);
  // In stock with the IMEI of the phone sold above, which is what blocks the return of that older
  // sale.
  shop.phone({.id = u"again"_s, .buyDate = DateTime::local(2026, 3, 5), .imei = imei});
  // The same handset deleted, or in another shop, blocks nothing.
  auto anon = shop.phone({.id = u"anon"_s, .sellDate = test::ShopFixture::startTime(), .sellPrice = 9'000});
  shop.phone({.id = u"unsold"_s});

  struct Case {
    QString phone;
    Settlement settlement;
    QString message;
  };
  // The first three rows ask for no money, so the phone itself causes the refusal. The last could
  // be returned, but credit has to be booked to somebody and this sale names no buyer.
  const Case cases[] = {
      {u"unsold"_s, {}, u"This phone is not sold, so there is no sale to return."_s},
      {u"missing"_s, {}, u"The item no longer exists."_s},
      {u"bought-back"_s,
       {},
       u"This phone (IMEI 490154203237518) was bought back on 5/3/2026 and is in stock again, so this old sale "
       u"cannot be returned."_s},
      {u"anon"_s,
       {settlement_kind::credit, 9'000},
       u"Credit needs a customer: add the buyer's name or phone to the sale first."_s},
  };
  const auto before = shop.counts();
  for (const Case& c : cases) {
    const auto refused = actions.returnSale(c.phone, std::nullopt, c.settlement, std::nullopt);
    ASSERT_FALSE(refused) << c.phone.toStdString();
    EXPECT_EQ(refused.error().message, c.message);
  }
  EXPECT_EQ(shop.counts(), before);
  // Checked on its own, because clearing a field of an existing record need not show in the
  // counts.
  EXPECT_TRUE(shop.stored(u"bought-back"_s)->sellDate);

  // Nothing to settle with: "adjust" needs no account.
  EXPECT_TRUE(actions.returnSale(u"anon"_s, std::nullopt, {}, std::nullopt));
  // The first return cleared the sale date, so the second call finds a phone that is not sold.
  EXPECT_FALSE(actions.returnSale(u"anon"_s, std::nullopt, {}, std::nullopt)) << "a sale is taken back once";
  // Six returns were tried and one went through, so one sync was asked for.
  EXPECT_EQ(shop.sync.requests, 1);
}

TEST_F(PhoneReturns, TheSameHandsetElsewhereDoesNotBlockAReturn) {
  sold(u"p1"_s, 10'000);
  // Both copies carry the IMEI of p1. Neither is in stock in this shop, one being deleted and the
  // other held by shop2, so the handset does not count as bought back.
  shop.phone({.id = u"copy-deleted"_s, .deleted = true, .imei = imei});
  shop.records.phone({.id = u"copy-other-shop"_s, .imei = imei, .shopId = u"shop2"_s});
  EXPECT_TRUE(actions.returnSale(u"p1"_s, std::nullopt, {}, std::nullopt));
}

TEST_F(PhoneReturns, TheDayAndTheRoleAreChecked) {
  sold(u"p1"_s, 10'000);
  shop.signInCashier({u"khata.view"_s});
  EXPECT_EQ(actions.returnSale(u"p1"_s, std::nullopt, {}, std::nullopt).error().message,
            u"Your role does not allow this. Ask the shop owner."_s);
  // This role may return sales, so the refusal that follows comes from the lock on the day of the
  // sale and not from the role.
  shop.signInCashier({u"sales.reverse"_s});
  shop.lockThrough(test::ShopFixture::startTime());
  EXPECT_EQ(actions.returnSale(u"p1"_s, std::nullopt, {}, std::nullopt).error().title, u"Books locked"_s);
  EXPECT_TRUE(shop.stored(u"p1"_s)->sellDate);
}

TEST_F(PhoneReturns, AFailedWriteLeavesTheSaleAsItWas) {
  sold(u"p1"_s, 20'000, true);
  shop.payment(u"p1"_s, 2'000);
  const auto before = shop.counts();
  int failures = 0;
  // Fails the first disk operation of the return, then the second, and so on. The loop has no
  // bound of its own: it ends with the first run that succeeds before its fault is reached, when
  // every operation has had its turn. Each failed run must restore the sale completely, or the
  // next one would not start from the same state.
  for (int n = 1;; ++n) {
    shop.disk.failAt(n);
    const auto result = actions.returnSale(u"p1"_s, std::nullopt, {settlement_kind::refund, 2'000}, std::nullopt);
    // Switched off before anything is checked, so that the checks read the store undisturbed.
    shop.disk.failAt(0);
    if (!result) {
      ++failures;
      EXPECT_EQ(result.error().message, u"Failed to process return"_s);
      EXPECT_TRUE(shop.stored(u"p1"_s)->sellDate) << "failure at operation " << n;
      EXPECT_EQ(PhoneActions::paidFor(shop.shop.dovra, u"p1"_s), 2'000) << "failure at operation " << n;
      EXPECT_EQ(shop.counts(), before) << "failure at operation " << n;
      continue;
    }
    // Success without a fault means n is past the last operation. Success despite a fault means an
    // error was swallowed, and FAIL leaves the test.
    if (!shop.disk.faulted()) break;
    FAIL() << "a fault at operation " << n << " did not stop the return";
  }
  // Without this the test would also pass if no fault ever struck.
  EXPECT_GT(failures, 0);
  ASSERT_TRUE(onlyReversal());
  EXPECT_EQ(onlyReversal()->settlementAmount, 2'000);
}

TEST(SupplierPayment, IsTheBuyPriceLessWhatIsStillOwed) {
  // Sets just the two amounts the result depends on. No amount owed means paid in full, and owing
  // more than the price gives 0, not a negative payment.
  const auto paid = [](Rupees price, std::optional<Rupees> owed) {
    PhoneRecord phone;
    phone.buyPrice = price;
    phone.purchaseCreditAmount = owed;
    return PhoneActions::paidToSupplier(phone);
  };
  EXPECT_EQ(paid(40'000, std::nullopt), 40'000);
  EXPECT_EQ(paid(40'000, 15'000), 25'000);
  EXPECT_EQ(paid(40'000, 0), 40'000);
  EXPECT_EQ(paid(40'000, 50'000), 0);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class SupplierReturns : public PhoneReturns {};

TEST_F(SupplierReturns, TakesThePhoneOutOfStockWithItsReturn) {
  shop.phone({.id = u"p1"_s, .buyPrice = 40'000, .seller = u"City Mobiles"_s, .credit = 15'000});
  // The refund asked for is far above the 40,000 - 15,000 = 25,000 paid. Unlike a sale return,
  // which refuses such an amount, this one goes through with the amount cut to what was paid.
  ASSERT_TRUE(actions.returnToSupplier(u"p1"_s, u"faulty"_s, {settlement_kind::refund, 99'000}, u" note "_s));
  const auto entries = shop.shop.box(boxes::purchaseReturns).records();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->amountPaid, 25'000);
  EXPECT_EQ(entries[0]->settlementAmount, 25'000);
  EXPECT_TRUE(entries[0]->wasOnCredit);
  EXPECT_EQ(entries[0]->sellerName, u"City Mobiles"_s);
  EXPECT_EQ(entries[0]->note, u"note"_s);
  EXPECT_EQ(entries[0]->shopId, shop.shopId);
  EXPECT_TRUE(shop.stored(u"p1"_s)->isDeleted);

  // More is owed than the phone cost, so nothing was paid and no credit can come back: the
  // settlement becomes adjust with 0.
  shop.phone({.id = u"p2"_s, .buyPrice = 40'000, .credit = 50'000});
  ASSERT_TRUE(actions.returnToSupplier(u"p2"_s, std::nullopt, {settlement_kind::credit, 10'000}, std::nullopt));
  // The box still holds the entry of p1, so the one for p2 is picked by its phone.
  for (const PurchaseReturnEntry& entry : shop.shop.box(boxes::purchaseReturns).values()) {
    if (entry.phoneClientId != u"p2"_s) continue;
    EXPECT_EQ(entry.settlement, settlement_kind::adjust);
    EXPECT_EQ(entry.settlementAmount, 0);
  }
}

TEST_F(SupplierReturns, RefusesASoldPhoneFirstThenTheRoleThenAGoneOne) {
  sold(u"sold"_s, 10'000);
  shop.phone({.id = u"gone"_s, .deleted = true});
  shop.phone({.id = u"p1"_s});
  const auto before = shop.counts();
  // With no rights at all, the role would refuse each of these calls. Getting the message about
  // the sold phone therefore shows that this check comes first.
  shop.signInCashier({});
  EXPECT_EQ(actions.returnToSupplier(u"sold"_s, {}, {}, {}).error().message,
            u"This phone is sold — return the sale instead of the purchase."_s);
  EXPECT_TRUE(shop.shop.prompts.toasts.empty()) << "refused before the role is asked";
  EXPECT_EQ(actions.returnToSupplier(u"p1"_s, {}, {}, {}).error().message,
            u"Your role does not allow this. Ask the shop owner."_s);
  // With the right granted, the role no longer stops the call, and the check for a phone already
  // out of stock is reached.
  shop.signInCashier({u"khata.delete"_s});
  EXPECT_EQ(actions.returnToSupplier(u"gone"_s, {}, {}, {}).error().message, u"Samsung A15 is no longer in stock."_s);
  EXPECT_EQ(shop.counts(), before);
}

class Deletions : public PhoneReturns {
protected:
  std::vector<Shared<AuditEvent>> audit() { return shop.shop.box(boxes::auditEvents).records(); }
};

TEST_F(Deletions, SoftDeletesAndLogsOnce) {
  shop.phone({.id = u"p1"_s, .buyPrice = 15'000, .brand = u"Samsung"_s, .model = u"A10"_s});
  ASSERT_TRUE(actions.remove(u"p1"_s));
  EXPECT_TRUE(shop.stored(u"p1"_s)->isDeleted);
  ASSERT_EQ(audit().size(), 1u);
  EXPECT_EQ(audit()[0]->action, audit_action::phoneDelete);
  // The price in the log has no thousands separator, unlike the amounts in the messages shown to
  // the user.
  EXPECT_EQ(audit()[0]->summary, u"Deleted Samsung A10 (bought PKR 15000)"_s);
  EXPECT_EQ(audit()[0]->entityId, u"p1"_s);

  const auto before = shop.counts();
  // An id that does not exist counts as already removed: the call succeeds, but writes and logs
  // nothing.
  EXPECT_TRUE(actions.remove(u"missing"_s));
  EXPECT_EQ(shop.counts(), before);
  EXPECT_EQ(audit().size(), 1u);
}

TEST_F(Deletions, ALockedBuyOrSaleDayKeepsThePhone) {
  shop.phone({.id = u"old"_s, .buyDate = DateTime::local(2026, 3, 1)});
  // Bought on 9 March, after the locked days, but sold on 2 March, within them. Either day is
  // enough to keep the phone.
  shop.phone({.id = u"sold-old"_s,
              .buyDate = DateTime::local(2026, 3, 9),
              .sellDate = DateTime::local(2026, 3, 2),
              .sellPrice = 1});
  shop.phone({.id = u"new"_s, .buyDate = DateTime::local(2026, 3, 9)});
  shop.lockThrough(DateTime::local(2026, 3, 5));
  EXPECT_EQ(actions.remove(u"old"_s).error().title, u"Books locked"_s);
  EXPECT_EQ(actions.remove(u"sold-old"_s).error().title, u"Books locked"_s);
  EXPECT_FALSE(shop.stored(u"old"_s)->isDeleted);
  EXPECT_TRUE(actions.remove(u"new"_s));

  shop.signInCashier({u"khata.view"_s});
  EXPECT_FALSE(actions.remove(u"new"_s));
  // The entry comes from removing new. The refused calls, two for the lock and one for the role,
  // log nothing.
  EXPECT_TRUE(audit().size() == 1u);
}

}  // namespace
}  // namespace kelvaro
