/*
 * Checks which modules and pages a shop shows, and how shops and users are read from JSON and from
 * stored forms that lack some fields. In both models many missing members get defaults, while the
 * wrong kind of value in a strict member throws JsonTypeError. The stored cases strip numbered
 * fields from a full form and read the rest, which shows which of them have a fallback and which
 * are required. No test depends on another.
 */
#include "data/models/shop_model.h"

#include <gtest/gtest.h>

#include "data/models/user_model.h"
#include "data/module_marker.h"
#include "data/record_test_support.h"

namespace kelvaro {
namespace {

ShopModel shopWith(std::optional<QStringList> modules) {
  ShopModel shop;
  shop.id = u"shop-1"_s;
  shop.enabledModules = std::move(modules);
  return shop;
}

ShopModel shopFromJson(const char* text) {
  return ShopModel::fromJson(Json::parse(text));
}

UserModel userFromJson(const char* text) {
  return UserModel::fromJson(Json::parse(text));
}

TEST(ShopModel, ModuleAndPageSwitches) {
  // No list means everything is on, an empty list that everything is off. A list naming just the
  // module opens its pages; once it also names a page, others such as sales.list close, though
  // sales.invoices and sales.warranty stay open. A page listed without its module is open by
  // itself, as khata.list shows, while the module khata stays off.
  const struct {
    std::optional<QStringList> modules;
    const char* page;
    const char* module;
    bool shown;
  } cases[] = {
      {std::nullopt, "sales.pos", "sales", true},
      {QStringList{}, "sales", nullptr, false},
      {QStringList{}, "sales.invoices", "sales", false},
      {QStringList{u"sales"_s, offMarkerOf(u"sales.invoices"_s)}, "sales.invoices", "sales", false},
      {QStringList{u"sales"_s, offMarkerOf(u"sales.invoices"_s)}, "sales.pos", "sales", true},
      {QStringList{u"sales"_s, u"sales.pos"_s}, "sales.pos", "sales", true},
      {QStringList{u"sales"_s, u"sales.pos"_s}, "sales.invoices", "sales", true},
      {QStringList{u"sales"_s, u"sales.pos"_s}, "sales.warranty", "sales", true},
      {QStringList{u"sales"_s, u"sales.pos"_s}, "sales.list", "sales", false},
      {QStringList{u"khata.list"_s}, "khata.list", "khata", true},
      {QStringList{u"khata.list"_s}, "khata", nullptr, false},
      {QStringList{u"khata.list"_s}, "khata.accessories", "khata", false},
      {QStringList{u"khata"_s}, "khata.list", "khata", true},
  };
  for (const auto& c : cases) {
    const ShopModel shop = shopWith(c.modules);
    const QString page = QString::fromLatin1(c.page);
    // A case without a module passes its page text to moduleEnabled() as the module name.
    const bool shown = c.module ? shop.pageEnabled(page, QString::fromLatin1(c.module)) : shop.moduleEnabled(page);
    EXPECT_EQ(shown, c.shown) << c.page << " with " << (c.modules ? c.modules->join(u',').toStdString() : "all");
  }
}

TEST(ShopModel, FromJson) {
  const ShopModel bare = shopFromJson(R"({"enabled_modules":null})");
  // A missing id does not throw; it becomes the text "null".
  EXPECT_EQ(bare.id, u"null"_s);
  EXPECT_FALSE(bare.enabledModules);
  EXPECT_EQ(bare.creditLimitMode, credit_limit_mode::off);
  EXPECT_EQ(bare.city, u"Quetta"_s);
  EXPECT_EQ(bare.ownerName, u""_s);
  EXPECT_FALSE(bare.address);

  const ShopModel shop =
      shopFromJson(R"({"id":7,"city":"","owner":{"name":"A"},"area":"Satellite Town","enabled_modules":["sales",3]})");
  EXPECT_EQ(shop.id, u"7"_s);
  // Quetta is used when the city is missing; a city sent as empty text stays empty.
  EXPECT_EQ(shop.city, u""_s);
  EXPECT_EQ(shop.ownerName, u"A"_s);
  EXPECT_EQ(shop.address, u"Satellite Town"_s);
  EXPECT_EQ(shop.enabledModules, (QStringList{u"sales"_s, u"3"_s}));
  // owner_name wins over the name inside owner, which is used when owner_name is missing.
  EXPECT_EQ(shopFromJson(R"({"owner_name":"B","owner":{"name":"A"}})").ownerName, u"B"_s);

  EXPECT_THROW(shopFromJson(R"({"address":12})"), JsonTypeError);
  EXPECT_THROW(shopFromJson(R"({"enabled_modules":"sales"})"), JsonTypeError);
}

TEST(ShopModel, ShopFromBeforeTheCreditLimitIsOff) {
  ShopModel shop = shopWith(QStringList{u"sales"_s});
  // A mode other than off and an address are set first, so the values read back can only be
  // fallbacks.
  shop.creditLimitMode = credit_limit_mode::block;
  shop.address = u"Jinnah Road"_s;
  const ShopModel old = test::readStored<ShopModel>(test::storedWithout(shop, {5, 9, 10}));
  EXPECT_EQ(old.creditLimitMode, credit_limit_mode::off);
  EXPECT_FALSE(old.address);
  EXPECT_FALSE(old.enabledModules);
  // Field 4 has no fallback, so reading fails without it.
  EXPECT_THROW(test::readStored<ShopModel>(test::storedWithout(shop, {4})), TypeError);
}

TEST(UserModel, FromJson) {
  // With no role given the user is an owner, whose access does not hang on the flags:
  // canAccessReportsTab() is true although canViewReports is false. The cashier below gets that
  // tab through the flag.
  const UserModel owner = userFromJson(R"({"id":12})");
  EXPECT_EQ(owner.id, u"12"_s);
  EXPECT_TRUE(owner.isOwner());
  EXPECT_TRUE(owner.isActive);
  EXPECT_TRUE(owner.canAccessCreditOverride());
  EXPECT_TRUE(owner.canAccessExpenses());
  EXPECT_TRUE(owner.canAccessStaffManagement());
  EXPECT_TRUE(owner.canAccessReportsTab());
  EXPECT_FALSE(owner.canViewReports);

  const UserModel cashier = userFromJson(R"({"role":"cashier","can_view_reports":true,"role_id":4})");
  EXPECT_FALSE(cashier.isOwner());
  EXPECT_TRUE(cashier.canAccessReportsTab());
  EXPECT_FALSE(cashier.canAccessExpenses());
  EXPECT_EQ(cashier.roleId, 4);

  // Flags are not converted from 1, 0 or "true", nor is role_id taken from text.
  for (const char* bad : {R"({"can_edit_shop":1})", R"({"can_edit_shop":"true"})", R"({"role_id":"4"})",
                          R"({"name":5})", R"({"is_active":0})"}) {
    EXPECT_THROW(userFromJson(bad), JsonTypeError) << bad;
  }
}

TEST(UserModel, UserFromBeforeTheCreditOverrideMayNotOverride) {
  // The override is true before storing. Without its field it reads as false, so an older record
  // grants nothing by default.
  UserModel user = userFromJson(R"({"id":"12","role":"cashier","can_override_credit_limit":true})");
  const UserModel old = test::readStored<UserModel>(test::storedWithout(user, {14, 15, 16}));
  EXPECT_FALSE(old.canOverrideCreditLimit);
  EXPECT_FALSE(old.roleId);
  EXPECT_THROW(test::readStored<UserModel>(test::storedWithout(user, {6})), TypeError);
}

}  // namespace
}  // namespace kelvaro
