/*
 * Checks which vouchers CashBook::plan calls for from a shop's records, and the texts that go with
 * them. Tests store records through CashRecords; plan() then joins each entry with its texts, and
 * ids() keeps the ids alone where texts don't matter. Expected lists are compared in order, so the
 * order of the entries counts as well. The results turn on the start day, on invoices that take
 * over a phone's sale and on credit that is not money. The last test reads voucher ids back into
 * their kind and source.
 */
#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/cash_book.h"
#include "support/cash_records.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

// One planned voucher flattened for comparison. The party defaults to none, so an expected entry
// can leave it out, and a missing party prints as a dash.
struct Planned {
  QString id;
  bool isReceipt;
  Rupees amount;
  QString description;
  OptionalText party = std::nullopt;

  friend bool operator==(const Planned&, const Planned&) = default;
  friend void PrintTo(const Planned& entry, std::ostream* out) {
    *out << entry.id.toStdString() << (entry.isReceipt ? " in " : " out ") << entry.amount << " \""
         << entry.description.toStdString() << "\" " << entry.party.value_or(u"-"_s).toStdString();
  }
};

class CashBookPlan : public testing::Test {
protected:
  /// Monday 9 March 2026, the day the cash book was turned on.
  DateTime today() const { return test::ShopFixture::startTime(); }

  // Without a start it counts from the beginning of today. Tests use this by buying phones a day
  // earlier, which keeps the purchases out of the plan.
  std::vector<Planned> plan(std::optional<DateTime> since = {}) {
    const CashBookSources sources{shop.dovra, expenses, returns, records.shopId, since.value_or(today().startOfDay())};
    std::vector<Planned> planned;
    for (const CashBookEntry& entry : CashBook::plan(sources)) {
      const CashBookTexts texts = CashBook::textsOf(entry, sources);
      planned.push_back({entry.id, entry.isReceipt, entry.amount, texts.description, texts.party});
    }
    return planned;
  }

  std::vector<QString> ids(std::optional<DateTime> since = {}) {
    std::vector<QString> found;
    for (const Planned& entry : plan(since)) found.push_back(entry.id);
    return found;
  }

  // The time of sale is part of the source, so two sales of one phone get different ids even at
  // the same price.
  static QString saleId(const QString& phone, DateTime sold, Rupees amount, const QString& method = u"cash"_s) {
    return CashBook::idOf(cash_book_kind::sale, phone + u':' + QString::number(sold.millisecondsSinceEpoch()), amount,
                          method);
  }

  test::ShopFixture shop;
  test::CashRecords records{shop};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
};

TEST_F(CashBookPlan, EachRecordOfTheDayBecomesTheVoucherItCallsFor) {
  const DateTime now = today();
  // Only what is paid in cash is posted: 40'000 less 15'000 credit gives 25'000 out.
  const QString bought = records.buyPhone({.price = 40'000, .credit = 15'000});
  // 25'000 less the 5'000 of applied credit gives 20'000 in, and the method "Cash" becomes cash in
  // the id.
  records.sellPhone(bought, {.price = 25'000, .method = u"Cash"_s, .creditApplied = 5'000});
  // The credit is more than the price, so nothing is left to pay and no voucher is planned, not
  // even one below zero.
  records.buyPhone({.price = 40'000, .credit = 50'000});
  // A phone traded in on an invoice gets no purchase voucher of its own.
  records.buyPhone({.price = 20'000, .tradeInInvoice = u"invoice-9"_s});
  // The empty seller becomes a voucher without a party, not one with an empty name.
  const QString onQist = records.buyPhone({.price = 50'000, .seller = u""_s});
  // A qist sale posts nothing at the sale itself; its money comes in through the instalment stored
  // below.
  records.sellPhone(onQist, {.price = 60'000, .qist = true});
  // Payments are added up by method before they are posted. Cash, cash and upaisa make one cash
  // voucher of 6'000 + 4'000 + 1'000 = 11'000, the bank's 5'000 stays apart, and the payment of
  // zero gives no voucher.
  const QString invoice = records.invoice(
      {.payments =
           {{u"Cash"_s, 6'000}, {u"bank"_s, 5'000}, {u"cash"_s, 4'000}, {u"upaisa"_s, 1'000}, {u"jazzcash"_s, 0}},
       .customer = u"Bilal"_s});
  const QString qist = records.instalment(onQist, 3'000);
  const QString rent = records.expense(12'000, u"Rent"_s, u"March"_s);
  const QString salary = records.expense(30'000, u"Salary"_s);
  const QString repair = records.repair(std::nullopt, 1'500);
  // Calls for no voucher, unlike the repair before it, which posts its 1'500.
  records.repair(2'000, std::nullopt, false);
  const QString refund = records.reversal({.phone = bought, .amount = 2'000});
  // Settled as credit, so no money goes out and, unlike the refund before it, it is not planned.
  records.reversal({.phone = bought, .settlement = settlement_kind::credit, .amount = 2'000});
  const QString charger = records.product(u"Charger"_s);
  // 4 × 300 = 1'200, less 200 credit, leaves 1'000 out.
  const QString stocked = records.movement(
      {.kind = movement_kind::purchase, .product = charger, .quantity = 4, .unitPrice = 300, .credit = 200});
  // Worth 1 × 1'200 against a credit of 1'500, so nothing remains to be paid and no voucher
  // follows.
  records.movement(
      {.kind = movement_kind::returnIn, .product = charger, .quantity = 1, .unitPrice = 1'200, .credit = 1'500});
  // Three movements on one bill become a single voucher of 3 × 500 = 1'500. Its text gives only
  // the number of accessories, whereas the single movement below is named by its product.
  for (int i = 0; i < 3; ++i) records.movement({.product = charger, .bill = u"bill-1"_s});
  const QString single = records.movement({.product = charger, .quantity = -2});

  // The entries are grouped by kind, and within the phones a sale comes right after the purchase
  // of the same phone, ahead of the next phone's purchase.
  EXPECT_EQ(
      plan(),
      (std::vector<Planned>{
          {u"cb:invoice:"_s + invoice + u":11000:cash"_s, true, 11'000, u"Invoice INV-2026-0005"_s, u"Bilal"_s},
          {u"cb:invoice:"_s + invoice + u":5000:bank"_s, true, 5'000, u"Invoice INV-2026-0005"_s, u"Bilal"_s},
          {u"cb:purchase:"_s + bought + u":25000:cash"_s, false, 25'000, u"Bought Samsung A15"_s, u"City Mobiles"_s},
          {saleId(bought, now, 20'000), true, 20'000, u"Sold Samsung A15"_s, u"Ali Raza"_s},
          {u"cb:purchase:"_s + onQist + u":50000:cash"_s, false, 50'000, u"Bought Samsung A15"_s},
          {u"cb:qist:"_s + qist + u":3000:cash"_s, true, 3'000, u"Instalment for Samsung A15"_s, u"Ali Raza"_s},
          {u"cb:expense:"_s + rent + u":12000:cash"_s, false, 12'000, u"Rent — March"_s},
          {u"cb:expense:"_s + salary + u":30000:cash"_s, false, 30'000, u"Salary"_s},
          {u"cb:repair:"_s + repair + u":1500:cash"_s, true, 1'500, u"Repair: Oppo A57"_s, u"Sana"_s},
          {u"cb:refund:"_s + refund + u":2000:cash"_s, false, 2'000, u"Refund: Samsung A15"_s, u"Ali Raza"_s},
          {u"cb:accbuy:"_s + stocked + u":1000:cash"_s, false, 1'000, u"Bought 4 × Charger"_s},
          {u"cb:accsale:bill-1:1500:cash"_s, true, 1'500, u"Sold 3 accessories"_s},
          {u"cb:accsale:"_s + single + u":1000:cash"_s, true, 1'000, u"Sold 2 × Charger"_s},
      }));
}

TEST_F(CashBookPlan, RecordsCountFromTheCalendarDayOfTheStartWhateverTheTime) {
  // Bought the day before the start, so the purchase is left out while the sale of the same phone
  // counts.
  const QString phone = records.buyPhone({.price = 10'000, .bought = today().startOfDay().addDays(-1)});
  const DateTime earlyToday = DateTime::local(2026, 3, 9, 9, 0);
  records.sellPhone(phone, {.price = 12'000, .sold = earlyToday});

  EXPECT_EQ(ids(), std::vector<QString>{saleId(phone, earlyToday, 12'000)});
  // With a start on the next day, both records are too old.
  EXPECT_TRUE(plan(today().addDays(1)).empty());
}

TEST_F(CashBookPlan, PaymentTokensArePostedByTheirNormalisedName) {
  const QString byAccount = records.buyPhone({.price = 10'000});
  // The token keeps its colon in the voucher's id, so the method at the end of an id can itself
  // consist of two parts.
  BuyAccount(shop.dovra).set(records.shopId, byAccount, u"acct:account-7"_s);
  const QString byWallet = records.buyPhone({.price = 11'000});
  BuyAccount(shop.dovra).set(records.shopId, byWallet, u"EasyPaisa"_s);
  const QString byCash = records.buyPhone({.price = 12'000});
  // Choosing cash outright ends in the same method as making no choice.
  BuyAccount(shop.dovra).set(records.shopId, byCash, u"cash"_s);

  EXPECT_EQ(ids(), (std::vector<QString>{
                       u"cb:purchase:"_s + byAccount + u":10000:acct:account-7"_s,
                       u"cb:purchase:"_s + byWallet + u":11000:easypaisa"_s,
                       u"cb:purchase:"_s + byCash + u":12000:cash"_s,
                   }));
}

TEST_F(CashBookPlan, APhoneOnAnInvoiceIsTheInvoicesUntilItComesBackFromIt) {
  const DateTime since = today().addDays(-5);
  // Paid wholly by credit, so the purchase posts nothing and the lists below show the sales alone.
  const QString phone = records.buyPhone({.price = 30'000, .credit = 30'000, .bought = today().addDays(-3)});
  records.sellPhone(phone, {.price = 35'000, .sold = today().addDays(-2)});
  records.invoice({.phones = {phone}, .date = today().addDays(-2)});
  // The phone is marked sold for 35'000 within the period, but the invoice lists it, so the sale
  // must not be posted a second time.
  EXPECT_TRUE(ids(since).empty());

  // Returned, and sold again by marking it sold: the new sale is money of its own.
  records.reversal({.phone = phone, .date = today().addDays(-1), .settlement = settlement_kind::adjust});
  records.sellPhone(phone, {.price = 33'000});
  EXPECT_EQ(ids(since), std::vector<QString>{saleId(phone, today(), 33'000)});
}

TEST_F(CashBookPlan, StoreCreditOnAQistSaleIsNoMoneyReceived) {
  // Bought before the start day, as are the other two phones here, so that only instalments can
  // appear in the plan.
  const QString credited = records.buyPhone({.bought = today().addDays(-1)});
  records.sellPhone(credited, {.creditApplied = 5'000, .qist = true});
  // The note and the 5'000 match the credit applied to the sale, so this is no money received; the
  // down payment after it is.
  records.instalment(credited, 5'000, {}, u"Credit applied"_s);
  const QString downPayment = records.instalment(credited, 10'000);

  const QString returnedOne = records.buyPhone({.bought = today().addDays(-1)});
  records.sellPhone(returnedOne, {.qist = true});
  // After the return the 4'000 of credit is recorded on the reversal. The instalment below names
  // that reversal, and it is left out even though the phone's current sale shows no credit.
  const QString reversal = records.reversal({.phone = returnedOne,
                                             .settlement = settlement_kind::credit,
                                             .amount = 4'000,
                                             .creditApplied = 4'000,
                                             .wasInstallment = true});
  records.instalment(returnedOne, 4'000, {}, u"Credit applied"_s, reversal);

  // The same note on a sale that used no credit is a payment like any other.
  const QString plain = records.buyPhone({.bought = today().addDays(-1)});
  records.sellPhone(plain, {.qist = true});
  const QString noted = records.instalment(plain, 2'000, {}, u"Credit applied"_s);

  EXPECT_EQ(ids(), (std::vector<QString>{u"cb:qist:"_s + downPayment + u":10000:cash"_s,
                                         u"cb:qist:"_s + noted + u":2000:cash"_s}));
}

TEST_F(CashBookPlan, InstalmentsAreTheShopsOfTheirPhone) {
  // Writes to the same boxes under another shop's id, with a prefix that keeps its record ids
  // apart from those of the first shop.
  test::CashRecords otherShop{shop, u"shop-2"_s, u"s2-"_s};
  const QString theirs = otherShop.buyPhone({.bought = today().addDays(-1)});
  // Stored through this shop's records, yet left out, because the phone it pays for belongs to
  // shop-2.
  records.instalment(theirs, 3'000);
  // With no phone to show whose it is, the instalment stays in this shop's plan, described only as
  // "phone" and without a party.
  const QString orphan = records.instalment(u"phone-gone"_s, 2'500);

  EXPECT_EQ(plan(),
            (std::vector<Planned>{{u"cb:qist:"_s + orphan + u":2500:cash"_s, true, 2'500, u"Instalment for phone"_s}}));
}

TEST_F(CashBookPlan, APhoneSentBackToItsSellerKeepsItsPurchaseAndBringsItsRefund) {
  const QString refunded = records.buyPhone({.price = 30'000});
  const QString supplierReturn = records.purchaseReturn(refunded, return_settlement::refund, 30'000);
  const QString credited = records.buyPhone({.price = 20'000});
  // Returned for credit, so the purchase still counts but no supplier refund comes in.
  records.purchaseReturn(credited, return_settlement::credit, 20'000);
  records.buyPhone({.price = 15'000});
  // The ids are numbered across all records: two phones and two returns come before the last
  // phone, which makes it phone-5. A record added above it would change that number. This phone
  // was deleted without a return, so its purchase is not planned.
  for (const QString& phone : {refunded, credited, u"phone-5"_s}) records.markDeleted(boxes::phones, phone);

  EXPECT_EQ(
      plan(),
      (std::vector<Planned>{
          {u"cb:purchase:"_s + refunded + u":30000:cash"_s, false, 30'000, u"Bought Samsung A15"_s, u"City Mobiles"_s},
          {u"cb:purchase:"_s + credited + u":20000:cash"_s, false, 20'000, u"Bought Samsung A15"_s, u"City Mobiles"_s},
          {u"cb:supret:"_s + supplierReturn + u":30000:cash"_s, true, 30'000, u"Returned Samsung A15 to supplier"_s,
           u"City Mobiles"_s},
      }));
}

TEST(CashBookIds, ParseGivesTheKindAndTheWholeSource) {
  const auto parsed = [](QStringView id) {
    const auto found = CashBook::parse(id);
    return found ? std::pair(found->kind, found->source) : std::pair(u"none"_s, QString());
  };
  // A sale's source contains a colon, and in the next line the method does, so neither end of an
  // id has a fixed number of parts.
  EXPECT_EQ(parsed(u"cb:sale:phone-1:1773046800000:20000:cash"), std::pair(u"sale"_s, u"phone-1:1773046800000"_s));
  EXPECT_EQ(parsed(u"cb:invoice:invoice-1:5000:acct:account-7"), std::pair(u"invoice"_s, u"invoice-1"_s));
  EXPECT_EQ(parsed(u"cb:qist:q:3000:cash"), std::pair(u"qist"_s, u"q"_s));
  // Holds a kind, an amount and a method but no source, so it is not read as an automatic voucher.
  EXPECT_EQ(parsed(u"cb:qist:3000:cash").first, u"none"_s);
  EXPECT_EQ(parsed(u"voucher-1").first, u"none"_s);
  // The kind alone, read without making texts, is the one the whole reading gives.
  for (QStringView id : {u"cb:sale:phone-1:1773046800000:20000:cash", u"cb:invoice:invoice-1:5000:acct:account-7",
                         u"cb:qist:q:3000:cash", u"cb:qist:3000:cash", u"voucher-1", u"cb:purchase::1:cash"}) {
    const auto kind = AutomaticVoucherId::kindOf(id);
    EXPECT_EQ(kind ? kind->toString() : u"none"_s, parsed(id).first) << id.toString().toStdString();
  }
  EXPECT_EQ(CashBook::phoneOfSaleSource(u"phone-1:1773046800000"), u"phone-1"_s);
  EXPECT_EQ(CashBook::sourceKindLabel(u"supret").source(), "Supplier refund");
  // An empty kind still gets a general label, so a label can be shown without a known source.
  EXPECT_EQ(CashBook::sourceKindLabel(u"").source(), "Automatic");
}

}  // namespace
}  // namespace kelvaro
