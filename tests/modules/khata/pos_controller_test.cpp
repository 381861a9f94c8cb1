/*
 * Drives a till controller through a test shop and checks what it offers, what lands on the bill
 * and what the bill works out to. Tests first put phones or products into the shop, then call the
 * till, and read the result back from the till's getters or from bill(). Several change the shop's
 * boxes, branch or session directly while the till is live, so its answers must follow the data
 * without a refresh call. Scans and toggles change the bill as a side effect, which makes the
 * order of calls within a test matter.
 */
#include "modules/khata/pos_controller.h"

#include <gmock/gmock.h>

#include "core/branches/branch_access.h"
#include "core/branches/branches.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/till_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using test::TillPhone;
using testing::ElementsAre;

// GoogleTest builds a new fixture for each test, so no bill or stock carries over. The shop must
// stay declared before the reference, which is initialised from it.
class Till : public testing::Test {
protected:
  test::TillShop shop;
  PosController& till = shop.till();
};

TEST_F(Till, TheGridPagesThroughThePhonesInStockNewestFirst) {
  // Each phone is bought a day earlier than the one before, so the first one added is the newest
  // and must head the grid.
  for (int i = 0; i < 30; ++i) shop.phone({.buyDate = ShopFixture::startTime().addDays(-i)});
  // The sold phone and the one of shop2 must stay out of the count: 32 records, 30 matches.
  shop.phone({.sellDate = ShopFixture::startTime()});
  shop.phone({.shopId = u"shop2"_s});

  EXPECT_EQ(till.visibleStock().size(), 24u);
  EXPECT_EQ(till.phoneMatchCount(), 30);
  EXPECT_TRUE(till.hasMore());
  EXPECT_EQ(till.visibleStock().front()->buyDate, ShopFixture::startTime());
  // The return value is the new display limit, 24 + 24 = 48, not the number of phones shown; with
  // 30 matches nothing is left to load.
  EXPECT_EQ(till.loadMore(), 48);
  EXPECT_FALSE(till.hasMore());
  // Choosing a brand starts the paging over, so the limit drops from 48 back to 24.
  till.setBrand(u"Samsung"_s);
  EXPECT_EQ(till.visibleCount(), 24);

  // Without a shop every shop's phones are offered.
  test::sessionOf(shop.shop).saveSession({.token = u"t"_s, .userId = u"owner"_s, .shopId = {}, .role = u"owner"_s});
  // The 30 phones of the first shop plus the one of shop2; the sold phone still doesn't count.
  EXPECT_EQ(till.phoneMatchCount(), 31);
}

TEST_F(Till, WithBranchesTheTillOffersThePhonesOfTheBranchChosen) {
  DovraService& dovra = shop.shop.dovra;
  const QString saddar = Branches::add(dovra, u"Saddar"_s)->id;
  // This phone is never placed before the first checks, yet it shows under the main branch: a
  // phone without a location counts as being there.
  const auto atMain = shop.phone({.imei = u"356938035643809"_s});
  const auto atSaddar = shop.phone({.imei = u"490154203237518"_s});
  const auto onTheRoad = shop.phone();
  PhoneLocation::place(dovra, u"shop1"_s, atSaddar->clientId, saddar);
  // A phone in transit belongs to neither branch, so it appears only while no branch is chosen.
  PhoneLocation::place(dovra, u"shop1"_s, onTheRoad->clientId, PhoneLocation::transitPrefix + u"xfer:1"_s);
  // Sorting makes the comparison independent of the till's own order. The expected lists name the
  // phones in order of creation, which has to match the string order of their ids.
  const auto ids = [&] {
    QStringList found;
    for (const Shared<PhoneRecord>& phone : till.availablePhones()) found.append(phone->clientId);
    found.sort();
    return found;
  };

  EXPECT_EQ(ids(), QStringList({atMain->clientId, atSaddar->clientId, onTheRoad->clientId}));  // all branches
  Branches::select(dovra, branch_id::main);
  EXPECT_EQ(ids(), QStringList{atMain->clientId});
  // This IMEI is in the shop but at the other branch, so the scan finds nothing and the bill stays
  // empty.
  EXPECT_EQ(till.scan(u"490154203237518"_s), std::nullopt);
  EXPECT_TRUE(till.bill().cart.empty());
  Branches::select(dovra, saddar);
  EXPECT_EQ(ids(), QStringList{atSaddar->clientId});
  PhoneLocation::place(dovra, u"shop1"_s, atMain->clientId, saddar);  // moved over
  EXPECT_EQ(ids(), QStringList({atMain->clientId, atSaddar->clientId}));

  // A cashier limited to the main branch never sees another's phones, all branches asked for or not.
  PhoneLocation::place(dovra, u"shop1"_s, atMain->clientId, branch_id::main);
  BranchAccess::set(dovra, shop.sync, u"shop1"_s, u"cashier"_s, QStringList{branch_id::main});
  shop.signIn(u"cashier"_s, u"cashier"_s);
  Branches::select(dovra, std::nullopt);
  EXPECT_EQ(ids(), QStringList{atMain->clientId});
}

TEST_F(Till, BrandsAreOfferedOnceInAnyCaseAsOnTheLatestPurchase) {
  // The older record is added first and spelled differently, so the expected "Samsung" can only
  // come from the later buy date. The brand made of spaces is left out.
  shop.phone({.brand = u"samsung"_s, .buyDate = ShopFixture::startTime().addDays(-2)});
  shop.phone({.brand = u"Samsung"_s, .buyDate = ShopFixture::startTime()});
  shop.phone({.brand = u"Apple"_s});
  shop.phone({.brand = u"  "_s});
  EXPECT_THAT(till.brands(), ElementsAre(u"Apple"_s, u"Samsung"_s));
}

// After a change of a few phones the till places them in the list it has instead of walking the box again: what it
// offers must be what a till opened afresh would offer, whatever the change.
TEST_F(Till, TheStockFollowsEachChangeAsATillOpenedAfreshWouldShowIt) {
  const DateTime today = ShopFixture::startTime();
  std::vector<Shared<PhoneRecord>> phones;
  for (int i = 0; i < 8; ++i) {
    // Integer division gives phones in pairs the same buy day (0 and 1 today, 2 and 3 yesterday),
    // so the order among equal dates is compared too. Phones 0, 3 and 6 are Apple, and the IMEIs
    // end in 1000 to 1007.
    phones.push_back(shop.phone({.brand = i % 3 == 0 ? u"Apple"_s : u"Samsung"_s,
                                 .imei = u"35693803564%1"_s.arg(1000 + i),
                                 .buyDate = today.addDays(-(i / 2))}));
  }
  Box<PhoneRecord>& box = shop.shop.box(boxes::phones);
  // The list of IMEIs is derived from the text, so both fields must change together or the record
  // would contradict itself.
  const auto setImei = [](PhoneRecord& phone, const QString& imei) {
    phone.imei = imei;
    phone.imeis = PhoneRecord::imeisOf(imei);
  };
  const auto edit = [&](const Shared<PhoneRecord>& phone, const std::function<void(PhoneRecord&)>& change) {
    box.update(phone->clientId, change);
  };
  // The steps run in order and build on each other. Purchases append to the vector, so index 8 is
  // the Nokia and back() in the last step is the second phone with the scanned IMEI; a purchase
  // inserted earlier would shift these.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the newest sold", [&] { edit(phones[0], [&](PhoneRecord& p) { p.sellDate = today; }); }},
      {"one in the middle sold", [&] { edit(phones[5], [&](PhoneRecord& p) { p.sellDate = today; }); }},
      {"the sale taken back", [&] { edit(phones[5], [](PhoneRecord& p) { p.sellDate.reset(); }); }},
      {"a purchase of today", [&] { phones.push_back(shop.phone({.brand = u"Nokia"_s, .buyDate = today})); }},
      {"an older purchase", [&] { phones.push_back(shop.phone({.brand = u"apple"_s, .buyDate = today.addDays(-9)})); }},
      {"a purchase day mended", [&] { edit(phones[7], [&](PhoneRecord& p) { p.buyDate = today.addDays(1); }); }},
      {"a model renamed", [&] { edit(phones[3], [](PhoneRecord& p) { p.model = u"Galaxy Fold"_s; }); }},
      {"the only Nokia deleted", [&] { edit(phones[8], [](PhoneRecord& p) { p.isDeleted = true; }); }},
      {"the newest Apple written anew", [&] { edit(phones[3], [](PhoneRecord& p) { p.brand = u"APPLE"_s; }); }},
      {"one removed from the box", [&] { box.remove(phones[4]->clientId); }},
      {"another shop's purchase", [&] { shop.phone({.brand = u"Oppo"_s, .shopId = u"shop2"_s}); }},
      {"the scanned IMEI mended away",
       [&] { edit(phones[6], [&](PhoneRecord& p) { setImei(p, u"490154203237518"_s); }); }},
      {"and back", [&] { edit(phones[6], [&](PhoneRecord& p) { setImei(p, u"356938035641006"_s); }); }},
      {"a second phone of that IMEI", [&] { phones.push_back(shop.phone({.imei = u"356938035641006"_s})); }},
      {"the second one sold", [&] { edit(phones.back(), [&](PhoneRecord& p) { p.sellDate = today; }); }},
  };
  // The scanned number is that of phones[6]. A hit also puts the phone on the bill, so the scan
  // stands last; braces evaluate their items from left to right.
  const auto offered = [](PosController& till) {
    QStringList ids;
    for (const Shared<PhoneRecord>& phone : till.availablePhones()) ids.append(phone->clientId);
    return std::tuple{ids, till.brands(), till.filteredPhones(), till.scan(u"35693803564"_s + u"1006"_s).has_value()};
  };
  till.setSearch(u"galaxy"_s);
  // The result is dropped on purpose: this first call makes the till build its list, so that the
  // first change meets an existing one.
  offered(till);
  for (const auto& [what, change] : changes) {
    change();
    // Created after the change, so it has no earlier list to adjust, and given the same search so
    // that the filtered phones can be compared.
    PosController afresh(shop.services);
    afresh.setSearch(u"galaxy"_s);
    const auto [ids, brands, found, scanned] = offered(till);
    const auto [freshIds, freshBrands, freshFound, freshScanned] = offered(afresh);
    EXPECT_EQ(ids, freshIds) << what;
    EXPECT_EQ(brands, freshBrands) << what;
    EXPECT_EQ(found, freshFound) << what;
    EXPECT_EQ(scanned, freshScanned) << what;
    // Takes the scanned phone off the bill before the next round. The search survives a reset, so
    // both tills keep filtering alike.
    till.reset();
  }
}

TEST_F(Till, ScanningFindsABarcodeInAnyCaseThenAPhoneByItsImei) {
  // The barcode is stored with spaces around it and in capitals; the scans below match it without
  // the spaces and in either case.
  const auto cable = shop.product(u"Cable"_s, 500, 10, 0, u"  AB-12 "_s);
  const auto phone = shop.phone({.imei = u"356938035643809"_s, .retail = 30'000});

  EXPECT_EQ(till.scan(u"ab-12"_s), u"accessory"_s);
  EXPECT_EQ(till.scan(u"AB-12"_s), u"accessory"_s);
  ASSERT_EQ(till.bill().accessories.size(), 1u);
  // The second scan raises the quantity of the existing line instead of adding another.
  EXPECT_EQ(till.bill().accessories.front().qty(), 2);

  EXPECT_EQ(till.scan(u"356938035643809"_s), u"phone"_s);
  EXPECT_EQ(till.scan(u"356938035643809"_s), u"phone"_s);  // already on the bill: left as it is
  ASSERT_EQ(till.bill().cart.size(), 1u);
  EXPECT_EQ(till.bill().cart.front().priceText, u"30000"_s);
  EXPECT_EQ(till.scan(u"nothing"_s), std::nullopt);

  // A product no longer offered is passed over for the phones.
  shop.shop.box(boxes::products).update(cable->clientId, [](Product& p) { p.isActive = false; });
  EXPECT_EQ(till.scan(u"ab-12"_s), std::nullopt);
  // Withdrawing the product stops new scans but leaves the line already on the bill at 2.
  EXPECT_EQ(till.bill().accessories.front().qty(), 2);
}

TEST_F(Till, WholesaleFallsBackToRetailButNeverOverAZeroPrice) {
  const auto both = shop.phone({.retail = 30'000, .wholesale = 28'000});
  const auto retailOnly = shop.phone({.retail = 25'000});
  const auto zeroWholesale = shop.phone({.retail = 22'000, .wholesale = 0});
  const auto unpriced = shop.phone();
  for (const auto& phone : {both, retailOnly, zeroWholesale, unpriced}) till.toggleCart(*phone);
  // A typed price that differs from the retail price shows whether the switch touches this line: a
  // result of 22000 or 0 would mean that it had been overwritten.
  till.setPhonePrice(zeroWholesale->clientId, u"21000"_s);

  till.setWholesale(true);
  std::vector<QString> prices;
  for (const PosCartItem& line : till.bill().cart) prices.push_back(line.priceText);
  // In order: the wholesale price, retail where no wholesale is set, the typed price kept because
  // wholesale is zero, and an empty text for the phone with no price.
  EXPECT_THAT(prices, ElementsAre(u"28000"_s, u"25000"_s, u"21000"_s, u""_s));
}

TEST_F(Till, AReturnedPhoneWarnsAndTheLastLineOffEndsQist) {
  const auto phone = shop.phone({.returned = true});
  // The warning doesn't block the sale: the phone still goes on the bill, and the second toggle
  // takes it off again.
  till.toggleCart(*phone);
  EXPECT_THAT(shop.shop.prompts.toastTitles(), ElementsAre(u"Returned phone"_s));
  till.setInstallment(true);
  EXPECT_TRUE(till.bill().isInstallment);
  till.toggleCart(*phone);
  EXPECT_FALSE(till.inCart(phone->clientId));
  EXPECT_FALSE(till.bill().isInstallment);
}

TEST_F(Till, ALineAskingMoreThanTheShelfHoldsIsAShortage) {
  const auto cable = shop.product(u"Cable"_s, 500, 3);
  // Stock below zero can still be added to the bill, and the message shows it as 0 rather than -2.
  const auto cover = shop.product(u"Cover"_s, 300, -2);
  till.addAccessory(*cable);
  till.setAccessoryQty(cable->clientId, u"5"_s);
  till.addAccessory(*cover);
  EXPECT_THAT(till.stockShortages(), ElementsAre(u"Cable (only 3 in stock)"_s, u"Cover (only 0 in stock)"_s));
}

TEST_F(Till, SplitPaymentFollowsThePayable) {
  const auto phone = shop.phone({.retail = 4'500});
  till.toggleCart(*phone);
  till.setPaymentMethod(u"easypaisa"_s);
  till.setSplit(true);
  // Splitting opens with one line that takes the chosen method and the whole payable.
  ASSERT_EQ(till.bill().tenders.size(), 1u);
  EXPECT_EQ(till.bill().tenders[0].method, u"easypaisa"_s);
  EXPECT_EQ(till.bill().tenders[0].amount(), 4'500);

  till.setTenderAmount(0, u"4000"_s);
  EXPECT_EQ(till.amountDue(), 500);
  // The new line is filled with what is still due, 4,500 - 4,000 = 500, and gets a method other
  // than the first line's.
  till.addTender();
  EXPECT_EQ(till.bill().tenders[1].method, u"bank"_s);
  EXPECT_EQ(till.bill().tenders[1].amount(), 500);
  till.setTenderAmount(1, u"1000"_s);
  // 4,000 + 1,000 is paid against 4,500, so 500 goes back and nothing is due.
  EXPECT_EQ(till.changeDue(), 500);
  EXPECT_EQ(till.amountDue(), 0);

  // With two lines a trade-in rewrites neither; with one it follows the new payable.
  till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"105"_s, .value = 1'000});
  EXPECT_EQ(till.bill().tenders[0].amount(), 4'000);
  till.removeTender(1);
  // This trade-in replaces the earlier one instead of adding to it: 4,500 - 1,500 = 3,000.
  till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"105"_s, .value = 1'500});
  EXPECT_EQ(till.bill().tenders[0].amount(), 3'000);

  till.setSplit(false);
  EXPECT_TRUE(till.bill().tenders.empty());
  EXPECT_EQ(till.changeDue(), 0);
}

TEST_F(Till, ATradeInIsRefusedForAPhoneInStockOrOnTheBill) {
  shop.phone({.brand = u"Apple"_s, .model = u"iPhone 12"_s, .imei = u"356938035643809"_s});
  const auto sold = shop.phone({.imei = u"490154203237518"_s});
  till.toggleCart(*sold);

  // Spaces are dropped before the lookup, and the message shows the number without them.
  EXPECT_EQ(till.tradeInProblem(u"3569 3803 5643 809"_s),
            u"IMEI 356938035643809 is already in your stock (Apple iPhone 12). It cannot be taken in again."_s);
  // The phone is in stock as well as on the bill; the message about the bill takes precedence.
  EXPECT_EQ(till.tradeInProblem(u"490154203237518"_s), u"That IMEI is the phone being sold on this bill."_s);
  // Blank text, text without digits and an unknown number raise no objection here.
  EXPECT_EQ(till.tradeInProblem(u"  "_s), std::nullopt);
  EXPECT_EQ(till.tradeInProblem(u"no number"_s), std::nullopt);
  EXPECT_EQ(till.tradeInProblem(u"111111111111111"_s), std::nullopt);
}

TEST_F(Till, QistFiguresRoundTheInstalmentUp) {
  const auto phone = shop.phone({.retail = 10'000});
  till.toggleCart(*phone);
  till.setInstallment(true);
  till.setText(PosInput::downPayment, u"2500"_s);
  // The balance is 10,000 - 2,500 = 7,500. Seven instalments give 1,071.4, rounded up to 1,072 so
  // that they cover it. A count of zero yields 0, while text that is no number counts as one
  // instalment.
  const std::vector<std::pair<QString, Rupees>> counts = {
      {u"4"_s, 1'875}, {u"3"_s, 2'500}, {u"0"_s, 0}, {u"abc"_s, 7'500}, {u"7"_s, 1'072}};
  for (const auto& [count, perMonth] : counts) {
    till.setText(PosInput::installmentCount, count);
    EXPECT_EQ(till.perInstallmentAmount(), perMonth) << count.toStdString();
  }
  EXPECT_EQ(till.validateDownPayment(u" "_s), u"Down Payment is required"_s);
  // A down payment equal to the price is refused, so 9,999 is the highest accepted here. Once
  // instalments are off, even an empty field passes.
  EXPECT_EQ(till.validateDownPayment(u"10000"_s), u"Must be less than sell price"_s);
  EXPECT_EQ(till.validateDownPayment(u"9999"_s), std::nullopt);
  till.setInstallment(false);
  EXPECT_EQ(till.validateDownPayment(u""_s), std::nullopt);
}

TEST_F(Till, ALineBelowCostAfterTheBillDiscountIsListed) {
  const auto phone = shop.phone({.brand = u"Apple"_s, .model = u"X"_s, .buyPrice = 12'000, .retail = 13'000});
  const auto charger = shop.product(u"Charger"_s, 1'000, 10, 950);
  till.toggleCart(*phone);
  till.addAccessory(*charger);
  // At full price both lines are above cost, 13,000 over 12,000 and 1,000 over 950. Ten percent
  // off brings them to 11,700 and 900, both below.
  EXPECT_TRUE(till.belowCostItems().isEmpty());
  till.setText(PosInput::discountValue, u"10"_s);
  till.setDiscountType(discount_type::percentage);
  EXPECT_THAT(till.belowCostItems(), ElementsAre(u"Apple X"_s, u"Charger"_s));
}

TEST_F(Till, ClearingKeepsTheMethodAndDiscountTypeAndSigningOutClears) {
  const auto phone = shop.phone({.retail = 5'000});
  till.toggleCart(*phone);
  till.setPaymentMethod(u"bank"_s);
  till.setDiscountType(discount_type::percentage);
  till.setText(PosInput::buyerName, u"Ali"_s);
  till.setText(PosInput::shipping, u"100"_s);
  till.setSearch(u"sam"_s);
  till.reset();
  EXPECT_TRUE(till.bill().isEmpty());
  EXPECT_EQ(till.bill().paymentMethod, u"bank"_s);
  EXPECT_EQ(till.bill().discountType, discount_type::percentage);
  EXPECT_EQ(till.bill().buyerName, u""_s);
  // Shipping returns to the text "0", not to an empty one like the buyer's name.
  EXPECT_EQ(till.bill().shippingText, u"0"_s);
  EXPECT_EQ(till.searchQuery(), u"sam"_s);

  int billChanges = 0;
  const Connection watching = till.billChanged().connect([&] { ++billChanges; });
  till.toggleCart(*phone);
  test::sessionOf(shop.shop).clearSession();
  EXPECT_TRUE(till.bill().isEmpty());
  // One signal at least for the toggle and one for signing out; the lower bound leaves room for
  // more than one per action.
  EXPECT_GE(billChanges, 2);
}

TEST_F(Till, BuyerSuggestionsComeFromTheLedger) {
  for (int i = 0; i < 20; ++i) {
    shop.phone({.sellDate = ShopFixture::startTime()});
    // The update finds the phone by its id, which relies on the shop numbering phones from 1 and
    // on no phone being added before this loop.
    shop.shop.box(boxes::phones).update(u"phone-"_s + QString::number(i + 1), [&](PhoneRecord& p) {
      p.buyerName = u"Customer "_s + QString::number(i);
      // Padding to two digits keeps the numbers equally long, so the full number searched below
      // fits a single buyer.
      p.buyerPhone = u"0300-00000"_s + QString::number(i).rightJustified(2, u'0');
      p.sellPrice = 1'000;
    });
  }
  // Twenty buyers match, but the list stops at 8, for an empty query as well.
  EXPECT_EQ(till.buyerSuggestionsFor(u""_s).size(), 8u);
  EXPECT_EQ(till.buyerSuggestionsFor(u"customer"_s).size(), 8u);
  const auto found = till.buyerSuggestionsFor(u"0300-0000017"_s);
  ASSERT_EQ(found.size(), 1u);
  till.applyBuyerSuggestion(found.front());
  EXPECT_EQ(till.bill().buyerName, u"Customer 17"_s);
  EXPECT_EQ(till.bill().buyerPhone, u"0300-0000017"_s);
}

}  // namespace
}  // namespace kelvaro
