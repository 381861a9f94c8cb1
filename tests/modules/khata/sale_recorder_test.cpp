/*
 * Checks how SaleRecorder turns a draft into a sale: the fields set on the phone, the payments
 * stored beside it, and the refusals that leave everything as it was. It also covers the credit
 * limit, worked out by checkCreditLimit() and put to the user by SaleChecks before a sale is
 * recorded. Drafts come from cash() and qist(), and the results are read back from the boxes, not
 * from the phone passed in. One test makes each disk operation fail in turn to show that a sale is
 * stored whole or not at all.
 */
#include "modules/khata/sale_recorder.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include "modules/khata/after_sale_shop.h"
#include "modules/khata/phone_actions.h"
#include "modules/sales/salesmen.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString buyer = u"Bilal"_s;
const QString buyerPhone = u"0300-1234567"_s;

// Lets a plain test call a coroutine: waitFor runs an event loop until the task has finished and
// then returns its result.
template <class T>
T await(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}

class Sales : public testing::Test {
protected:
  SaleDraft cash(Rupees price) {
    return {
        .sellDate = test::ShopFixture::startTime(), .sellPrice = price, .buyerName = buyer, .buyerPhone = buyerPhone};
  }
  // No monthly amount is given, since the recorder works it out from price, down payment and
  // count.
  SaleDraft qist(Rupees price, Rupees down, qint64 count) {
    SaleDraft draft = cash(price);
    draft.isInstallment = true;
    draft.downPayment = down;
    draft.installmentCount = count;
    return draft;
  }
  /// Store credit for the buyer, from an earlier return settled as credit.
  void giveCredit(Rupees amount) {
    shop.records.reversal({.settlement = settlement_kind::credit,
                           .settlementAmount = amount,
                           .buyer = buyer,
                           .buyerPhone = buyerPhone,
                           .shopId = shop.shopId});
  }
  // Copies the entries in whatever order the box gives them, so a test that expects several must
  // sort first.
  std::vector<InstallmentEntry> entries() {
    std::vector<InstallmentEntry> found;
    for (const InstallmentEntry& entry : shop.shop.box(boxes::installments).values()) found.push_back(entry);
    return found;
  }

  test::AfterSaleShop shop;
  SaleRecorder recorder{shop.shop.dovra, shop.sync};
};

TEST_F(Sales, ACashSaleStoresThePriceAsPaidAndClearsAFormerPlan) {
  auto phone = shop.phone({.id = u"p1"_s});
  // Leaves the marks of an earlier qist sale in the store. The recorder is still handed the older
  // copy, so the return mark kept at the end shows that it builds on the stored record.
  PhoneRecord resold = *phone;
  resold.guarantorName = u"Old guarantor"_s;
  resold.installmentDayOfMonth = 5;
  resold.installmentPerMonth = 2'000;
  resold.isReturned = true;
  shop.shop.box(boxes::phones).put(resold.clientId, resold);

  SaleDraft draft = cash(30'000);
  draft.buyerName = u"  Bilal  "_s;
  // A warranty of 0 days and a blank reference both mean "none" and are stored as no value.
  draft.warrantyDays = 0;
  draft.paymentRef = u" "_s;
  ASSERT_TRUE(recorder.record(*phone, draft));

  const auto sold = shop.stored(u"p1"_s);
  EXPECT_EQ(sold->sellPrice, 30'000);
  // A cash sale counts as paid in full at once, but stores no payment entries.
  EXPECT_EQ(sold->installmentPaid, 30'000);
  EXPECT_EQ(sold->buyerName, buyer);
  EXPECT_FALSE(sold->isInstallment);
  EXPECT_EQ(sold->paymentRef, std::nullopt);
  EXPECT_EQ(sold->warrantyDays, std::nullopt);
  EXPECT_EQ(sold->guarantorName, std::nullopt);
  EXPECT_EQ(sold->installmentDayOfMonth, std::nullopt);
  EXPECT_EQ(sold->installmentPerMonth, std::nullopt);
  EXPECT_TRUE(sold->isReturned) << "the return stays on the record";
  EXPECT_FALSE(sold->isSynced);
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(Salesmen(shop.shop.dovra, shop.shopId, shop.sync).salesmanOf(u"p1"_s), u"owner Khan"_s);
  EXPECT_GE(shop.sync.requests, 1);
}

TEST_F(Sales, AQistSaleStoresItsPlanAndItsFirstPayments) {
  struct Case {
    Rupees price, down;
    qint64 count;
    Rupees credit;
    Rupees perMonth, paid;
    std::vector<Rupees> entries;
  };
  // The monthly amount is price less down payment over the count: (10,000 - 2,500) / 4 = 1,875,
  // and 0 when the count is 0. Credit raises what is paid, not what is due each month: with 1,000
  // down and 3,000 credit it is still 9,000 / 3 = 3,000. In the last case only 15,000 of the
  // 50,000 credit is used.
  const Case cases[] = {
      {10'000, 2'500, 4, 0, 1'875, 2'500, {2'500}},
      {10'000, 2'500, 3, 0, 2'500, 2'500, {2'500}},
      {10'000, 2'500, 0, 0, 0, 2'500, {2'500}},
      {10'000, 0, 5, 0, 2'000, 0, {}},
      {10'000, 1'000, 3, 3'000, 3'000, 4'000, {1'000, 3'000}},
      // Credit covers at most what the down payment leaves.
      {20'000, 5'000, 5, 50'000, 3'000, 20'000, {5'000, 15'000}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const QString id = u"q"_s + QString::number(++n);
    auto phone = shop.phone({.id = id});
    // Both boxes are emptied for each case, since credit or payments left from the one before
    // would be counted again.
    shop.empty(boxes::saleReversals);
    shop.empty(boxes::installments);
    if (c.credit > 0) giveCredit(c.credit);
    SaleDraft draft = qist(c.price, c.down, c.count);
    draft.useBuyerCredit = c.credit > 0;
    // Beyond any month's last day, so it must be stored as 31.
    draft.installmentDayOfMonth = 45;
    draft.guarantor = {.name = u" Aslam "_s, .phone = u""_s};
    ASSERT_TRUE(recorder.record(*phone, draft));

    const auto sold = shop.stored(id);
    EXPECT_TRUE(sold->isInstallment);
    EXPECT_EQ(sold->installmentTotal, c.price);
    EXPECT_EQ(sold->installmentPerMonth, c.perMonth);
    EXPECT_EQ(sold->installmentPaid, c.paid);
    EXPECT_EQ(sold->installmentDayOfMonth, 31);
    EXPECT_EQ(sold->guarantorName, u"Aslam"_s);
    EXPECT_EQ(sold->guarantorPhone, std::nullopt);
    // One entry per source of money, and none for a down payment of 0.
    std::vector<Rupees> amounts;
    for (const InstallmentEntry& entry : entries()) amounts.push_back(entry.amount);
    std::ranges::sort(amounts);
    EXPECT_EQ(amounts, c.entries);
    // The sum worked out for the phone must agree with the one stored on it.
    EXPECT_EQ(PhoneActions::paidFor(shop.shop.dovra, id), c.paid);
  }
}

TEST_F(Sales, RefusesWithNothingWritten) {
  auto inStock = shop.phone({.id = u"p1"_s, .brand = u"Vivo"_s, .model = u"Y20"_s});
  auto sold = shop.phone({.id = u"p2"_s, .sellDate = test::ShopFixture::startTime(), .sellPrice = 5'000});
  auto deleted = shop.phone({.id = u"p3"_s, .deleted = true});
  // Looks like a phone in stock, but no record has this id.
  PhoneRecord missing = *inStock;
  missing.clientId = u"gone"_s;

  SaleDraft noPhone = qist(10'000, 0, 2);
  noPhone.buyerPhone = u" "_s;
  SaleDraft stale = cash(10'000);
  // The form still shows the phone as in stock: it is read again before the write.
  PhoneRecord staleCopy = *sold;
  // With its sale date cleared this copy claims to be in stock, while the box still holds the sale
  // of 5,000.
  staleCopy.sellDate.reset();

  struct Case {
    const PhoneRecord& phone;
    SaleDraft draft;
    QString message;
  };
  const Case cases[] = {
      {*inStock, noPhone, u"A qist sale needs the customer: enter the buyer phone number."_s},
      {staleCopy, stale, u"Samsung A15 is no longer in stock."_s},
      {*deleted, stale, u"Samsung A15 is no longer in stock."_s},
      {missing, stale, u"Vivo Y20 is no longer in stock."_s},
  };
  const auto before = shop.counts();
  for (const Case& c : cases) {
    const auto refused = recorder.record(c.phone, c.draft);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, c.message);
  }
  EXPECT_EQ(shop.counts(), before);
  // Locked only after the other cases, which have to be refused for their own reasons. The lock
  // covers the day on which the drafts are dated.
  shop.lockThrough(test::ShopFixture::startTime());
  const auto locked = recorder.record(*inStock, cash(10'000));
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error().title, u"Books locked"_s);
  EXPECT_FALSE(shop.stored(u"p1"_s)->sellDate);
  EXPECT_EQ(shop.stored(u"p2"_s)->sellPrice, 5'000);
}

TEST(SaleRecorderRule, AQistSaleNeedsItsCustomer) {
  // The last argument says whether it is a qist sale; without it, missing customer details are no
  // problem.
  EXPECT_EQ(SaleRecorder::qistProblem(std::nullopt, std::nullopt, false), std::nullopt);
  EXPECT_EQ(SaleRecorder::qistProblem(u"  "_s, u"0300"_s, true),
            u"A qist sale needs the customer: enter the buyer name."_s);
  EXPECT_EQ(SaleRecorder::qistProblem(u"Bilal"_s, u"0300"_s, true), std::nullopt);
}

TEST_F(Sales, AFailedWriteLeavesThePhoneInStockWithoutPayments) {
  test::FaultyFileSystem& disk = shop.disk;
  auto phone = shop.phone({.id = u"p1"_s});
  const auto before = shop.counts();
  int failures = 0;
  // Each round makes the n-th disk operation fail, one further than the round before. The loop
  // ends when a sale completes without reaching the fault, which means every operation before it
  // has had its turn.
  for (int n = 1;; ++n) {
    disk.failAt(n);
    try {
      ASSERT_TRUE(recorder.record(*phone, qist(12'000, 2'000, 5)));
    } catch (const std::exception&) {
      ++failures;
      // Turned off before the checks below, so that they do not run into the fault themselves.
      disk.failAt(0);
      EXPECT_FALSE(shop.stored(u"p1"_s)->sellDate) << "failure at operation " << n;
      EXPECT_EQ(shop.counts(), before) << "failure at operation " << n;
      continue;
    }
    disk.failAt(0);
    // The sale of this last round is left in place, and the checks after the loop look at it.
    if (!disk.faulted()) break;
    // The store rode the fault out: take the sale back out for the next round.
    shop.shop.box(boxes::phones).put(phone->clientId, *phone);
    // Together with the phone put back above, this returns the boxes to the counts taken at the
    // start, which the next round compares with.
    shop.empty(boxes::installments);
    shop.empty(boxes::shopExtras);
  }
  // Guards against a loop that ended without any fault having surfaced, which would prove nothing.
  EXPECT_GT(failures, 0);
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_EQ(shop.stored(u"p1"_s)->installmentPaid, 2'000);
}

// Starts each test with a buyer who owes 20,000 - 5,000 = 15,000 against a limit of 20,000,
// leaving room for 5,000 more.
class CreditLimits : public Sales {
protected:
  CreditLimits() {
    shop.setCreditLimit(buyer, buyerPhone, 20'000);
    // Already owed: 15,000 on an earlier qist phone.
    shop.phone({.id = u"old"_s,
                .sellDate = test::ShopFixture::startTime(),
                .sellPrice = 20'000,
                .buyer = buyer,
                .buyerPhone = buyerPhone,
                .qist = true});
    shop.payment(u"old"_s, 5'000);
  }
};

TEST_F(CreditLimits, ChecksOnlyWhatAQistSaleLeavesOwing) {
  shop.setCreditMode(credit_limit_mode::warn);
  // This sale leaves 6,000 owing; with the 15,000 that makes 21,000, or 1,000 over. Paying 5,000
  // down instead lands exactly on 20,000.
  const CreditCheck over = recorder.checkCreditLimit(qist(10'000, 4'000, 3));
  EXPECT_TRUE(over.over);
  EXPECT_EQ(over.outstanding, 15'000);
  EXPECT_EQ(over.excess, 1'000);
  EXPECT_FALSE(recorder.checkCreditLimit(qist(10'000, 5'000, 3)).over) << "reaching the limit is allowed";
  EXPECT_FALSE(recorder.checkCreditLimit(cash(90'000)).over);

  // 4,000 down and 6,000 credit make up the whole price, so the sale adds no debt.
  giveCredit(6'000);
  SaleDraft covered = qist(10'000, 4'000, 3);
  covered.useBuyerCredit = true;
  EXPECT_FALSE(recorder.checkCreditLimit(covered).over) << "down payment and credit cover the price";

  // The mode is still warn, so the removed limit alone lets the sale through. Afterwards a limit
  // of 1 is set with the mode off, to show that the mode alone does so too.
  shop.setCreditLimit(buyer, buyerPhone, std::nullopt);
  EXPECT_FALSE(recorder.checkCreditLimit(qist(90'000, 0, 3)).over);
  shop.setCreditMode(credit_limit_mode::off);
  shop.setCreditLimit(buyer, buyerPhone, 1);
  EXPECT_FALSE(recorder.checkCreditLimit(qist(90'000, 0, 3)).over);
}

TEST_F(CreditLimits, OverTheLimitAsksWhoeverMayProceedOncePerForm) {
  shop.setCreditMode(credit_limit_mode::warn);
  SaleChecks form;
  EXPECT_TRUE(await(form.pass(recorder, shop.shop.prompts, qist(30'000, 0, 3))));
  ASSERT_EQ(shop.shop.prompts.overLimitAsked.size(), 1u);
  EXPECT_EQ(shop.shop.prompts.overLimitAsked[0].title, u"Over credit limit"_s);
  EXPECT_EQ(shop.shop.prompts.overLimitAsked[0].proceedLabel, u"Sell anyway"_s);
  // The consent is kept by the SaleChecks object and covers a changed draft as well, here at twice
  // the price. The checks below use a new object each time so that it does not carry over.
  EXPECT_TRUE(await(form.pass(recorder, shop.shop.prompts, qist(60'000, 0, 3))));
  EXPECT_EQ(shop.shop.prompts.overLimitAsked.size(), 1u) << "a confirmed form is not asked again";

  shop.setCreditMode(credit_limit_mode::block);
  // The owner is allowed to go on but declines, and pass() must honour the answer.
  shop.shop.prompts.overLimitAnswers = {false};
  EXPECT_FALSE(await(SaleChecks().pass(recorder, shop.shop.prompts, qist(30'000, 0, 3))));
  EXPECT_EQ(shop.shop.prompts.overLimitAsked.back().proceedLabel, u"Override and sell"_s);
  EXPECT_TRUE(shop.shop.prompts.overLimitAsked.back().mayProceed) << "the owner may override";

  // This cashier may record sales but not override the limit, so the question turns into a refusal
  // with nothing to confirm.
  shop.signInCashier({u"sales.create"_s});
  EXPECT_FALSE(await(SaleChecks().pass(recorder, shop.shop.prompts, qist(30'000, 0, 3))));
  const OverLimitQuestion& refused = shop.shop.prompts.overLimitAsked.back();
  EXPECT_FALSE(refused.mayProceed);
  EXPECT_EQ(refused.title, u"Credit limit reached"_s);
  EXPECT_EQ(refused.refusal, u"Ask the shop owner to record this sale."_s);
  // 15,000 owed plus 30,000 from this sale is 45,000, which is 25,000 above the limit.
  EXPECT_EQ(refused.message, u"This sale puts them PKR 25K over their limit of PKR 20K. They already owe PKR 15K."_s);

  // Without any rights even a cash sale is stopped, though it could not exceed a credit limit.
  shop.signInCashier({});
  EXPECT_FALSE(await(SaleChecks().pass(recorder, shop.shop.prompts, cash(1'000))));
  EXPECT_EQ(shop.shop.prompts.toastTitles().back(), u"No access"_s);
}

}  // namespace
}  // namespace kelvaro
