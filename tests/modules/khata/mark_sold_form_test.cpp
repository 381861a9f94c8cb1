/*
 * Types values into the mark-sold form and reads back its errors, the instalment amount and the
 * cash due, without saving a sale. These results follow the current field values, so a test can
 * change one field and read again; only the buyer's credit has to be fetched with refreshCredit
 * after the name changes.
 */
#include "modules/khata/mark_sold_form.h"

#include <gtest/gtest.h>

#include "modules/khata/after_sale_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class MarkSold : public testing::Test {
protected:
  test::AfterSaleShop shop;
  // Declared after the shop because it is built from the shop's members.
  MarkSoldForm form{shop.shop.dovra, shop.sync, u"p1"_s, test::ShopFixture::startTime()};
};

TEST_F(MarkSold, ThePriceAndTheDownPaymentAreCheckedAsTyped) {
  struct Case {
    QString price;
    QString down;
    bool qist;
    OptionalText priceError;
    OptionalText downError;
  };
  // Twenty nines do not fit in 64 bits and must be refused rather than wrap round. The down
  // payment is checked only for qist, where even an amount equal to the price is too much, and not
  // while the price itself is missing.
  const std::vector<Case> cases{
      {u" "_s, {}, false, u"Sell Price (PKR) is required"_s, std::nullopt},
      {u"0"_s, {}, false, u"Enter a valid price"_s, std::nullopt},
      {u"99999999999999999999"_s, {}, false, u"Enter a valid price"_s, std::nullopt},
      {u"10,000"_s, {}, false, std::nullopt, std::nullopt},
      {u"10000"_s, u"10000"_s, true, std::nullopt, u"Must be less than sell price"_s},
      {u"10000"_s, u"10000"_s, false, std::nullopt, std::nullopt},
      {u""_s, u"500"_s, true, u"Sell Price (PKR) is required"_s, std::nullopt},
  };
  for (const Case& sample : cases) {
    form.price.set(sample.price);
    form.downPayment.set(sample.down);
    form.qist = sample.qist;
    EXPECT_EQ(form.validate(), !sample.priceError && !sample.downError) << sample.price.toStdString();
    EXPECT_EQ(form.priceError(), sample.priceError) << sample.price.toStdString();
    EXPECT_EQ(form.downPaymentError(), sample.downError) << sample.price.toStdString();
  }
}

TEST_F(MarkSold, EachInstalmentIsTheRestDividedAndRoundedUp) {
  form.price.set(u"10000"_s);
  form.downPayment.set(u"1000"_s);
  // The rest is 10,000 - 1,000 = 9,000. Over 7 that is 1,285.7, so 1,286 each, which adds up to
  // 9,002. An empty count works like one instalment, and 0 gives 0 instead of a division by zero.
  for (const auto& [count, each] : std::vector<std::pair<QString, Rupees>>{
           {u"3"_s, 3'000}, {u"4"_s, 2'250}, {u"7"_s, 1'286}, {u""_s, 9'000}, {u"0"_s, 0}}) {
    form.installments.set(count);
    EXPECT_EQ(form.perInstallmentAmount(), each) << count.toStdString();
  }
  form.installments.set(u"0"_s);
  EXPECT_EQ(form.draft().installmentCount, 0) << "a count of 0 is passed on as it is";
}

TEST_F(MarkSold, TheCashToCollectIsWhatTheCashBookRecords) {
  shop.records.reversal(
      {.settlement = settlement_kind::credit, .settlementAmount = 5'000, .buyer = u"Bilal"_s, .shopId = shop.shopId});
  form.price.set(u"20000"_s);
  form.buyerName.set(u"Bilal"_s);
  EXPECT_TRUE(form.refreshCredit());
  EXPECT_EQ(form.creditAvailable(), 5'000);
  EXPECT_EQ(form.cashDueNow(), 20'000);
  form.useCredit = true;
  EXPECT_EQ(form.cashDueNow(), 15'000);
  form.price.set(u"3000"_s);
  EXPECT_EQ(form.cashDueNow(), 0) << "no more credit than the price is used";
  // Credit is still switched on, yet a qist sale collects the whole down payment.
  form.qist = true;
  form.downPayment.set(u"1000"_s);
  EXPECT_EQ(form.cashDueNow(), 1'000);

  // A buyer without credit also switches useCredit off, so it cannot carry over from the buyer
  // before.
  form.buyerName.set(u"Asad"_s);
  EXPECT_TRUE(form.refreshCredit());
  EXPECT_FALSE(form.useCredit) << "no credit left to use";
}

}  // namespace
}  // namespace kelvaro
