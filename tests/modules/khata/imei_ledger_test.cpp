/*
 * Runs ImeiLedger over small sets of phones and checks the verdicts, conflicts and events it
 * returns. Tests describe phones as Phone values, phone() turns them into PhoneRecords, and
 * results are compared by state, label or record id. The last test stores its phones in a box so
 * that lookups go through the index; the others pass plain record lists. No test leaves state
 * behind for another.
 */
#include "modules/khata/imei_ledger.h"

#include <gtest/gtest.h>

#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString shop = u"shop-1"_s;
const QString goodImei = u"490154203237518"_s;  // passes the Luhn check

/// A phone as the ledger sees it: bought on `day` of March 2026, sold when `soldOn` is given.
struct Phone {
  QString id;
  QString imei = goodImei;
  int day = 1;
  std::optional<int> soldOn;
  bool deleted = false;
  QString shopId = shop;
  QStringList others;
  OptionalText buyer;
  OptionalText buyerPhone;
  bool qist = false;
  int createdMinute = 0;
};

// Sale fields stay unset unless soldOn is given, so an undeleted phone counts as in stock by
// default. createdAt is 09:00 plus createdMinute on the purchase day, which lets two phones bought
// on one day be ordered: minutes 5 and 30 give 09:05 and 09:30.
Shared<PhoneRecord> phone(const Phone& spec) {
  auto record = std::make_shared<PhoneRecord>();
  record->clientId = spec.id;
  record->shopId = spec.shopId;
  record->imei = spec.imei;
  record->imeis = spec.others;
  record->buyDate = DateTime::local(2026, 3, spec.day);
  record->createdAt = DateTime::local(2026, 3, spec.day, 9, spec.createdMinute);
  record->buyPrice = 10'000;
  record->sellerName = u"Seller "_s + spec.id;
  if (spec.soldOn) {
    record->sellDate = DateTime::local(2026, 3, *spec.soldOn);
    record->sellPrice = 12'000;
  }
  record->isDeleted = spec.deleted;
  record->buyerName = spec.buyer;
  record->buyerPhone = spec.buyerPhone;
  record->isInstallment = spec.qist;
  return record;
}

QStringList idsOf(const Records<PhoneRecord>& records) {
  QStringList ids;
  for (const auto& record : records) ids.append(record->clientId);
  return ids;
}

TEST(ImeiLedger, ChecksTheShapeAndTheCheckDigit) {
  EXPECT_TRUE(ImeiLedger::luhnOk(goodImei));
  // Luhn doubles every second digit from the right and adds up the digits: the good number sums to
  // 60, a multiple of ten, while this one sums to 61 and fails.
  EXPECT_FALSE(ImeiLedger::luhnOk(u"490154203237519"_s));
  EXPECT_FALSE(ImeiLedger::isWellFormed(u"49015 4203237518"_s));
  EXPECT_EQ(ImeiLedger::normalize(u"49-015 42032.37518"_s), goodImei);

  const Records<PhoneRecord> none;
  EXPECT_TRUE(ImeiLedger::check(none, u"490154203237519"_s, shop).checkDigitBad);
  EXPECT_FALSE(ImeiLedger::check(none, u"49015420323751"_s, shop).checkDigitBad) << "14 digits are never a bad digit";
  EXPECT_FALSE(ImeiLedger::check(none, goodImei, shop).checkDigitBad);
}

// The deciding phone stands last in some cases and first in others, so picking by list position
// cannot pass: "bought back" expects the second phone, "deleted twice" the first. The dual-SIM
// match comes from others, whose spaced spelling has to be normalised before comparing.
TEST(ImeiLedger, TheLatestPurchaseDecidesTheState) {
  const struct {
    const char* story;
    std::vector<Phone> phones;
    ImeiState state;
    QString deciding;
  } cases[] = {
      {"never seen", {}, ImeiState::neverSeen, {}},
      {"bought back after a sale", {{.id = u"a"_s, .soldOn = 2}, {.id = u"b"_s, .day = 5}}, ImeiState::inStock, u"b"_s},
      {"two in stock on one day: the later created",
       {{.id = u"late"_s, .createdMinute = 30}, {.id = u"early"_s, .createdMinute = 5}},
       ImeiState::inStock,
       u"late"_s},
      {"sold twice",
       {{.id = u"a"_s, .soldOn = 2}, {.id = u"b"_s, .day = 5, .soldOn = 7}},
       ImeiState::withCustomer,
       u"b"_s},
      {"deleted twice: the later bought",
       {{.id = u"late"_s, .day = 8, .deleted = true}, {.id = u"early"_s, .deleted = true}},
       ImeiState::gone,
       u"late"_s},
      {"another shop's stock", {{.id = u"x"_s, .shopId = u"shop-2"_s}}, ImeiState::neverSeen, {}},
      {"the second IMEI of a dual-SIM phone",
       {{.id = u"d"_s, .imei = u"1"_s, .others = {u"4901 5420 3237 518"_s}}},
       ImeiState::inStock,
       u"d"_s},
  };
  for (const auto& c : cases) {
    Records<PhoneRecord> phones;
    for (const Phone& spec : c.phones) phones.push_back(phone(spec));
    const ImeiVerdict verdict = ImeiLedger::check(phones, u"4901-5420-3237-518"_s, shop);
    EXPECT_EQ(verdict.state, c.state) << c.story;
    EXPECT_EQ(verdict.record ? verdict.record->clientId : QString(), c.deciding) << c.story;
    // The verdict carries the bare digits even when the state is neverSeen and there is no record.
    EXPECT_EQ(verdict.imei, goodImei) << c.story;
  }
}

TEST(ImeiLedger, ThePhoneBeingEditedNeverFindsItself) {
  const Records<PhoneRecord> phones = {phone({.id = u"edited"_s})};
  EXPECT_EQ(ImeiLedger::check(phones, goodImei, shop, {.exceptId = u"edited"_s}).state, ImeiState::neverSeen);
  EXPECT_EQ(ImeiLedger::check(phones, goodImei, {}).state, ImeiState::inStock) << "no shop: every shop's records";
  EXPECT_EQ(ImeiLedger::check(phones, u"IMEI: none"_s, shop).state, ImeiState::neverSeen);
}

// Names are compared trimmed and without regard to case, phone numbers are trimmed but keep their
// punctuation: 0300-1234567 between spaces matches, 03001234567 counts as another seller. An offer
// with neither raises no warning.
TEST(ImeiLedger, WarnsWhenSomeoneElseOffersAPhoneWithACustomer) {
  const Records<PhoneRecord> phones = {
      phone({.id = u"a"_s, .soldOn = 2, .buyer = u"  Bilal Khan "_s, .buyerPhone = u"0300-1234567"_s, .qist = true})};
  const struct {
    ImeiOffer offer;
    bool otherSeller;
  } cases[] = {
      {{}, false},
      {{.sellerName = u"bilal khan"_s}, false},
      {{.sellerPhone = u" 0300-1234567 "_s}, false},
      {{.sellerPhone = u"03001234567"_s}, true},
      {{.sellerName = u"Asad"_s}, true},
  };
  for (const auto& c : cases) {
    const ImeiVerdict verdict = ImeiLedger::check(phones, goodImei, shop, c.offer);
    EXPECT_EQ(verdict.otherSeller, c.otherSeller)
        << orEmpty(c.offer.sellerName).toStdString() << orEmpty(c.offer.sellerPhone).toStdString();
    EXPECT_TRUE(verdict.owesOnQist);
  }

  const Records<PhoneRecord> anonymous = {phone({.id = u"a"_s, .soldOn = 2})};
  // With no buyer on the sale there is nobody to compare Asad with, so he is not flagged.
  EXPECT_FALSE(ImeiLedger::check(anonymous, goodImei, shop, {.sellerName = u"Asad"_s}).otherSeller);
}

TEST(ImeiLedger, ListsIMEIsInStockTwiceOncePerRecord) {
  // Record a holds the IMEI both as its main number and among others, yet must appear once. The
  // sold phone is no longer in stock, b matches after normalising, and 111 has no second copy.
  const Records<PhoneRecord> phones = {
      phone({.id = u"a"_s, .others = {goodImei}}),
      phone({.id = u"sold"_s, .soldOn = 3}),
      phone({.id = u"b"_s, .imei = u"4901 5420 3237 518"_s}),
      phone({.id = u"alone"_s, .imei = u"111"_s}),
  };
  const StockConflicts conflicts = ImeiLedger::stockConflicts(phones, shop);
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(conflicts[0].first, goodImei);
  EXPECT_EQ(idsOf(conflicts[0].second), (QStringList{u"a"_s, u"b"_s}));
}

TEST(ImeiLedger, TellsTheJourneyInDateOrder) {
  Shared<PhoneRecord> first = phone({.id = u"a"_s, .day = 1, .soldOn = 3});
  auto returned = std::make_shared<PhoneRecord>(*first);
  returned->isReturned = true;
  returned->returnDate = DateTime::local(2026, 3, 4);
  // The phone bought on day 10 is listed first, so the expected order has to come from the dates:
  // 1, 3, 4, 10. A later purchase of the same IMEI is labelled "Bought back".
  const Records<PhoneRecord> phones = {phone({.id = u"b"_s, .day = 10}), returned};

  QStringList labels;
  for (const ImeiEvent& event : ImeiLedger::journey(phones, goodImei, shop)) labels.append(event.label);
  EXPECT_EQ(labels, (QStringList{u"Bought"_s, u"Sold"_s, u"Returned by customer"_s, u"Bought back"_s}));
}

TEST(ImeiLedger, FindsTheCarriersOfABoxThroughItsIndex) {
  test::ShopFixture store;
  Box<PhoneRecord>& box = store.box(boxes::phones);
  for (const Phone& spec : {Phone{.id = u"a"_s, .soldOn = 2}, Phone{.id = u"b"_s, .others = {goodImei}},
                            Phone{.id = u"c"_s, .imei = u"356938035643809"_s}}) {
    box.put(spec.id, *phone(spec));
  }
  EXPECT_EQ(idsOf(ImeiLedger::carriersIn(box, goodImei)), (QStringList{u"a"_s, u"b"_s}));
  // Both carriers share a purchase day and creation minute; b, still in stock, is chosen over a,
  // already sold.
  EXPECT_EQ(ImeiLedger::checkIn(box, goodImei, shop).record->clientId, u"b"_s);

  // Both places holding the number must change, since either one would keep b a carrier. The next
  // check then finds the sold a, so the update has to reach the index too.
  box.update(u"b"_s, [](PhoneRecord& p) { p.imei = p.imeis[0] = u"356938035643809"_s; });
  EXPECT_EQ(ImeiLedger::checkIn(box, goodImei, shop).state, ImeiState::withCustomer);
  EXPECT_TRUE(ImeiLedger::carriersIn(box, u"--"_s).empty());
}

}  // namespace
}  // namespace kelvaro
