#include "data/models/phone_record.h"

#include <gtest/gtest.h>

#include "data/record_test_support.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using test::readStored;
using test::storedForm;

PhoneRecord phoneInStock() {
  PhoneRecord phone;
  phone.clientId = u"ph-1"_s;
  phone.shopId = u"shop-1"_s;
  phone.buyDate = DateTime::local(2026, 1, 5);
  phone.brand = u"Apple"_s;
  phone.model = u"iPhone 13"_s;
  phone.imei = u"A"_s;
  phone.imeis = PhoneRecord::imeisOf(phone.imei);
  phone.buyPrice = 120'000;
  phone.sellerName = u"Walk-in"_s;
  phone.updatedAt = DateTime::local(2026, 1, 5, 12);
  phone.createdAt = phone.updatedAt;
  return phone;
}

PhoneRecord qistSale(std::optional<Rupees> price, Rupees received) {
  PhoneRecord phone = phoneInStock();
  phone.sellDate = DateTime::local(2026, 2, 1);
  phone.sellPrice = price;
  phone.isInstallment = true;
  phone.installmentPaid = received;
  return phone;
}

PhoneRecord fromJson(const char* text) {
  return PhoneRecord::fromJson(Json::parse(text));
}

TEST(PhoneRecord, StoresItsFieldsInDeclarationOrder) {
  std::vector<int> expected;
  const auto numbers = [&](int first, int last) {
    for (int n = first; n <= last; ++n) expected.push_back(n);
  };
  numbers(0, 6);
  numbers(35, 35);
  numbers(7, 17);
  numbers(36, 37);
  numbers(45, 45);
  numbers(38, 44);
  numbers(18, 34);
  numbers(46, 60);

  std::vector<int> stored;
  for (const auto& [number, value] : test::StoredFields::of(storedForm(phoneInStock())).fields)
    stored.push_back(number);
  EXPECT_EQ(stored, expected);
}

TEST(PhoneRecord, RecordFromBeforeTheLaterFieldsTakesTheirDefaults) {
  PhoneRecord phone = qistSale(50'000, 10'000);
  phone.imeis = {u"A"_s, u"B"_s};
  phone.isReturned = true;
  phone.creditApplied = 500;
  phone.isUsed = true;
  phone.category = u"iOS"_s;
  std::initializer_list<int> later = {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                      48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60};

  const PhoneRecord old = readStored<PhoneRecord>(test::storedWithout(phone, later));
  EXPECT_EQ(old.imeis, QStringList{u"A"_s});
  EXPECT_FALSE(old.isReturned);
  EXPECT_EQ(old.creditApplied, 0);
  EXPECT_FALSE(old.isUsed);
  EXPECT_FALSE(old.category);
  EXPECT_EQ(old.sellPrice, 50'000);

  phone.imei.clear();
  EXPECT_EQ(readStored<PhoneRecord>(test::storedWithout(phone, {35})).imeis, QStringList());
  EXPECT_THROW(readStored<PhoneRecord>(test::storedWithout(phone, {12})), TypeError);
}

TEST(PhoneRecord, ImeiListFromJson) {
  EXPECT_EQ(fromJson(R"({"client_id":"x","imei":"A"})").imeis, QStringList{u"A"_s});
  EXPECT_EQ(fromJson(R"({"client_id":"x","imei":"A","imeis":[]})").imeis, QStringList());
  EXPECT_EQ(fromJson(R"({"client_id":"x","imei":"A","imeis":["A",7,"B",null]})").imeis, (QStringList{u"A"_s, u"B"_s}));
  EXPECT_EQ(fromJson(R"({"client_id":"x","imei":"A","imeis":null,"accessories":{"imeis":["C"]}})").imeis,
            QStringList{u"C"_s});
  EXPECT_THROW(fromJson(R"({"client_id":"x","imeis":"A"})"), JsonTypeError);
}

TEST(PhoneRecord, AccessoriesFallBackToTopLevelKeys) {
  for (const char* accessories : {R"("charger")", R"(["charger"])"}) {
    const std::string text = std::string(R"({"client_id":"x","has_charger":true,"ram":"8 GB","retail_price":9,)") +
                             R"("wholesale_price":8,"is_used":true,"accessories":)" + accessories + "}";
    const PhoneRecord phone = PhoneRecord::fromJson(Json::parse(text));
    EXPECT_TRUE(phone.hasCharger);
    EXPECT_EQ(phone.ram, u"8 GB"_s);
    EXPECT_EQ(phone.retailPrice, 9);
    EXPECT_FALSE(phone.wholesalePrice) << "has no top-level key";
    EXPECT_FALSE(phone.isUsed) << "has no top-level key";
  }
  const PhoneRecord nested = fromJson(R"({"client_id":"x","ram":"4 GB","accessories":{"ram":"8 GB","note":"cover"}})");
  EXPECT_EQ(nested.ram, u"8 GB"_s);
  EXPECT_EQ(nested.accessoriesNote, u"cover"_s);
}

TEST(PhoneRecord, LooseAndStrictJsonValues) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const PhoneRecord phone = fromJson(
      R"({"client_id":"x","is_deleted":1,"photo_url":null,"image_url":"u","accessories":{"is_used":1,
          "warranty_days":30.7,"battery_health":88.2}})");
  EXPECT_TRUE(phone.isDeleted);
  EXPECT_FALSE(phone.isUsed);
  EXPECT_TRUE(phone.hasPhoto);
  EXPECT_EQ(phone.imageUrl, u"u"_s);
  EXPECT_EQ(phone.warrantyDays, 30);
  EXPECT_EQ(phone.batteryHealth, 88);
  EXPECT_TRUE(phone.isSynced);
  EXPECT_EQ(phone.condition, phone_condition::good);
  EXPECT_EQ(phone.buyDate, Clock::now());
  EXPECT_FALSE(fromJson(R"({"client_id":"x"})").hasPhoto);

  EXPECT_THROW(fromJson(R"({"client_id":"x","accessories":{"retail_price":30.7}})"), JsonTypeError);
  EXPECT_THROW(fromJson(R"({"brand":"Apple"})"), JsonTypeError);
  EXPECT_THROW(fromJson(R"({"client_id":7})"), JsonTypeError);
  EXPECT_THROW(fromJson(R"({"client_id":"x","buy_price":"100"})"), JsonTypeError);
  EXPECT_THROW(fromJson(R"({"client_id":"x","accessories":{"inspection":"sim"}})"), JsonTypeError);
  EXPECT_THROW(fromJson(R"({"client_id":"x","sell_date":20260201})"), JsonTypeError);
  EXPECT_FALSE(fromJson(R"({"client_id":"x","sell_date":"soon"})").sellDate);
}

TEST(PhoneRecord, JsonShowsTheSale) {
  const Json inStock = phoneInStock().toJson();
  EXPECT_EQ(inStock["is_sold"], false);
  EXPECT_TRUE(inStock["sell_date"].is_null());
  EXPECT_TRUE(inStock["installment_total"].is_null());
  EXPECT_EQ(inStock["buy_date"], "2026-01-05");
  EXPECT_FALSE(inStock.contains("shop_id"));
  EXPECT_FALSE(inStock.contains("updated_at"));

  PhoneRecord cash = phoneInStock();
  cash.sellDate = DateTime::local(2026, 2, 1, 15);
  cash.sellPrice = 130'000;
  cash.installmentTotal = 999;
  EXPECT_TRUE(cash.toJson()["installment_total"].is_null());
  EXPECT_EQ(cash.toJson()["sell_date"], "2026-02-01");

  const PhoneRecord qist = qistSale(130'000, 0);
  EXPECT_EQ(qist.toJson()["installment_total"], 130'000);
}

TEST(PhoneRecord, Getters) {
  PhoneRecord phone = phoneInStock();
  phone.category = u"   "_s;
  EXPECT_EQ(phone.categoryName(), u"General"_s);
  phone.category = u" iOS "_s;
  EXPECT_EQ(phone.categoryName(), u"iOS"_s);
  EXPECT_EQ(phone.profit(), 0);

  const PhoneRecord overpaid = qistSale(50'000, 52'000);
  EXPECT_EQ(overpaid.installmentOutstanding(), -2'000);
  EXPECT_TRUE(overpaid.isFullyPaid());
  EXPECT_EQ(overpaid.profit(), 50'000 - 120'000);
  EXPECT_FALSE(qistSale(50'000, 49'999).isFullyPaid());
  EXPECT_TRUE(qistSale(std::nullopt, 0).isFullyPaid());
  EXPECT_EQ(qistSale(std::nullopt, 0).installmentOutstanding(), 0);

  PhoneRecord cash = qistSale(50'000, 0);
  cash.isInstallment = false;
  EXPECT_FALSE(cash.isFullyPaid());
  EXPECT_EQ(cash.installmentOutstanding(), 0);

  phone.guarantorName = u"  "_s;
  EXPECT_FALSE(phone.hasGuarantor());
  phone.guarantorName = u"Kamran"_s;
  EXPECT_TRUE(phone.hasGuarantor());
}

TEST(PhoneRecord, ServerCopyKeepsTheImeisOnlyTheShopKnows) {
  struct Case {
    QString serverImei;
    QStringList serverImeis;
    QStringList localImeis;
    QString expectedImei;
    QStringList expectedImeis;
  };
  const Case cases[] = {
      {u""_s, {}, {u"A"_s, u"B"_s}, u"A"_s, {u"A"_s, u"B"_s}},
      {u"A"_s, {u"A"_s}, {u"A"_s, u"B"_s}, u"A"_s, {u"A"_s, u"B"_s}},
      {u"A"_s, {u"A"_s}, {u"B"_s, u"C"_s}, u"A"_s, {u"A"_s}},
  };
  for (const Case& c : cases) {
    PhoneRecord local = phoneInStock();
    local.imeis = c.localImeis;
    local.imei = c.localImeis.first();
    PhoneRecord server = phoneInStock();
    server.imei = c.serverImei;
    server.imeis = c.serverImeis;
    server.keepLocalOnlyDetailsFrom(local);
    EXPECT_EQ(server.imei, c.expectedImei);
    EXPECT_EQ(server.imeis, c.expectedImeis);
  }
}

TEST(PhoneRecord, ServerCopyKeepsLocalOnlyDetails) {
  PhoneRecord local = qistSale(50'000, 0);
  local.retailPrice = 55'000;
  local.grade = phone_grade::a;
  local.isUsed = true;
  local.guarantorName = u"Kamran"_s;
  local.paymentMethod = u"acct:meezan"_s;
  local.brand = u"local brand"_s;

  PhoneRecord server = qistSale(50'000, 0);
  server.grade = phone_grade::b;
  server.keepLocalOnlyDetailsFrom(local);
  EXPECT_EQ(server.retailPrice, 55'000);
  EXPECT_EQ(server.grade, phone_grade::b);
  EXPECT_TRUE(server.isUsed);
  EXPECT_EQ(server.guarantorName, u"Kamran"_s);
  EXPECT_EQ(server.paymentMethod, u"acct:meezan"_s);
  EXPECT_EQ(server.brand, u"Apple"_s);

  local.paymentMethod = u"cash"_s;
  PhoneRecord cashServer = qistSale(50'000, 0);
  cashServer.keepLocalOnlyDetailsFrom(local);
  EXPECT_FALSE(cashServer.paymentMethod);

  local.paymentMethod = u"acct:meezan"_s;
  PhoneRecord unsold = phoneInStock();
  unsold.keepLocalOnlyDetailsFrom(local);
  EXPECT_FALSE(unsold.paymentMethod);
}

}  // namespace
}  // namespace kelvaro
