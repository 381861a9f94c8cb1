/*
 * Checks payments and plan changes on a phone sold by instalments. The fixture stores the sold
 * phone together with its down payment, and the notifier works on that one phone by its id. A
 * payment touches two records, its own entry and the paid sum on the phone, which have to agree
 * after each add, change, deletion or failed write. Corrections also leave a line in the phone's
 * log, while refusals come back as a message or false and store nothing.
 */
#include "modules/installments/installments_notifier.h"

#include <gtest/gtest.h>

#include "modules/khata/after_sale_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// A phone sold today on qist for 60,000 to Bilal, 10,000 paid down, in 5 instalments.
class QistPayments : public testing::Test {
protected:
  QistPayments() {
    shop.phone({.id = u"p1"_s,
                .sellDate = test::ShopFixture::startTime(),
                .sellPrice = 60'000,
                .buyer = u"Bilal"_s,
                .buyerPhone = u"0300-1234567"_s,
                .qist = true,
                .installmentPaid = 10'000,
                .dueDay = 5});
    PhoneRecord phone = *shop.stored(u"p1"_s);
    // The terms are set on the stored record: 60,000 less 10,000 paid, over 5 instalments, is
    // 10,000 a month.
    phone.installmentCount = 5;
    phone.installmentPerMonth = 10'000;
    shop.shop.box(boxes::phones).put(phone.clientId, phone);
    // The entry behind the paid sum set above. Without it the payments would not add up to what
    // the phone says was paid.
    shop.payment(u"p1"_s, 10'000);
  }
  // The plan unchanged. Each test alters a field or two of it, so the result can be traced to that
  // change.
  QistPlanChange asSold() const {
    return {.buyerName = u"Bilal"_s, .buyerPhone = u"0300-1234567"_s, .total = 60'000, .count = 5, .dueDay = 5};
  }
  // Read from the box at each call, so the tests see what was written and not an older copy.
  Shared<PhoneRecord> phone() { return shop.stored(u"p1"_s); }

  test::AfterSaleShop shop;
  InstallmentsNotifier qist{shop.shop.dovra, u"p1"_s, shop.shop.prompts, shop.sync};
};

TEST_F(QistPayments, APaymentCountsAtOnceOnThePhone) {
  ASSERT_TRUE(qist.addPayment(5'000, u"  "_s, test::ShopFixture::startTime(), u"easypaisa"_s));
  EXPECT_EQ(phone()->installmentPaid, 15'000);
  EXPECT_EQ(phone()->qistLog, std::nullopt) << "a new payment adds no log line";
  // 60,000 less the 10,000 paid down and the 5,000 paid now.
  EXPECT_EQ(qist.state().outstanding(), 45'000);
  ASSERT_TRUE(qist.lastAdded());
  EXPECT_EQ(qist.lastAdded()->note, std::nullopt);
  EXPECT_EQ(qist.lastAdded()->paymentMethod, u"easypaisa"_s);
  EXPECT_EQ(shop.shop.prompts.toasts.back().message, u"PKR 5000 recorded."_s);
  EXPECT_EQ(shop.sync.requests, 1);
}

TEST_F(QistPayments, ATypedAmountIsReadByItsDigitsUpToWhatIsOwed) {
  const std::pair<QString, OptionalText> cases[] = {
      {u"5,000"_s, std::nullopt},
      {u"50000"_s, std::nullopt},
      {u"50001"_s, u"Cannot exceed outstanding (PKR 50000)"_s},
      {u"abc"_s, u"Enter a valid amount"_s},
      {u"0"_s, u"Enter a valid amount"_s},
      {u"  "_s, u"Amount (PKR) is required"_s},
  };
  for (const auto& [text, problem] : cases) EXPECT_EQ(qist.validateAmount(text), problem) << text.toStdString();
}

TEST_F(QistPayments, APaymentChangeMayTakeItsOwnAmountBack) {
  ASSERT_TRUE(qist.addPayment(47'000, {}, test::ShopFixture::startTime(), u"cash"_s));
  const QString id = qist.lastAdded()->clientId;
  // After the payment of 47,000 only 3,000 is owed, but a change first gives the old amount back:
  // 3,000 + 47,000 = 50,000 is the limit, and 50,001 is over it.
  EXPECT_EQ(qist.updatePayment(id, 50'001, test::ShopFixture::startTime(), u"cash"_s, {}),
            u"Cannot exceed outstanding (PKR 50000)"_s);
  EXPECT_EQ(qist.updatePayment(id, 50'000, DateTime::local(2026, 3, 8), u"bank"_s, u"moved"_s), std::nullopt);
  EXPECT_EQ(phone()->installmentPaid, 60'000);
  EXPECT_EQ(phone()->qistLog,
            u"2026-03-09 | owner Khan | Payment PKR 47000 on 2026-03-09 -> PKR 50000 on 2026-03-08"_s);

  ASSERT_TRUE(qist.deletePayment(id));
  EXPECT_TRUE(shop.shop.box(boxes::installments).get(id)->isDeleted) << "kept in the box";
  // The 50,000 is taken off the 60,000 again, which leaves the down payment.
  EXPECT_EQ(phone()->installmentPaid, 10'000);
  EXPECT_EQ(phone()->qistLog->split(u'\n').last(),
            u"2026-03-09 | owner Khan | Payment deleted: PKR 50000 of 2026-03-08"_s);
}

TEST_F(QistPayments, APhoneThatIsNoLongerOnQistTakesNothing) {
  // Three ways to leave the plan: the phone is deleted, no longer sold, or no longer on
  // instalments. In each, all four operations must refuse and leave the counts and the paid sum
  // alone.
  for (const auto& change : std::vector<std::function<void(PhoneRecord&)>>{
           [](PhoneRecord& p) { p.isDeleted = true; },
           [](PhoneRecord& p) { p.sellDate.reset(); },
           [](PhoneRecord& p) { p.isInstallment = false; },
       }) {
    PhoneRecord changed = *phone();
    change(changed);
    shop.shop.box(boxes::phones).put(changed.clientId, changed);
    const auto before = shop.counts();
    const QString entry = qist.state().payments.front()->clientId;
    EXPECT_FALSE(qist.addPayment(1'000, {}, test::ShopFixture::startTime(), u"cash"_s));
    EXPECT_EQ(qist.updatePayment(entry, 1'000, test::ShopFixture::startTime(), u"cash"_s, {}), u"Error"_s);
    EXPECT_FALSE(qist.deletePayment(entry));
    EXPECT_EQ(qist.updatePlan(asSold()), u"Error"_s);
    EXPECT_EQ(shop.counts(), before);
    EXPECT_EQ(shop.stored(u"p1"_s)->installmentPaid, 10'000);
    // Puts the phone back on instalments, so the next round breaks one condition and not two.
    shop.phone({.id = u"p1"_s,
                .sellDate = test::ShopFixture::startTime(),
                .sellPrice = 60'000,
                .qist = true,
                .installmentPaid = 10'000});
  }
}

TEST_F(QistPayments, APlanChangeWorksTheMonthlyAmountOutOnlyForNewTerms) {
  QistPlanChange cnic = asSold();
  cnic.buyerCnic = u"3520212345671"_s;
  PhoneRecord late = *phone();
  // Deliberately not the 10,000 the terms would give. If the correction worked the amount out
  // again, this value would be lost.
  late.installmentPerMonth = 12'500;
  shop.shop.box(boxes::phones).put(late.clientId, late);
  ASSERT_EQ(qist.updatePlan(cnic), std::nullopt);
  EXPECT_EQ(phone()->installmentPerMonth, 12'500) << "a corrected CNIC keeps the instalment";

  QistPlanChange longer = cnic;
  longer.count = 6;
  longer.dueDay = 40;
  ASSERT_EQ(qist.updatePlan(longer), std::nullopt);
  // The 50,000 still owed over 6 instalments is 8,333.33, rounded up so that six of them cover the
  // debt. The due day of 40 is stored as 31, while the log keeps the number typed.
  EXPECT_EQ(phone()->installmentPerMonth, 8'334);
  EXPECT_EQ(phone()->installmentDayOfMonth, 31);
  EXPECT_EQ(phone()->qistLog->split(u'\n').last(), u"2026-03-09 | owner Khan | Instalments 5 -> 6; Due day 5 -> 40"_s);

  // Saved again as the editor now shows it.
  longer.dueDay = 31;
  const auto before = phone();
  const auto toasts = shop.shop.prompts.toasts.size();
  EXPECT_EQ(qist.updatePlan(longer), std::nullopt);
  EXPECT_EQ(phone(), before) << "nothing changed, nothing written";
  EXPECT_EQ(shop.shop.prompts.toasts.size(), toasts);
}

TEST_F(QistPayments, APlanMustKeepWhatWasPaidAndItsCustomer) {
  QistPlanChange change = asSold();
  change.total = 9'999;
  EXPECT_EQ(qist.updatePlan(change), u"The total cannot be less than the PKR 10000 already paid."_s);
  // Started afresh from the sold plan, so that each message comes from a single broken rule.
  change = asSold();
  change.count = 37;
  EXPECT_EQ(qist.updatePlan(change), u"Instalments must be 1 to 36."_s);
  change = asSold();
  change.buyerPhone = u" "_s;
  EXPECT_EQ(qist.updatePlan(change), u"A qist sale needs the customer: enter the buyer phone number."_s);
  EXPECT_EQ(phone()->qistLog, std::nullopt);
}

TEST_F(QistPayments, APlanSoldOverMoreThan36InstalmentsStaysCorrectable) {
  PhoneRecord long48 = *phone();
  long48.installmentCount = 48;
  shop.shop.box(boxes::phones).put(long48.clientId, long48);
  QistPlanChange cnic = asSold();
  cnic.count = 48;
  cnic.buyerCnic = u"3520212345671"_s;
  EXPECT_EQ(qist.updatePlan(cnic), std::nullopt);
  EXPECT_EQ(phone()->buyerCnic, u"3520212345671"_s);
  // 47 is fewer than 48 but still a new count, so the limit applies. The unchanged 48 was let
  // through above.
  cnic.count = 47;
  EXPECT_EQ(qist.updatePlan(cnic), u"Instalments must be 1 to 36."_s) << "a new count is held to the till's rule";
}

TEST_F(QistPayments, AFailedWriteStoresNeitherThePaymentNorTheSum) {
  const auto before = shop.counts();
  int failures = 0;
  // Each round makes a later disk operation fail, until a payment goes through without meeting the
  // fault. By then each step of the write has failed once. The bound of 50 keeps the loop from
  // running on if the payment never succeeds.
  for (int n = 1; n < 50; ++n) {
    shop.disk.failAt(n);
    const bool added = qist.addPayment(5'000, {}, test::ShopFixture::startTime(), u"cash"_s);
    // The fault is cleared before the checks, which read the stored records.
    shop.disk.failAt(0);
    if (added) break;
    ++failures;
    EXPECT_EQ(shop.shop.prompts.toasts.back().message, u"Failed to add payment. Please try again."_s);
    EXPECT_EQ(shop.counts(), before) << "failure at operation " << n;
    EXPECT_EQ(phone()->installmentPaid, 10'000) << "failure at operation " << n;
  }
  // Proves that at least one fault was met. The sum below then shows that the failed tries left
  // nothing behind and the payment was added once.
  EXPECT_GT(failures, 0);
  EXPECT_EQ(phone()->installmentPaid, 15'000);
}

}  // namespace
}  // namespace kelvaro
