/*
 * Checks how a Role is read from JSON, written back as JSON and boiled down to a list of named
 * yes/no flags. Small helpers parse the input text and build the expected flag list, so each test
 * compares whole values. The tests share no state and need no order.
 */
#include "data/models/role.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

Role roleFromJson(const char* text) {
  return Role::fromJson(Json::parse(text));
}

// Lists compare element by element, so legacyFlags() has to give these names in this order.
std::vector<std::pair<QString, bool>> flags(bool canSeeBuyPrice, bool canViewReports, bool canDownloadReports,
                                            bool canManageExpenses, bool canEditShop, bool canManageStaff) {
  return {{u"can_see_buy_price"_s, canSeeBuyPrice},
          {u"can_view_reports"_s, canViewReports},
          {u"can_download_reports"_s, canDownloadReports},
          {u"can_manage_expenses"_s, canManageExpenses},
          {u"can_edit_shop"_s, canEditShop},
          {u"can_manage_staff"_s, canManageStaff}};
}

TEST(Role, RoleWithOnlyAnId) {
  const Role role = roleFromJson(R"({"id":3})");
  EXPECT_EQ(role, Role{.id = 3});
  // Comparing the dumped text fixes the key order as well as the defaults.
  EXPECT_EQ(role.toJson().dump(),
            R"({"id":3,"name":"","description":null,"is_system":false,"is_owner":false,"permissions":[],)"
            R"("member_count":0,"module_counts":{}})");
}

TEST(Role, ReadsBackWhatItSends) {
  // The number 5 becomes the text "5", 3.7 is cut to 3, a missing "have" counts as 0 and the
  // unknown "extra" is ignored.
  const Role role = roleFromJson(
      R"({"id":9,"name":"Manager","description":"runs the shop","is_system":true,"permissions":["reports.view",5],
          "member_count":3.7,"module_counts":{"sales":{"have":2,"total":5},"khata":{"total":4}},"extra":1})");
  EXPECT_EQ(role.permissions, (QStringList{u"reports.view"_s, u"5"_s}));
  EXPECT_EQ(role.memberCount, 3);
  ASSERT_EQ(role.moduleCounts.size(), 2u);
  EXPECT_EQ(role.moduleCounts[1], (std::pair(u"khata"_s, ModuleCount{.have = 0, .total = 4})));
  EXPECT_EQ(Role::fromJson(role.toJson()), role);
}

TEST(Role, RefusesValuesOfTheWrongKind) {
  // The empty object is refused because id must be present; the id-only role above shows that the
  // rest may be missing.
  for (const char* bad : {R"({})", R"({"id":null})", R"({"id":"3"})", R"({"id":3.5})",
                          R"({"id":3,"permissions":"reports.view"})", R"({"id":3,"module_counts":[]})",
                          R"({"id":3,"module_counts":{"sales":2}})", R"({"id":3,"module_counts":{"s":{"have":"2"}}})",
                          R"({"id":3,"is_owner":1})", R"({"id":3,"member_count":"3"})"}) {
    EXPECT_THROW(roleFromJson(bad), JsonTypeError) << bad;
  }
}

TEST(Role, LegacyFlags) {
  EXPECT_EQ((Role{.isOwner = true}).legacyFlags(), flags(true, true, true, true, true, true));
  EXPECT_EQ((Role{.permissions = {u"reports.view"_s}}).legacyFlags(), flags(false, true, false, false, false, false));
  // These permissions set the first, sixth and fourth flag in turn.
  EXPECT_EQ((Role{.permissions = {u"khata.see_buy_price"_s, u"staff.edit"_s, u"expenses.edit"_s}}).legacyFlags(),
            flags(true, false, false, true, false, true));
}

}  // namespace
}  // namespace kelvaro
