/*
 * Buys, edits and suggests phones through PhonePurchases over a shop fixture, then reads the
 * store's boxes to see what was written. One purchase touches several places: the phone, its
 * catalogue entry, its branch and the account it was paid from, and these must appear together or
 * not at all. A purchase with an IMEI in stock throws, one refused by access or by a date lock
 * returns null with a toast, and a refused edit returns an error that says whether a duplicate was
 * the cause. The last fixture repeats a purchase on a disk that fails at one operation after
 * another.
 */
#include "modules/khata/phone_purchases.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "data/record_id.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/date_lock.h"
#include "modules/branches/phone_location.h"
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

// Brand, model and seller phone are padded with spaces so that each purchase also exercises the
// trimming. The buy date is the fixture's start time, which the date lock tests rely on, and no
// paidFrom is given, so the purchase counts as cash.
PhoneDraft draftOf(const QString& imei, Rupees price = 20'000) {
  return {.buyDate = test::ShopFixture::startTime(),
          .brand = u" Samsung "_s,
          .model = u"A15 "_s,
          .imei = imei,
          .buyPrice = price,
          .sellerName = u"City Mobiles"_s,
          .sellerPhone = u" 0300-1112223 "_s};
}

class Purchases : public testing::Test {
protected:
  // Takes the file system as a parameter so that a derived fixture can put a failing disk under
  // the same shop. The sign-in runs in the body, after purchases was built with the session, so
  // the user has to be read from the session at each call.
  explicit Purchases(FileSystem& files = FileSystem::system()) : shop(files) {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  }

  QString shopId() const { return u"shop1"_s; }
  qsizetype phoneCount() { return qsizetype(shop.box(boxes::phones).records().size()); }
  // Null when the catalogue has no such model. The key ignores case, so "samsung" finds an entry
  // learned as "Samsung".
  Shared<PhoneModelEntry> entryFor(const QString& brand, const QString& model) {
    return shop.box(boxes::phoneModels).get(PhoneModelEntry::keyFor(brand, model));
  }
  // Replaces the owner as the signed-in user; the cashier then has just the rights listed here.
  void signInCashier(const QStringList& rights) {
    test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
    Access::remember(u"cashier"_s, rights);
  }

  // The order matters: purchases is built from shop and sync, so both must be declared above it.
  test::ShopFixture shop;
  test::RecordingSync sync;
  PhonePurchases purchases{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
};

TEST_F(Purchases, BuysAPhoneWithItsCleanedDetailsAndTeachesTheCatalogue) {
  PhoneDraft draft = draftOf(u"4901 5420 3237 518"_s);
  // The same number as the first IMEI, but written without spaces: the two are equal only once the
  // separators are stripped.
  draft.imei2 = imeiA;
  // A retail price of 0 is stored as no price at all.
  draft.retailPrice = 0;
  draft.purchaseDueDate = DateTime::local(2026, 4, 1);

  const Shared<PhoneRecord> phone = purchases.add(draft, false);
  ASSERT_TRUE(phone);
  EXPECT_EQ(phone->shopId, shopId());
  EXPECT_EQ(phone->brand, u"Samsung"_s);
  EXPECT_EQ(phone->imei, imeiA);
  EXPECT_EQ(phone->imeis, QStringList{imeiA}) << "the same IMEI typed twice is stored once";
  EXPECT_EQ(phone->sellerPhone, u"0300-1112223"_s);
  EXPECT_EQ(phone->sellerCnic, std::nullopt);
  EXPECT_EQ(phone->retailPrice, std::nullopt);
  EXPECT_EQ(phone->purchaseDueDate, std::nullopt) << "a due date only with a credit amount";
  EXPECT_EQ(phone->createdAt, Clock::now());
  EXPECT_FALSE(phone->isSynced);
  EXPECT_EQ(sync.requests, 1);
  EXPECT_EQ(BuyAccount(shop.dovra).tokenOf(phone->clientId), std::nullopt) << "cash writes no tag";
  EXPECT_EQ(PhoneLocation::of(shop.dovra, phone->clientId), u"main"_s);

  const auto entry = entryFor(u"samsung"_s, u"a15"_s);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->defaultRate, 20'000) << "a new model takes the price without rememberRate";
  EXPECT_EQ(entry->timesUsed, 1);

  // The entry exists by now, so a price of 18,000 without rememberRate counts the use but leaves
  // the rate at 20,000; the third purchase passes true and moves it to 17,000.
  purchases.add(draftOf(imeiB, 18'000), false);
  EXPECT_EQ(entryFor(u"samsung"_s, u"a15"_s)->defaultRate, 20'000);
  // The key is the lower-case brand and model joined by a bar, here "samsung|a15". The entry is
  // only marked deleted, so its count goes on to 3 instead of starting again at 1.
  shop.box(boxes::phoneModels).update(entry->brand.toLower() + u"|a15"_s, [](PhoneModelEntry& e) {
    e.isDeleted = true;
  });
  purchases.add(draftOf(imeiC, 17'000), true);
  EXPECT_EQ(entryFor(u"samsung"_s, u"a15"_s)->defaultRate, 17'000);
  EXPECT_EQ(entryFor(u"samsung"_s, u"a15"_s)->timesUsed, 3);
  EXPECT_FALSE(entryFor(u"samsung"_s, u"a15"_s)->isDeleted) << "buying a model revives its entry";
}

TEST_F(Purchases, AnIMEIInStockBlocksAPurchaseButOneWithACustomerDoesNot) {
  const Shared<PhoneRecord> first = purchases.add(draftOf(imeiA), false);
  // A duplicate throws, unlike the refusals below that return null, so a caller has to handle both
  // ways.
  EXPECT_THROW(purchases.add(draftOf(u"4901-5420-3237-518"_s), false), ImeiInStockException);
  EXPECT_EQ(phoneCount(), 1);

  // A sell date is what takes a phone out of stock here; the record keeps its IMEI, and the next
  // purchase may use it again.
  shop.box(boxes::phones).update(first->clientId, [](PhoneRecord& p) { p.sellDate = Clock::now(); });
  EXPECT_TRUE(purchases.add(draftOf(imeiA), false)) << "bought back from its customer";
  EXPECT_TRUE(purchases.add(draftOf(u""_s), false));
  EXPECT_TRUE(purchases.add(draftOf(u""_s), false)) << "phones without an IMEI never block each other";
}

TEST_F(Purchases, ARefusedPurchaseWritesNothing) {
  // The lock reaches up to 31 March and the draft is dated 9 March, so the purchase falls on a
  // locked day.
  DateLock(shop.dovra).set(shopId(), DateTime::local(2026, 3, 31));
  EXPECT_FALSE(purchases.add(draftOf(imeiA), false));
  EXPECT_EQ(shop.prompts.toastTitles().back(), u"Books locked"_s);

  // The lock is still set and this draft is dated inside it too, yet the last toast is about
  // access: the right is checked before the date.
  signInCashier({u"khata.view"_s});
  EXPECT_FALSE(purchases.add(draftOf(imeiB), false));
  EXPECT_EQ(shop.prompts.toastTitles().back(), u"No access"_s);
  EXPECT_EQ(phoneCount(), 0);
  EXPECT_FALSE(shop.box(boxes::phoneModels).get(PhoneModelEntry::keyFor(u"Samsung"_s, u"A15"_s)));
  EXPECT_EQ(sync.requests, 0);
}

TEST_F(Purchases, APhoneBoughtInABranchIsPlacedThereWithItsAccount) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  // The branch selected at the moment of buying decides the place; the draft itself has no field
  // for it here.
  Branches::select(shop.dovra, saddar);
  PhoneDraft draft = draftOf(imeiA);
  draft.paidFrom = u"acct:meezan"_s;
  const Shared<PhoneRecord> phone = purchases.add(draft, false);
  EXPECT_EQ(PhoneLocation::of(shop.dovra, phone->clientId), saddar);
  EXPECT_EQ(BuyAccount(shop.dovra).tokenOf(phone->clientId), u"acct:meezan"_s);
}

TEST_F(Purchases, AnEditKeepsTheSaleAndTellsADuplicateFromARefusal) {
  const Shared<PhoneRecord> sold = purchases.add(draftOf(imeiA), false);
  // Marks the phone as sold and gives it values the draft below does not carry. An edit must write
  // over the draft's own fields and leave the sale, category and used flag standing.
  shop.box(boxes::phones).update(sold->clientId, [](PhoneRecord& p) {
    p.sellDate = Clock::now();
    p.sellPrice = 25'000;
    p.category = u"Smartphones"_s;
    p.isUsed = true;
  });
  const Shared<PhoneRecord> inStock = purchases.add(draftOf(imeiB), false);

  PhoneDraft edit = draftOf(imeiB);
  edit.model = u"A25"_s;
  edit.batteryHealth = 0;
  ASSERT_TRUE(purchases.update(sold->clientId, edit)) << "a sold phone may carry an IMEI in stock elsewhere";
  const auto edited = shop.box(boxes::phones).get(sold->clientId);
  EXPECT_EQ(edited->model, u"A25"_s);
  EXPECT_EQ(edited->sellPrice, 25'000);
  EXPECT_EQ(edited->category, u"Smartphones"_s) << "no category in the draft keeps the phone's";
  EXPECT_TRUE(edited->isUsed);

  PhoneDraft dualSim = draftOf(imeiB);
  dualSim.imei2 = u"4901 5420 3237 518"_s;
  // The phone's own imeiB does not count against it, or no phone in stock could be saved again.
  EXPECT_TRUE(purchases.update(inStock->clientId, dualSim)) << "the other carrier of imeiA is sold";
  EXPECT_EQ(shop.box(boxes::phones).get(inStock->clientId)->imeis, (QStringList{imeiB, imeiA}));

  const Shared<PhoneRecord> third = purchases.add(draftOf(imeiC), false);
  const auto refused = purchases.update(third->clientId, draftOf(imeiB));
  ASSERT_FALSE(refused);
  // duplicateImei is filled only when an IMEI in stock is the cause. For the deleted phone below
  // it stays empty, which is how a caller tells the two refusals apart.
  EXPECT_EQ(refused.error().duplicateImei, imeiB);
  EXPECT_EQ(refused.error().refusal.message, u"IMEI 356938035643809 is already registered."_s);

  shop.box(boxes::phones).update(third->clientId, [](PhoneRecord& p) { p.isDeleted = true; });
  const auto deleted = purchases.update(third->clientId, draftOf(imeiC));
  ASSERT_FALSE(deleted);
  EXPECT_EQ(deleted.error().duplicateImei, std::nullopt);
  EXPECT_EQ(shop.box(boxes::phones).get(third->clientId)->brand, u"Samsung"_s);
}

TEST_F(Purchases, AnEditOfMoneyOrDateOnALockedDayIsRefused) {
  // Bought before the lock is set, since the same purchase would be refused afterwards. The lock
  // date is the buy date itself, so the last locked day counts as locked.
  const Shared<PhoneRecord> phone = purchases.add(draftOf(imeiA), false);
  DateLock(shop.dovra).set(shopId(), DateTime::local(2026, 3, 9));

  PhoneDraft colour = draftOf(imeiA);
  colour.color = u"Blue"_s;
  EXPECT_TRUE(purchases.update(phone->clientId, colour)) << "other edits stay allowed";

  // Each of the three starts from the colour edit already stored and differs from it in one field,
  // so the refusal can come from that field alone.
  PhoneDraft price = colour;
  price.buyPrice = 19'000;
  PhoneDraft owed = colour;
  owed.purchaseCreditAmount = 5'000;
  PhoneDraft moved = colour;
  // The new date, 20 March, is open, but the phone would leave a locked day, and that is enough to
  // refuse.
  moved.buyDate = DateTime::local(2026, 3, 20);
  for (const PhoneDraft& change : {price, owed, moved}) {
    const auto refused = purchases.update(phone->clientId, change);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().refusal.title, u"Books locked"_s);
  }
  const auto kept = shop.box(boxes::phones).get(phone->clientId);
  EXPECT_EQ(kept->buyPrice, 20'000);
  EXPECT_EQ(kept->buyDate, test::ShopFixture::startTime());
  EXPECT_EQ(kept->purchaseCreditAmount, std::nullopt);
}

TEST_F(Purchases, SuggestsCatalogueModelsBeforeThoseOnlyInStock) {
  purchases.learnModel(u"Samsung"_s, u"Galaxy A15"_s, {}, 30'000, false, {});
  purchases.learnModel(u"Samsung"_s, u"Galaxy A15"_s, {}, 30'000, false, {});
  purchases.learnModel(u"Samsung"_s, u"Galaxy S24"_s, u"8GB"_s, 90'000, false, {});
  // Put straight into the box, past add, so the catalogue learns nothing of them. Three spellings
  // in case of one model make a single stock suggestion used 3 times, and "Note 9" drops out of a
  // search for "galaxy".
  for (const char* model : {"Galaxy A05", "Galaxy A05", "galaxy a05", "Note 9"}) {
    PhoneRecord old;
    old.clientId = newUuid();
    old.shopId = shopId();
    old.brand = u"SAMSUNG"_s;
    old.model = QString::fromLatin1(model);
    shop.box(boxes::phones).put(old.clientId, old);
  }

  QStringList models;
  for (const PhoneModelEntry& e : purchases.suggestionsFor(u"samsung "_s, u"galaxy"_s))
    models.append(e.model.toLower());
  // A15 was learned twice and S24 once, so they lead in that order. A05 comes last in spite of its
  // 3 phones, because stock alone ranks below the catalogue.
  EXPECT_EQ(models, (QStringList{u"galaxy a15"_s, u"galaxy s24"_s, u"galaxy a05"_s}));
  const auto fromStock = purchases.suggestionsFor(u"samsung"_s, u"a05"_s);
  ASSERT_EQ(fromStock.size(), 1u);
  EXPECT_EQ(fromStock[0].timesUsed, 3);
  // The "stock:" prefix marks a suggestion that has no catalogue entry behind it.
  EXPECT_EQ(fromStock[0].clientId, u"stock:samsung|galaxy a05"_s);
  EXPECT_EQ(purchases.suggestionsFor({}, {}, 2).size(), 2u);
  EXPECT_EQ(purchases.modelsFor(u"Samsung"_s).size(), 4u);
  PhoneRecord later;
  later.clientId = newUuid();
  later.shopId = shopId();
  later.brand = u"Samsung"_s;
  later.model = u"Galaxy Z"_s;
  shop.box(boxes::phones).put(later.clientId, later);
  EXPECT_EQ(purchases.modelsFor(u"Samsung"_s).size(), 5u) << "worked out again after the phones changed";

  purchases.learnModel(u"samsung"_s, u"Fold"_s, {}, 1, false, {});
  // Either spelling may be the one kept; the sum of 1 says that the two do not both appear.
  EXPECT_EQ(purchases.shopBrands().count(u"Samsung"_s) + purchases.shopBrands().count(u"samsung"_s), 1);
}

class PurchasesOnAFailingDisk : public Purchases {
protected:
  PurchasesOnAFailingDisk() : Purchases(disk) {}
  // Static because the base class is built before the members of this one: an ordinary member
  // would not exist yet when its reference goes to the shop.
  static inline test::FaultyFileSystem disk;
};

TEST_F(PurchasesOnAFailingDisk, APurchaseIsStoredWithItsAccountBranchAndModelOrNotAtAll) {
  // Done before a fault is armed, so the purchase has a branch and an account to write and the
  // counted operations are its own.
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  PhoneDraft draft = draftOf(imeiA);
  draft.paidFrom = u"acct:meezan"_s;
  int failures = 0;
  // Raises the failing operation by one per pass, until a purchase gets through. Each failed pass
  // must leave nothing behind, or the next one would meet its own IMEI in stock.
  for (int n = 1;; ++n) {
    disk.failAt(n);
    try {
      ASSERT_TRUE(purchases.add(draft, false));
    } catch (const std::exception&) {
      ++failures;
      EXPECT_EQ(phoneCount(), 0) << "failure at operation " << n;
      EXPECT_FALSE(entryFor(u"Samsung"_s, u"A15"_s)) << "failure at operation " << n;
      EXPECT_TRUE(BuyAccount(shop.dovra).map().isEmpty()) << "failure at operation " << n;
      EXPECT_TRUE(PhoneLocation::map(shop.dovra).isEmpty()) << "failure at operation " << n;
      continue;
    }
    disk.failAt(0);
    if (phoneCount() == 1) break;
  }
  EXPECT_GT(failures, 0);
  // Only the purchase that was stored asked for a sync, however many attempts failed before it.
  EXPECT_EQ(sync.requests, 1);
}

TEST(PhonePurchaseLists, SplitsPastedIMEIs) {
  // Commas, semicolons, spaces and line breaks all separate, and runs of them, such as ";;" or the
  // closing comma, give no empty entries.
  EXPECT_EQ(PhonePurchases::parseImeiList(u"111, 222;;333\n 444 \n,"_s),
            (QStringList{u"111"_s, u"222"_s, u"333"_s, u"444"_s}));
  EXPECT_EQ(PhonePurchases::colorOptions().size(), 13) << "built in before the store exists";
}

}  // namespace
}  // namespace kelvaro
