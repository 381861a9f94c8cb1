/*
 * Checks how a shop's phones, vouchers, invoices, movements, repairs and contacts become a
 * directory of customers and suppliers, and how that directory is kept up to date. Tests write
 * records to the store and then ask the notifier for the directory, which it hands out unchanged
 * until something relevant changes. Some changes are filed into a new copy and others cause a full
 * build; a build counter tells the two apart. Whichever way it was made, the result must equal a
 * directory built afresh from the same store, and one handed out earlier must not change.
 */
#include "modules/ledger/ledger_directory.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

#include "modules/ledger/ledger_directory_notifier.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;

// Dates are counted from the fixture's start time, so a negative number lies in the past.
DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class LedgerDirectoryTest : public testing::Test {
protected:
  std::shared_ptr<const LedgerDirectory> directory() { return ledgers.directory(); }
  std::vector<QString> keysOf(const std::vector<LedgerPerson>& people) {
    std::vector<QString> keys;
    for (const LedgerPerson& person : people) keys.push_back(person.key());
    return keys;
  }

  /// Every person of `book` is the one a fresh build puts in that place, with the same records and figures.
  void expectAsBuilt(const LedgerDirectory& book, const char* what) {
    // Goes straight to the store, past the notifier, so the comparison cannot inherit a mistake
    // made while filing a change.
    const LedgerDirectory built = LedgerDirectory::build(ledgerSourcesOf(shop.dovra, test::testShopId));
    // Both sides run through the same checks by way of a pointer to the accessor.
    for (const auto side : {&LedgerDirectory::customers, &LedgerDirectory::suppliers}) {
      const std::vector<LedgerPerson>& people = (book.*side)();
      const std::vector<LedgerPerson>& expected = (built.*side)();
      // This has to be an assertion that stops the function: the loop below uses one index for
      // both lists, which is valid only if they have the same length and order.
      ASSERT_EQ(keysOf(people), keysOf(expected)) << what;
      for (size_t i = 0; i < expected.size(); ++i) {
        const LedgerPersonRecords& own = people[i].records();
        const LedgerPersonRecords& fresh = expected[i].records();
        EXPECT_EQ(people[i].name(), expected[i].name()) << what;
        EXPECT_EQ(people[i].phone(), expected[i].phone()) << what;
        EXPECT_EQ(own.phones, fresh.phones) << what;
        EXPECT_EQ(own.payments, fresh.payments) << what;
        EXPECT_EQ(own.collections, fresh.collections) << what;
        EXPECT_EQ(own.customerPayments, fresh.customerPayments) << what;
        EXPECT_EQ(people[i].totalAmount(), expected[i].totalAmount()) << what;
        EXPECT_EQ(people[i].outstanding(), expected[i].outstanding()) << what;
        EXPECT_EQ(people[i].advance(), expected[i].advance()) << what;
        EXPECT_EQ(people[i].allocation(), expected[i].allocation()) << what;
        EXPECT_EQ(people[i].unpaidPurchases(), expected[i].unpaidPurchases()) << what;
        EXPECT_EQ(people[i].activePlans(), expected[i].activePlans()) << what;
        EXPECT_EQ(people[i].lastActivity(), expected[i].lastActivity()) << what;
        EXPECT_EQ(own.contactClientId, fresh.contactClientId) << what;
        EXPECT_EQ(own.address, fresh.address) << what;
        // The lookup by key must lead to the very person in this list, not to a copy or to a
        // neighbour whose place has shifted. Either side may match, because a customer and a
        // supplier can have the same key.
        EXPECT_TRUE(book.supplier(expected[i].key()) == &people[i] || book.customer(expected[i].key()) == &people[i])
            << what;
      }
    }
  }

  // The notifier is built from the shop and the shop id, so it is declared after both. The id is
  // observable, which lets a test switch shops under a living notifier.
  ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
};

TEST_F(LedgerDirectoryTest, ASellerIsOneSupplierByPhoneOrName) {
  // Without a number a seller is known by name, with case and outer spaces ignored, so "Ziv" and
  // "ZIV " share the key "ziv". With a number the trimmed number is the key.
  const auto first = records.phone({.buyPrice = 5'000, .seller = u"Ziv"_s});
  records.phone({.buyPrice = 6'000, .seller = u"Ziv"_s});
  records.phone({.buyPrice = 7'000, .seller = u"ZIV "_s});
  records.phone({.buyPrice = 1'000, .seller = u"Ali"_s, .sellerPhone = u" 0321 5550000"_s});
  // A purchase under another number finds Ziv by name; one from nobody known makes a supplier of its number.
  records.movement({.kind = movement_kind::purchase,
                    .quantity = 1,
                    .unitPrice = 100,
                    .party = u"ziv"_s,
                    .partyPhone = u"0300 7777777"_s});
  records.movement({.kind = movement_kind::purchase,
                    .quantity = 1,
                    .unitPrice = 100,
                    .party = u"Bilal"_s,
                    .partyPhone = u"0333 1111111"_s});

  const auto book = directory();
  EXPECT_THAT(keysOf(book->suppliers()), ElementsAre(u"ziv"_s, u"0321 5550000"_s, u"0333 1111111"_s));
  const LedgerPerson* ziv = book->supplier(u"ziv"_s);
  EXPECT_EQ(ziv->name(), u"Ziv"_s);
  EXPECT_EQ(ziv->records().phones.front(), first);
  // The three phones and the purchase found by name: 5,000 + 6,000 + 7,000 + 100.
  EXPECT_EQ(ziv->totalAmount(), 18'100);
  EXPECT_EQ(book->supplier(u"0333 1111111"_s)->name(), u"Bilal"_s);
}

TEST_F(LedgerDirectoryTest, APartyFoundByNameAloneIsTheFirstSupplierOfThatName) {
  records.phone({.buyPrice = 5'000, .seller = u"Ziv"_s, .sellerPhone = u"0300 1"_s});
  records.phone({.buyPrice = 6'000, .seller = u"ziv"_s, .sellerPhone = u"0300 2"_s});
  records.phone({.buyPrice = 7'000, .seller = u"Ziv"_s, .sellerPhone = u"0300 3"_s});
  // No supplier has the number 0300 9, so the name decides. Three suppliers are called Ziv, and
  // the purchase goes to the one from the first phone.
  records.movement({.kind = movement_kind::purchase,
                    .quantity = 1,
                    .unitPrice = 100,
                    .party = u"ZIV "_s,
                    .partyPhone = u"0300 9"_s});

  const auto book = directory();
  EXPECT_EQ(book->supplier(u"0300 1"_s)->records().stockPurchases.size(), 1u);
  EXPECT_TRUE(book->supplier(u"0300 3"_s)->records().stockPurchases.empty());
  // Since the name was found, the unknown number must not make a supplier of its own.
  EXPECT_EQ(book->supplier(u"0300 9"_s), nullptr);
}

TEST_F(LedgerDirectoryTest, CustomersComeFromSalesReturnsRepairsInvoicesAndContacts) {
  const auto returned = records.phone({.sellPrice = 9'000, .buyer = u"Old buyer"_s, .returned = true});
  // The phone has come back twice. The reversal of day -1 is the later one, so the phone is listed
  // under Sara and not under the buyer still written on the phone.
  records.reversal({.phone = returned->clientId, .at = day(-3), .buyer = u"Old buyer"_s});
  records.reversal({.phone = returned->clientId, .at = day(-1), .buyer = u"Sara"_s});
  RepairTicket ticket;
  ticket.clientId = u"t1"_s;
  ticket.shopId = test::testShopId;
  ticket.customerKey = u"0345 9999999"_s;
  ticket.customerName = u"Hina"_s;
  ticket.customerPhone = u"0345 9999999"_s;
  records.put(boxes::repairTickets, ticket);
  records.invoice({.customer = u"Walk in"_s, .total = 500});
  records.invoice({.total = 700});  // nobody named: no ledger
  ContactEntry contact;
  contact.clientId = u"c1"_s;
  contact.shopId = test::testShopId;
  // The type of a contact decides its side, so this one becomes a supplier although nothing was
  // ever bought from them.
  contact.type = u"supplier"_s;
  contact.name = u"Gulberg Traders"_s;
  contact.address = u"Hall Road"_s;
  records.put(boxes::contacts, contact);

  const auto book = directory();
  EXPECT_THAT(book->customer(u"sara"_s)->records().phones, ElementsAre(returned));  // by the last reversal
  // The old buyer remains a customer, just without this phone.
  EXPECT_THAT(book->customer(u"old buyer"_s)->records().phones, testing::IsEmpty());
  EXPECT_EQ(book->customer(u"0345 9999999"_s)->records().repairs.size(), 1u);
  EXPECT_EQ(book->customer(u"walk in"_s)->records().invoices.size(), 1u);
  // Sara, the old buyer, Hina and the walk-in; the invoice without a name adds nobody.
  EXPECT_EQ(book->customers().size(), 4u);
  EXPECT_EQ(book->supplier(u"gulberg traders"_s)->records().address, u"Hall Road"_s);
}

TEST_F(LedgerDirectoryTest, TheCashBooksOwnPurchaseVouchersAndRefundsPayNoSupplier) {
  const auto phone = records.phone({.buyPrice = 20'000, .seller = u"Ali"_s, .credit = 20'000});
  // The credit purchase leaves 20,000 owed to Ali. If this voucher counted as a payment, the whole
  // debt would vanish, so vouchers with such an id are kept out.
  records.voucher({.id = u"cb:purchase:"_s + phone->clientId + u":20000:cash"_s,
                   .type = voucher_type::payment,
                   .amount = 20'000,
                   .party = u"Ali"_s,
                   .partyType = party_type::supplier,
                   .phone = phone->clientId});
  records.voucher({.id = u"cb:accbuy:m1:4000:cash"_s,
                   .type = voucher_type::payment,
                   .amount = 4'000,
                   .party = u"Ali"_s,
                   .partyType = party_type::supplier});
  // The refund names Ziv but carries the phone bought from Ali. It must not reach Ali through the
  // phone either.
  records.voucher({.id = u"cb:refund:r1:5000:cash"_s,
                   .type = voucher_type::payment,
                   .amount = 5'000,
                   .party = u"Ziv"_s,
                   .phone = phone->clientId});
  records.supplierPayment(3'000, u"Ali"_s, phone->clientId);
  records.supplierPayment(9'000, u"Ali"_s, std::nullopt, day(0));
  records.voucher({.type = voucher_type::payment,
                   .amount = 1'000,
                   .party = u"Ali"_s,
                   .partyType = party_type::supplier,
                   .deleted = true});

  const LedgerPerson* ali = directory()->supplier(u"ali"_s);
  EXPECT_EQ(ali->records().payments.size(), 2u);
  // Of the 20,000 owed, the two real payments take off 3,000 and 9,000. The deleted 1,000 does not
  // count.
  EXPECT_EQ(ali->outstanding(), 8'000);
}

TEST_F(LedgerDirectoryTest, AnotherShopsRecordsStayOut) {
  records.phone({.seller = u"Ali"_s, .shopId = u"shop-2"_s});
  records.phone({.sellDate = day(0), .sellPrice = 1'000, .buyer = u"Ziv"_s, .shopId = u"shop-2"_s});
  records.phone({.seller = u"Ali"_s, .deleted = true});
  // A cancelled invoice does not make its customer known, just as a deleted phone does not make
  // its seller known.
  records.invoice({.customer = u"Ziv"_s, .total = 1'000, .cancelled = true});
  EXPECT_TRUE(directory()->suppliers().empty());
  EXPECT_TRUE(directory()->customers().empty());

  // An empty shop id stands for no filter by shop. The two phones of shop-2 now bring in Ali and
  // Ziv, while the deleted phone and the cancelled invoice still stay out.
  shopId.set(u""_s);
  EXPECT_EQ(directory()->suppliers().size(), 1u);
  EXPECT_EQ(directory()->customers().size(), 1u);
}

TEST_F(LedgerDirectoryTest, WhoAPartyIs) {
  // Ali is a supplier under one number and a customer under another, so the name alone is
  // ambiguous and the first argument settles it: true prefers the customer, false the supplier.
  records.phone({.seller = u"Ali"_s, .sellerPhone = u"0321 1"_s});
  records.phone({.sellDate = day(0), .sellPrice = 1'000, .buyer = u"Ali"_s, .buyerPhone = u"0321 2"_s});
  records.phone({.sellDate = day(0), .sellPrice = 1'000, .buyer = u"Ziv"_s});
  const auto book = directory();

  EXPECT_EQ(book->partyTypeFor(true, u"ALI"_s, u"0321 1"_s), u"supplier"_s);  // the phone decides
  EXPECT_EQ(book->partyTypeFor(true, u"ali"_s, std::nullopt), u"customer"_s);
  EXPECT_EQ(book->partyTypeFor(false, u"ali"_s, std::nullopt), u"supplier"_s);
  EXPECT_EQ(book->partyTypeFor(false, u" ziv"_s, u"0300 9"_s), u"customer"_s);  // Ziv has no phone: the name
  // A blank name and a number of spaces identify nobody, so there is no type to give.
  EXPECT_EQ(book->partyTypeFor(true, u""_s, u" "_s), std::nullopt);

  EXPECT_EQ(book->uniquePhoneFor(u"ali"_s), std::nullopt);  // two numbers
  records.phone({.sellDate = day(0), .sellPrice = 1'000, .buyer = u"Sara"_s, .buyerPhone = u"0345 3"_s});
  // A new directory is asked for here, because `book` was handed out before Sara's sale and does
  // not know her.
  EXPECT_EQ(directory()->uniquePhoneFor(u"SARA"_s), u"0345 3"_s);
}

TEST_F(LedgerDirectoryTest, SuppliersMatchingASearchAreTheFirstEightByTotal) {
  // Totals run from 1,000 to 10,000 in the order the sellers are added, so the largest is the last
  // one stored. A result in storage order would put Seller 1 first.
  for (int i = 1; i <= 10; ++i) {
    records.phone({.buyPrice = i * 1'000,
                   .seller = u"Seller "_s + QString::number(i),
                   .sellerPhone = u"0300 00"_s + QString::number(i)});
  }
  const auto book = directory();
  // A search of spaces counts as no search: it matches all ten, and the list is cut to eight.
  const auto all = book->suppliersMatching(u"  "_s);
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all.front()->name(), u"Seller 10"_s);
  EXPECT_EQ(book->suppliersMatching(u"SELLER 1"_s).size(), 2u);  // 1 and 10
  // The numbers end in 001 to 0010, so "0300 007" is found in Seller 7's alone.
  EXPECT_EQ(book->suppliersMatching(u"0300 007"_s).size(), 1u);
}

TEST_F(LedgerDirectoryTest, AgingListsWhatIsStillOwed) {
  const auto old = records.invoice({.date = day(-40), .customer = u"Ziv"_s, .total = 3'000});
  records.invoice({.date = day(-10), .customer = u"Ziv"_s, .total = 2'000});
  // The collection names no invoice, so it pays the oldest first: 3,000 clears the one of day -40
  // and the remaining 1,000 goes to the next. That leaves 2,000 - 1,000 = 1,000, dated day -10.
  records.collection(4'000, u"Ziv"_s);
  records.movement({.kind = movement_kind::purchase,
                    .quantity = 3,
                    .unitPrice = 1'000,
                    .credit = 3'000,
                    .party = u"Ali"_s,
                    .date = day(-20)});
  // Goods sent back have a negative quantity but a positive credit, which reduces the debt for
  // stock from 3,000 to 2,000.
  records.movement({.kind = movement_kind::returnOut,
                    .quantity = -1,
                    .unitPrice = 1'000,
                    .credit = 1'000,
                    .party = u"Ali"_s,
                    .date = day(-5)});

  const auto book = directory();
  const std::vector<AgingDebt> invoices = invoiceDebtsOf(book->customers());
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(invoices[0].date, day(-10));
  EXPECT_EQ(invoices[0].amount, 1'000);
  EXPECT_NE(invoices[0].date, old->date);
  const std::vector<AgingDebt> stock = stockDebtsOf(book->suppliers());
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(stock[0].amount, 2'000);
  EXPECT_EQ(stock[0].name, u"Ali"_s);
}

TEST_F(LedgerDirectoryTest, TheDirectoryIsBuiltAgainOnlyAfterAChange) {
  records.phone({.seller = u"Ali"_s});
  int told = 0;
  const Connection listening = ledgers.changed().connect([&] { ++told; });
  const auto first = directory();
  // The same object is returned, not merely an equal one, as nothing was written in between.
  EXPECT_EQ(directory(), first);

  records.phone({.seller = u"Ziv"_s});
  records.supplierPayment(100, u"Ziv"_s);
  // The news of a change arrives through the event loop, which is why events are processed before
  // counting. Two writes are told as one change, and the second pass shows that no further notice
  // was waiting.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(told, 1);
  const auto second = directory();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->suppliers().size(), 2u);
  EXPECT_EQ(first->suppliers().size(), 1u);  // what was handed out stays as it was
}

// A voucher that concerns no party leaves the directory as it is; a payment to a supplier known from a phone is
// filed into it; any other that concerns a party, or one filed before and changed since, has it built again. Every
// directory handed out is the one a fresh build would make.
TEST_F(LedgerDirectoryTest, OnlyVouchersThatConcernAPartyBuildTheDirectoryAgain) {
  const auto aliPhone = records.phone({.seller = u"Ali"_s});
  records.collection(500, u"Sara"_s);
  const auto first = directory();
  const int builds = ledgers.builds();

  // Four reasons for a voucher to concern no party: a name without a party type, a party of type
  // other, a deleted voucher and one of another shop. Sara is already a customer here, so the
  // deleted one would show if it were filed.
  records.voucher({.amount = 1'250, .party = u"Walk-in customer"_s, .partyType = std::nullopt});
  records.voucher({.type = voucher_type::payment, .amount = 9'000, .partyType = party_type::other});
  records.voucher({.amount = 300, .party = u"Sara"_s, .deleted = true});
  records.voucher({.amount = 700, .party = u"Nadia"_s, .shopId = u"shop-2"_s});
  EXPECT_EQ(directory(), first);
  EXPECT_EQ(ledgers.builds(), builds);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool built;
  };
  // The first case stores its voucher here and the last one overwrites it by id, so the cases must
  // run in the order listed.
  Shared<Voucher> sara;
  const Case cases[] = {
      {"a receipt from a customer", [&] { sara = records.collection(2'000, u"Sara"_s); }, true},
      {"a payment to a supplier", [&] { records.supplierPayment(1'000, u"Ali"_s); }, false},
      {"a payment for a phone, which goes to its seller",
       [&] {
         // No party is named, so the payment can reach Ali only through the phone he sold.
         records.voucher(
             {.type = voucher_type::payment, .amount = 50, .partyType = std::nullopt, .phone = aliPhone->clientId});
       },
       false},
      {"a filed voucher that now names no one",
       [&] { records.voucher({.id = sara->clientId, .amount = 2'000, .party = u"Sara"_s, .partyType = std::nullopt}); },
       true},
  };
  for (const Case& change : cases) {
    const auto before = directory();
    const int built = ledgers.builds();
    change.change();
    const auto after = directory();
    // Filing a payment also yields a new directory object; the build count alone tells whether it
    // was filed or built.
    EXPECT_NE(after, before) << change.what;
    EXPECT_EQ(ledgers.builds(), built + (change.built ? 1 : 0)) << change.what;
    expectAsBuilt(*after, change.what);
  }
  // Of Sara's two receipts the 500 remains. The one of 2,000 left her when it was saved again
  // without a party type.
  EXPECT_EQ(directory()->customer(u"sara"_s)->records().collections.size(), 1u);
}

// A payment filed into the directory lands where a build puts it: among the payments of its phone in key order,
// after those of the seller's earlier phones, or last among those without a phone. Where the supplier was not made
// from a phone, or is not known, or the phone is gone, the directory is built again.
TEST_F(LedgerDirectoryTest, APaymentFiledIntoTheDirectoryIsWhereABuildPutsIt) {
  // Ziv is owed 6,000 for one phone and 9,000 for the next, so payments have two phones to be
  // ordered by. Ali is known by number, and Sana below only from a purchase of stock.
  const auto early = records.phone({.id = u"phone-1"_s, .buyPrice = 8'000, .seller = u"Ziv"_s, .credit = 6'000});
  const auto late = records.phone({.id = u"phone-2"_s, .buyPrice = 9'000, .seller = u"Ziv"_s, .credit = 9'000});
  records.phone({.id = u"phone-3"_s, .buyPrice = 7'000, .seller = u"Ali"_s, .sellerPhone = u"0321 5550000"_s});
  const auto gone = records.phone({.id = u"phone-4"_s, .seller = u"Ziv"_s, .credit = 1'000, .deleted = true});
  records.movement({.kind = movement_kind::purchase, .quantity = 1, .unitCost = 4'000, .party = u"Sana"_s});
  const auto payment = [&](QString id, Rupees amount, OptionalText party, OptionalText phone,
                           OptionalText partyPhone = std::nullopt) {
    // The arguments are copied into the returned function, because it runs long after this call
    // has ended. Where a payment is wanted at once, the function is called on the spot.
    return [=, this] {
      records.voucher({.id = id,
                       .type = voucher_type::payment,
                       .amount = amount,
                       .party = party,
                       .partyPhone = partyPhone,
                       .partyType = party_type::supplier,
                       .phone = phone});
    };
  };
  payment(u"v-5"_s, 2'000, u"Ziv"_s, late->clientId)();
  payment(u"v-8"_s, 500, u"Ziv"_s, std::nullopt)();
  // Builds the directory into which the cases file. Without it the first case would be counted as
  // a build.
  directory();

  struct Case {
    const char* what;
    std::function<void()> change;
    bool built;
  };
  // Each case adds to what the ones before it left. The ids are chosen to sort against the order
  // of arrival: v-3 goes before v-5 of the same phone, v-9 before both because its phone is
  // earlier, and v-7 before v-8 among those without a phone. Payment v-6 exceeds Ziv's debt of
  // 15,000 and is still filed. A number written without its space does not match the stored one,
  // so v-1 causes a build and v-2 does not.
  const Case cases[] = {
      {"before the payment of the same phone", payment(u"v-3"_s, 1'000, u"Ziv"_s, late->clientId), false},
      {"for an earlier phone of the seller", payment(u"v-9"_s, 6'000, u"Ziv"_s, early->clientId), false},
      {"without a phone, before another", payment(u"v-7"_s, 300, u"ZIV "_s, std::nullopt), false},
      {"without a phone, by the supplier's number", payment(u"v-1"_s, 700, u"A."_s, std::nullopt, u"03215550000"_s),
       true},
      {"by the supplier's number as stored", payment(u"v-2"_s, 700, u"A."_s, std::nullopt, u"0321 5550000"_s), false},
      {"more than the supplier is owed", payment(u"v-6"_s, 40'000, u"Ziv"_s, late->clientId), false},
      {"to a supplier known from a purchase of stock", payment(u"v-4"_s, 1'000, u"Sana"_s, std::nullopt), true},
      {"to a supplier not known", payment(u"v-10"_s, 1'000, u"Nadia"_s, std::nullopt), true},
      {"for a deleted phone", payment(u"v-11"_s, 1'000, u"Ziv"_s, gone->clientId), true},
  };
  for (const Case& change : cases) {
    const int built = ledgers.builds();
    change.change();
    const auto after = directory();
    EXPECT_EQ(ledgers.builds(), built + (change.built ? 1 : 0)) << change.what;
    expectAsBuilt(*after, change.what);
  }
  // Two at once, and the payment changed again after it was filed.
  payment(u"v-12"_s, 100, u"Ziv"_s, early->clientId)();
  // Nothing asks for the directory between these two payments, so both have to be filed in one
  // step.
  payment(u"v-13"_s, 100, u"Ali"_s, std::nullopt, u"0321 5550000"_s)();
  const int built = ledgers.builds();
  expectAsBuilt(*directory(), "two payments");
  EXPECT_EQ(ledgers.builds(), built);
  // The same id with another amount replaces a payment that was already filed. That is not an
  // addition, so a build is expected.
  payment(u"v-12"_s, 900, u"Ziv"_s, early->clientId)();
  expectAsBuilt(*directory(), "a payment changed after it was filed");
  EXPECT_EQ(ledgers.builds(), built + 1);
}

// A phone changed in place, as a sale changes it, is put where a build puts it: among its buyer's and its seller's
// phones in key order, the buyer made by it when it is their first record. A phone that changes seller, goes, comes
// new, or is returned, and a buyer's only record taken from them, have the directory built again.
TEST_F(LedgerDirectoryTest, APhoneChangedInPlaceIsWhereABuildPutsIt) {
  using Phone = test::ShopRecords::PhoneSpec;
  // Takes the phone by value and returns it sold at day 1 for 2,000 more than it cost, so the
  // unsold phones below remain usable as starting points.
  const auto sold = [](Phone phone, OptionalText buyer, OptionalText buyerPhone = std::nullopt) {
    phone.sellDate = day(1);
    phone.sellPrice = phone.buyPrice + 2'000;
    phone.buyer = std::move(buyer);
    phone.buyerPhone = std::move(buyerPhone);
    return phone;
  };
  const Phone first{.id = u"phone-1"_s, .buyPrice = 8'000, .seller = u"Ziv"_s, .credit = 6'000};
  const Phone second{.id = u"phone-2"_s, .buyPrice = 9'000, .seller = u"Ali"_s, .sellerPhone = u"0321 5550000"_s};
  const Phone third{.id = u"phone-3"_s, .buyPrice = 7'000, .seller = u"Ziv"_s};
  const Phone fourth{.id = u"phone-4"_s, .buyPrice = 5'000};
  const Phone elsewhere{.id = u"phone-5"_s, .seller = u"Ziv"_s, .shopId = u"shop-2"_s};
  const Phone sixth{.id = u"phone-6"_s, .seller = u"Ali"_s};
  for (const Phone& phone : {first, second, third, fourth, elsewhere}) records.phone(phone);
  // Bilal is first known from the latest phone, and Sara in the next line from an invoice alone.
  // Selling them an earlier phone has to move them forward among the customers.
  records.phone(sold(sixth, u"Bilal"_s));
  records.invoice({.customer = u"Sara"_s, .total = 500, .paid = {200}});
  records.supplierPayment(1'000, u"Ziv"_s);
  directory();

  struct Case {
    const char* what;
    Phone phone;
    bool built;
  };
  // Price and credit change after the sale to Sara, so one write must correct the seller's debt as
  // well as the buyer's records.
  Phone dearer = second;
  dearer.buyPrice = 30'000;
  dearer.credit = 30'000;
  Phone onQist = sold(first, u"BILAL"_s);
  onQist.qist = true;
  onQist.sellDate = day(5);
  // The order matters, since each case starts from the phones as the last one left them. Phone-6
  // can leave Bilal without a build because he was sold phone-1 just before. Later phone-4 leaves
  // Nadia, who has nothing else, and that does need a build. Hina is recognised by her number, so
  // a new spelling of her name does not make a second customer.
  const Case cases[] = {
      {"sold to a new buyer", sold(third, u"Hina"_s, u"0300 1234567"_s), false},
      {"sold to a buyer known only from a later invoice", sold(second, u" sara"_s), false},
      {"sold to the buyer of a later phone", sold(first, u"BILAL"_s), false},
      {"sold to another buyer, leaving one who keeps an earlier record", sold(sixth, u"Hina"_s, u"0300 1234567"_s),
       false},
      {"its first buyer's name written again", sold(third, u"Hina Khan"_s, u" 0300 1234567 "_s), false},
      {"sold again on qist, later than anything else", onQist, false},
      {"that sale put back to its day", sold(first, u"BILAL"_s), false},
      {"bought for more on credit", sold(dearer, u" sara"_s), false},
      {"a phone of no seller, sold", sold(fourth, u"Nadia"_s), false},
      {"a phone of another shop", sold(elsewhere, u"Hina"_s), false},
      {"its buyer's only record taken from them", sold(fourth, u"Bilal"_s), true},
      {"bought from another seller", {.id = u"phone-1"_s, .buyPrice = 8'000, .seller = u"Ali"_s}, true},
      {"returned", {.id = u"phone-4"_s, .buyPrice = 5'000, .returned = true}, true},
      {"deleted", {.id = u"phone-2"_s, .seller = u"Ali"_s, .deleted = true}, true},
      {"new", sold(Phone{.id = u"phone-0"_s, .seller = u"Ziv"_s}, u"Hina"_s), true},
  };
  for (const Case& change : cases) {
    const int built = ledgers.builds();
    records.phone(change.phone);
    // The directory has to be asked for before the count is compared, as the request brings it up
    // to date.
    expectAsBuilt(*directory(), change.what);
    EXPECT_EQ(ledgers.builds(), built + (change.built ? 1 : 0)) << change.what;
  }
  // Two at once, then a payment for one of them; a directory handed out before stays as it was.
  const auto held = directory();
  // Keys and phones are copied out now, so that a change made to shared data would show up against
  // `held` afterwards.
  const std::vector<QString> heldKeys = keysOf(held->customers());
  const Records<PhoneRecord> hinasPhones = held->customer(u"0300 1234567"_s)->records().phones;
  const int built = ledgers.builds();
  // Hina still has phone-3 when phone-6 goes back to Bilal, so no customer disappears and filing
  // is enough.
  records.phone(sold(sixth, u"Bilal"_s));
  records.phone(sold({.id = u"phone-1"_s, .buyPrice = 8'000, .seller = u"Ali"_s}, u"Nadia"_s));
  // The payment names no party and finds its way through phone-1, whose seller is now Ali and no
  // longer Ziv.
  records.voucher({.type = voucher_type::payment, .amount = 500, .partyType = std::nullopt, .phone = u"phone-1"_s});
  expectAsBuilt(*directory(), "two phones and a payment");
  EXPECT_EQ(ledgers.builds(), built);
  EXPECT_EQ(keysOf(held->customers()), heldKeys);
  EXPECT_EQ(held->customer(u"0300 1234567"_s)->records().phones, hinasPhones);
}

// A customer's contact added is filed where a build puts it: a customer of their own among those of no business in
// the order of the contacts, or the contact of a customer known from a sale. A supplier's contact, or a second
// contact of one customer, has the directory built again; so has a contact changed.
TEST_F(LedgerDirectoryTest, AContactAddedIsWhereABuildPutsIt) {
  // Makes Sara a customer by a sale, so that one of the contacts below meets a person who already
  // exists.
  records.phone({.id = u"phone-1"_s, .seller = u"Ziv"_s, .sellDate = day(1), .sellPrice = 12'000, .buyer = u"Sara"_s});
  const auto contact = [&](QString id, QString name, QString type = party_type::customer, bool deleted = false) {
    // The values are copied for the same reason as with payments: the cases run after this call
    // has returned.
    return [=, this] {
      ContactEntry entry;
      entry.clientId = id;
      entry.shopId = test::testShopId;
      entry.type = type;
      entry.name = name;
      // The id is part of the address, so a contact filed under the wrong customer differs from
      // the fresh build.
      entry.address = u"Hall Road "_s + id;
      entry.isDeleted = deleted;
      records.put(boxes::contacts, entry);
    };
  };
  // Contacts c-2 and c-5 leave gaps before, between and after them for the cases to fill.
  contact(u"c-2"_s, u"Bilal"_s)();
  contact(u"c-5"_s, u"Hina"_s)();
  directory();

  struct Case {
    const char* what;
    std::function<void()> change;
    bool built;
  };
  // Contact c-4 must find its place after c-3, which was itself filed and not built. The deleted
  // c-7 adds nobody and costs no build. "BILAL" is the customer of c-2 again, and the last case
  // rewrites c-3 under a new name; both need a build.
  const Case cases[] = {
      {"a new customer between two", contact(u"c-3"_s, u"Nadia"_s), false},
      {"a new customer before them all", contact(u"c-1"_s, u"Omar"_s), false},
      {"a new customer after one filed", contact(u"c-4"_s, u"Asad"_s), false},
      {"a customer known from a sale", contact(u"c-6"_s, u" sara "_s), false},
      {"a deleted one", contact(u"c-7"_s, u"Imran"_s, party_type::customer, true), false},
      {"a second contact of one customer", contact(u"c-8"_s, u"BILAL"_s), true},
      {"a supplier's", contact(u"c-9"_s, u"Ziv"_s, party_type::supplier), true},
      {"one changed", contact(u"c-3"_s, u"Nadia Khan"_s), true},
  };
  for (const Case& change : cases) {
    const int built = ledgers.builds();
    change.change();
    expectAsBuilt(*directory(), change.what);
    EXPECT_EQ(ledgers.builds(), built + (change.built ? 1 : 0)) << change.what;
  }
  // Two at once, with a phone sold; a directory handed out before stays as it was.
  const auto held = directory();
  const size_t heldCustomers = held->customers().size();
  const int built = ledgers.builds();
  // As text, c-0 sorts before the contacts present and c-99 after them, so both ends of the list
  // are tried in one step.
  contact(u"c-0"_s, u"Zara"_s)();
  contact(u"c-99"_s, u"Yasir"_s)();
  // Phone-1 keeps its seller and its buyer and changes only the day and price of its sale, which
  // can be filed together with the contacts.
  records.phone({.id = u"phone-1"_s, .seller = u"Ziv"_s, .sellDate = day(2), .sellPrice = 13'000, .buyer = u"Sara"_s});
  expectAsBuilt(*directory(), "two contacts and a phone");
  EXPECT_EQ(ledgers.builds(), built);
  // Two customers have joined since, but the directory handed out earlier must not have grown.
  EXPECT_EQ(held->customers().size(), heldCustomers);
}

}  // namespace
}  // namespace kelvaro
