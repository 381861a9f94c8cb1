/*
 * Runs download steps of the sync against a test server and looks at what they leave in the local
 * boxes. A test fills the server through its own upload routes or gives it a fixed answer,
 * prepares the local records, and lets run() or failureOf() take one step to its end. What is
 * checked is the merging: unsent changes stay, sent copies give way, details the server lacks are
 * kept, and a repeated run writes nothing. The steps, the boxes and the settings all work on the
 * one store of the server fixture.
 */
#include "core/sync/sync_downloads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/expenses/deleted_expense_ids.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "support/finish.h"
#include "support/server_shop.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ServerShop;

// Names no shop, so the download has to fill in that of the session.
Json contact(const char* id, const char* name) {
  return {{"client_id", id}, {"type", "customer"}, {"name", name}, {"is_deleted", false}};
}

class Downloads : public testing::Test {
protected:
  SyncJob job() { return SyncJob(server.api, server.shop.dovra, server.session); }
  template <class Step>
  void run(Step step) {
    test::finish(step(job()));
  }
  // Gives the message of the exception a step ended with, or an empty text when it ended normally.
  // The tests therefore read "not empty" as "reported".
  template <class Step>
  std::string failureOf(Step step) {
    try {
      run(step);
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }
  // Sends the records through the server's own route, as another computer would, so the server
  // stores and returns them by its own rules. The local boxes are not touched.
  void push(const std::string& path, const char* key, Json records) { server.call("POST", path, {{key, records}}); }

  ServerShop server;
  // Built on a box of `server`, so it has to be declared after it.
  Settings settings{server.shop.box(boxes::settings)};
};

TEST_F(Downloads, AServerCopyReplacesASyncedOneButNeverAnUnsentChange) {
  push("/contacts/push", "contacts", {contact("c1", "Server One"), contact("c2", "Server Two"), contact("c3", "New")});
  Box<ContactEntry>& contacts = server.shop.box(boxes::contacts);
  // c1 has an edit that was not sent, c2 an outdated copy that counts as synced, and c3 exists on
  // the server alone: the three cases a merge must tell apart.
  ContactEntry edited = ContactEntry::fromJson(contact("c1", "Edited here"));
  edited.isSynced = false;
  contacts.put(u"c1"_s, edited);
  contacts.put(u"c2"_s, ContactEntry::fromJson(contact("c2", "Old")));

  run(sync_download::pullContacts);

  EXPECT_EQ(contacts.get(u"c1"_s)->name, u"Edited here"_s);
  EXPECT_FALSE(contacts.get(u"c1"_s)->isSynced);
  EXPECT_EQ(contacts.get(u"c2"_s)->name, u"Server Two"_s);
  EXPECT_EQ(contacts.get(u"c3"_s)->shopId, server.shopId);
  EXPECT_TRUE(contacts.get(u"c3"_s)->isSynced);

  // The revision moves with each write to the box, so an equal number proves that the second run
  // found every record unchanged and left it alone.
  const quint64 before = contacts.revision();
  run(sync_download::pullContacts);
  EXPECT_EQ(contacts.revision(), before) << "what is stored already is not written again";
}

TEST_F(Downloads, OnlyTheServersTroubleReachesTheRun) {
  // Three elements that cannot be used (an empty id, a bare number, a deletion mark that is text)
  // stand before a good one, which must still be reached.
  const Json listed{
      {"contacts", {contact("", "No id"), 7, {{"client_id", "c9"}, {"is_deleted", "yes"}}, contact("c1", "Listed")}}};
  struct Case {
    const char* what;
    std::function<void(test::DevServer&)> fault;
    bool reported;
  };
  for (const Case& c : {
           Case{"500", [](auto& s) { s.fail("/contacts", 500); }, true},
           Case{"503", [](auto& s) { s.fail("/contacts", 503); }, true},
           Case{"404", [](auto& s) { s.fail("/contacts", 404); }, false},
           Case{"rubbish", [](auto& s) { s.answerRubbish("/contacts"); }, false},
           Case{"no list", [](auto& s) { s.answer("/contacts", {{"contacts", "no list"}}); }, false},
           Case{"odd elements", [&](auto& s) { s.answer("/contacts", listed); }, false},
       }) {
    // Without this, a fault of the case before could still answer the request of this one.
    server.server.clearFaults();
    c.fault(server.server);
    // Compares both ways: an error that is swallowed fails the check just as one that should have
    // been swallowed does.
    EXPECT_EQ(!failureOf(sync_download::pullContacts).empty(), c.reported) << c.what;
  }
  Box<ContactEntry>& contacts = server.shop.box(boxes::contacts);
  // Of all the cases, just the last delivers a usable record, so one entry also shows that the
  // answers before it stored nothing.
  ASSERT_EQ(contacts.length(), 1) << "what does not read is passed over alone";
  EXPECT_EQ(contacts.get(u"c1"_s)->shopId, server.shopId) << "an object without a shop is the session's";

  server.server.clearFaults();
  // A connection that cannot be made is reported like a 5xx answer, not passed over like a 404.
  server.server.stop();
  EXPECT_THAT(failureOf(sync_download::pullContacts), testing::Not(testing::IsEmpty())) << "no server at all";
}

// Marked as synced, so a download may replace it; what survives is then kept by the merge itself
// and not by the rule for unsent changes.
PhoneRecord phone(const QString& id, const QString& imei) {
  PhoneRecord phone;
  phone.clientId = id;
  phone.brand = u"Apple"_s;
  phone.model = u"iPhone 13"_s;
  phone.imei = imei;
  phone.imeis = PhoneRecord::imeisOf(imei);
  phone.buyDate = phone.updatedAt = phone.createdAt = DateTime::local(2026, 3, 2);
  phone.isSynced = true;
  return phone;
}

TEST_F(Downloads, PhonesKeepWhatOnlyThisMachineKnowsAndTheCursorIsTheShops) {
  Json withoutImei = phone(u"p1"_s, QString()).toJson();
  Json deletedHere = phone(u"p2"_s, u"352"_s).toJson();
  deletedHere["is_deleted"] = true;
  Json deletedElsewhere = phone(u"p3"_s, u"353"_s).toJson();
  // The deletion mark is sent as 1 here and as true for p2; both have to be understood.
  deletedElsewhere["is_deleted"] = 1;
  push("/phones/push", "phones", {withoutImei, deletedHere, deletedElsewhere});
  Box<PhoneRecord>& phones = server.shop.box(boxes::phones);
  phones.put(u"p1"_s, phone(u"p1"_s, u"351"_s));
  phones.put(u"p2"_s, phone(u"p2"_s, u"352"_s));

  run(sync_download::pullPhones);

  // The server's copy has no IMEI. Taking it over as it is would have wiped out the number known
  // here.
  EXPECT_EQ(phones.get(u"p1"_s)->imei, u"351"_s);
  EXPECT_TRUE(phones.get(u"p2"_s)->isDeleted);
  EXPECT_EQ(phones.get(u"p3"_s), nullptr) << "deleted before this machine ever had it";
  // The cursor is stored under a name that includes the shop, so one shop's progress cannot make
  // another skip records. The plain name without a shop must stay unused, as checked below.
  EXPECT_TRUE(settings.get(setting::phonesPullSinceOf(server.shopId)));
  // The test clock has not moved, so the time of the full pull is the fixture's start time.
  EXPECT_EQ(settings.get(setting::phonesPullFullAtOf(server.shopId)), test::ShopFixture::startTime().toIso8601String());
  EXPECT_FALSE(settings.contains(setting::phonesPullSince.name));

  const quint64 before = phones.revision();
  run(sync_download::pullPhones);
  EXPECT_EQ(phones.revision(), before) << "from the cursor on, nothing has changed";
}

TEST_F(Downloads, ThePhoneCursorMovesOnlyAfterTheLastPage) {
  // Promises more pages but does not say where the next one starts, so the step can only stop
  // after it. The second variant adds that place, and as it is the same each time, the paging
  // would go on without end if the step had no limit.
  const Json page{{"phones", Json::array()}, {"has_more", true}, {"server_ts", "2026-03-09T10:00:00"}};
  for (const Json& answer : {page, [&] {
                               Json more = page;
                               more["last_at"] = "2026-03-09T09:00:00";
                               return more;
                             }()}) {
    server.server.clearFaults();
    server.server.answer("/phones/pull", answer, 200, answer.contains("last_at") ? 400 : -1);
    run(sync_download::pullPhones);
    // In neither variant was a last page seen. A cursor moved to the server's time would leave out
    // the pages that were not read, with nothing to fetch them later.
    EXPECT_FALSE(settings.contains(setting::phonesPullSinceOf(server.shopId).name)) << answer.dump();
  }
  // The count runs over both variants, as clearing the faults does not reset it: 1 + 400.
  EXPECT_EQ(server.server.requests("/phones/pull"), 401) << "one page, then the 400 that a run may ask for";
}

InstallmentEntry payment(const QString& id, DateTime date) {
  InstallmentEntry entry;
  entry.clientId = id;
  entry.phoneClientId = u"p1"_s;
  entry.paymentDate = entry.createdAt = date;
  entry.amount = 5'000;
  entry.paymentMethod = u"cash"_s;
  entry.isSynced = true;
  return entry;
}

TEST_F(Downloads, PaymentsTakeTheServersFieldsButKeepTheirTimeOfDay) {
  Box<InstallmentEntry>& entries = server.shop.box(boxes::installments);
  entries.put(u"same-day"_s, payment(u"same-day"_s, DateTime::local(2026, 3, 5, 10)));
  entries.put(u"next-day"_s, payment(u"next-day"_s, DateTime::local(2026, 3, 5, 10)));
  entries.put(u"deleted"_s, payment(u"deleted"_s, DateTime::local(2026, 3, 5, 10)));
  // A payment as the server lists it, with the fields that matter here; id and date differ from
  // case to case.
  const auto element = [](const char* id, const char* date) {
    return Json{{"client_id", id}, {"phone_client_id", "p1"},  {"payment_date", date},
                {"amount", 5'000}, {"payment_method", "cash"}, {"is_deleted", false}};
  };
  Json deleted = element("deleted", "2026-03-05");
  deleted["is_deleted"] = 1;
  Json fresh = element("fresh", "2026-03-07");
  // Fields the server leaves odd: a null method is read as cash, and 2,500.9 is cut to 2,500, not
  // rounded to 2,501.
  fresh["payment_method"] = nullptr;
  fresh["amount"] = 2'500.9;
  server.server.answer("/installments",
                       {{"entries",
                         {element("same-day", "2026-03-05T18:00:00"), element("next-day", "2026-03-06"), deleted, fresh,
                          element("undated", "not a date")}}});

  run(sync_download::pullInstallments);

  // The server says 18:00 on the same day; the day agrees, so the local 10:00 stays.
  EXPECT_EQ(entries.get(u"same-day"_s)->paymentDate, DateTime::local(2026, 3, 5, 10));
  // The day differs, so the server's date wins, and the old time of day is not carried over to it.
  EXPECT_EQ(entries.get(u"next-day"_s)->paymentDate, DateTime::local(2026, 3, 6));
  EXPECT_TRUE(entries.get(u"deleted"_s)->isDeleted) << "1 means deleted, as for phones";
  ASSERT_NE(entries.get(u"fresh"_s), nullptr);
  EXPECT_EQ(entries.get(u"fresh"_s)->amount, 2'500);
  EXPECT_EQ(entries.get(u"fresh"_s)->paymentMethod, u"cash"_s);
  // A payment whose date cannot be read is left out, while the others in the same answer are
  // stored.
  EXPECT_EQ(entries.get(u"undated"_s), nullptr);
}

TEST_F(Downloads, AReturnKeepsItsTimeOfDay) {
  SaleReversal local;
  local.clientId = u"r1"_s;
  local.shopId = server.shopId;
  local.reversedAt = local.createdAt = local.updatedAt = DateTime::local(2026, 3, 9, 15, 30);
  local.isSynced = true;
  server.shop.box(boxes::saleReversals).put(u"r1"_s, local);
  Json known = local.toJson();
  Json unknown = known;
  unknown["client_id"] = "r2";
  // The trailing Z means UTC, and the expected 14:15 is five hours later, so the test counts on a
  // local time of UTC+5.
  unknown["created_at"] = "2026-03-09T09:15:00.000Z";
  Json otherDay = unknown;
  otherDay["client_id"] = "r3";
  // Created on the 10th but reversed on the 9th: the creation time belongs to another day and
  // cannot serve as the time of the return, which therefore falls to midnight.
  otherDay["created_at"] = "2026-03-10T09:15:00.000";
  server.server.answer("/reversals", {{"reversals", {known, unknown, otherDay}}});

  run(sync_download::pullReversals);

  Box<SaleReversal>& reversals = server.shop.box(boxes::saleReversals);
  // A return already known here keeps its own 15:30 and needs no time from its creation.
  EXPECT_EQ(reversals.get(u"r1"_s)->reversedAt, local.reversedAt);
  EXPECT_EQ(reversals.get(u"r2"_s)->reversedAt, DateTime::local(2026, 3, 9, 14, 15)) << "its creation, in local time";
  EXPECT_EQ(reversals.get(u"r3"_s)->reversedAt, DateTime::local(2026, 3, 9));
}

TEST_F(Downloads, TheProfileKeepsEditsThatWaitForTheirUpload) {
  ShopModel stored;
  stored.id = server.shopId;
  stored.name = u"City Mobiles"_s;
  stored.enabledModules = QStringList{u"khata"_s};
  server.shop.box(boxes::shops).put(server.shopId, stored);
  // Edits waiting for upload are laid over whatever the server sends: it answers "Lahore" and
  // "Owner", yet "Multan" and "Imran" have to remain. Each is filed under the id of its shop or
  // user.
  settings.put(setting::pendingShopOf(server.shopId), std::optional(ValueMap{{u"city"_s, u"Multan"_s}}));
  settings.put(setting::pendingProfileOf(server.userId), std::optional(ValueMap{{u"name"_s, u"Imran"_s}}));
  // Neither a role nor a word on the modules.
  server.server.answer("/auth/me", {{"user", {{"id", server.userId.toLongLong()}, {"name", "Owner"}}},
                                    {"shop", {{"id", server.shopId.toStdString()}, {"city", "Lahore"}}}});
  // The answer has no role, so the "owner" stored here is the one place it can come from.
  server.shop.box(boxes::users).put(server.userId, test::userOf(server.userId, u"owner"_s));

  run(sync_download::pullProfile);

  const auto user = server.shop.box(boxes::users).get(server.userId);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->name, u"Imran"_s);
  EXPECT_EQ(user->role, u"owner"_s);
  EXPECT_EQ(server.session.currentUser().value(), user);
  const auto shop = server.shop.box(boxes::shops).get(server.shopId);
  EXPECT_EQ(shop->city, u"Multan"_s);
  // An answer that does not mention the modules is not the same as one with an empty list: the
  // stored modules stay.
  EXPECT_EQ(shop->enabledModules, stored.enabledModules);

  // Both boxes are watched, because the step writes the user to one and the remembered grant to
  // the other.
  const quint64 users = server.shop.box(boxes::users).revision();
  const quint64 kept = settings.box().revision();
  run(sync_download::pullProfile);
  EXPECT_EQ(server.shop.box(boxes::users).revision(), users);
  EXPECT_EQ(settings.box().revision(), kept) << "the same grant is not remembered again";
}

TEST_F(Downloads, AUserWithoutARoleKeepsTheStoredOneElseIsACashier) {
  UserModel stored;
  stored.id = u"41"_s;
  stored.shopId = server.shopId;
  // Written with a capital to show that the stored role is kept as it stands.
  stored.role = u"Manager"_s;
  Box<UserModel>& users = server.shop.box(boxes::users);
  users.put(u"41"_s, stored);
  server.server.answer(
      "/staff",
      {{"staff", {{{"id", 41}, {"name", "Asad"}}, {{"id", 42}, {"name", "Bilal"}, {"shop_id", "elsewhere"}}}}});

  // pullStaff() takes a queue as its second argument, hence the lambda. The queue is empty here,
  // with neither function set, and the step has to work without them.
  run([](SyncJob job) { return sync_download::pullStaff(job, {}); });

  EXPECT_EQ(users.get(u"41"_s)->role, u"Manager"_s);
  EXPECT_EQ(users.get(u"41"_s)->shopId, server.shopId);
  EXPECT_EQ(users.get(u"42"_s)->role, u"cashier"_s);
  EXPECT_EQ(users.get(u"42"_s)->shopId, u"elsewhere"_s);
}

TEST_F(Downloads, ACashierRemovedElsewhereStopsHereAndOneWhoseRemovalWaitsStaysAway) {
  const Json made =
      server.call("POST", "/staff/create-cashier", {{"name", "Asad"}, {"email", "asad@example.com"}, {"pin", "4321"}});
  // The server assigns the id, so it is read from the answer; the local box and the path of the
  // removal need it as text.
  const QString listedId = json::textOf(made["staff"]["id"]);
  Box<UserModel>& users = server.shop.box(boxes::users);
  // Neither id is in the server's list, but they mean different things: 9001 is taken for a
  // cashier who was removed there, while a negative id marks one who has not been sent yet.
  for (const QString& id : {u"9001"_s, u"-5"_s}) {
    UserModel cashier;
    cashier.id = id;
    cashier.shopId = server.shopId;
    cashier.role = u"cashier"_s;
    users.put(id, cashier);
  }
  int flushed = 0;
  const sync_download::StaffQueue queue{
      .flush =
          [&] {
            ++flushed;
            // The count is raised in the outer lambda, so this inner one needs no captures. That
            // matters: it is destroyed as soon as the call returns, and a coroutine that used its
            // captures later would read freed memory.
            return []() -> QCoro::Task<> { co_return; }();
          },
      .isQueuedRemoval = [&](const QString& path) { return path == u"/staff/"_s + listedId; }};

  run([&](SyncJob job) { return sync_download::pullStaff(job, queue); });

  EXPECT_EQ(flushed, 1);
  // The record is switched off, not taken out of the box.
  EXPECT_FALSE(users.get(u"9001"_s)->isActive) << "gone from the server's list";
  EXPECT_TRUE(users.get(u"-5"_s)->isActive) << "not on the server yet";
  EXPECT_EQ(users.get(listedId), nullptr) << "its removal is still queued";
  EXPECT_NE(users.get(server.userId), nullptr);
}

TEST_F(Downloads, AnExpenseWhoseDeletionWaitsIsNotBroughtBack) {
  push("/expenses/push", "expenses",
       {{{"id", "e1"}, {"amount", 100}, {"category", "Tea"}, {"date", "2026-03-09T10:00:00.000"}},
        {{"id", "e2"}, {"amount", 200}, {"category", "Rent"}, {"description", "March"}, {"date", "2026-03-01"}}});
  // The server still lists e1, so this note of the waiting deletion is all that tells the step to
  // leave it out.
  DeletedExpenseIds(server.shop.dovra, server.shopId).add(u"e1"_s);

  run(sync_download::pullExpenses);

  Box<Value>& expenses = server.shop.box(boxes::expenses);
  EXPECT_FALSE(expenses.containsKey(u"e1"_s));
  // The whole map is compared, so a surplus field would fail as well. The shop comes from the
  // session, the amount is stored as an integer, and the date stays the text that was sent,
  // without a time added.
  EXPECT_EQ(expenses.get(u"e2"_s), Value(ValueMap{{u"id"_s, u"e2"_s},
                                                  {u"shopId"_s, server.shopId},
                                                  {u"amount"_s, qint64(200)},
                                                  {u"category"_s, u"Rent"_s},
                                                  {u"description"_s, u"March"_s},
                                                  {u"date"_s, u"2026-03-01"_s},
                                                  {u"isSynced"_s, true}}));
}

}  // namespace
}  // namespace kelvaro
