/*
 * Checks which branches a user sees, which one is current and what new records are marked with.
 * Branches keeps the list, the main branch's name and the current choice in the settings box,
 * BranchAccess keeps rows in shopExtras that limit a user, and BranchNotifier offers the result as
 * one observable state. The signed-in user decides how the stored choice is read, so the same
 * settings can give different answers after another sign-in.
 */
#include "core/branches/branches.h"

#include <gtest/gtest.h>

#include "core/branches/branch_access.h"
#include "core/branches/branch_notifier.h"
#include "l10n/app_trans.h"
#include "support/recording_sync.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class ShopBranches : public testing::Test {
protected:
  test::ShopFixture shop;
  test::RecordingSync sync;

  Box<Value>& settings() { return shop.box(boxes::settings); }
  // Only for names that will be accepted, as it takes the id without checking the result.
  QString added(const QString& name) { return Branches::add(shop.dovra, name)->id; }
  std::vector<QString> visibleIds() {
    std::vector<QString> ids;
    for (const Branch& branch : Branches::visible(shop.dovra)) ids.push_back(branch.id);
    return ids;
  }
};

TEST_F(ShopBranches, WithOnlyTheMainBranchNothingIsFiltered) {
  // A choice left over from a branch that is not in the list. With the main branch alone it has no
  // effect.
  settings().put(u"current_branch"_s, u"br1"_s);
  settings().put(u"main_branch_name"_s, u""_s);

  EXPECT_EQ(Branches::all(shop.dovra), (std::vector<Branch>{{.id = u"main"_s, .name = u"Main"_s}}));
  EXPECT_FALSE(Branches::isEnabled(shop.dovra));
  EXPECT_EQ(Branches::currentId(shop.dovra), std::nullopt);
  EXPECT_EQ(Branches::stamp(shop.dovra), std::nullopt);

  // A main name that is not text falls back to "Main", as the empty one did.
  settings().put(u"main_branch_name"_s, qint64(7));
  EXPECT_EQ(Branches::all(shop.dovra).front().name, u"Main"_s);
}

TEST_F(ShopBranches, MalformedStoredBranchesArePassedOver) {
  settings().put(u"branches"_s, ValueList{
                                    ValueMap{{u"id"_s, u"br1"_s}, {u"name"_s, u"Saddar"_s}},
                                    u"not a map"_s,
                                    ValueMap{{u"id"_s, u"br2"_s}},
                                    ValueMap{{u"id"_s, qint64(3)}, {u"name"_s, u"Jinnah Road"_s}},
                                });
  // The text entry and the one without a name are dropped, and the numeric id 3 is read as "3".
  // The main branch comes first although the stored list does not hold it.
  EXPECT_EQ(Branches::all(shop.dovra),
            (std::vector<Branch>{{u"main"_s, u"Main"_s}, {u"br1"_s, u"Saddar"_s}, {u"3"_s, u"Jinnah Road"_s}}));
}

TEST_F(ShopBranches, AUserWithoutLimitsSeesAllUntilABranchIsChosen) {
  test::signIn(shop, test::userOf(u"u1"_s, u"cashier"_s));
  const QString saddar = added(u"  Saddar "_s);
  EXPECT_EQ(Branches::all(shop.dovra).back().name, u"Saddar"_s);
  EXPECT_TRUE(saddar.startsWith(u"br"));
  EXPECT_TRUE(Branches::isEnabled(shop.dovra));
  // Adding a branch does not select it. A missing current id means all branches are shown.
  EXPECT_EQ(Branches::currentId(shop.dovra), std::nullopt);
  EXPECT_TRUE(Branches::canSeeAll(shop.dovra));

  Branches::select(shop.dovra, saddar);
  EXPECT_EQ(Branches::stamp(shop.dovra), saddar);
  EXPECT_EQ(Branches::current(shop.dovra)->name, u"Saddar"_s);
  Branches::select(shop.dovra, branch_id::main);
  EXPECT_EQ(Branches::currentId(shop.dovra), branch_id::main);
  EXPECT_EQ(Branches::stamp(shop.dovra), std::nullopt) << "main branch records carry no branch id";
  Branches::select(shop.dovra, std::nullopt);
  // Choosing all branches removes the setting instead of storing an empty one.
  EXPECT_FALSE(settings().containsKey(u"current_branch"_s));
}

TEST_F(ShopBranches, NamesAreTrimmedAndUniqueInAnyLetterCase) {
  const QString saddar = added(u"Saddar"_s);
  EXPECT_EQ(Branches::add(shop.dovra, u"SADDAR"_s), refuse(u"There is already a branch called \"SADDAR\"."_s));
  // The name is trimmed before it is compared and quoted: " main " is refused as "main". The main
  // branch takes part in the check although it is not in the stored list.
  EXPECT_EQ(Branches::add(shop.dovra, u" main "_s), refuse(u"There is already a branch called \"main\"."_s));
  EXPECT_EQ(Branches::add(shop.dovra, u"   "_s), refuse("A branch needs a name."_tr));
  EXPECT_EQ(Branches::rename(shop.dovra, branch_id::main, u"saddar"_s),
            refuse(u"There is already a branch called \"saddar\"."_s));
  EXPECT_EQ(Branches::all(shop.dovra).size(), 2u);

  // A branch does not clash with its own name, so a change of letter case alone is allowed.
  EXPECT_TRUE(Branches::rename(shop.dovra, saddar, u"SADDAR"_s));
  EXPECT_TRUE(Branches::rename(shop.dovra, branch_id::main, u" Head Office "_s));
  EXPECT_EQ(Branches::all(shop.dovra), (std::vector<Branch>{{u"main"_s, u"Head Office"_s}, {saddar, u"SADDAR"_s}}));
  EXPECT_NE(added(u"Clifton"_s), saddar) << "made in the same microsecond, still another id";
}

TEST_F(ShopBranches, ALimitedUserAlwaysHasOneOfTheirBranches) {
  const QString saddar = added(u"Saddar"_s);
  const QString clifton = added(u"Clifton"_s);
  // Stored directly, as if chosen earlier by someone without limits.
  settings().put(u"current_branch"_s, clifton);
  test::signIn(shop, test::userOf(u"u2"_s, u"cashier"_s));
  BranchAccess::set(shop.dovra, sync, u"shop1"_s, u"u2"_s, QStringList{saddar});
  EXPECT_EQ(sync.requests, 1);

  EXPECT_EQ(visibleIds(), std::vector<QString>{saddar});
  // The stored choice, Clifton, is not open to this user, so an allowed branch takes its place.
  // The setting itself is not rewritten, which is why the owner below gets Clifton back.
  EXPECT_EQ(Branches::currentId(shop.dovra), saddar);
  EXPECT_FALSE(Branches::canSeeAll(shop.dovra));
  // All branches, the main one and another branch are each refused without a word: select leaves
  // the setting as it was.
  for (const OptionalText& refused : {OptionalText(), OptionalText(branch_id::main), OptionalText(clifton)}) {
    Branches::select(shop.dovra, refused);
    EXPECT_EQ(settings().get(u"current_branch"_s), Value(clifton));
  }

  // Allowed only branches that do not exist, or none at all: the main branch.
  for (const QStringList& allowed : {QStringList{u"br-gone"_s}, QStringList{}}) {
    BranchAccess::set(shop.dovra, sync, u"shop1"_s, u"u2"_s, allowed);
    EXPECT_EQ(visibleIds(), std::vector<QString>{branch_id::main});
    EXPECT_EQ(Branches::currentId(shop.dovra), branch_id::main);
  }

  test::signIn(shop, test::userOf(u"u9"_s, u"owner"_s));
  // The row is stored for an owner too, but has no effect.
  BranchAccess::set(shop.dovra, sync, u"shop1"_s, u"u9"_s, QStringList{saddar});
  EXPECT_TRUE(Branches::canSeeAll(shop.dovra)) << "the owner is never limited";
  EXPECT_EQ(Branches::currentId(shop.dovra), clifton);
}

TEST_F(ShopBranches, ARowOfAccessIsLiftedNotDeleted) {
  // Ids are trimmed on the way in, so " br2" is kept as "br2".
  BranchAccess::set(shop.dovra, sync, u"shop1"_s, u"u2"_s, QStringList{u"br1"_s, u" br2"_s});
  EXPECT_EQ(BranchAccess::allowedFor(shop.dovra, u"shop1"_s, u"u2"_s), (QSet<QString>{u"br1"_s, u"br2"_s}));
  const DateTime created = shop.box(boxes::shopExtras).get(u"ba:shop1:u2"_s)->createdAt;

  shop.clock.advance(std::chrono::hours(1));
  // Missing and empty differ: nullopt lifts the limit, while an empty list confines the user to
  // the main branch. Lifting marks the row deleted, keeps its creation time and asks for a sync
  // like any other change.
  BranchAccess::set(shop.dovra, sync, u"shop1"_s, u"u2"_s, std::nullopt);
  EXPECT_EQ(BranchAccess::allowedFor(shop.dovra, u"shop1"_s, u"u2"_s), std::nullopt);
  const auto row = shop.box(boxes::shopExtras).get(u"ba:shop1:u2"_s);
  EXPECT_TRUE(row->isDeleted);
  EXPECT_EQ(row->createdAt, created);
  EXPECT_EQ(row->updatedAt, created + std::chrono::hours(1));
  EXPECT_EQ(row->kind, u"branchaccess"_s);
  EXPECT_EQ(sync.requests, 2);
}

// The first argument is the record's branch, the second the current one. A missing or empty record
// branch counts as main, a missing current branch matches any record, and ids are compared with
// letter case, unlike names.
TEST(BranchMatching, ARecordWithoutABranchBelongsToTheMainOne) {
  const OptionalText none;
  EXPECT_TRUE(Branches::matches(none, u"main"_s));
  EXPECT_TRUE(Branches::matches(u""_s, u"main"_s));
  EXPECT_TRUE(Branches::matches(u"br1"_s, none));
  EXPECT_FALSE(Branches::matches(u"br1"_s, u"main"_s));
  EXPECT_FALSE(Branches::matches(u"BR1"_s, u"br1"_s));
}

TEST_F(ShopBranches, TheStateFollowsItsOwnChangesAndEachNewUser) {
  test::sessionOf(shop);
  auto& notifier = Services::put(std::make_unique<BranchNotifier>());
  EXPECT_EQ(notifier.state().value().branches.size(), 1u);

  const Branch saddar = *notifier.add(u"Saddar"_s);
  notifier.select(saddar.id);
  EXPECT_EQ(notifier.state().value().currentId, saddar.id);
  EXPECT_EQ(notifier.state().value().branches.size(), 2u);

  // The limit is set behind the notifier's back. The sign-in that follows has to refresh the
  // state: Saddar was selected, but u2 may use no branch and so lands in the main one.
  BranchAccess::set(shop.dovra, sync, u"shop1"_s, u"u2"_s, QStringList{});
  test::signIn(shop, test::userOf(u"u2"_s, u"cashier"_s));
  EXPECT_EQ(notifier.state().value(),
            (BranchState{.branches = {{u"main"_s, u"Main"_s}}, .currentId = branch_id::main, .canSeeAll = false}));
}

}  // namespace
}  // namespace kelvaro
