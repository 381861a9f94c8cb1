/*
 * Checks how InvoiceBook numbers invoices, spreads customers' receipts over them, values returned
 * goods and cancels a sale. ShopRecords writes invoices, vouchers, reversals and stock movements
 * into the fixture's boxes, and the book derives its answers from those. Receipts are matched to
 * invoices by customer and pay the oldest first, so dates and the order of writing matter in these
 * tests. Returns reach the static functions through book.returns(), which finds reversals by phone
 * and movements by bill. The cancelling tests at the end also compare box contents before and
 * after, the audit log and the prompts shown.
 */
#include "modules/sales/invoice_book.h"

#include <gmock/gmock.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/services/audit_log.h"
#include "data/models/audit_event.h"
#include "support/box_revisions.h"
#include "support/shop_records.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

/// The due map in a form the matchers read.
std::map<QString, Rupees> entries(const DueMap& due) {
  // The std::map is ordered by invoice id, which gives the matchers a fixed order to compare
  // against.
  return {due.keyValueBegin(), due.keyValueEnd()};
}

// Counts from the fixture's start time, so day(0) is the present moment and negative days lie in
// the past.
DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

// shop is declared first because records and book are both initialised from it. owed() looks at
// one invoice and its returns; receipts play no part in it, unlike in dueAll().
class InvoiceBookTest : public testing::Test {
protected:
  Rupees owed(const Shared<Invoice>& invoice) const { return InvoiceBook::owed(*invoice, book.returns()); }

  ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook book{shop.dovra};
};

TEST_F(InvoiceBookTest, NumbersFollowTheHighestOfTheShopsYear) {
  EXPECT_EQ(book.nextNumber(test::testShopId, day(0)), u"INV-2026-0001"_s);

  records.invoice({.number = u"INV-2026-0009"_s});
  records.invoice({.number = u"INV-2025-0042"_s});                         // another year
  records.invoice({.number = u"INV-2026-0077"_s, .shopId = u"shop-2"_s});  // another shop
  records.invoice({.number = u"INV-2026-12ab"_s});                         // typed by hand: counts as 0
  // The highest number of this shop and year is 9, so 10 follows. The number that does not parse
  // neither raises the count nor stops it.
  EXPECT_EQ(book.nextNumber(test::testShopId, day(0)), u"INV-2026-0010"_s);
  // An empty shop id takes in every shop, so the other shop's 77 is now the highest.
  EXPECT_EQ(book.nextNumber(u""_s, day(0)), u"INV-2026-0078"_s);
  // The year comes from the date passed in, and a year without invoices starts again at 1.
  EXPECT_EQ(book.nextNumber(test::testShopId, day(365)), u"INV-2027-0001"_s);

  records.invoice({.number = u"INV-2026-9999"_s, .cancelled = true});  // cancelled numbers are never reused
  // Four digits are a minimum width: 9999 + 1 grows to five digits and is not cut or wrapped
  // round.
  EXPECT_EQ(book.nextNumber(test::testShopId, day(0)), u"INV-2026-10000"_s);
}

TEST_F(InvoiceBookTest, CollectionsPayTheOldestInvoiceFirst) {
  const auto older = records.invoice({.date = day(-2), .customer = u"Ziv"_s, .total = 1'000});
  const auto newer = records.invoice({.date = day(-1), .customer = u"Ziv"_s, .total = 2'000});
  const auto paid = records.collection(1'500, u"Ziv"_s);

  // The older invoice is settled in full and drops out of the map, so a missing key means that
  // nothing is due. The newer one still owes 2'000 - 500.
  EXPECT_THAT(entries(book.dueAll(test::testShopId)), ElementsAre(Pair(newer->clientId, 1'500)));
  const CollectionsMap collections = book.collectionsAll(test::testShopId);
  ASSERT_EQ(collections.size(), 2);
  // One voucher is split over two invoices: 1'000 fills the older and the remaining 500 goes to
  // the newer, both parts pointing at the same voucher.
  EXPECT_EQ(collections[older->clientId].front().amount, 1'000);
  EXPECT_EQ(collections[newer->clientId].front().amount, 500);
  EXPECT_EQ(collections[newer->clientId].front().voucher, paid);
}

TEST_F(InvoiceBookTest, WhatVouchersLeaveOverIsTheAdvance) {
  const auto invoice = records.invoice({.customer = u"Ziv"_s, .total = 500});
  const auto first = records.collection(300, u"Ziv"_s, day(-1));
  const auto second = records.collection(400, u"Ziv"_s, day(0));

  // The earlier voucher is used up first: 300 of it, then 200 of the second voucher's 400 to reach
  // the total of 500.
  const std::vector<Collected> paid = book.collectedOn(*invoice);
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0].amount, 300);
  EXPECT_EQ(paid[0].voucher, first);
  EXPECT_EQ(paid[1].amount, 200);
  EXPECT_EQ(paid[1].voucher, second);
  // The vouchers hold 700 and the invoice takes 500, which leaves 200. The last argument comes off
  // that remainder, so 150 leaves 50.
  EXPECT_EQ(InvoiceBook::advance({invoice}, {first, second}, 0), 200);
  EXPECT_EQ(InvoiceBook::advance({invoice}, {first, second}, 150), 50);
}

// Goods brought back leave the debt as it was when the customer was handed their value back, and lower it when
// the value is set against the debt.
TEST_F(InvoiceBookTest, ReturnsComeOffTheDebtOnlyWhenNothingWasGivenBack) {
  struct Case {
    const char* what;
    QString settlement;
    Rupees settled;
    Rupees owes;
  };
  // Only the part not handed back lowers the debt. With 400 of the 1'000 refunded, the other 600
  // comes off and 5'400 stays owed; a settlement against the debt takes off the whole 1'000.
  const Case cases[] = {
      {"refunded in cash", settlement_kind::refund, 1'000, 6'000},
      {"kept as store credit", settlement_kind::credit, 1'000, 6'000},
      {"partly refunded", settlement_kind::refund, 400, 5'400},
      {"set against the debt", settlement_kind::adjust, 1'000, 5'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A phone of its own for each case keeps one case's reversal from counting on another's
    // invoice.
    const QString phone = u"phone-"_s + QString::fromLatin1(c.what);
    const auto invoice = records.invoice({.date = day(-3), .total = 6'000, .phones = {phone}});
    records.reversal(
        {.phone = phone, .at = day(-1), .salePrice = 1'000, .settlement = c.settlement, .settlementAmount = c.settled});
    EXPECT_EQ(owed(invoice), c.owes);
    // The goods are worth the same however the return was settled; the settlement changes the debt
    // and not this value.
    EXPECT_EQ(InvoiceBook::returnedValue(*invoice, book.returns()), 1'000);
  }
}

TEST_F(InvoiceBookTest, AccessoriesKeptOnTheAccountComeOffTheDebtAndRefundedOnesDoNot) {
  struct Case {
    const char* what;
    std::optional<Rupees> keptOnAccount;
    Rupees owes;
  };
  // The debt falls by the credit recorded on the return movement and not by the value of the
  // goods: one piece of 1'000 came back in each case, yet a credit of 400 lowers the debt to
  // 5'600.
  const Case cases[] = {
      {"refunded in cash", std::nullopt, 6'000},
      {"kept on the account", 1'000, 5'000},
      {"partly kept", 400, 5'600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString bill = u"bill-"_s + QString::fromLatin1(c.what);
    const auto invoice = records.invoice({.total = 6'000, .bill = bill});
    records.movement({.kind = movement_kind::sale, .quantity = -2, .unitPrice = 1'000, .bill = bill});
    records.movement(
        {.kind = movement_kind::returnIn, .quantity = 1, .unitPrice = 1'000, .credit = c.keptOnAccount, .bill = bill});
    EXPECT_EQ(owed(invoice), c.owes);
  }
}

TEST_F(InvoiceBookTest, ARefundPaysNoLaterInvoice) {
  const auto first = records.invoice({.date = day(-5), .customer = u"Ziv"_s, .total = 6'000, .phones = {u"p1"_s}});
  records.collection(6'000, u"Ziv"_s, day(-5));
  records.reversal({.phone = u"p1"_s,
                    .at = day(-4),
                    .salePrice = 1'000,
                    .settlement = settlement_kind::refund,
                    .settlementAmount = 1'000});
  const auto second = records.invoice({.date = day(-2), .customer = u"Ziv"_s, .total = 2'000});

  // The refund leaves the first invoice at 6'000, so the receipt is fully used there. Were the
  // refund taken off the debt as well, 1'000 of the receipt would spill over and the second
  // invoice would show 1'000.
  EXPECT_THAT(entries(book.dueAll(test::testShopId)), ElementsAre(Pair(second->clientId, 2'000)));
  EXPECT_FALSE(book.dueAll(test::testShopId).contains(first->clientId));
}

TEST_F(InvoiceBookTest, TheDuesOfAFewCustomersAreThoseOfTheWholeBook) {
  const auto first = records.invoice({.date = day(-5), .customer = u"Ziv"_s, .total = 6'000, .phones = {u"p1"_s}});
  records.collection(4'000, u"Ziv"_s, day(-5));
  records.reversal({.phone = u"p1"_s,
                    .at = day(-4),
                    .salePrice = 1'000,
                    .settlement = settlement_kind::refund,
                    .settlementAmount = 1'000});
  const auto second = records.invoice({.date = day(-2), .customer = u"Ziv"_s, .total = 2'000});
  const auto elsewhere = records.invoice({.date = day(-3), .customer = u"Ziv"_s, .total = 700, .shopId = u"shop-2"_s});
  const auto other = records.invoice({.customer = u"Ali"_s, .total = 900});
  // One invoice id stands for its customer: the result must cover that customer's other invoices
  // too, since the receipts are shared among them.
  const QStringList named{second->clientId};
  // Compares the amounts together with their vouchers, so the same sum split differently over the
  // vouchers would fail.
  const auto amounts = [](const std::vector<Collected>& parts) {
    std::vector<std::pair<Rupees, Shared<Voucher>>> shown;
    for (const Collected& part : parts) shown.emplace_back(part.amount, part.voucher);
    return shown;
  };

  for (const QString& shopId : {test::testShopId, QString()}) {
    SCOPED_TRACE(shopId.isEmpty() ? "every shop" : "one shop");
    // Worked out for Ziv alone while the book keeps no maps, then as the whole book works them out.
    InvoiceBook fresh(shop.dovra);
    // The order matters: dueOf() and collectionsOf() have to run before dueAll() and
    // collectionsAll(), or they would be answered from the full maps and the narrow calculation
    // would go untested.
    const DueMap due = fresh.dueOf(shopId, named);
    const CollectionsMap collections = fresh.collectionsOf(shopId, named);
    EXPECT_FALSE(due.contains(other->clientId));
    const DueMap all = fresh.dueAll(shopId);
    const CollectionsMap allCollections = fresh.collectionsAll(shopId);
    for (const auto& invoice : {first, second, elsewhere}) {
      // The default of -1 tells an invoice missing from the map apart from one that is present
      // with 0. The invoice of the other shop is missing from both maps when one shop is asked
      // for.
      EXPECT_EQ(due.value(invoice->clientId, -1), all.value(invoice->clientId, -1));
      EXPECT_EQ(amounts(collections.value(invoice->clientId)), amounts(allCollections.value(invoice->clientId)));
    }
    // Once the whole book has been worked out, dueOf() returns that map as it is, including
    // customers who were not named. Callers must look up their own invoices in the result.
    EXPECT_EQ(fresh.dueOf(shopId, named), all);
  }
  EXPECT_EQ(book.dueOf(test::testShopId, {u"no-such-invoice"_s}), DueMap());
}

// The same phone is on both invoices, so its id alone cannot tell the returns apart. A reversal
// belongs to the latest sale before it: the one of day -5 to the invoice of day -6, the one of day
// -3 to that of day -4.
TEST_F(InvoiceBookTest, EachSaleOfAPhoneCountsOnlyItsOwnReturn) {
  const auto first = records.invoice({.date = day(-6), .customer = u"Ziv"_s, .total = 10'000, .phones = {u"p1"_s}});
  const auto firstReturn = records.reversal({.phone = u"p1"_s, .at = day(-5), .salePrice = 10'000});
  const auto second = records.invoice({.date = day(-4), .customer = u"Ali"_s, .total = 12'000, .phones = {u"p1"_s}});
  const auto secondReturn = records.reversal({.phone = u"p1"_s, .at = day(-3), .salePrice = 12'000});
  const auto undone = records.reversal({.phone = u"p1"_s, .at = day(-2), .salePrice = 12'000, .deleted = true});

  EXPECT_EQ(InvoiceBook::returnedValue(*first, book.returns()), 10'000);
  EXPECT_EQ(InvoiceBook::returnedValue(*second, book.returns()), 12'000);
  EXPECT_EQ(owed(first), 0);
  EXPECT_EQ(owed(second), 0);
  EXPECT_EQ(book.invoiceOf(*firstReturn), first);
  EXPECT_EQ(book.invoiceOf(*secondReturn), second);
  // A deleted reversal belongs to no invoice, although its date would fit the second sale.
  EXPECT_EQ(book.invoiceOf(*undone), nullptr);
}

TEST_F(InvoiceBookTest, AReversalCountsFromTheInstantOfTheSale) {
  // The invoice carries the fixture's start time, so a reversal at that very instant counts and
  // one a minute earlier belongs to something before this sale. Of the three only the 2'000 is
  // left.
  const auto invoice = records.invoice({.total = 5'000, .phones = {u"early"_s, u"same"_s, u"deleted"_s}});
  records.reversal({.phone = u"early"_s, .at = day(0) - std::chrono::minutes(1), .salePrice = 1'000});
  records.reversal({.phone = u"same"_s, .at = day(0), .salePrice = 2'000});
  records.reversal({.phone = u"deleted"_s, .at = day(1), .salePrice = 3'000, .deleted = true});

  EXPECT_THAT(InvoiceBook::returnedPhoneIds(*invoice, book.returns()), UnorderedElementsAre(u"same"_s));
  EXPECT_EQ(InvoiceBook::returnedValue(*invoice, book.returns()), 2'000);
}

TEST_F(InvoiceBookTest, WhatCameBackReadsTheSameFromHeldRecordsAsFromTheBoxes) {
  // Phones and bills interleaved, a phone reversed twice (once deleted), a movement of no bill.
  records.reversal({.id = u"r1"_s, .phone = u"p1"_s, .at = day(-3)});
  records.reversal({.id = u"r2"_s, .phone = u"p2"_s});
  records.reversal({.id = u"r3"_s, .phone = u"p1"_s, .at = day(-1), .deleted = true});
  records.movement({.id = u"m1"_s, .bill = u"b1"_s});
  records.movement({.id = u"m2"_s, .kind = movement_kind::returnIn, .bill = u"b2"_s});
  records.movement({.id = u"m3"_s, .kind = movement_kind::returnIn, .bill = u"b1"_s});
  records.movement({.id = u"m4"_s});
  const ReturnsInStore inBoxes(shop.dovra);
  // Built from the lists as the boxes hold them at this point, so the records have to be written
  // first.
  const ReturnsInRecords held(recordsOf(shop.dovra.box(boxes::saleReversals)),
                              recordsOf(shop.dovra.box(boxes::stockMovements)));
  const auto ids = [](const auto& found) {
    std::vector<QString> ids;
    for (const auto& record : found) ids.push_back(record->clientId);
    return ids;
  };

  // The deleted r3 is found as well. Both sources return what is recorded, and leaving out deleted
  // reversals is up to the functions that value them.
  EXPECT_THAT(ids(held.reversalsOf(u"p1"_s)), ElementsAre(u"r1"_s, u"r3"_s));
  // Movements of any kind on the bill are found, not just returns, because the bill's sale lines
  // give the price at which returned pieces are valued.
  EXPECT_THAT(ids(held.movementsOf(u"b1"_s)), ElementsAre(u"m1"_s, u"m3"_s));
  // p3 has no reversals, which checks that both sources answer an unknown key with an empty list.
  for (const QString& phone : {u"p1"_s, u"p2"_s, u"p3"_s}) {
    EXPECT_EQ(ids(held.reversalsOf(phone)), ids(inBoxes.reversalsOf(phone))) << phone.toStdString();
  }
  for (const QString& bill : {u"b1"_s, u"b2"_s, u"b3"_s}) {
    EXPECT_EQ(ids(held.movementsOf(bill)), ids(inBoxes.movementsOf(bill))) << bill.toStdString();
  }
}

TEST_F(InvoiceBookTest, ReturnedAccessoriesAreWorthTheBillsPriceToTheRupee) {
  records.movement({.product = u"case"_s, .quantity = -3, .lineTotal = 1'000, .bill = u"b1"_s});
  // The return carries no price of its own; its value comes from the bill's sale line, 1'000 / 3 =
  // 333.33, rounded to 333.
  records.movement({.product = u"case"_s, .kind = movement_kind::returnIn, .quantity = 1, .bill = u"b1"_s});
  const auto thirds = records.invoice({.total = 1'000, .bill = u"b1"_s});
  EXPECT_EQ(InvoiceBook::returnedAccessoryValue(*thirds, book.returns()), 333);

  // 333.33 and 167.17 make 500.5, which rounds up once the exact sum is taken.
  records.movement({.product = u"case"_s, .quantity = -3, .lineTotal = 1'000, .bill = u"b2"_s});
  records.movement({.product = u"cable"_s, .quantity = -6, .lineTotal = 1'003, .bill = u"b2"_s});
  records.movement({.product = u"case"_s, .kind = movement_kind::returnIn, .quantity = 1, .bill = u"b2"_s});
  records.movement({.product = u"cable"_s, .kind = movement_kind::returnIn, .quantity = 1, .bill = u"b2"_s});
  records.movement(
      {.product = u"cable"_s, .kind = movement_kind::returnIn, .quantity = 5, .bill = u"b2"_s, .deleted = true});
  const auto both = records.invoice({.total = 2'003, .bill = u"b2"_s});
  // Rounding each product first would give 333 + 167 = 500, one rupee short. The five cables of
  // the deleted return are not counted.
  EXPECT_EQ(InvoiceBook::returnedAccessoryValue(*both, book.returns()), 501);
  EXPECT_THAT(InvoiceBook::returnedAccessories(*both, book.returns()),
              ElementsAre(Pair(u"cable"_s, 1), Pair(u"case"_s, 1)));
  // The unit price keeps its fraction until it is multiplied: 1'003 / 6 x 3 = 501.5, which rounds
  // to 502. A unit price rounded to 167 would give 501.
  EXPECT_EQ(InvoiceBook::accessoryUnitPrices(*both, book.returns()).at(u"cable"_s).valueOf(3), 502);
}

TEST_F(InvoiceBookTest, FullyReturnedOnlyWhenEverythingTraceableCameBack) {
  records.movement({.quantity = -2, .unitPrice = 500, .bill = u"b1"_s});
  records.movement({.kind = movement_kind::returnIn, .quantity = 1, .unitPrice = 500, .bill = u"b1"_s});
  const auto mixed = records.invoice({.total = 21'000, .phones = {u"p1"_s}, .bill = u"b1"_s});
  records.reversal({.phone = u"p1"_s, .at = day(1), .salePrice = 20'000});
  // The phone and one of the two accessories are back, 20'000 + 500, so one accessory of 500 is
  // still with the customer.
  EXPECT_FALSE(InvoiceBook::isFullyReturned(*mixed, book.returns()));
  EXPECT_EQ(InvoiceBook::netTotal(*mixed, book.returns()), 21'000 - 20'500);

  records.movement({.kind = movement_kind::returnIn, .quantity = 1, .unitPrice = 500, .bill = u"b1"_s});
  EXPECT_TRUE(InvoiceBook::isFullyReturned(*mixed, book.returns()));
  EXPECT_EQ(InvoiceBook::netTotal(*mixed, book.returns()), 0);

  // This invoice has an accessories total but no bill, so no movement can show whether the goods
  // came back. It must not pass as fully returned merely because nothing is found outstanding.
  const auto untraced = records.invoice({.total = 500, .accessoriesTotal = 500});
  EXPECT_FALSE(InvoiceBook::isFullyReturned(*untraced, book.returns()));
}

TEST_F(InvoiceBookTest, OnlyTypedReceiptsOfCustomersAreCollections) {
  struct Case {
    const char* what;
    test::ShopRecords::VoucherSpec spec;
    bool collects;
  };
  // The first case is a plain receipt that counts, and each later case changes one thing about it.
  // The cash book's posting is recognised by its id alone, as its other fields match the first
  // case.
  const Case cases[] = {
      {"a customer's receipt", {.amount = 1}, true},
      {"tied to a phone's qist", {.amount = 1, .phone = u"p1"_s}, false},
      {"a payment", {.type = voucher_type::payment, .amount = 1}, false},
      {"cancelled", {.amount = 1, .deleted = true}, false},
      {"posted by the cash book", {.id = u"cb:invoice:i1:1:cash"_s, .amount = 1}, false},
      {"from a supplier", {.amount = 1, .partyType = party_type::supplier}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InvoiceBook::isCollection(*records.voucher(c.spec)), c.collects);
  }
}

TEST_F(InvoiceBookTest, DuesStayWithinTheShopAndLeaveWalkInsOut) {
  const auto ours = records.invoice({.customer = u"Ziv"_s, .total = 3'000});
  const auto walkIn = records.invoice({.total = 800});
  const auto theirs = records.invoice({.customer = u"Ziv"_s, .total = 1'000, .shopId = u"shop-2"_s});
  records.voucher({.amount = 3'000, .party = u"Ziv"_s, .shopId = u"shop-2"_s});
  // The name differs in case and has a trailing space, yet the receipt still finds its customer:
  // 3'000 - 200 = 2'800.
  records.voucher({.amount = 200, .party = u"ziv "_s});

  // The other shop's receipt of 3'000 would clear this invoice if receipts crossed shops.
  EXPECT_THAT(entries(book.dueAll(test::testShopId)), ElementsAre(Pair(ours->clientId, 2'800)));
  // With every shop, every shop's receipts pay both invoices, the older first; walk-in sales still owe nothing.
  EXPECT_THAT(entries(book.dueAll(u""_s)), ElementsAre(Pair(theirs->clientId, 800)));
  EXPECT_FALSE(book.dueAll(u""_s).contains(walkIn->clientId));
}

TEST_F(InvoiceBookTest, DuesFollowTheBoxes) {
  const auto invoice = records.invoice({.customer = u"Ziv"_s, .total = 3'000});
  // Reading the dues before the receipt is written makes the book work them out once, so the
  // second read shows that a change in the boxes replaces what it had.
  EXPECT_EQ(book.dueAll(test::testShopId).value(invoice->clientId), 3'000);
  records.collection(1'000, u"Ziv"_s);
  EXPECT_EQ(book.dueAll(test::testShopId).value(invoice->clientId), 2'000);
}

TEST_F(InvoiceBookTest, APhonesCurrentInvoiceIsTheOneItHasNotComeBackFrom) {
  const auto first = records.invoice({.date = day(-4), .phones = {u"p1"_s}});
  EXPECT_EQ(book.currentInvoiceOf(u"p1"_s), first);

  records.reversal({.phone = u"p1"_s, .at = day(-3)});
  EXPECT_EQ(book.currentInvoiceOf(u"p1"_s), nullptr);  // back in stock, or sold again without an invoice

  const auto second = records.invoice({.date = day(-2), .phones = {u"p1"_s}});
  // The cancelled invoice is the latest to name the phone, but it is passed over in favour of the
  // live one before it.
  records.invoice({.date = day(-1), .phones = {u"p1"_s}, .cancelled = true});
  EXPECT_EQ(book.currentInvoiceOf(u"p1"_s), second);
}

TEST_F(InvoiceBookTest, TheLiveListIsTheBranchsNewestFirst) {
  const auto main = records.invoice({.date = day(-2)});
  const auto city = records.invoice({.date = day(-1), .branch = u"br1"_s});
  const auto mainToday = records.invoice({.date = day(0), .branch = u""_s});
  records.invoice({.date = day(0), .cancelled = true});
  records.invoice({.date = day(0), .shopId = u"shop-2"_s});

  EXPECT_THAT(book.live(test::testShopId, std::nullopt), ElementsAre(mainToday, city, main));
  // An invoice with an empty branch counts as the main branch's, so both of those are listed here.
  EXPECT_THAT(book.live(test::testShopId, u"main"_s), ElementsAre(mainToday, main));
  EXPECT_THAT(book.live(test::testShopId, u"br1"_s), ElementsAre(city));
  // Every shop together: the three above and the one of the other shop, still without the
  // cancelled one.
  EXPECT_EQ(book.live(u""_s, std::nullopt).size(), 4u);
  EXPECT_EQ(book.live(test::testShopId).size(), 3u);  // while there is one branch, all of it
}

TEST_F(InvoiceBookTest, OnlyTodaysLiveInvoicesMayBeCancelled) {
  // The calendar day decides, so an invoice dated thirteen hours after the start time is still
  // today's.
  EXPECT_EQ(InvoiceBook::whyNotVoid(*records.invoice({.date = day(0) + std::chrono::hours(13)})), std::nullopt);
  EXPECT_EQ(InvoiceBook::whyNotVoid(*records.invoice({.date = day(-1)})),
            u"Only today's invoices can be cancelled. Use a sale return for older ones."_s);
  // This invoice is dated today, so the refusal comes from its being cancelled and not from its
  // age.
  EXPECT_EQ(InvoiceBook::whyNotVoid(*records.invoice({.cancelled = true})), u"This invoice is already cancelled."_s);
}

// Adds a complete sale to the fixture, with each kind of record that cancelling has to undo: sold
// phones, a stock movement and a phone taken in trade. The ids are fixed so that tests can fetch
// or overwrite single records afterwards.
class InvoiceCancelTest : public InvoiceBookTest {
protected:
  /// A sale of today: two phones, a case on the bill, and a phone taken in trade.
  Shared<Invoice> sellToday() {
    for (const QString& id : {u"p1"_s, u"p2"_s}) {
      // The instalment fields are filled in so that a cancel can be seen to clear them along with
      // the buyer and the sale date.
      records.phone({.id = id,
                     .sellDate = day(0),
                     .sellPrice = 20'000,
                     .buyer = u"Ziv"_s,
                     .qist = true,
                     .installmentPaid = 5'000,
                     .dueDay = 9});
    }
    records.phone({.id = u"trade"_s, .buyPrice = 8'000});
    records.movement({.id = u"m1"_s, .quantity = -1, .unitPrice = 1'500, .bill = u"b1"_s});
    // Two phones at 20'000 and the case at 1'500 make 41'500. The 30'000 paid and the 8'000
    // trade-in leave 3'500 open.
    return records.invoice({.id = u"i1"_s,
                            .number = u"INV-2026-0031"_s,
                            .customer = u"Ziv"_s,
                            .total = 41'500,
                            .paid = {30'000},
                            .tradeIn = 8'000,
                            .tradeInPhone = u"trade"_s,
                            .phones = {u"p1"_s, u"p2"_s},
                            .bill = u"b1"_s});
  }
};

TEST_F(InvoiceCancelTest, CancellingPutsTheGoodsBackAndKeepsTheMoney) {
  test::signIn(shop, test::userOf(u"owner"_s, user_role::owner));
  sellToday();
  // Pays exactly the 3'500 left open, so the invoice is settled before it is cancelled.
  const auto collection = records.collection(3'500, u"Ziv"_s);

  ASSERT_TRUE(book.voidInvoice(u"i1"_s, shop.prompts));

  EXPECT_TRUE(shop.box(boxes::invoices).get(u"i1"_s)->isCancelled);
  for (const QString& id : {u"p1"_s, u"p2"_s}) {
    const auto phone = shop.box(boxes::phones).get(id);
    EXPECT_EQ(phone->sellDate, std::nullopt);
    EXPECT_EQ(phone->buyerName, std::nullopt);
    EXPECT_FALSE(phone->isInstallment);
    EXPECT_EQ(phone->installmentPaid, 0);
    EXPECT_EQ(phone->installmentDayOfMonth, std::nullopt);
    // The phone changed locally, so it must no longer be marked as synced.
    EXPECT_FALSE(phone->isSynced);
  }
  // The sale's movement is marked deleted and no return is posted against it. The traded-in phone
  // goes the same way, since it entered the stock through this sale.
  EXPECT_TRUE(shop.box(boxes::stockMovements).get(u"m1"_s)->isDeleted);
  EXPECT_TRUE(shop.box(boxes::phones).get(u"trade"_s)->isDeleted);
  // The customer's receipt survives the cancel, because the money was still received.
  EXPECT_FALSE(shop.box(boxes::vouchers).get(collection->clientId)->isDeleted);
  EXPECT_TRUE(book.dueAll(test::testShopId).isEmpty());

  const auto events = AuditLog::recent(shop.dovra, u""_s);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front()->action, audit_action::invoiceCancel);
  EXPECT_EQ(events.front()->summary, u"Cancelled INV-2026-0031 (PKR 41500)"_s);
  EXPECT_EQ(events.front()->entityId, u"i1"_s);
}

TEST_F(InvoiceCancelTest, ATradeInSoldOnStays) {
  sellToday();
  // Writes over the traded-in phone under the same id, now sold to someone else. Deleting it with
  // the invoice would also remove that later sale.
  records.phone({.id = u"trade"_s, .buyPrice = 8'000, .sellDate = day(0), .sellPrice = 9'000});
  ASSERT_TRUE(book.voidInvoice(u"i1"_s, shop.prompts));
  EXPECT_FALSE(shop.box(boxes::phones).get(u"trade"_s)->isDeleted);
}

TEST_F(InvoiceCancelTest, ARefusedCancelWritesNothing) {
  sellToday();
  records.invoice({.id = u"old"_s, .date = day(-1), .phones = {u"p3"_s}});
  records.invoice({.id = u"gone"_s, .phones = {u"p4"_s}, .cancelled = true});
  struct Case {
    const char* what;
    QString invoice;
    std::function<void()> arrange;
    QString refusal;
  };
  // The cases share one shop and run in order, so what one arranges is still there for the next.
  // The cashier's sign-in comes last because it would apply to any case after it.
  const Case cases[] = {
      {"made yesterday", u"old"_s, [] {},
       u"Only today's invoices can be cancelled. Use a sale return for older ones."_s},
      {"cancelled already", u"gone"_s, [] {}, u"This invoice is already cancelled."_s},
      {"a phone returned and sold again", u"i1"_s,
       [this] {
         // The phone record looks sold, but to a later buyer. Clearing its sale fields would wipe
         // out that second sale, so the return after the invoice has to block the cancel.
         records.reversal({.phone = u"p2"_s, .at = day(0) + std::chrono::hours(1), .salePrice = 20'000});
         records.phone(
             {.id = u"p2"_s, .sellDate = day(0) + std::chrono::hours(2), .sellPrice = 21'000, .buyer = u"Ali"_s});
       },
       u"A phone on this invoice has already been returned. Use a sale return for the rest."_s},
      {"without the right", u"i1"_s,
       [this] {
         // The phone of the previous case is still returned and sold again, yet the role's refusal
         // is expected: the right is checked before the phones are.
         test::signIn(shop, test::userOf(u"u7"_s, u"cashier"_s));
         Access::remember(u"u7"_s, QStringList{permission::salesView});
       },
       u"Your role does not allow this. Ask the shop owner."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // Taken after arrange(), which writes records itself; only writes made by the refused cancel
    // would show as a difference.
    const auto before = test::revisionsOf(shop);
    const Result<> cancelled = book.voidInvoice(c.invoice, shop.prompts);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().message, c.refusal);
    EXPECT_EQ(test::revisionsOf(shop), before);
  }
  // Just the missing right shows a toast. The other refusals are reported through the returned
  // error alone.
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector{u"No access"_s});
}

}  // namespace
}  // namespace kelvaro
