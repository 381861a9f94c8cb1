/*
 * Checks PaymentHistory, which gathers the money that passed between the shop and one person from
 * sales, invoices, installments, vouchers, stock movements and reversals, and lists it newest
 * first. The entry ids carry a prefix for their source, so the expected lists show which record
 * each amount came from. A last test covers owedByPhone(), which works per sold phone across the
 * whole shop. Value settled by credit or trade-in is not money and must not appear as a payment.
 */
#include "modules/ledger/payment_history.h"

#include <gmock/gmock.h>

#include "modules/ledger/ledger_directory_notifier.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;
using testing::Pair;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class PaymentHistoryTest : public testing::Test {
protected:
  // Folds direction and amount into one signed number, positive for money received and negative
  // for money paid out. The order of the history is kept, so the tests check the sorting too.
  std::vector<std::pair<QString, Rupees>> entriesOf(const QString& key, bool supplier = false) {
    // This local pointer keeps the directory, and with it the person, alive while the history is
    // built.
    const auto book = ledgers.directory();
    const LedgerPerson* person = supplier ? book->supplier(key) : book->customer(key);
    if (!person) throw std::runtime_error("no such person");
    std::vector<std::pair<QString, Rupees>> entries;
    for (const PaymentEntry& entry : history.forPerson(*person)) {
      entries.emplace_back(entry.id, entry.isIn ? entry.amount : -entry.amount);
    }
    return entries;
  }

  ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  // Must stay above history, which is built with it.
  InvoiceBook invoices{shop.dovra};
  // The last argument tells how a phone was paid for at purchase. Here one phone has an answer and
  // the others have none, so a test can check that the answer ends up in the entry's label.
  PaymentHistory history{shop.dovra, invoices, [](const QString& phoneId) -> OptionalText {
                           return phoneId == u"bank-bought"_s ? OptionalText(u"bank"_s) : std::nullopt;
                         }};
};

TEST_F(PaymentHistoryTest, ACustomerPaidAtTheSaleOnQistAndLater) {
  // The trade-in covers 10,000 of the 60,000, which leaves 50,000 to be paid in money. The first
  // payment counts in full, the second is cut from 30,000 to 20,000, and the third gets no entry
  // because nothing is left to pay.
  records.invoice({.id = u"i1"_s,
                   .date = day(-3),
                   .customer = u"Ziv"_s,
                   .total = 60'000,
                   .paid = {30'000, 30'000, 5'000},
                   .tradeIn = 10'000,
                   .phones = {u"p-inv"_s}});
  // This phone is on the invoice above, so its price must not be listed a second time as a sale.
  records.phone({.id = u"p-inv"_s, .sellDate = day(-3), .sellPrice = 60'000, .buyer = u"Ziv"_s});
  // Store credit of 5,000 is not new money, so the sale shows 35,000. The next phone is covered by
  // credit entirely and has no entry.
  records.phone(
      {.id = u"p-cash"_s, .sellDate = day(-2), .sellPrice = 40'000, .buyer = u"Ziv"_s, .creditApplied = 5'000});
  records.phone(
      {.id = u"p-credit"_s, .sellDate = day(-2), .sellPrice = 5'000, .buyer = u"Ziv"_s, .creditApplied = 5'000});
  records.phone({.id = u"p-qist"_s, .sellDate = day(-5), .sellPrice = 30'000, .buyer = u"Ziv"_s, .qist = true});
  // Of the three installments just q1 may show: q2 was reversed and q3 is deleted. The qist sale
  // itself has no entry either, since its money comes in by installments.
  for (const auto& [id, amount, reversal, deleted] :
       {std::tuple(u"q1"_s, 10'000, false, false), std::tuple(u"q2"_s, 5'000, true, false),
        std::tuple(u"q3"_s, 5'000, false, true)}) {
    InstallmentEntry entry;
    entry.clientId = id;
    entry.phoneClientId = u"p-qist"_s;
    entry.paymentDate = day(-5);
    entry.amount = amount;
    entry.paymentMethod = u"cash"_s;
    if (reversal) entry.reversalClientId = u"r9"_s;
    entry.isDeleted = deleted;
    records.put(boxes::installments, entry);
  }
  records.voucher({.id = u"v1"_s, .amount = 2'000, .date = day(-3), .party = u"Ziv"_s});
  records.voucher({.id = u"v2"_s, .type = voucher_type::payment, .amount = 700, .date = day(-1), .party = u"Ziv"_s});
  records.reversal({.id = u"r1"_s,
                    .phone = u"p-old"_s,
                    .at = day(-1),
                    .salePrice = 900,
                    .settlement = settlement_kind::refund,
                    .settlementAmount = 900,
                    .buyer = u"Ziv"_s});

  EXPECT_THAT(entriesOf(u"ziv"_s),
              ElementsAre(Pair(u"out-v2"_s, -700), Pair(u"ref-r1"_s, -900), Pair(u"sale-p-cash"_s, 35'000),
                          Pair(u"col-v1"_s, 2'000), Pair(u"inv-i1-0"_s, 30'000), Pair(u"inv-i1-1"_s, 20'000),
                          Pair(u"inst-q1"_s, 10'000)));
}

TEST_F(PaymentHistoryTest, ASupplierWasPaidAtPurchaseAndLater) {
  // 50,000 less 20,000 on credit gives 30,000 paid at purchase. The phone after it was bought
  // wholly on credit, so no money moved that day.
  records.phone({.id = u"bank-bought"_s, .buyPrice = 50'000, .buyDate = day(-4), .seller = u"Ali"_s, .credit = 20'000});
  records.phone({.id = u"on-credit"_s, .buyPrice = 10'000, .buyDate = day(-4), .seller = u"Ali"_s, .credit = 10'000});
  // Four pieces at 500 with 500 on credit means 1,500 was paid out.
  records.movement({.id = u"m1"_s,
                    .kind = movement_kind::purchase,
                    .quantity = 4,
                    .unitPrice = 500,
                    .credit = 500,
                    .party = u"Ali"_s,
                    .date = day(-3)});
  // Without a credit the supplier gave the 500 back as money, so it counts as received. The
  // otherwise equal return m3 was settled by credit and is left out.
  records.movement({.id = u"m2"_s,
                    .kind = movement_kind::returnOut,
                    .quantity = -1,
                    .unitPrice = 500,
                    .party = u"Ali"_s,
                    .date = day(-2)});
  records.movement({.id = u"m3"_s,
                    .kind = movement_kind::returnOut,
                    .quantity = -1,
                    .unitPrice = 500,
                    .credit = 500,
                    .party = u"Ali"_s,
                    .date = day(-2)});
  records.voucher({.id = u"v1"_s,
                   .type = voucher_type::payment,
                   .amount = 6'000,
                   .date = day(-1),
                   .party = u"Ali"_s,
                   .partyType = party_type::supplier,
                   .phone = u"on-credit"_s,
                   .description = u" first part "_s});

  EXPECT_THAT(entriesOf(u"ali"_s, true), ElementsAre(Pair(u"pay-v1"_s, -6'000), Pair(u"sref-m2"_s, 500),
                                                     Pair(u"stock-m1"_s, -1'500), Pair(u"buy-bank-bought"_s, -30'000)));
  const auto ali = ledgers.directory()->supplier(u"ali"_s);
  const std::vector<PaymentEntry> entries = history.forPerson(*ali);
  // The detail joins the phone the payment was for with the description, trimmed of its outer
  // spaces.
  EXPECT_EQ(entries.front().detail, u"Samsung A15 · first part"_s);
  EXPECT_EQ(entries.back().methodLabel, u"Bank Transfer"_s);
  // Out are 6,000 + 1,500 + 30,000 = 37,500 and in is the refund of 500, which leaves 37,000.
  EXPECT_EQ(PaymentHistory::totalOut(entries) - PaymentHistory::totalIn(entries), 37'000);
}

TEST_F(PaymentHistoryTest, WhatIsOwedOnEachSoldPhone) {
  records.phone({.id = u"qist"_s, .sellDate = day(-9), .sellPrice = 30'000, .buyer = u"Ziv"_s, .qist = true});
  records.phone({.id = u"part"_s,
                 .sellDate = day(-9),
                 .sellPrice = 30'000,
                 .buyer = u"Ziv"_s,
                 .qist = true,
                 .installmentPaid = 1'000});
  // The invoice leaves 40,000 open, and phone a shows that whole amount. The qist phone is on it
  // as well but keeps its own 30,000, and does not take over the invoice's payment as a part
  // payment.
  records.invoice({.date = day(-8),
                   .customer = u"Ali"_s,
                   .total = 50'000,
                   .paid = {10'000},
                   .phones = {u"a"_s, u"b"_s, u"qist"_s}});
  // "b" came back and was sold again for cash: it owes nothing on the old invoice.
  records.reversal({.phone = u"b"_s,
                    .at = day(-7),
                    .salePrice = 20'000,
                    .settlement = settlement_kind::refund,
                    .settlementAmount = 20'000});
  records.invoice({.date = day(-8), .customer = u"Sara"_s, .total = 5'000, .phones = {u"c"_s}});

  const auto owed = history.owedByPhone();
  // The four are qist, part, a and c. Partial means that something was paid already: true for part
  // and a, false for qist and c.
  EXPECT_EQ(owed.size(), 4);
  EXPECT_EQ(owed.value(u"qist"_s).owed, 30'000);
  EXPECT_FALSE(owed.value(u"qist"_s).partial);
  EXPECT_TRUE(owed.value(u"part"_s).partial);
  EXPECT_EQ(owed.value(u"a"_s).owed, 40'000);
  EXPECT_TRUE(owed.value(u"a"_s).partial);
  EXPECT_FALSE(owed.contains(u"b"_s));
  EXPECT_FALSE(owed.value(u"c"_s).partial);
}

}  // namespace
}  // namespace kelvaro
