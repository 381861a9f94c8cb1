/*
 * Feeds hand-made phone records to a filter and compares what it keeps, in which order, and how it
 * puts itself into words; no store or event loop takes part. A test fills a Spec, phoneOf turns it
 * into a shared record, and idsOf cuts a result down to client ids, so one comparison covers both
 * membership and order. Status is tested on its own through matchesStatus, since applyExceptStatus
 * leaves it out and deals with shop, deletion, choices, dates and sort. The last test checks the
 * brand and model options gathered from such records.
 */
#include "modules/khata/khata_filter.h"

#include <gtest/gtest.h>

#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The defaults make a phone of shop1 that is neither sold, returned nor deleted, so a test names
// just what differs. Designated initialisers must follow the order of these fields, so moving one
// breaks the calls below.
struct Spec {
  QString id;
  QString brand = u"Samsung"_s;
  QString model = u"A15"_s;
  // Phones left at this default tie on the buy date, so the orders expected for them rely on ties
  // keeping the input order.
  DateTime bought = test::ShopFixture::startTime();
  bool sold = false;
  bool qist = false;
  bool returned = false;
  bool deleted = false;
  OptionalText category;
  QString shopId = u"shop1"_s;
};

Shared<PhoneRecord> phoneOf(const Spec& spec) {
  auto phone = std::make_shared<PhoneRecord>();
  phone->clientId = spec.id;
  phone->shopId = spec.shopId;
  phone->brand = spec.brand;
  phone->model = spec.model;
  phone->buyDate = spec.bought;
  phone->buyPrice = 10'000;
  // The installment flag does not depend on this branch: a spec with qist but not sold gets no
  // sale date or price.
  if (spec.sold) {
    phone->sellDate = spec.bought;
    phone->sellPrice = 12'000;
  }
  phone->isInstallment = spec.qist;
  phone->isReturned = spec.returned;
  phone->isDeleted = spec.deleted;
  phone->category = spec.category;
  return phone;
}

QStringList idsOf(const Records<PhoneRecord>& phones) {
  QStringList ids;
  for (const auto& phone : phones) ids << phone->clientId;
  return ids;
}

TEST(KhataFilterStatus, SplitsEveryPhoneIntoAvailableSoldAndQist) {
  const auto returnedUnsold = phoneOf({.id = u"r"_s, .returned = true});
  const auto qist = phoneOf({.id = u"q"_s, .sold = true, .qist = true, .returned = true});
  const auto sold = phoneOf({.id = u"s"_s, .sold = true});
  const auto gone = phoneOf({.id = u"d"_s, .deleted = true});
  struct Case {
    QString status;
    QStringList matching;
  };
  // Returned cuts across the other statuses: r is both available and returned, q both qist and
  // returned, and q does not count as sold despite its sale date. Being deleted does not take d
  // out of available here; applyExceptStatus does that. An unknown status matches the same phones
  // as all.
  const Case cases[] = {
      {khata_status::available, {u"r"_s, u"d"_s}},
      {khata_status::sold, {u"s"_s}},
      {khata_status::qist, {u"q"_s}},
      {khata_status::returned, {u"r"_s, u"q"_s}},
      {khata_status::supplierReturned, {u"d"_s}},
      {khata_status::all, {u"r"_s, u"q"_s, u"s"_s, u"d"_s}},
      {u"whatever"_s, {u"r"_s, u"q"_s, u"s"_s, u"d"_s}},
  };
  for (const Case& c : cases) {
    QStringList matching;
    for (const auto& phone : {returnedUnsold, qist, sold, gone}) {
      if (KhataFilter::matchesStatus(*phone, c.status)) matching << phone->clientId;
    }
    EXPECT_EQ(matching, c.matching) << c.status.toStdString();
  }
}

TEST(KhataFilterCriteria, EachChoiceNarrowsByItsOwnRule) {
  const Records<PhoneRecord> phones{
      phoneOf({.id = u"upper"_s, .brand = u"SAMSUNG"_s, .model = u" a15 "_s}),
      phoneOf({.id = u"spaced"_s, .brand = u" Samsung"_s}),
      phoneOf({.id = u"vivo"_s, .brand = u"Vivo"_s, .model = u"Y20"_s, .category = u"Tablet"_s}),
      phoneOf({.id = u"deleted"_s, .deleted = true}),
      phoneOf({.id = u"other-shop"_s, .shopId = u"shop2"_s}),
  };
  struct Case {
    KhataFilter filter;
    QStringList kept;
  };
  // Brands ignore case but not outer spaces, so samsung finds SAMSUNG and misses the one with a
  // leading space. Models ignore both. A phone without a category counts as General.
  const Case cases[] = {
      {{.brands = {u"samsung"_s}}, {u"upper"_s}},
      {{.models = {u"A15  "_s}}, {u"upper"_s, u"spaced"_s}},
      {{.categories = {u"general"_s}}, {u"upper"_s, u"spaced"_s}},
      {{.categories = {u"TABLET"_s}}, {u"vivo"_s}},
      {{.search = u"y20"_s}, {u"vivo"_s}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(c.filter.applyExceptStatus(phones, u"shop1"_s)), c.kept);
  }
  // The third argument lets deleted phones in, but the shop still has to match.
  EXPECT_EQ(idsOf(KhataFilter().applyExceptStatus(phones, u"shop1"_s, true)),
            (QStringList{u"upper"_s, u"spaced"_s, u"vivo"_s, u"deleted"_s}));
  EXPECT_EQ(KhataFilter().applyExceptStatus(phones, QString()).size(), 4u) << "an empty shop id lets every shop in";
}

TEST(KhataFilterCriteria, DatesAreWholeDaysAndOrderFollowsTheSort) {
  const Records<PhoneRecord> phones{
      phoneOf({.id = u"first-minute"_s, .brand = u"Zte"_s, .bought = DateTime::local(2026, 3, 2, 0, 0)}),
      phoneOf({.id = u"last-minute"_s, .brand = u"apple"_s, .bought = DateTime::local(2026, 3, 5, 23, 59)}),
      phoneOf({.id = u"day-after"_s, .brand = u"Nokia"_s, .bought = DateTime::local(2026, 3, 6, 0, 0)}),
  };
  // The hours are ignored: midnight on 2 March lies before 18:00 and 23:59 on 5 March after 08:00,
  // yet both are kept, while midnight on 6 March is out. With no sort set, the newest comes first.
  const KhataFilter range{.dateFrom = DateTime::local(2026, 3, 2, 18, 0), .dateTo = DateTime::local(2026, 3, 5, 8, 0)};
  EXPECT_EQ(idsOf(range.applyExceptStatus(phones, {})), (QStringList{u"last-minute"_s, u"first-minute"_s}));
  const KhataFilter backwards{.dateFrom = DateTime::local(2026, 3, 6), .dateTo = DateTime::local(2026, 3, 2)};
  EXPECT_TRUE(backwards.applyExceptStatus(phones, {}).empty());
  // Names compare without case; by character code apple would come after Zte.
  EXPECT_EQ(idsOf(KhataFilter{.sort = ListSort::nameAsc}.applyExceptStatus(phones, {})),
            (QStringList{u"last-minute"_s, u"day-after"_s, u"first-minute"_s}));
  EXPECT_EQ(idsOf(KhataFilter{.sort = ListSort::dateOldest}.applyExceptStatus(phones, {})),
            (QStringList{u"first-minute"_s, u"last-minute"_s, u"day-after"_s}));
}

TEST(KhataFilterWords, PutsTheFilterIntoWords) {
  EXPECT_EQ(KhataFilter().exportSubtitle(), u"All Phones"_s);
  EXPECT_FALSE(KhataFilter().showsAllMatches());
  EXPECT_EQ(KhataFilter{.sort = ListSort::nameAsc}.exportSubtitle(), u"Sorted: Name A to Z"_s);
  // Neither a status nor a sort makes the list show all matches, while a search of a single space
  // does.
  EXPECT_FALSE((KhataFilter{.status = khata_status::sold, .sort = ListSort::nameAsc}.showsAllMatches()));
  EXPECT_TRUE(KhataFilter{.search = u" "_s}.showsAllMatches());

  const KhataFilter everything{.status = khata_status::supplierReturned,
                               .brands = {u"Samsung"_s, u"Vivo"_s},
                               .models = {u"A15"_s},
                               .categories = {u"General"_s},
                               .search = u"blue"_s,
                               .dateFrom = DateTime::local(2025, 3, 1),
                               .dateTo = DateTime::local(2025, 3, 5)};
  EXPECT_EQ(everything.exportSubtitle(),
            u"Search: \"blue\"  •  Brand: Samsung, Vivo  •  Model: A15  •  Category: General  •  Status: "
            u"Supplier_returned  •  Bought: 01/03/2025 - 05/03/2025"_s);
  EXPECT_EQ(KhataFilter{.dateTo = DateTime::local(2025, 3, 5)}.dateRangeLabel(), u"Until 05/03/2025"_s);
  EXPECT_EQ(KhataFilter{.dateFrom = DateTime::local(2025, 3, 5)}.dateRangeLabel(), u"From 05/03/2025"_s);
  EXPECT_EQ(KhataFilter().dateRangeLabel(), QString());
}

TEST(KhataFilterOptionsOf, OffersEachBrandOnceWithItsModels) {
  const Records<PhoneRecord> phones{
      phoneOf({.id = u"1"_s, .brand = u" samsung "_s, .model = u"a15"_s}),
      phoneOf({.id = u"2"_s, .brand = u"SAMSUNG"_s, .model = u"A15 "_s}),
      phoneOf({.id = u"3"_s, .brand = u"Samsung"_s, .model = u"A05"_s}),
      phoneOf({.id = u"4"_s, .brand = u"Apple"_s, .model = u"11"_s, .deleted = true}),
      phoneOf({.id = u"5"_s, .brand = u"Nokia"_s, .model = u" "_s}),
      phoneOf({.id = u"6"_s, .brand = u"Oppo"_s, .model = u"A5"_s, .shopId = u"shop2"_s}),
  };
  // The third argument adds brands that no phone needs to have, such as Huawei, and its blank
  // entry is dropped. Deleted phones still offer their brand, those of another shop do not. Models
  // that differ in case or outer spaces merge under the first spelling met, here a15, and Nokia's
  // blank model is not offered.
  const auto options = KhataFilterOptions::of(phones, u"shop1"_s, {u" Samsung "_s, u"Huawei"_s, u""_s});
  EXPECT_EQ(options.brands(), (QStringList{u"Apple"_s, u"Samsung"_s, u"Huawei"_s, u"Nokia"_s}));
  EXPECT_EQ(options.modelsOf(u"samsung"_s), (QStringList{u"A05"_s, u"a15"_s}));
  EXPECT_EQ(options.modelsFor({}), (QStringList{u"11"_s, u"A05"_s, u"a15"_s}));
  EXPECT_EQ(options.modelsFor({u"APPLE"_s, u"Huawei"_s}), QStringList{u"11"_s});
}

}  // namespace
}  // namespace kelvaro
