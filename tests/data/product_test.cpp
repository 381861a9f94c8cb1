#include "data/models/product.h"

#include <gtest/gtest.h>

#include "data/models/stock_movement.h"
#include "data/record_test_support.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

Product productFromJson(const char* text) {
  return Product::fromJson(Json::parse(text));
}

StockMovement movement(qint64 quantity, Rupees unitPrice, std::optional<Rupees> lineTotal) {
  StockMovement m;
  m.quantity = quantity;
  m.unitPrice = unitPrice;
  m.lineTotal = lineTotal;
  return m;
}

std::vector<std::string> keysOf(const Json& json) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  return keys;
}

TEST(Product, JsonDefaults) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const Product bare = productFromJson(R"({"category":null,"cost_price":12.9,"created_at":"not a date"})");
  EXPECT_EQ(bare.clientId, u"null"_s);
  EXPECT_EQ(bare.name, u""_s);
  EXPECT_EQ(bare.category, u"Other"_s);
  EXPECT_EQ(bare.costPrice, 12);
  EXPECT_EQ(bare.reorderLevel, 0);
  EXPECT_FALSE(bare.wholesalePrice);
  EXPECT_EQ(bare.createdAt, Clock::now());
  EXPECT_FALSE(bare.updatedAt);
  EXPECT_FALSE(bare.isActive);

  const Json json = bare.toJson();
  EXPECT_EQ(json["is_active"], true);
  EXPECT_TRUE(json["updated_at"].is_null());
  EXPECT_EQ(json["created_at"], "2026-05-01T09:00:00.000");

  EXPECT_EQ(productFromJson(R"({"is_active":false})").isActive, false);
  EXPECT_EQ(productFromJson(R"({"is_active":"true"})").isActive, false);
  EXPECT_EQ(productFromJson(R"({"is_active":true})").isActive, true);
  for (const char* bad : {R"({"cost_price":"12"})", R"({"warranty_days":true})", R"({"wholesale_price":[1]})"}) {
    EXPECT_THROW(productFromJson(bad), JsonTypeError) << bad;
  }
}

TEST(Product, SendsItsKeysInTheServersOrder) {
  EXPECT_EQ(keysOf(Product().toJson()),
            (std::vector<std::string>{
                "client_id",  "shop_id",      "branch_id",       "name",          "category",      "barcode",
                "cost_price", "retail_price", "wholesale_price", "reorder_level", "sku",           "brand",
                "unit",       "location",     "notes",           "supplier_name", "warranty_days", "compatibility",
                "is_active",  "updated_at",   "is_deleted",      "created_at"}));
}

TEST(Product, StoredProductNeedsItsCategoryAndCost) {
  Product product;
  product.isActive = true;
  EXPECT_THROW(test::readStored<Product>(test::storedWithout(product, {4})), TypeError);
  EXPECT_THROW(test::readStored<Product>(test::storedWithout(product, {6})), TypeError);
  EXPECT_FALSE(test::readStored<Product>(test::storedWithout(product, {20})).isActive);
}

TEST(Product, TouchMarksItChangedNow) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  Product product;
  product.touch();
  EXPECT_EQ(product.updatedAt, Clock::now());
}

TEST(StockMovement, JsonDefaults) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const StockMovement bare = StockMovement::fromJson(Json::parse(R"({"quantity":-2.5})"));
  EXPECT_EQ(bare.kind, movement_kind::adjust);
  EXPECT_EQ(bare.quantity, -2);
  EXPECT_EQ(bare.unitPrice, 0);
  EXPECT_EQ(bare.unitCost, 0);
  EXPECT_EQ(bare.date, Clock::now());
  EXPECT_EQ(bare.productId, u"null"_s);
  EXPECT_FALSE(bare.lineTotal);
  EXPECT_THROW(StockMovement::fromJson(Json::parse(R"({"line_total":"300"})")), JsonTypeError);

  const std::vector<std::string> keys = keysOf(bare.toJson());
  EXPECT_EQ(std::vector(keys.end() - 3, keys.end()), (std::vector<std::string>{"bill_id", "line_total", "is_deleted"}));
}

TEST(StockMovement, Total) {
  EXPECT_EQ(movement(-3, 250, std::nullopt).total(), 750);
  EXPECT_EQ(movement(-2, 300, std::nullopt).total(), 600);
  EXPECT_EQ(movement(4, 300, std::nullopt).total(), 1'200);
  EXPECT_EQ(movement(0, 300, std::nullopt).total(), 0);
  EXPECT_EQ(movement(-2, 300, 0).total(), 0);
  EXPECT_EQ(movement(-2, 300, 550).total(), 550);
}

}  // namespace
}  // namespace kelvaro
