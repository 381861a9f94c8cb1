/*
 * Checks a shipment from pasted text to stored phones. Shipment collects and edits units in
 * memory, taking a stock predicate from its caller, and PhonePurchases turns a list of drafts into
 * phone and model records. A batch is all or nothing: a refusal or a failed write leaves no phone
 * of it behind, and a successful batch asks for one sync. The last fixture reruns the purchase on
 * a disk made to fail at one operation after another.
 */
#include "modules/khata/shipment.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "modules/accounting/date_lock.h"
#include "modules/khata/phone_purchases.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString imeiA = u"490154203237518"_s;
const QString imeiB = u"356938035643809"_s;
const QString imeiC = u"352099001761481"_s;

QStringList imeisOf(const Shipment& shipment) {
  QStringList imeis;
  for (const ShipmentUnit& unit : shipment.units()) imeis.append(unit.imei);
  return imeis;
}

TEST(Shipment, TakesPastedIMEIsAndReportsTheRestInOrder) {
  Shipment shipment;
  int changes = 0;
  const Connection counted = shipment.changed().connect([&] { ++changes; });
  // Stands in for the stock lookup, so that imeiC counts as already owned.
  const auto inStock = [](const QString& imei) { return imei == imeiC; };

  // Commas, semicolons, spaces, tabs and line breaks all separate, and the "IMEI:" label is
  // dropped. The text yields imeiA, a repeat of it, the malformed 1234, then imeiB and the
  // in-stock imeiC.
  const ImeiIntake intake =
      shipment.addFromText(imeiA + u", "_s + imeiA + u";\n 1234 \tIMEI:"_s + imeiB + u" "_s + imeiC, inStock);
  EXPECT_EQ(intake.added, (QStringList{imeiA, imeiB}));
  EXPECT_EQ(intake.repeated, QStringList{imeiA});
  EXPECT_EQ(intake.malformed, QStringList{u"1234"_s});
  EXPECT_EQ(intake.inStock, QStringList{imeiC});
  EXPECT_FALSE(intake.ok());
  EXPECT_EQ(intake.message(), u"An IMEI is exactly 15 digits: 1234"_s) << "malformed tokens come first";
  // Told once per call, not once per unit: two were added here.
  EXPECT_EQ(changes, 1);

  // Both tokens are refused, but the message names only the repeat, which ranks ahead of the one
  // in stock.
  const ImeiIntake again = shipment.addFromText(imeiB + u" "_s + imeiC, inStock);
  EXPECT_EQ(again.message(), u"Already in this shipment: "_s + imeiB);
  EXPECT_EQ(changes, 1) << "nothing added, nothing told";
  EXPECT_EQ(ImeiIntake{}.message(), std::nullopt);
}

// A refusal leaves the IMEI alone and stores its reason on the unit; an accepted change clears
// that error. Units are addressed by id, which stays the same when the IMEI changes. With an empty
// predicate nothing counts as in stock, which is why imeiC is refused once and accepted later,
// hyphens removed.
TEST(Shipment, ARefusedIMEIChangeKeepsTheOldOne) {
  Shipment shipment;
  shipment.addFromText(imeiA + u" "_s + imeiB, {});
  const int first = shipment.units()[0].id;

  EXPECT_EQ(shipment.changeImei(first, imeiB, {}), u"Already in this shipment"_s);
  EXPECT_EQ(shipment.units()[0].imei, imeiA);
  EXPECT_EQ(shipment.units()[0].error, u"Already in this shipment"_s);
  EXPECT_EQ(shipment.changeImei(first, u"123"_s, {}), u"An IMEI is exactly 15 digits"_s);
  EXPECT_EQ(shipment.changeImei(first, imeiC, [](const QString&) { return true; }), u"Already in your stock"_s);
  EXPECT_EQ(shipment.changeImei(first, imeiA, {}), std::nullopt) << "its own IMEI again";
  EXPECT_EQ(shipment.units()[0].error, std::nullopt);
  EXPECT_EQ(shipment.changeImei(first, u"3520-9900-1761-481"_s, {}), std::nullopt);
  EXPECT_EQ(imeisOf(shipment), (QStringList{imeiC, imeiB}));

  shipment.remove(first);
  EXPECT_EQ(imeisOf(shipment), QStringList{imeiB});
  shipment.clear();
  EXPECT_TRUE(shipment.units().empty());
}

// A piece becomes a token only when a separator follows it; the text after the last separator
// stays pending. Two separators in a row make no empty token.
TEST(ImeiTokens, KeepsTheUnfinishedPieceApart) {
  const struct {
    const char* text;
    QStringList tokens;
    QString pending;
  } cases[] = {
      {"4901542032", {}, u"4901542032"_s},
      {" 4901542032 ", {u"4901542032"_s}, u""_s},
      {"111,222,", {u"111"_s, u"222"_s}, u""_s},
      {"111,,222", {u"111"_s}, u"222"_s},
      {"", {}, u""_s},
  };
  for (const auto& c : cases) {
    const ImeiTokens split = ImeiTokens::split(QString::fromUtf8(c.text));
    EXPECT_EQ(split.tokens, c.tokens) << c.text;
    EXPECT_EQ(split.pending, c.pending) << c.text;
  }
}

// Each share is rounded down and the remainder goes to the end: 100 owed over 100, 200 and 300
// gives 16, 33 and then 51. No share exceeds its price, so 1,000 owed on 600 of goods becomes the
// prices themselves. In the last case price times owed is about 10^24, beyond 64 bits.
TEST(Shipment, SpreadsWhatIsOwedByPrice) {
  const struct {
    std::vector<Rupees> prices;
    Rupees owed;
    std::vector<Rupees> shares;
  } cases[] = {
      {{100, 200, 300}, 100, {16, 33, 51}},
      {{100, 200, 300}, 1'000, {100, 200, 300}},
      {{100, 0, 300}, 0, {0, 0, 0}},
      {{0, 0}, 50, {0, 0}},
      {{100, 0, 1}, 101, {100, 0, 1}},
      {{999'999'999'999, 999'999'999'999}, 999'999'999'999, {499'999'999'999, 500'000'000'000}},
  };
  for (const auto& c : cases) EXPECT_EQ(Shipment::allocateCredit(c.prices, c.owed), c.shares) << c.owed;
}

// A complete draft that each test spoils or extends in just the field it is about.
PhoneDraft unit(const QString& imei, const QString& model = u"A15"_s) {
  return {.buyDate = test::ShopFixture::startTime(),
          .brand = u"Samsung"_s,
          .model = model,
          .imei = imei,
          .buyPrice = 20'000,
          .sellerName = u"City Mobiles"_s};
}

class ShipmentPurchase : public testing::Test {
protected:
  // Takes the file system as a parameter so that a derived fixture can run the same shop on a
  // failing one.
  explicit ShipmentPurchase(FileSystem& files = FileSystem::system()) : shop(files) {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  }

  size_t phoneCount() { return shop.box(boxes::phones).records().size(); }

  test::ShopFixture shop;
  test::RecordingSync sync;
  PhonePurchases purchases{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
};

TEST_F(ShipmentPurchase, NamesTheFirstFaultOfTheDrafts) {
  // Puts imeiC in stock, for the duplicate case below and for the one phone expected at the end.
  purchases.add(unit(imeiC), false);
  // One more than the limit. All 201 share an IMEI, yet the size is reported, so it is checked
  // before repeats.
  std::vector<PhoneDraft> tooMany(201, unit(imeiA));
  // Its IMEI is in stock too, which shows that a missing model is reported ahead of that. A model
  // of spaces counts as missing.
  PhoneDraft noModel = unit(imeiC);
  noModel.model = u"  "_s;
  PhoneDraft noPrice = unit(imeiB);
  noPrice.buyPrice = 0;

  const struct {
    std::vector<PhoneDraft> drafts;
    QString fault;
  } cases[] = {
      {{}, u"Add at least one IMEI to the shipment."_s},
      {tooMany, u"That is more than 200 phones at once. Split the shipment into smaller batches."_s},
      {{unit(imeiA), unit(imeiB), noModel}, u"Phone 3: Brand and model are required."_s},
      {{unit(u"4901-5420"_s)}, u"Phone 1: An IMEI is 15 digits. These are not: 4901-5420"_s},
      {{unit(imeiA), unit(u"4901 5420 3237 518"_s)}, u"The same IMEI is listed more than once: "_s + imeiA},
      {{unit(imeiA), unit(imeiC)}, u"Already recorded on a phone: "_s + imeiC},
      {{unit(imeiA), noPrice}, u"Phone 2: Enter the buy price."_s},
  };
  for (const auto& c : cases) {
    const Result<> refused = purchases.addBatch(c.drafts, false);
    // error() is read next, so an accepted batch has to stop the test here.
    ASSERT_FALSE(refused) << c.fault.toStdString();
    EXPECT_EQ(refused.error().message, c.fault);
  }
  EXPECT_EQ(phoneCount(), 1u);
  EXPECT_TRUE(purchases.stockCheck()(imeiC));
  EXPECT_FALSE(purchases.stockCheck()(imeiA));
}

TEST_F(ShipmentPurchase, BuysEveryUnitWithOneIMEIAndTeachesEachModelOnce) {
  std::vector<PhoneDraft> drafts = {unit(imeiA), unit(imeiB), unit(imeiC, u"A25"_s)};
  // The third phone's IMEI given as a second IMEI of the first. A batch stores one IMEI per phone,
  // so this neither clashes nor appears in imeis.
  drafts[0].imei2 = imeiC;
  drafts[1].purchaseCreditAmount = 7'000;
  ASSERT_TRUE(purchases.addBatch(drafts, false));

  ASSERT_EQ(phoneCount(), 3u);
  for (const auto& phone : shop.box(boxes::phones).records()) {
    EXPECT_EQ(phone->imeis, QStringList{phone->imei});
    EXPECT_EQ(phone->createdAt, test::ShopFixture::startTime());
    EXPECT_EQ(phone->purchaseCreditAmount, phone->imei == imeiB ? std::optional<Rupees>(7'000) : std::nullopt);
  }
  // Two units are A15, but the batch counts the model once.
  EXPECT_EQ(shop.box(boxes::phoneModels).get(PhoneModelEntry::keyFor(u"Samsung"_s, u"A15"_s))->timesUsed, 1);
  EXPECT_EQ(shop.box(boxes::phoneModels).get(PhoneModelEntry::keyFor(u"Samsung"_s, u"A25"_s))->timesUsed, 1);
  EXPECT_EQ(sync.requests, 1);
}

TEST_F(ShipmentPurchase, ALockedDayOrAMissingRightBuysNone) {
  DateLock(shop.dovra).set(u"shop1"_s, DateTime::local(2026, 3, 5));
  std::vector<PhoneDraft> drafts = {unit(imeiA), unit(imeiB)};
  // Six in the evening of the locked date: the lock includes that whole day, not just its
  // midnight.
  drafts[1].buyDate = DateTime::local(2026, 3, 5, 18);
  EXPECT_EQ(purchases.addBatch(drafts, false).error().title, u"Books locked"_s);

  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"khata.view"_s});
  EXPECT_EQ(purchases.addBatch({unit(imeiA)}, false).error().message, Access::deniedMessage());
  EXPECT_EQ(phoneCount(), 0u);
  EXPECT_EQ(sync.requests, 0);
}

class ShipmentOnAFailingDisk : public ShipmentPurchase {
protected:
  // The base constructor receives the disk before any non-static member of this class would exist,
  // so the disk has to be static. Its failure setting therefore outlives a single test object.
  ShipmentOnAFailingDisk() : ShipmentPurchase(disk) {}
  static inline test::FaultyFileSystem disk;
};

// Fails the first operation, then the second, and so on until a purchase gets through. Every
// attempt uses the same shop and IMEIs, so a phone left by a failed one would also get the next
// refused as already recorded.
TEST_F(ShipmentOnAFailingDisk, AWriteFailingAnywhereLeavesNoPhoneBehind) {
  const std::vector<PhoneDraft> drafts = {unit(imeiA), unit(imeiB), unit(imeiC, u"A25"_s)};
  int failures = 0;
  for (int n = 1;; ++n) {
    disk.failAt(n);
    try {
      // A disk failure has to arrive as an exception; a refused result ends the test here.
      ASSERT_TRUE(purchases.addBatch(drafts, false));
    } catch (const std::exception&) {
      ++failures;
      EXPECT_EQ(phoneCount(), 0u) << "failure at operation " << n;
      EXPECT_TRUE(shop.box(boxes::phoneModels).records().empty()) << "failure at operation " << n;
      continue;
    }
    // Switches the failures off before the stored phones are counted.
    disk.failAt(0);
    if (phoneCount() == 3u) break;
  }
  // Without this the test would pass even if no failure had ever been raised.
  EXPECT_GT(failures, 0);
  // Only the completed purchase asked for a sync; the failed attempts did not.
  EXPECT_EQ(sync.requests, 1);
}

}  // namespace
}  // namespace kelvaro
