/*
 * Checks the three ways stock comes back or goes out again: a return against a bill, a customer
 * return without a bill, and a return to a supplier. Sales are set up first, since what may be
 * returned depends on what was sold and on earlier returns. An accepted return becomes movements
 * whose prices, costs and credit are compared, along with write-offs for goods that do not go back
 * on the shelf. Refused returns must give the right message and leave the shop's revisions
 * unchanged.
 */
#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "modules/products/movement_value.h"
#include "modules/products/stock_book.h"
#include "support/cash_records.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class AccessoryReturns : public testing::Test, protected test::StockShop {
protected:
  std::vector<StockMovement> returnsIn() {
    return test::movementsWhere(shop, [](const StockMovement& m) { return m.kind == movement_kind::returnIn; });
  }
  // Write-offs are stored as plain adjustments, so this matches them by kind alone; the tests here
  // book no other adjustments.
  std::vector<StockMovement> writeOffs() {
    return test::movementsWhere(shop, [](const StockMovement& m) { return m.kind == movement_kind::adjust; });
  }
  // Grants the other of the two return permissions, so a refusal can be traced to the one left
  // out.
  void signInWithout(const QString& permission) {
    test::signIn(shop, test::userOf(u"u7"_s, u"cashier"_s));
    QStringList granted;
    for (const QString& key : {permission::salesReverse, permission::khataDelete}) {
      if (key != permission) granted.push_back(key);
    }
    Access::remember(u"u7"_s, granted);
  }
};

TEST_F(AccessoryReturns, TheRefundIsSpreadOverTheLinesByValueAndAddsUpToTheRupee) {
  // One unit of 1,800 for three is worth 600, and one of 1,200 is worth 400. A refund of 500 is
  // split in that proportion into 300 and 200, and the rest of each line becomes credit. In the
  // last row the lines round to 239, 670 and 287, which is 1,196, yet the refund is 1,197; the
  // middle line is therefore raised to 671 so that its credit does not fall below zero.
  const struct {
    const char* what;
    std::vector<Rupees> soldForThree;  // each product sold as 3 units for this much, 1 unit coming back
    Rupees refund;
    std::vector<Rupees> lineTotals;
    std::vector<Rupees> credits;
  } cases[] = {
      {"600 and 400 for 500", {1'800, 1'200}, 500, {600, 400}, {300, 200}},
      {"nothing refunded", {1'800, 1'200}, 0, {600, 400}, {600, 400}},
      // 239.33, 670.33 and 287.33: the middle share of 671 rounds above its line's value of 670.
      {"shares above their lines", {718, 2'011, 862}, 1'197, {239, 671, 287}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<test::SoldLine> lines;
    BillReturn request{.refundMethod = u"bank"_s, .refund = c.refund};
    for (const Rupees total : c.soldForThree) {
      const auto product = test::putProduct(shop);
      lines.push_back({.product = product, .quantity = 3, .lineTotal = total});
      request.quantities.emplace_back(product->clientId, 1);
    }
    // Sold after the loop, because all the products have to be on one invoice for the refund to be
    // spread over them.
    request.invoiceId = test::sellOnInvoice(shop, stock, {.lines = lines})->clientId;

    ASSERT_TRUE(stock.returnFromBill(request));
    Rupees paidOut = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Looked up by product, so the test does not depend on the order in which the lines were
      // booked.
      const auto back = test::movementsWhere(shop, [&](const StockMovement& m) {
        return m.kind == movement_kind::returnIn && m.productId == lines[i].product->clientId;
      });
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].lineTotal, c.lineTotals[i]) << i;
      EXPECT_EQ(back[0].creditAmount, c.credits[i]) << i;
      // A payment method is recorded just where money was paid out; a line settled wholly by
      // credit has none.
      EXPECT_EQ(back[0].paymentMethod, movementValue(back[0]) >= 1 ? OptionalText(u"bank"_s) : std::nullopt);
      paidOut += movementValue(back[0]);
    }
    // The rounded shares must add up to the refund exactly, or the cash would differ from the
    // books.
    EXPECT_EQ(paidOut, c.refund);
  }
}

TEST_F(AccessoryReturns, AReturnFromABillIsBookedAtTheBillsPriceAndCost) {
  const auto charger = test::putProduct(shop, {.cost = 300});
  const auto invoice = test::sellOnInvoice(shop, stock, {.lines = {{charger, 3, 500, {}}}});
  // The cost rises after the sale. Taking the return at 420 would leave a profit of 600 - 240 =
  // 360 on goods that all came back.
  shop.box(boxes::products).update(charger->clientId, [](Product& p) { p.costPrice = 420; });

  ASSERT_TRUE(stock.returnFromBill({.invoiceId = invoice->clientId,
                                    .refundMethod = u"cash"_s,
                                    .quantities = {{charger->clientId, 3}},
                                    .refund = 1'500}));
  const StockMovement back = returnsIn().front();
  EXPECT_EQ(back.quantity, 3);
  EXPECT_EQ(back.unitPrice, 500);
  EXPECT_EQ(back.unitCost, 300) << "the cost of the sale, so a sale returned in full leaves no profit";
  // Sharing the bill's id ties the return to its sale. The customer's name and phone are expected
  // too, although the request gives neither.
  EXPECT_EQ(back.billId, invoice->stockBillId);
  // The default note when the request has none; a note of its own replaces it, as the next test
  // shows.
  EXPECT_EQ(back.note, u"Returned from INV-2026-0001"_s);
  EXPECT_EQ(back.partyName, u"Bilal"_s);
  EXPECT_EQ(back.partyPhone, u"0300-1234567"_s);
  EXPECT_EQ(stock.levelOf(u"shop1"_s, charger->clientId)->profit, 0);
}

TEST_F(AccessoryReturns, GoodsNotPutBackOnTheShelfAreWrittenOffLineByLine) {
  const auto charger = test::putProduct(shop);
  const auto cable = test::putProduct(shop, {.name = u"Cable"_s});
  // The charger goes 5 - 2 sold + 2 returned - 2 written off = 3, so a damaged return leaves the
  // stock as it was after the sale.
  stock.move(*charger, movement_kind::purchase, 5);
  const auto invoice = test::sellOnInvoice(shop, stock, {.lines = {{charger, 2, 500, {}}, {cable, 1, 100, {}}}});

  ASSERT_TRUE(stock.returnFromBill({.invoiceId = invoice->clientId,
                                    .refundMethod = u"cash"_s,
                                    .note = u"Box torn"_s,
                                    .quantities = {{charger->clientId, 2}, {cable->clientId, 1}},
                                    .refund = 0,
                                    .putBackOnShelf = false}));
  EXPECT_EQ(stock.stockOf(charger->clientId), 3);
  EXPECT_EQ(returnsIn().front().note, u"Box torn"_s);
  const std::vector<StockMovement> offs = writeOffs();
  ASSERT_EQ(offs.size(), 2u);
  // Compares the sum of -2 and -1, so either order of the two write-offs passes.
  EXPECT_EQ(offs[0].quantity + offs[1].quantity, -3);
  EXPECT_EQ(offs[0].note, u"Written off: damaged return"_s);
  // The write-offs get new ids of their own, one per line, instead of the id of the bill.
  EXPECT_TRUE(offs[0].billId->startsWith(u"ret:"));
  EXPECT_NE(offs[0].billId, offs[1].billId);
}

TEST_F(AccessoryReturns, ARefusedReturnFromABillWritesNothing) {
  const auto charger = test::putProduct(shop);
  const auto gone = test::putProduct(shop, {.name = u"Gone"_s});
  // Three chargers for 1,000 in total, a sum that does not divide evenly, which matters for the
  // refund limit below.
  const auto invoice = test::sellOnInvoice(shop, stock, {.lines = {{charger, 3, 0, 1'000}, {gone, 1, 100, {}}}});
  const auto cancelled = test::sellOnInvoice(shop, stock, {.lines = {{charger, 1, 100, {}}}, .isCancelled = true});
  const auto noAccessories = test::sellOnInvoice(shop, stock, {});
  // Uses up two of the three chargers, so the cases below start with one left to return.
  ASSERT_TRUE(
      stock.returnFromBill({.invoiceId = invoice->clientId, .quantities = {{charger->clientId, 2}}, .refund = 600}));
  // Removed from the box altogether, after the sale, so the bill still refers to a product that
  // cannot be found.
  shop.box(boxes::products).remove(gone->clientId);

  const auto units = [&](qint64 n) { return std::vector<std::pair<QString, qint64>>{{charger->clientId, n}}; };
  // Each row breaks one rule. One charger is worth 1,000 / 3 = 333.33, so 334 is too much while
  // 333 is accepted at the end. In the last row the charger alone would be fine, but the missing
  // product refuses the whole return, so no half of it may be booked.
  const struct {
    QString invoiceId;
    std::vector<std::pair<QString, qint64>> quantities;
    Rupees refund;
    QString refusal;
  } cases[] = {
      {noAccessories->clientId, units(1), 0, u"This bill has no accessories."_s},
      {cancelled->clientId, units(1), 0, u"This invoice is already cancelled."_s},
      {invoice->clientId, units(0), 0, u"Enter how many came back."_s},
      {invoice->clientId, units(1), -1, u"The refund cannot be negative."_s},
      {invoice->clientId, units(2), 0, u"Only 1 of these are left on this bill, so 2 cannot be returned."_s},
      {invoice->clientId, units(1), 334, u"The refund cannot be more than the goods came to."_s},
      {invoice->clientId, {{charger->clientId, 1}, {gone->clientId, 1}}, 0, u"The item no longer exists."_s},
  };
  for (const auto& c : cases) {
    // Taken again for each case, so a write is blamed on the case that made it.
    const auto before = test::revisionsOf(shop);
    const Result<> refused =
        stock.returnFromBill({.invoiceId = c.invoiceId, .quantities = c.quantities, .refund = c.refund});
    ASSERT_FALSE(refused) << c.refusal.toStdString();
    EXPECT_EQ(refused.error().message, c.refusal);
    EXPECT_EQ(test::revisionsOf(shop), before) << c.refusal.toStdString();
  }

  ASSERT_TRUE(stock.returnFromBill({.invoiceId = invoice->clientId, .quantities = units(1), .refund = 333}));
  // With the last charger back, the bill counts as finished, even though the line of the removed
  // product was never returned.
  EXPECT_EQ(stock.returnFromBill({.invoiceId = invoice->clientId, .quantities = units(1)}).error().message,
            u"Nothing more can be returned from this bill."_s);
}

TEST_F(AccessoryReturns, AReturnWithoutABillPricesTheUnitsFromTheRefund) {
  const auto charger = test::putProduct(shop);
  // Sold without a bill; the five units set the limit for the returns below.
  stock.move(*charger, movement_kind::sale, 5);
  const struct {
    qint64 units;
    Rupees refund;
    Rupees unitPrice;
  } cases[] = {{3, 1'000, 333}, {2, 999, 500}};
  // The unit price is the refund divided by the units and rounded: 1,000 / 3 gives 333 and 999 / 2
  // gives 500. Multiplying back would give 999 and 1,000, so the line total has to keep the refund
  // itself.
  for (const auto& c : cases) {
    ASSERT_TRUE(stock.returnFromCustomer({.productId = charger->clientId,
                                          .customerName = u"Bilal"_s,
                                          .refundMethod = u"cash"_s,
                                          .units = c.units,
                                          .refund = c.refund,
                                          .putBackOnShelf = false}));
    const auto back = test::movementsWhere(
        shop, [&](const StockMovement& m) { return m.kind == movement_kind::returnIn && m.quantity == c.units; });
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].unitPrice, c.unitPrice);
    EXPECT_EQ(back[0].lineTotal, c.refund);
    EXPECT_EQ(movementValue(back[0]), c.refund);
    // Without a bill to refer to, the return and its write-off share one id, and looking up that
    // id finds both.
    EXPECT_EQ(stock.movementsOfBill(*back[0].billId).size(), 2u) << "the return and its write-off";
  }
  // 5 sold less 3 and 2 returned leaves nothing that can still come back.
  EXPECT_EQ(stock.returnFromCustomer({.productId = charger->clientId, .units = 1}).error().message,
            u"Only 0 of these have been sold, so 1 cannot be returned."_s);
}

TEST_F(AccessoryReturns, AReturnToTheSupplierTakesWhatTheBranchHoldsAndNeedsASupplierForCredit) {
  const auto charger = test::putProduct(shop);
  stock.move(*charger, movement_kind::purchase, 9);
  // Makes Saddar the current branch. The 9 units in the main branch must not help there, so 3
  // units are refused against the 2 in Saddar.
  test::openBranch(shop, u"Saddar"_s);
  stock.move(*charger, movement_kind::purchase, 2);

  const auto before = test::revisionsOf(shop);
  EXPECT_EQ(stock.returnToSupplier({.productId = charger->clientId, .units = 3}).error().message,
            u"Only 2 in stock, so 3 cannot go back."_s);
  // A supplier name of spaces counts as missing. Credit lowers a debt to somebody, so it cannot be
  // booked without saying to whom.
  EXPECT_EQ(stock.returnToSupplier({.productId = charger->clientId, .credit = 500, .units = 1, .supplierName = u" "_s})
                .error()
                .message,
            u"Name the supplier to take the credit off what you owe them."_s);
  EXPECT_EQ(stock.returnToSupplier({.productId = charger->clientId, .credit = -1, .units = 1}).error().message,
            u"Amounts cannot be negative."_s);
  EXPECT_EQ(test::revisionsOf(shop), before);

  // Cash alone needs no supplier, since no debt is changed.
  ASSERT_TRUE(
      stock.returnToSupplier({.productId = charger->clientId, .method = u"cash"_s, .units = 1, .cashBack = 300}));
  // A phone number without a name is enough to identify the supplier for the credit.
  ASSERT_TRUE(stock.returnToSupplier({.productId = charger->clientId,
                                      .credit = 500,
                                      .method = u"bank"_s,
                                      .units = 1,
                                      .cashBack = 101,
                                      .supplierPhone = u"0321-7654321"_s}));
  // Two returns to the supplier exist by now, and the credit amount picks out the second.
  const StockMovement out = test::movementsWhere(shop, [](const StockMovement& m) {
                              return m.kind == movement_kind::returnOut && m.creditAmount == 500;
                            }).front();
  EXPECT_EQ(out.quantity, -1);
  // The line total is credit plus cash, 500 + 101 = 601, and with one unit that is also the unit
  // price.
  EXPECT_EQ(out.lineTotal, 601);
  EXPECT_EQ(out.unitPrice, 601);
  EXPECT_EQ(out.creditAmount, 500);
  EXPECT_EQ(movementValue(out), 101) << "the cash that comes back";
  EXPECT_EQ(stock.stockOf(charger->clientId), 0);
}

TEST_F(AccessoryReturns, EachReturnNeedsItsPermission) {
  const auto charger = test::putProduct(shop);
  // Sales are booked before anyone's rights are reduced, so there is something to return and the
  // requests below fail on permission alone.
  stock.move(*charger, movement_kind::sale, 1);
  const auto invoice = test::sellOnInvoice(shop, stock, {.lines = {{charger, 1, 100, {}}}});

  signInWithout(permission::salesReverse);
  // Taken after signing in, so changes made by the sign-in itself are not mistaken for a write by
  // the return.
  auto before = test::revisionsOf(shop);
  EXPECT_EQ(
      stock.returnFromBill({.invoiceId = invoice->clientId, .quantities = {{charger->clientId, 1}}}).error().message,
      Access::deniedMessage());
  EXPECT_EQ(stock.returnFromCustomer({.productId = charger->clientId, .units = 1}).error().message,
            Access::deniedMessage());
  EXPECT_EQ(test::revisionsOf(shop), before);

  signInWithout(permission::khataDelete);
  before = test::revisionsOf(shop);
  // Nothing was ever purchased, yet the answer is the denial and not a message about stock, so the
  // right is checked first.
  EXPECT_EQ(stock.returnToSupplier({.productId = charger->clientId, .units = 1}).error().message,
            Access::deniedMessage());
  EXPECT_EQ(test::revisionsOf(shop), before);
  // One toast for each of the three refusals, besides the error that the caller receives.
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector<QString>{u"No access"_s, u"No access"_s, u"No access"_s}));
}

}  // namespace
}  // namespace kelvaro
