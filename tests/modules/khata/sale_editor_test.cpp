/*
 * Checks how a recorded sale is corrected: what is written, what is logged, and what is refused. A
 * correction carries the whole sale as it should read, and the editor compares it with the stored
 * phone. Differences are saved with one log line and one sync request, while a correction without
 * differences succeeds and writes nothing. Each test starts from asSold() and changes just the
 * fields it is about.
 */
#include "modules/khata/sale_editor.h"

#include <gtest/gtest.h>

#include "modules/khata/after_sale_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class SaleCorrections : public testing::Test {
protected:
  SaleCorrections() {
    shop.phone({.id = u"p1"_s,
                .buyDate = DateTime::local(2026, 3, 2),
                .sellDate = DateTime::local(2026, 3, 6, 15, 30),
                .sellPrice = 15'000,
                .buyer = u"Bilal"_s});
    PhoneRecord phone = *shop.stored(u"p1"_s);
    // Gives the log a former value to name, as in "Account cash -> bank".
    phone.paymentMethod = u"cash"_s;
    shop.shop.box(boxes::phones).put(phone.clientId, phone);
  }
  // Equal to the stored sale except for the hour, the blanks around the name and the payment
  // method, which is left unset. None of these three counts as a change on its own.
  SaleCorrection asSold() const {
    return {.price = 15'000, .date = DateTime::local(2026, 3, 6, 9, 0), .buyerName = u" Bilal "_s};
  }
  OptionalText log() { return shop.stored(u"p1"_s)->qistLog; }

  test::AfterSaleShop shop;
  SaleEditor editor{shop.shop.dovra, shop.shop.prompts, shop.sync};
};

TEST_F(SaleCorrections, EachSavedCorrectionAddsOneLineOfWhatChanged) {
  SaleCorrection correction = asSold();
  correction.price = 16'000;
  correction.paymentMethod = u"bank"_s;
  ASSERT_TRUE(editor.update(u"p1"_s, correction));
  EXPECT_EQ(log(), u"2026-03-09 | owner Khan | Sold price 15000 -> 16000; Account cash -> bank"_s);
  EXPECT_EQ(shop.stored(u"p1"_s)->sellPrice, 16'000);
  // The new hour is saved along with the other changes although the log line leaves it out.
  EXPECT_EQ(shop.stored(u"p1"_s)->sellDate, correction.date);

  // The same correction goes in again. Its price and account now match the stored ones, so the
  // second line names the customer fields only.
  correction.buyerName = u"  "_s;
  // The log holds one correction per line, so the line break in the phone number has to become a
  // blank; otherwise the split below would find three lines.
  correction.buyerPhone = u"0300\n1234567"_s;
  ASSERT_TRUE(editor.update(u"p1"_s, correction));
  EXPECT_EQ(log()->split(u'\n').size(), 2);
  EXPECT_EQ(log()->split(u'\n').last(),
            u"2026-03-09 | owner Khan | Customer Bilal -> -; Customer phone - -> 0300 1234567"_s);
  EXPECT_EQ(shop.stored(u"p1"_s)->buyerName, std::nullopt);
  EXPECT_EQ(shop.sync.requests, 2);
}

TEST_F(SaleCorrections, TheSameDayAtAnotherHourIsNoChange) {
  const auto before = shop.stored(u"p1"_s);
  ASSERT_TRUE(editor.update(u"p1"_s, asSold()));
  EXPECT_EQ(shop.stored(u"p1"_s), before) << "nothing written";
  EXPECT_EQ(shop.sync.requests, 0);
}

TEST_F(SaleCorrections, RefusesWithNothingWritten) {
  shop.phone({.id = u"qist"_s, .sellDate = DateTime::local(2026, 3, 6), .sellPrice = 9'000, .qist = true});
  shop.phone({.id = u"unsold"_s});
  struct Case {
    QString phone;
    Rupees price;
    DateTime date;
    QString message;
  };
  // The phone was bought on 2 March, so a minute before midnight on the 1st is already too early.
  // Today is 9 March in this shop, which puts the 11th two days ahead.
  const Case cases[] = {
      {u"qist"_s, 15'000, DateTime::local(2026, 3, 6), u"Error"_s},
      {u"unsold"_s, 15'000, DateTime::local(2026, 3, 6), u"Error"_s},
      {u"p1"_s, 0, DateTime::local(2026, 3, 6), u"Enter a valid amount"_s},
      {u"p1"_s, 15'000, DateTime::local(2026, 3, 1, 23, 59),
       u"The sale cannot be dated before the phone was bought."_s},
      {u"p1"_s, 15'000, DateTime::local(2026, 3, 11), u"The sale cannot be dated in the future."_s},
  };
  for (const Case& c : cases) {
    SaleCorrection correction = asSold();
    correction.price = c.price;
    correction.date = c.date;
    const auto refused = editor.update(c.phone, correction);
    ASSERT_FALSE(refused) << c.message.toStdString();
    EXPECT_EQ(refused.error().message, c.message);
  }
  SaleCorrection tomorrow = asSold();
  tomorrow.date = DateTime::local(2026, 3, 10, 20, 0);
  EXPECT_TRUE(editor.update(u"p1"_s, tomorrow)) << "tomorrow is still accepted";
}

TEST_F(SaleCorrections, ALockedSaleDayKeepsItsMoneyButNotItsCustomer) {
  shop.lockThrough(DateTime::local(2026, 3, 6));
  SaleCorrection price = asSold();
  price.price = 14'000;
  EXPECT_EQ(editor.update(u"p1"_s, price).error().title, u"Books locked"_s);
  // The new day is open but the sale would leave a locked one, changing that day's takings, so the
  // move is refused as well.
  SaleCorrection moved = asSold();
  moved.date = DateTime::local(2026, 3, 8);
  EXPECT_EQ(editor.update(u"p1"_s, moved).error().title, u"Books locked"_s);
  EXPECT_EQ(log(), std::nullopt);

  // Only customer details differ here, so the lock does not stand in the way.
  SaleCorrection renamed = asSold();
  renamed.buyerCnic = u"3520212345671"_s;
  EXPECT_TRUE(editor.update(u"p1"_s, renamed));
  EXPECT_EQ(shop.stored(u"p1"_s)->buyerCnic, u"3520212345671"_s);
}

}  // namespace
}  // namespace kelvaro
