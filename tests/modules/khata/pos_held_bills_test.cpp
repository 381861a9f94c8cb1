/*
 * Drives PosController and PosInbox against a test shop and checks how bills are held, resumed,
 * filled from outside and saved as quotations. Held bills live as JSON text under one settings
 * key, so a second controller built on the same services reads what the first one held. Phones and
 * quotations reach a bill through the inbox: with a till open they go straight onto its bill,
 * otherwise they wait and are checked against the stock when the till takes them.
 */
#include <gmock/gmock.h>

#include "core/branches/branch_access.h"
#include "core/branches/branches.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/khata/till_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using testing::ElementsAre;
using testing::IsEmpty;

class HeldBills : public testing::Test {
protected:
  // Writes the raw text past the controller, so a test can plant a list that holdCart() would not
  // produce.
  void storeHolds(const QString& text) { shop.shop.box(boxes::settings).put(setting::posHolds.name, text); }
  // Dereferences the entry unchecked: the key must have been written before, by storeHolds() or by
  // a till.
  QString storedHolds() { return shop.shop.box(boxes::settings).get(setting::posHolds.name)->as<QString>(); }

  test::TillShop shop;
};

TEST_F(HeldBills, AHeldBillSurvivesTheTillAndComesBackWithoutWhatWasSoldMeanwhile) {
  const auto kept = shop.phone({.retail = 30'000, .wholesale = 28'000});
  const auto soldMeanwhile = shop.phone({.retail = 10'000});
  const auto cable = shop.product(u"Cable"_s, 500);
  {
    PosController& till = shop.till();
    till.holdCart();  // an empty bill holds nothing
    EXPECT_THAT(till.holds(), IsEmpty());
    // With the switch on, the kept phone goes on the bill at 28,000 instead of 30,000; the price
    // checked after the resume rests on this.
    till.setWholesale(true);
    till.toggleCart(*kept);
    till.toggleCart(*soldMeanwhile);
    till.addAccessory(*cable);
    till.setAccessoryQty(cable->clientId, u"3"_s);
    // The blanks around the name are deliberate: a hold keeps the input as typed, and the resumed
    // bill must show them again.
    till.setText(PosInput::buyerName, u" Bilal "_s);
    till.setPaymentMethod(u"bank"_s);
    till.holdCart();
    EXPECT_TRUE(till.bill().isEmpty());
    ASSERT_EQ(till.holds().size(), 1u);
  }
  // Sold straight in the box after the hold was stored. The stored hold still names both phones,
  // so it is the resume that must drop this one, leaving one of two in the cart.
  shop.shop.box(boxes::phones).update(soldMeanwhile->clientId, [](PhoneRecord& p) { p.sellDate = Clock::now(); });

  // A second controller has none of the first one's memory, so what it lists can only come from
  // the stored text.
  PosController again(shop.services);
  ASSERT_EQ(again.holds().size(), 1u);
  again.resumeHold(again.holds().front());
  ASSERT_EQ(again.bill().cart.size(), 1u);
  EXPECT_EQ(again.bill().cart[0].priceText, u"28000"_s);  // as held, with the switch now off
  EXPECT_FALSE(again.bill().wholesale);
  ASSERT_EQ(again.bill().accessories.size(), 1u);
  EXPECT_EQ(again.bill().accessories[0].qtyText, u"3"_s);
  EXPECT_EQ(again.bill().buyerName, u" Bilal "_s);
  EXPECT_EQ(again.bill().paymentMethod, u"bank"_s);
  EXPECT_THAT(again.holds(), IsEmpty());
  // Resuming uses the hold up in the store as well as in memory; otherwise the next till would
  // offer the same bill again.
  EXPECT_EQ(storedHolds(), u"[]"_s);
}

TEST_F(HeldBills, ADamagedListIsEmptyAndMissingValuesTakeTheirDefaults) {
  // Three kinds of damage: text that is no JSON, an entry whose id is a string where a number is
  // expected, and a single object in place of the list.
  for (const QString& damaged : {u"not json"_s, u"[{\"id\":\"12\"}]"_s, u"{\"id\":1}"_s}) {
    storeHolds(damaged);
    PosController till(shop.services);
    EXPECT_THAT(till.holds(), IsEmpty()) << damaged.toStdString();
  }

  const auto cable = shop.product(u"Cable"_s, 500);
  // The hold names no payment method and its line no quantity, which must come back as cash and 1.
  // The product id is a real one, so the line has something to resume to.
  storeHolds(u"[{\"id\":5,\"items\":[],\"accessories\":[{\"product_id\":\""_s + cable->clientId +
             u"\",\"price\":450}]}]"_s);
  PosController till(shop.services);
  ASSERT_EQ(till.holds().size(), 1u);
  EXPECT_EQ(till.holds()[0].paymentMethod, u"cash"_s);
  till.resumeHold(till.holds()[0]);
  ASSERT_EQ(till.bill().accessories.size(), 1u);
  EXPECT_EQ(till.bill().accessories[0].qtyText, u"1"_s);
  EXPECT_EQ(till.bill().accessories[0].priceText, u"450"_s);
}

TEST_F(HeldBills, TheInboxPutsAPhoneOnOnceAtItsRetailPrice) {
  const auto phone = shop.phone({.retail = 30'000, .wholesale = 28'000});
  const auto unpriced = shop.phone({.wholesale = 9'000});
  PosController& till = shop.till();
  // The wholesale switch is on, yet the first phone must come on at 30,000 and not at 28,000: the
  // inbox does not follow the switch.
  till.setWholesale(true);
  shop.inbox.addPhone(*phone);
  // The repeated phone adds no second line, so three calls leave two phones in the cart.
  shop.inbox.addPhone(*phone);
  shop.inbox.addPhone(*unpriced);
  ASSERT_EQ(till.bill().cart.size(), 2u);
  EXPECT_EQ(till.bill().cart[0].priceText, u"30000"_s);
  EXPECT_EQ(till.bill().cart[1].priceText, u"9000"_s);  // no retail: its own wholesale price stays
  EXPECT_THAT(shop.inbox.pending(), IsEmpty());
}

TEST_F(HeldBills, TheTillTakesFromTheInboxOnlyWhatItOffersNow) {
  const QString saddar = Branches::add(shop.shop.dovra, u"Saddar"_s)->id;
  // The till sells from the selected branch. With main selected, the phone placed at Saddar
  // further down is out of its reach.
  Branches::select(shop.shop.dovra, branch_id::main);
  const auto good = shop.phone({.retail = 30'000});
  const auto sold = shop.phone({.retail = 20'000});
  const auto removed = shop.phone({.retail = 20'000});
  const auto otherShops = shop.phone({.retail = 20'000, .shopId = u"shop2"_s});
  const auto atSaddar = shop.phone({.retail = 20'000});
  PhoneLocation::place(shop.shop.dovra, u"shop1"_s, atSaddar->clientId, saddar);
  const auto cable = shop.product(u"Cable"_s, 500);
  const auto soldOut = shop.product(u"Charger"_s, 900, 0);
  // Stored first as this shop's product, then written back under the same id with another shop's
  // id, so the shop is all that rules it out.
  Product elsewhere = *shop.product(u"Case"_s, 300);
  elsewhere.shopId = u"shop2"_s;
  shop.shop.box(boxes::products).put(elsewhere.clientId, elsewhere);
  // No till has been asked for yet, so all five phones wait in the inbox, including the two that
  // are sold or removed below.
  for (const Shared<PhoneRecord>& phone : {good, sold, removed, otherShops, atSaddar}) shop.inbox.addPhone(*phone);
  SavedQuotation quotation;
  const std::vector<SavedQuotationItem> products = {
      {.kind = u"product"_s, .id = cable->clientId, .price = 450, .qty = 2},
      {.kind = u"product"_s, .id = soldOut->clientId, .price = 900, .qty = 1},
      {.kind = u"product"_s, .id = elsewhere.clientId, .price = 300, .qty = 1},
  };
  quotation.itemsJson = SavedQuotation::encodeItems(products);
  // Loading a quotation does not push out the phones already waiting: the good one still reaches
  // the cart.
  shop.inbox.load(quotation);
  // Sold and removed after they were handed over.
  shop.shop.box(boxes::phones).update(sold->clientId, [](PhoneRecord& p) { p.sellDate = Clock::now(); });
  shop.shop.box(boxes::phones).update(removed->clientId, [](PhoneRecord& p) { p.isDeleted = true; });

  // The check happens here and not at the handing over. Of five phones only the unsold, undeleted
  // one of this shop and branch passes, and of three products only the cable.
  PosController& till = shop.till();
  ASSERT_EQ(till.bill().cart.size(), 1u);
  EXPECT_EQ(till.bill().cart[0].id(), good->clientId);
  ASSERT_EQ(till.bill().accessories.size(), 1u);
  EXPECT_EQ(till.bill().accessories[0].id(), cable->clientId);
  // What the till turned down is dropped too, so it cannot turn up on a later bill.
  EXPECT_THAT(shop.inbox.pending(), IsEmpty());
}

TEST_F(HeldBills, TheInboxIsEmptiedAtSignOutAndOnAChangeOfShop) {
  const auto phone = shop.phone({.retail = 30'000});
  auto& inbox = Services::put(std::make_unique<PosInbox>());
  AuthService& session = test::sessionOf(shop.shop);
  SavedQuotation quotation;
  quotation.customerName = u"Bilal"_s;
  const std::vector<SavedQuotationItem> lines = {{.kind = u"phone"_s, .id = phone->clientId, .qty = 1}};
  quotation.itemsJson = SavedQuotation::encodeItems(lines);

  // No till is opened in this test, so whatever is loaded stays waiting until the session changes.
  inbox.load(quotation);
  // The new session belongs to shop2. Both the lines and the buyer name must go, or one shop's
  // customer would appear on another's bill.
  session.saveSession({.token = u"token-owner"_s, .userId = u"owner"_s, .shopId = u"shop2"_s, .role = u"owner"_s});
  EXPECT_THAT(inbox.pending(), IsEmpty());
  EXPECT_EQ(inbox.pendingBuyerName(), std::nullopt);

  inbox.addPhone(*phone);
  session.clearSession();
  EXPECT_THAT(inbox.pending(), IsEmpty());

  shop.signIn(u"owner"_s, u"owner"_s);
  inbox.addPhone(*phone);
  shop.signIn(u"owner"_s, u"owner"_s);  // the same shop again: what waits stays
  EXPECT_EQ(inbox.pending().size(), 1u);
}

TEST_F(HeldBills, AQuotationLoadedFillsOnlyTheEmptyBuyerInputs) {
  const auto phone = shop.phone({.retail = 30'000});
  const auto cable = shop.product(u"Cable"_s, 500);
  SavedQuotation quotation;
  quotation.customerName = u"Bilal"_s;
  quotation.customerPhone = u"0300-1234567"_s;
  // The discount line names no stock record and is counted neither in the cart nor among the
  // accessories below.
  const std::vector<SavedQuotationItem> items = {
      {.kind = u"phone"_s, .id = phone->clientId, .price = 29'000, .qty = 1},
      {.kind = u"product"_s, .id = cable->clientId, .price = 450, .qty = 2},
      {.kind = u"adjust"_s, .model = u"Discount"_s, .price = -500, .qty = 1},
  };
  quotation.itemsJson = SavedQuotation::encodeItems(items);

  PosController& till = shop.till();
  // Typed before the quotation arrives, so Asad stays and Bilal is passed over, while the phone
  // number, still empty, is filled in.
  till.setText(PosInput::buyerName, u"Asad"_s);
  shop.inbox.load(quotation);
  ASSERT_EQ(till.bill().cart.size(), 1u);
  // The quoted 29,000 holds, not the phone's retail price of 30,000.
  EXPECT_EQ(till.bill().cart[0].priceText, u"29000"_s);
  ASSERT_EQ(till.bill().accessories.size(), 1u);
  EXPECT_EQ(till.bill().accessories[0].qtyText, u"2"_s);
  EXPECT_EQ(till.bill().buyerName, u"Asad"_s);
  EXPECT_EQ(till.bill().buyerPhone, u"0300-1234567"_s);
  // The unused name is not kept back, where it could fill the next bill.
  EXPECT_EQ(shop.inbox.pendingBuyerName(), std::nullopt);
}

TEST_F(HeldBills, ABillSavedAsAQuotationAddsUpToItsTotal) {
  const auto phone = shop.phone({.retail = 50'000});
  PosController& till = shop.till();
  EXPECT_EQ(till.quotationProblem(), u"Add something to the bill first."_s);
  till.toggleCart(*phone);
  till.setDiscountType(discount_type::percentage);
  // Ten percent of 50,000 is 5,000, which leaves a total of 45,000.
  till.setText(PosInput::discountValue, u"10"_s);

  const auto saved = till.saveAsQuotation();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->total, 45'000);
  const auto lines = saved->items();
  // The phone stays at its full price and the discount becomes a line of its own: 50,000 - 5,000
  // gives the stored total, so the lines can be added up again later.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].price, 50'000);
  EXPECT_EQ(lines[1].model, u"Discount"_s);
  EXPECT_EQ(lines[1].price, -5'000);
  EXPECT_TRUE(till.bill().isEmpty());
}

}  // namespace
}  // namespace kelvaro
