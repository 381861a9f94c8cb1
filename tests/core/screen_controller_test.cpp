/*
 * Checks when a page's controller tells its listeners of a change. Values made through field(),
 * list() and set() pass their changes on to the controller's own signal, which the fixture counts.
 * After dispose() the values can still be written, but neither signal reaches anyone.
 */
#include "core/state/screen_controller.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// A page's controller as the returns list would have one: a search text, the rows and the chosen rows.
class ReturnsController : public ScreenController {
public:
  // These are references to values that the base hands out; the base is fully built before they
  // are initialised, so its factories can be called here.
  FieldValue<QString>& search = field(QString());
  ListValue<int>& rows = list<int>();
  SetValue<QString>& chosen = set<QString>({u"r1"_s});

  using ScreenController::update;
};

class ScreenControllerTest : public testing::Test {
protected:
  ReturnsController page;
  int notified = 0;
  // Declared last, so it is built after the page and the counter it uses and destroyed before
  // them.
  Connection listening = page.changed().connect([this] { ++notified; });

  /// How many times the page was told of what `change` did.
  int notificationsOf(const std::function<void()>& change) {
    // Starts from zero, so earlier changes and the setup do not count.
    notified = 0;
    change();
    return notified;
  }
};

TEST_F(ScreenControllerTest, EachChangeOfAValueNotifiesThePageOnce) {
  EXPECT_EQ(notificationsOf([&] { page.search.set(u"Ali"_s); }), 1);
  EXPECT_EQ(notificationsOf([&] { page.search.set(u"Ali"_s); }), 0);
  // Changes are not gathered: two adds give two notifications.
  EXPECT_EQ(notificationsOf([&] {
              page.rows.add(1);
              page.rows.add(2);
            }),
            2);
  EXPECT_EQ(notificationsOf([&] { page.update(); }), 1);
}

TEST_F(ScreenControllerTest, ListChangesNotifyEvenWhenNothingChangedButRemovingAnAbsentItem) {
  page.rows.setValue({3, 1, 2});
  struct Case {
    const char* change;
    std::function<void()> apply;
    int notifications;
  };
  // The cases share one list and depend on their order: {3, 1, 2} becomes {3, 2}, {7, 3, 2}, {7,
  // 8, 2}, {2, 7, 8}, {2, 7}, empty, and at last {4, 5}.
  const std::vector<Case> cases = {
      {"remove absent", [&] { EXPECT_FALSE(page.rows.remove(9)); }, 0},
      {"remove present", [&] { EXPECT_TRUE(page.rows.remove(1)); }, 1},
      {"removeWhere none", [&] { page.rows.removeWhere([](int row) { return row > 100; }); }, 1},
      {"insert front", [&] { page.rows.insert(0, 7); }, 1},
      {"replace", [&] { page.rows.replace(1, 8); }, 1},
      {"sort", [&] { page.rows.sort(); }, 1},
      {"resize", [&] { page.rows.resize(2); }, 1},
      {"clear", [&] { page.rows.clear(); }, 1},
      {"clear empty", [&] { page.rows.clear(); }, 1},
      {"addAll", [&] { page.rows.addAll(std::vector{4, 5}); }, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(notificationsOf(c.apply), c.notifications) << c.change;
  EXPECT_EQ(page.rows.value(), (std::vector{4, 5}));
}

TEST_F(ScreenControllerTest, SetChangesNotifyOnlyWhenTheMembersChangeButClearAlways) {
  EXPECT_EQ(notificationsOf([&] { EXPECT_FALSE(page.chosen.add(u"r1"_s)); }), 0);
  EXPECT_EQ(notificationsOf([&] { EXPECT_FALSE(page.chosen.remove(u"r9"_s)); }), 0);
  EXPECT_EQ(notificationsOf([&] { EXPECT_TRUE(page.chosen.add(u"r3"_s)); }), 1);
  EXPECT_EQ(notificationsOf([&] { EXPECT_TRUE(page.chosen.add(u"r2"_s)); }), 1);
  // Members stay in the order they were added, not sorted: r3 came before r2.
  EXPECT_EQ(page.chosen.toSet(), (std::vector{u"r1"_s, u"r3"_s, u"r2"_s}));
  EXPECT_EQ(notificationsOf([&] { EXPECT_TRUE(page.chosen.remove(u"r3"_s)); }), 1);
  EXPECT_TRUE(page.chosen.contains(u"r2"_s));
  EXPECT_FALSE(page.chosen.contains(u"r3"_s));
  EXPECT_EQ(notificationsOf([&] { page.chosen.clear(); }), 1);
  EXPECT_EQ(notificationsOf([&] { page.chosen.clear(); }), 1);
}

TEST_F(ScreenControllerTest, AfterDisposeWritesStillLandButNobodyHearsOfThem) {
  int searchHeard = 0;
  // Listens to the field directly, since silence from the page alone would not show that the field
  // has gone quiet too.
  const Connection watchingSearch = page.search.changed().connect([&] { ++searchHeard; });
  page.dispose();

  // A server's answer arriving after the page closed.
  EXPECT_EQ(notificationsOf([&] {
              page.search.set(u"late"_s);
              page.rows.add(1);
              page.chosen.add(u"r2"_s);
              page.chosen.clear();
              page.update();
            }),
            0);
  EXPECT_EQ(searchHeard, 0);
  EXPECT_EQ(page.search.value(), u"late"_s);
  EXPECT_EQ(page.rows.size(), 1);
  EXPECT_TRUE(page.isDisposed());
  EXPECT_TRUE(page.search.isDisposed());
  EXPECT_FALSE(page.changed().hasListeners());
  // A second dispose must be harmless.
  page.dispose();
}

TEST_F(ScreenControllerTest, PositionsOutsideTheListThrowAndChangeNothing) {
  page.rows.setValue({1, 2});
  // Drops the notification that setValue() caused, so only the failed calls below are counted.
  notified = 0;
  EXPECT_THROW((void)page.rows[2], std::out_of_range);
  EXPECT_THROW(page.rows.replace(-1, 5), std::out_of_range);
  // With two rows, inserting is allowed at 0 to 2, where 2 appends, as the end of this test shows;
  // reading and replacing stop at 1.
  EXPECT_THROW(page.rows.insert(3, 5), std::out_of_range);
  EXPECT_EQ(page.rows.value(), (std::vector{1, 2}));
  EXPECT_EQ(notified, 0);
  page.rows.insert(2, 3);
  EXPECT_EQ(page.rows[2], 3);
}

}  // namespace
}  // namespace kelvaro
