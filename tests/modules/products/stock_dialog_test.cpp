/*
 * Checks the dialog that receives goods or corrects a count for one product. Tests enter text as a
 * user would, call save, and then look at the movements written, the product and the error shown.
 * Receiving books a purchase and may change the product's cost price, while adjusting books the
 * difference between the count and the system's stock. A refused save must leave the shop's
 * revisions as they were.
 */
#include "modules/products/stock_dialog.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "support/cash_records.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class StockDialogTest : public testing::Test, protected test::StockShop {
protected:
  // Created with the fixture, since a dialog is opened by the id of an existing product.
  std::shared_ptr<const Product> charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 150});

  StockDialog dialog(StockDialog::Mode mode) { return StockDialog(stock, shop.prompts, charger->clientId, mode); }
  // Returns all movements without a filter, so an empty result means that nothing was booked.
  std::vector<StockMovement> written() {
    return test::movementsWhere(shop, [](const StockMovement&) { return true; });
  }
};

TEST_F(StockDialogTest, ReceivingFillsTheUnpaidAmountUntilTheUserTypesOne) {
  StockDialog receive = dialog(StockDialog::Mode::receive);
  EXPECT_EQ(receive.title(), u"Receive Charger"_s);
  EXPECT_EQ(receive.costText(), u"150"_s);
  receive.setQuantityText(u"10"_s);
  EXPECT_EQ(receive.unpaidText(), u""_s);
  receive.setCredit(true);
  // The suggestion is quantity times cost: 10 x 150 = 1,500, then 12 x 150 = 1,800 once the
  // quantity changes.
  EXPECT_EQ(receive.unpaidText(), u"1500"_s);
  receive.setQuantityText(u"12"_s);
  EXPECT_EQ(receive.unpaidText(), u"1800"_s);
  // Typing an amount stops the automatic updates, so the next change of quantity leaves 2,000 in
  // place.
  receive.setUnpaidText(u"2000"_s);
  receive.setQuantityText(u"11"_s);
  EXPECT_EQ(receive.unpaidText(), u"2000"_s);

  const auto before = test::revisionsOf(shop);
  // The bill is now 11 x 150 = 1,650, less than the 2,000 typed as unpaid.
  EXPECT_FALSE(receive.save());
  EXPECT_EQ(receive.error(), u"Unpaid amount is more than the bill"_s);
  EXPECT_EQ(test::revisionsOf(shop), before);

  receive.setCredit(false);
  EXPECT_EQ(receive.unpaidText(), u""_s);
  receive.setCredit(true);
  EXPECT_EQ(receive.unpaidText(), u"1650"_s) << "unticking forgets the typed amount";
}

TEST_F(StockDialogTest, ReceivingBooksAPurchaseAndSetsANewCostPrice) {
  // The rows run in order on the same product, so the 160 expected in the last row is left over
  // from the second. An unpaid amount of 0 is stored as no credit even with the box ticked. A
  // blank cost books the purchase at 0 but does not overwrite the cost price.
  const struct {
    QString quantity, cost, unpaid;
    bool credit;
    std::optional<Rupees> storedCredit;
    Rupees costPriceAfter;
  } cases[] = {
      {u"4"_s, u"150"_s, u"0"_s, true, std::nullopt, 150},
      {u"4"_s, u"160"_s, u"240"_s, true, 240, 160},
      {u"2"_s, u""_s, u""_s, false, std::nullopt, 160},
  };
  for (const auto& c : cases) {
    StockDialog receive = dialog(StockDialog::Mode::receive);
    receive.setQuantityText(c.quantity);
    receive.setCostText(c.cost);
    receive.setCredit(c.credit);
    if (c.credit) receive.setUnpaidText(c.unpaid);
    // A supplier name of spaces is stored as none, and the phone number is trimmed.
    receive.setSupplierName(u"   "_s);
    receive.setSupplierPhone(u" 0300-1112223 "_s);
    receive.setPaymentToken(u"acct:a1"_s);
    const quint64 productsBefore = shop.box(boxes::products).revision();
    ASSERT_TRUE(receive.save());

    const StockMovement purchase = test::movementsWhere(shop, [&](const StockMovement& m) {
                                     // The first two rows share the quantity 4, so the price is
                                     // needed to tell them apart. Blank text converts to 0, which
                                     // matches the row without a cost.
                                     return m.quantity == c.quantity.toLongLong() && m.unitPrice == c.cost.toLongLong();
                                   }).at(0);
    EXPECT_EQ(purchase.kind, movement_kind::purchase);
    EXPECT_EQ(purchase.quantity, c.quantity.toLongLong());
    EXPECT_EQ(purchase.unitPrice, c.cost.toLongLong());
    EXPECT_EQ(purchase.unitCost, c.cost.toLongLong());
    EXPECT_EQ(purchase.creditAmount, c.storedCredit);
    EXPECT_EQ(purchase.partyName, std::nullopt);
    EXPECT_EQ(purchase.partyPhone, u"0300-1112223"_s);
    EXPECT_EQ(purchase.paymentMethod, u"acct:a1"_s);
    const auto product = shop.box(boxes::products).get(charger->clientId);
    EXPECT_EQ(product->costPrice, c.costPriceAfter);
    // Both sides are true or false together: the revision stays the same unless the row brings the
    // new cost of 160.
    EXPECT_EQ(shop.box(boxes::products).revision() == productsBefore, c.cost != u"160"_s)
        << "the product is written only for a new cost";
  }

  // Without a cost the bill is 0, so even 1 rupee unpaid is too much.
  StockDialog freeOfCost = dialog(StockDialog::Mode::receive);
  freeOfCost.setQuantityText(u"2"_s);
  freeOfCost.setCostText(u""_s);
  freeOfCost.setCredit(true);
  freeOfCost.setUnpaidText(u"1"_s);
  EXPECT_FALSE(freeOfCost.save());
}

TEST_F(StockDialogTest, AQuantityMustBeAWholeNumberAndReceivingOneAboveNothing) {
  // Empty, zero, negative, fractional and worded input all get the same message, because none is a
  // whole number above zero.
  for (const QString& typed : {u""_s, u"0"_s, u"-3"_s, u"2.5"_s, u"ten"_s}) {
    StockDialog receive = dialog(StockDialog::Mode::receive);
    receive.setQuantityText(typed);
    EXPECT_FALSE(receive.save()) << typed.toStdString();
    EXPECT_EQ(receive.error(), u"Enter how many arrived"_s);
  }
  StockDialog adjust = dialog(StockDialog::Mode::adjust);
  // Just an empty count is refused here; zero is a valid count, as the next test shows.
  adjust.setQuantityText(u""_s);
  EXPECT_FALSE(adjust.save());
  EXPECT_EQ(adjust.error(), u"Enter the counted quantity"_s);
  EXPECT_TRUE(written().empty());
}

TEST_F(StockDialogTest, ACountBooksTheDifferenceInTheCurrentBranch) {
  // Three units in the main branch must not enter the count made in Saddar, so the dialog shows 7
  // and not 10.
  stock.move(*charger, movement_kind::purchase, 3);
  const QString saddar = test::openBranch(shop, u"Saddar"_s);
  stock.move(*charger, movement_kind::purchase, 7);

  StockDialog adjust = dialog(StockDialog::Mode::adjust);
  EXPECT_EQ(adjust.systemShowsLine(), u"System shows 7 in stock. Enter what you actually counted."_s);
  adjust.setQuantityText(u"7"_s);
  const auto before = test::revisionsOf(shop);
  // A matching count succeeds without writing a movement of zero.
  EXPECT_TRUE(adjust.save()) << "an equal count closes";
  EXPECT_EQ(test::revisionsOf(shop), before);

  // Nothing on the shelf against 7 in the system books -7, in the current branch and with both
  // numbers in the note.
  adjust.setQuantityText(u"0"_s);
  ASSERT_TRUE(adjust.save());
  const StockMovement counted =
      test::movementsWhere(shop, [](const StockMovement& m) { return m.kind == movement_kind::adjust; }).at(0);
  EXPECT_EQ(counted.kind, movement_kind::adjust);
  EXPECT_EQ(counted.quantity, -7);
  EXPECT_EQ(counted.branchId, saddar);
  EXPECT_EQ(counted.note, u"Counted 0, system had 7"_s);
  EXPECT_EQ(stock.stockOf(charger->clientId), 0);
}

TEST_F(StockDialogTest, SavingNeedsTheRightToEditStock) {
  test::signIn(shop, test::userOf(u"u7"_s, u"cashier"_s));
  // Neither viewing nor creating is enough to change stock.
  Access::remember(u"u7"_s, QStringList{permission::khataView, permission::khataCreate});
  const auto before = test::revisionsOf(shop);
  for (const auto mode : {StockDialog::Mode::receive, StockDialog::Mode::adjust}) {
    StockDialog refused = dialog(mode);
    // A valid quantity, and different from the stock of 0, so the missing right is the sole reason
    // for refusal in both modes.
    refused.setQuantityText(u"5"_s);
    EXPECT_FALSE(refused.save());
    // The refusal appears as a toast and not as an error in the dialog, one for each of the two
    // attempts.
    EXPECT_EQ(refused.error(), std::nullopt);
  }
  EXPECT_EQ(test::revisionsOf(shop), before);
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector<QString>{u"No access"_s, u"No access"_s}));
}

}  // namespace
}  // namespace kelvaro
