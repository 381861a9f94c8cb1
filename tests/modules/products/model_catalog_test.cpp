#include "modules/products/model_catalog.h"

#include <gtest/gtest.h>

#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class ModelCatalogTest : public testing::Test {
protected:
  test::ShopFixture shop;
  ModelCatalog catalog{shop.dovra, u"shopA"_s};

  QStringList listed(const QString& search = {}) {
    QStringList names;
    for (const auto& entry : catalog.entries(search)) names.push_back(entry->brand + u' ' + entry->model);
    return names;
  }
  void bought(const QString& key, qint64 times) {
    shop.box(boxes::phoneModels).update(key, [&](PhoneModelEntry& entry) { entry.timesUsed = times; });
  }
};

TEST(ModelRate, KeepsOnlyTheDigits) {
  const std::pair<QString, std::optional<Rupees>> cases[] = {
      {u"Rs. 45,000/-"_s, 45000},
      {u"-500"_s, 500},
      {u"0"_s, 0},
      {u"abc"_s, std::nullopt},
      {u""_s, std::nullopt},
      {u"99999999999999999999"_s, std::nullopt},
      {u"9223372036854775807"_s, std::numeric_limits<Rupees>::max()},
  };
  for (const auto& [typed, rate] : cases) EXPECT_EQ(ModelCatalog::rateFrom(typed), rate) << typed.toStdString();
}

TEST_F(ModelCatalogTest, AddsOncePerBrandAndModelIgnoringCaseAndBlanks) {
  EXPECT_EQ(catalog.add({.brand = u"Samsung"_s, .model = u"Galaxy A15"_s, .rate = u"Rs. 45,000"_s, .ram = u" 8GB "_s}),
            ModelCatalog::Added::added);
  EXPECT_EQ(catalog.add({.brand = u"samsung"_s, .model = u"  GALAXY a15 "_s}), ModelCatalog::Added::exists);
  EXPECT_EQ(catalog.add({.brand = u"  "_s, .model = u"X"_s}), ModelCatalog::Added::incomplete);
  EXPECT_EQ(catalog.add({.brand = u"Tecno"_s, .model = u""_s}), ModelCatalog::Added::incomplete);

  const auto stored = shop.box(boxes::phoneModels).get(u"samsung|galaxy a15"_s);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->defaultRate, 45000);
  EXPECT_EQ(stored->ram, u"8GB"_s);
  EXPECT_EQ(stored->storage, std::nullopt);
  EXPECT_EQ(stored->shopId, u"shopA"_s);
  EXPECT_TRUE(stored->isActive);
  EXPECT_FALSE(stored->isSynced);
  EXPECT_EQ(stored->createdAt, stored->updatedAt);
  EXPECT_EQ(shop.box(boxes::phoneModels).length(), 1);
}

TEST_F(ModelCatalogTest, ARenamedEntryKeepsItsKey) {
  ASSERT_EQ(catalog.add({.brand = u"Samsung"_s, .model = u"A15"_s, .rate = u"100"_s}), ModelCatalog::Added::added);
  EXPECT_TRUE(catalog.save(u"samsung|a15"_s, {.brand = u"Samsung"_s, .model = u"A16"_s, .active = false}));

  const auto stored = shop.box(boxes::phoneModels).get(u"samsung|a15"_s);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->model, u"A16"_s);
  EXPECT_EQ(stored->defaultRate, std::nullopt);
  EXPECT_FALSE(stored->isActive);
  EXPECT_EQ(listed(), QStringList{u"Samsung A16"_s});  // still listed while inactive

  EXPECT_EQ(catalog.add({.brand = u"Samsung"_s, .model = u"A15"_s}), ModelCatalog::Added::exists);
  EXPECT_EQ(catalog.add({.brand = u"Samsung"_s, .model = u"A16"_s}), ModelCatalog::Added::added);
  EXPECT_FALSE(catalog.save(u"samsung|a17"_s, {.brand = u"Samsung"_s, .model = u"A17"_s})) << "nothing stored there";
  EXPECT_EQ(shop.box(boxes::phoneModels).length(), 2);
}

TEST_F(ModelCatalogTest, ListsTheShopsLiveEntriesMostBoughtFirstAndFollowsTheSearch) {
  ASSERT_EQ(catalog.add({.brand = u"Samsung"_s, .model = u"A15"_s, .rate = u"0"_s}), ModelCatalog::Added::added);
  ASSERT_EQ(catalog.add({.brand = u"Tecno"_s, .model = u"Spark"_s, .rate = u"20000"_s}), ModelCatalog::Added::added);
  ASSERT_EQ(catalog.add({.brand = u"Infinix"_s, .model = u"Samba"_s}), ModelCatalog::Added::added);
  ASSERT_EQ(ModelCatalog(shop.dovra, u"shopB"_s).add({.brand = u"Vivo"_s, .model = u"Y20"_s}),
            ModelCatalog::Added::added);
  bought(u"tecno|spark"_s, 5);
  bought(u"samsung|a15"_s, 2);
  ASSERT_EQ(catalog.add({.brand = u"Oppo"_s, .model = u"Gone"_s}), ModelCatalog::Added::added);
  shop.box(boxes::phoneModels).update(u"oppo|gone"_s, [](PhoneModelEntry& entry) { entry.isDeleted = true; });

  EXPECT_EQ(listed(), (QStringList{u"Tecno Spark"_s, u"Samsung A15"_s, u"Infinix Samba"_s}));
  EXPECT_EQ(listed(u" SAM "_s), (QStringList{u"Samsung A15"_s, u"Infinix Samba"_s}));
  EXPECT_EQ(ModelCatalog(shop.dovra, QString()).entries().size(), 4u);

  const ModelFigures all = ModelCatalog::figures(catalog.entries());
  EXPECT_EQ(all.models, 3);
  EXPECT_EQ(all.withRate, 1);  // a rate of 0 does not count
  ASSERT_TRUE(all.mostBought);
  EXPECT_EQ(all.mostBought->model, u"Spark"_s);
  const ModelFigures found = ModelCatalog::figures(catalog.entries(u"sam"_s));
  EXPECT_EQ(found.withRate, 0);
  EXPECT_EQ(found.mostBought->model, u"A15"_s);
  EXPECT_FALSE(ModelCatalog::figures({}).mostBought);
}

}  // namespace
}  // namespace kelvaro
