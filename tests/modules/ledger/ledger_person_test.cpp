/*
 * Writes phones, invoices, stock movements, vouchers and reversals into a fixture shop and checks
 * what a LedgerPerson makes of them: totals, debts, advances, due dates and the supplier
 * statement. Records go in first, then the tests ask the notifier for its directory and look the
 * person up by a lower-case name. The fixture keeps hold of that directory, because the person is
 * handed out as a reference into it. Amounts are whole rupees, and a positive balance on a
 * customer means the customer owes the shop.
 */
#include "modules/ledger/ledger_person.h"

#include <gmock/gmock.h>

#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/supplier_statement.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class LedgerPersonTest : public testing::Test {
protected:
  // The reference points into the directory held by the fixture, so it is good until the next
  // customer() or supplier() call replaces that directory. A test that writes more records must
  // call this again instead of reading the old reference.
  const LedgerPerson& customer(const QString& key) {
    const LedgerPerson* person = (directory = ledgers.directory())->customer(key);
    // An exception is used because the ASSERT macros return without a value and so do not compile
    // in a function that returns something.
    if (!person) throw std::runtime_error("no such customer");
    return *person;
  }
  const LedgerPerson& supplier(const QString& key) {
    const LedgerPerson* person = (directory = ledgers.directory())->supplier(key);
    if (!person) throw std::runtime_error("no such supplier");
    return *person;
  }

  // Declaration order matters: records and ledgers are built from shop, and ledgers also from
  // shopId, so both must stand above their users and are destroyed after them.
  ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  // Keeps the last directory alive for the references given out by customer() and supplier().
  std::shared_ptr<const LedgerDirectory> directory;
};

/// The figures of one person at once, so that a table row states them all.
struct Figures {
  // The zero defaults let a table row name just the figures that matter; a field left out is still
  // compared and must be 0.
  Rupees totalAmount = 0;
  Rupees outstanding = 0;
  Rupees totalPaid = 0;
  Rupees credit = 0;
  Rupees debit = 0;
  Rupees balance = 0;

  static Figures of(const LedgerPerson& person) {
    // The values are matched by position and share one type, so two swapped here would compile and
    // mix up the figures. Keep the order of the fields above.
    return {person.totalAmount(), person.outstanding(), person.totalPaid(),
            person.credit(),      person.debit(),       person.balance()};
  }
  bool operator==(const Figures&) const = default;
  // GoogleTest finds this by argument-dependent lookup and uses it to print both sides of a failed
  // comparison by name.
  friend void PrintTo(const Figures& f, std::ostream* out) {
    *out << "total " << f.totalAmount << ", outstanding " << f.outstanding << ", paid " << f.totalPaid << ", credit "
         << f.credit << ", debit " << f.debit << ", balance " << f.balance;
  }
};

TEST_F(LedgerPersonTest, ACashSaleLeavesNothingOwed) {
  records.phone({.sellDate = day(-1), .sellPrice = 20'000, .buyer = u"Ziv"_s});
  const LedgerPerson& ziv = customer(u"ziv"_s);
  EXPECT_EQ(Figures::of(ziv), (Figures{.totalAmount = 20'000, .totalPaid = 20'000}));
  EXPECT_EQ(ziv.creditAvailable(), 0);
  EXPECT_EQ(ziv.nextDueDate(), std::nullopt);
}

TEST_F(LedgerPersonTest, AQistSaleOwesWhatIsNotYetPaid) {
  // Of 30,000 sold on qist 12,000 is paid, so 18,000 shows as outstanding, as debit and as a
  // positive balance. The due day of 15 gives the 15th as the next due date.
  const auto phone = records.phone({.sellDate = day(-30),
                                    .sellPrice = 30'000,
                                    .buyer = u"Ziv"_s,
                                    .qist = true,
                                    .installmentPaid = 12'000,
                                    .dueDay = 15});
  const LedgerPerson& ziv = customer(u"ziv"_s);
  EXPECT_THAT(ziv.activePlans(), ElementsAre(phone));
  EXPECT_EQ(
      Figures::of(ziv),
      (Figures{.totalAmount = 30'000, .outstanding = 18'000, .totalPaid = 12'000, .debit = 18'000, .balance = 18'000}));
  EXPECT_EQ(ziv.nextDueDate(), DateTime::local(2026, 3, 15));

  // Saving under the same id replaces the sale rather than adding a second one. With 30,000 of
  // 30,000 paid, the plan is no longer active and nothing is outstanding.
  records.phone({.id = phone->clientId,
                 .sellDate = day(-30),
                 .sellPrice = 30'000,
                 .buyer = u"Ziv"_s,
                 .qist = true,
                 .installmentPaid = 30'000});
  EXPECT_TRUE(customer(u"ziv"_s).activePlans().empty());
  EXPECT_EQ(customer(u"ziv"_s).outstanding(), 0);
}

TEST_F(LedgerPersonTest, InvoicesOweAfterCollectionsAndTheirReturnedAccessoriesAreNoBusiness) {
  // The cancelled invoice must add nothing: with its 9,000 counted, the total below could not be
  // 500.
  records.invoice({.customer = u"Ziv"_s, .total = 9'000, .accessoriesTotal = 9'000, .cancelled = true});
  records.invoice({.date = day(-2), .customer = u"Ziv"_s, .total = 1'000, .bill = u"b1"_s, .accessoriesTotal = 1'000});
  // Two pieces at 500 make up the 1,000 of bill b1. The bill number ties this movement and the
  // return to the invoice.
  records.movement({.quantity = -2, .unitPrice = 500, .bill = u"b1"_s});
  // One of the two came back and was set against the bill, which nobody had paid.
  records.movement({.kind = movement_kind::returnIn, .quantity = 1, .unitPrice = 500, .credit = 500, .bill = u"b1"_s});
  // The return takes the bill from 1,000 to 500, and this collection of 200 leaves 300 due. The
  // total is 500 too, since returned goods do not count as business.
  records.collection(200, u"Ziv"_s);

  const LedgerPerson& ziv = customer(u"ziv"_s);
  EXPECT_EQ(ziv.invoiceDue(), 300);
  EXPECT_EQ(Figures::of(ziv),
            (Figures{.totalAmount = 500, .outstanding = 300, .totalPaid = 200, .debit = 300, .balance = 300}));
}

TEST_F(LedgerPersonTest, ACustomersCreditIsStoreCreditAndAdvance) {
  // The return gives 5,000 of store credit, of which the next sale uses 2,000, leaving 3,000.
  records.reversal({.phone = u"p1"_s,
                    .salePrice = 5'000,
                    .settlement = settlement_kind::credit,
                    .settlementAmount = 5'000,
                    .buyer = u"Ziv"_s});
  records.phone({.sellDate = day(0), .sellPrice = 8'000, .buyer = u"Ziv"_s, .creditApplied = 2'000});
  records.invoice({.date = day(-1), .customer = u"Ziv"_s, .total = 1'000});
  // Of the 1,700 collected, 200 is paid back by the voucher below. The remaining 1,500 covers the
  // invoice of 1,000 and leaves 500 as an advance, so the shop holds 3,500 for Ziv and the balance
  // is -3,500.
  records.collection(1'700, u"Ziv"_s);
  records.voucher({.type = voucher_type::payment, .amount = 200, .party = u"Ziv"_s});

  const LedgerPerson& ziv = customer(u"ziv"_s);
  EXPECT_EQ(ziv.invoiceAdvance(), 500);
  EXPECT_EQ(ziv.creditAvailable(), 3'000 + 500);
  EXPECT_EQ(ziv.balance(), -3'500);
}

TEST_F(LedgerPersonTest, SuppliersFiguresFromPhonesAccessoriesAndPayments) {
  // One row holds the records to write for a supplier and the figures they must lead to. The
  // function takes the supplier's name, so that the rows can share one shop without mixing their
  // records.
  struct Case {
    const char* what;
    std::function<void(test::ShopRecords&, const QString&)> records;
    Figures figures;
    Rupees advance;
  };
  const Case cases[] = {
      {"two phones on credit and a payment: the older is paid first",
       [](test::ShopRecords& r, const QString& s) {
         // 30,000 of this price was paid at purchase and 20,000 is on credit. With the second
         // phone 60,000 is owed; the payment of 30,000 halves that, and total paid is 90,000 less
         // the 30,000 still open.
         r.phone({.buyPrice = 50'000, .buyDate = day(-9), .seller = s, .credit = 20'000});
         r.phone({.buyPrice = 40'000, .buyDate = day(-8), .seller = s, .credit = 40'000});
         r.supplierPayment(30'000, s);
       },
       {.totalAmount = 90'000, .outstanding = 30'000, .totalPaid = 60'000, .credit = 30'000, .balance = -30'000},
       0},
      {"accessories on credit paid over: the rest is an advance",
       [](test::ShopRecords& r, const QString& s) {
         // Ten pieces at 500 are 5,000 on credit. The payment of 7,000 clears them, total paid
         // stops at 5,000, and the 2,000 left over shows as debit, balance and advance.
         r.movement({.kind = movement_kind::purchase, .quantity = 10, .unitPrice = 500, .credit = 5'000, .party = s});
         r.supplierPayment(7'000, s);
       },
       {.totalAmount = 5'000, .totalPaid = 5'000, .debit = 2'000, .balance = 2'000},
       2'000},
      {"a credit note clears the stock credit before the payment does",
       [](test::ShopRecords& r, const QString& s) {
         r.movement({.kind = movement_kind::purchase,
                     .quantity = 10,
                     .unitPrice = 500,
                     .credit = 5'000,
                     .party = s,
                     .date = day(-5)});
         // The note of 2,000 lowers both the business and the debt from 5,000 to 3,000, so the
         // later payment of 5,000 is 2,000 too much.
         r.movement({.kind = movement_kind::returnOut,
                     .quantity = -4,
                     .unitPrice = 500,
                     .credit = 2'000,
                     .party = s,
                     .date = day(-4)});
         r.supplierPayment(5'000, s, std::nullopt, day(-3));
       },
       {.totalAmount = 3'000, .totalPaid = 3'000, .debit = 2'000, .balance = 2'000},
       2'000},
      {"a credit note beyond every stock credit is held as an advance",
       [](test::ShopRecords& r, const QString& s) {
         // Goods for 1,000 came in and goods for 3,000 went back. The total may therefore fall
         // below zero, and total paid follows it to -2,000, while outstanding stays at 0 and the
         // surplus is an advance.
         r.movement({.kind = movement_kind::purchase, .quantity = 2, .unitPrice = 500, .credit = 1'000, .party = s});
         r.movement({.kind = movement_kind::returnOut, .quantity = -6, .unitPrice = 500, .credit = 3'000, .party = s});
       },
       {.totalAmount = -2'000, .totalPaid = -2'000, .debit = 2'000, .balance = 2'000},
       2'000},
      {"money paid for a phone since sent back still counts",
       [](test::ShopRecords& r, const QString& s) {
         // The deleted phone drops out of the total, but the 10,000 paid against it does not
         // vanish: it goes towards the other phone, leaving 10,000 of 20,000 open.
         const auto gone = r.phone({.buyPrice = 30'000, .seller = s, .credit = 30'000, .deleted = true});
         r.supplierPayment(10'000, s, gone->clientId);
         r.phone({.buyPrice = 20'000, .seller = s, .credit = 20'000});
       },
       {.totalAmount = 20'000, .outstanding = 10'000, .totalPaid = 10'000, .credit = 10'000, .balance = -10'000},
       0},
      {"a payment on a phone paid at purchase is paid ahead",
       [](test::ShopRecords& r, const QString& s) {
         // With no credit given, the whole price counts as paid at purchase. The extra 1,000 has
         // no debt to settle on this phone and becomes an advance.
         const auto paid = r.phone({.buyPrice = 15'000, .seller = s});
         r.supplierPayment(1'000, s, paid->clientId);
       },
       {.totalAmount = 15'000, .totalPaid = 15'000, .debit = 1'000, .balance = 1'000},
       1'000},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh name for each row keeps its figures apart from those of the rows before it. The
    // lookup below needs the lower-case form as its key.
    const QString name = u"Supplier "_s + QString::number(++n);
    c.records(records, name);
    const LedgerPerson& person = supplier(name.toLower());
    EXPECT_EQ(Figures::of(person), c.figures);
    EXPECT_EQ(person.advance(), c.advance);
    const std::vector<StatementLine> statement = SupplierStatement::build(person);
    // Calling back() on an empty vector is undefined, so the test must stop here if there are no
    // lines.
    ASSERT_FALSE(statement.empty());
    // The two run with opposite signs: the statement counts up what the shop owes, the person
    // counts it as negative. In the first row the last line reads 30,000 and the balance -30,000.
    EXPECT_EQ(person.balance(), -statement.back().balance);
  }
}

TEST_F(LedgerPersonTest, ThePaymentsPayTheOlderPurchasesFirst) {
  const auto older = records.phone({.buyPrice = 50'000, .buyDate = day(-9), .seller = u"Ali"_s, .credit = 20'000});
  const auto newer = records.phone({.buyPrice = 40'000, .buyDate = day(-8), .seller = u"Ali"_s, .credit = 40'000});
  const auto first = records.movement({.kind = movement_kind::purchase,
                                       .quantity = 3,
                                       .unitPrice = 1'000,
                                       .credit = 3'000,
                                       .party = u"Ali"_s,
                                       .date = day(-7)});
  const auto second = records.movement({.kind = movement_kind::purchase,
                                        .quantity = 3,
                                        .unitPrice = 1'000,
                                        .credit = 3'000,
                                        .party = u"Ali"_s,
                                        .date = day(-6)});
  const auto third = records.movement({.kind = movement_kind::purchase,
                                       .quantity = 3,
                                       .unitPrice = 1'000,
                                       .credit = 3'000,
                                       .party = u"Ali"_s,
                                       .date = day(-5)});
  // The two phones take 20,000 and 40,000 first. Of the 4,000 left, the oldest stock purchase
  // takes its full 3,000, the second 1,000 and the third nothing, so 2,000 and 3,000 stay open.
  records.supplierPayment(64'000, u"Ali"_s);

  const LedgerPerson& ali = supplier(u"ali"_s);
  EXPECT_THAT(ali.unpaidPurchases(), testing::IsEmpty());
  EXPECT_EQ(ali.stockPaid().value(first->clientId), 3'000);
  EXPECT_EQ(ali.stockPaid().value(second->clientId), 1'000);
  EXPECT_EQ(ali.stockPaid().value(third->clientId), 0);
  // The settled first purchase is not among the debts, so index 0 is the second purchase with its
  // 2,000 still owed. The size check must stop the test before that index is read.
  ASSERT_EQ(ali.stockDebts().size(), 2u);
  EXPECT_EQ(ali.stockDebts()[0].owed, 2'000);
  EXPECT_EQ(ali.outstanding(), 5'000);
  // This map is built over the suppliers of the directory and keyed by the phone's client id, a
  // second way to the same answer as unpaidPurchases().
  EXPECT_EQ(purchaseOutstandingOf(ledgers.directory()->suppliers()).value(older->clientId), 0);
  EXPECT_EQ(purchaseOutstandingOf(ledgers.directory()->suppliers()).value(newer->clientId), 0);
}

TEST_F(LedgerPersonTest, APurchaseOwesNoMoreThanItsPrice) {
  // The credit of 40,000 is above the price of 30,000. The debt is capped at the price, so paying
  // 30,000 settles it; uncapped, 10,000 would stay owed.
  const auto cheaper = records.phone({.buyPrice = 30'000, .seller = u"Ali"_s, .credit = 40'000});
  records.supplierPayment(30'000, u"Ali"_s, cheaper->clientId);
  EXPECT_EQ(supplier(u"ali"_s).outstanding(), 0);
  EXPECT_EQ(purchaseOutstandingOf(ledgers.directory()->suppliers()).value(cheaper->clientId), 0);
}

TEST_F(LedgerPersonTest, TheCreditPartOfAMovement) {
  // The movement below is worth 2 × 500 = 1,000. A missing, zero or negative credit counts as 0,
  // 400 is taken as it is, and 9,000 is cut to the 1,000 the goods are worth.
  const struct {
    std::optional<Rupees> credit;
    Rupees part;
  } cases[] = {{std::nullopt, 0}, {0, 0}, {-5, 0}, {400, 400}, {9'000, 1'000}};
  for (const auto& c : cases) {
    StockMovement movement;
    movement.quantity = 2;
    movement.unitPrice = 500;
    movement.creditAmount = c.credit;
    EXPECT_EQ(LedgerPerson::stockCreditOf(movement), c.part);
  }
}

TEST_F(LedgerPersonTest, TheStatementRunsOldestFirstWithPurchasesBeforePayments) {
  // 30,000 of the 50,000 was paid at purchase, so the first line has both a debit and a credit and
  // leaves 20,000. Neither this phone nor the voucher is given a date, which lets the test see
  // that the purchase is listed before its payment.
  const auto phone = records.phone({.buyPrice = 50'000, .seller = u"Ali"_s, .credit = 20'000, .imei = u"3567"_s});
  // Goods worth 3,000 went back, 1,000 of it as credit and the other 2,000 as a refund. The refund
  // does not move the balance, which goes from 0 to -1,000. This is written before the voucher but
  // dated later, so it must come last.
  records.movement({.product = u"case"_s,
                    .kind = movement_kind::returnOut,
                    .quantity = -3,
                    .unitPrice = 1'000,
                    .credit = 1'000,
                    .party = u"Ali"_s,
                    .date = day(1)});
  // The movement refers to the product by its id; the statement line must show this name instead.
  records.product(u"case"_s, u"Clear case"_s);
  records.voucher({.type = voucher_type::payment,
                   .amount = 20'000,
                   .party = u"Ali"_s,
                   .partyType = party_type::supplier,
                   .phone = phone->clientId,
                   .account = u"Cash"_s,
                   .number = u"CPV-000007"_s});

  const std::vector<StatementLine> lines = SupplierStatement::build(supplier(u"ali"_s));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].title, u"Samsung A15"_s);
  EXPECT_EQ(lines[0].detail, u"IMEI 3567 · Paid at purchase"_s);
  EXPECT_EQ(std::tuple(lines[0].debit, lines[0].credit, lines[0].balance), std::tuple(50'000, 30'000, 20'000));
  EXPECT_EQ(lines[1].title, u"Payment CPV-000007"_s);
  EXPECT_EQ(lines[1].detail, u"Cash · Samsung A15"_s);
  EXPECT_EQ(lines[1].balance, 0);
  EXPECT_EQ(lines[2].title, u"Returned 3 × Clear case"_s);
  EXPECT_EQ(lines[2].detail, u"credit 1000 · refund 2000"_s);
  EXPECT_EQ(lines[2].balance, -1'000);
}

}  // namespace
}  // namespace kelvaro
