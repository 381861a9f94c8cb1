/*
 * Runs the upload steps one at a time against a test server and checks what the server received
 * and which local records were marked as synced. Each test fills the shop's boxes or settings,
 * optionally sets a fault or a delayed change, and runs a step through `run()`, or through
 * `failureOf()` when it may fail. The recurring rule is that a record is marked only if the server
 * confirmed it, it did not change meanwhile and the session is still the same. Server, boxes,
 * settings and the `refused` counter are shared by all steps of a test.
 */
#include "core/sync/sync_uploads.h"

#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/expenses/deleted_expense_ids.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/pages_in_flight.h"
#include "core/util/party_import.h"
#include "support/finish.h"
#include "support/server_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::ServerShop;

PhoneRecord phone(const QString& id, const QString& shopId, DateTime updatedAt) {
  PhoneRecord phone;
  phone.clientId = id;
  phone.shopId = shopId;
  phone.brand = u"Samsung"_s;
  phone.model = u"A15"_s;
  phone.imei = u"35"_s + id;
  phone.imeis = PhoneRecord::imeisOf(phone.imei);
  phone.buyDate = updatedAt;
  phone.buyPrice = 30'000;
  phone.updatedAt = phone.createdAt = updatedAt;
  return phone;
}

class Uploads : public testing::Test {
protected:
  SyncJob job() {
    // The callback adds to `refused`, since a step can report more than once. A test that runs
    // several steps has to reset it in between.
    return SyncJob(server.api, server.shop.dovra, server.session, [this](qint64 count) { refused += count; });
  }
  template <class Step>
  void run(Step step) {
    test::finish(step(job()));
  }
  /// The failure of a step, empty when it succeeded.
  template <class Step>
  std::string failureOf(Step step) {
    try {
      // Relies on `run()` passing on the exception thrown inside the coroutine.
      run(step);
    } catch (const std::exception& error) {
      return error.what();
    }
    return {};
  }
  Json serverList(const std::string& path, const char* key) { return server.call("GET", path)[key]; }
  /// After `delay`, while a request is out.
  void meanwhile(std::chrono::milliseconds delay, std::function<void()> change) {
    QTimer::singleShot(delay, std::move(change));
  }

  ServerShop server;
  Box<PhoneRecord>& phones = server.shop.box(boxes::phones);
  // Works on the same box as the steps do, so tests see at once what a step removed or left.
  Settings settings{server.shop.box(boxes::settings)};
  qint64 refused = 0;
};

TEST_F(Uploads, PhonesGoFiftyToARequestOldestFirstAndOnlyTheShopsOwn) {
  const DateTime start = DateTime::local(2026, 3, 1);
  // Day 0 gets `p999` and day 119 gets `p880`. Every other phone has an empty shop id, and those
  // have to go as the shop's own too.
  for (int i = 0; i < 120; ++i) {
    // Keys in the reverse of their times, so that key order is not time order.
    phones.put(u"p%1"_s.arg(999 - i),
               phone(u"p%1"_s.arg(999 - i), i % 2 ? server.shopId : QString(), start.addDays(i)));
  }
  phones.put(u"other"_s, phone(u"other"_s, u"another-shop"_s, start));

  run(sync_upload::pushPhones);

  // 120 phones make batches of 50, 50 and 20. The other shop's phone is in none of them.
  EXPECT_EQ(server.server.requests("/phones/push"), 3);
  const Json pulled = server.call("GET", "/phones/pull?limit=1000")["phones"];
  ASSERT_EQ(pulled.size(), 120u);
  // The server keeps them in the order they came: each request in one piece, whichever of those out together came
  // first. A request holds the phones that follow each other in time, oldest first.
  std::vector<int> ages;
  // Turns the id back into the day: `p997` gives 999 - 997 = 2.
  for (const Json& stored : pulled) ages.push_back(999 - std::stoi(stored["client_id"].get<std::string>().substr(1)));
  for (size_t i = 0; i < ages.size(); ++i) {
    // Days 0, 50 and 100 begin a batch and may follow anything, because the order in which batches
    // arrive is not fixed. Every other day has to come right after the day before it, and the -1
    // makes the check fail if such a day is first in the list.
    if (ages[i] % 50 == 0) continue;
    EXPECT_EQ(ages[i], i > 0 ? ages[i - 1] + 1 : -1) << "the phone of day " << ages[i];
  }
  for (const PhoneRecord& stored : phones.values()) {
    EXPECT_EQ(stored.isSynced, stored.clientId != u"other"_s) << stored.clientId.toStdString();
  }
}

TEST_F(Uploads, ARecordChangedWhileItsBatchIsOutStaysUnsynced) {
  phones.put(u"p1"_s, phone(u"p1"_s, server.shopId, DateTime::local(2026, 3, 1)));
  phones.put(u"p2"_s, phone(u"p2"_s, server.shopId, DateTime::local(2026, 3, 2)));
  server.server.stall("/phones/push", 300ms, 1);
  // The change comes after the batch was sent and before its answer at 300 ms. The server confirms
  // both phones, but its copy of `p1` is already out of date, so marking it would keep the new
  // price from ever being sent.
  meanwhile(100ms, [&] { phones.update(u"p1"_s, [](PhoneRecord& p) { p.sellPrice = 41'000; }); });

  run(sync_upload::pushPhones);

  EXPECT_FALSE(phones.get(u"p1"_s)->isSynced);
  EXPECT_EQ(phones.get(u"p1"_s)->sellPrice, 41'000) << "the sent copy is not put back";
  EXPECT_TRUE(phones.get(u"p2"_s)->isSynced);
}

TEST_F(Uploads, TheAnswerDecidesWhatIsMarked) {
  struct Case {
    const char* answer;
    bool marked;
    qint64 refused;
    bool fails;
  };
  // Entries under `failed` are only counted, and do not fail the step. An unknown id or a missing
  // `synced` list marks nothing and is no error either. An answer of the wrong shape is one: an id
  // that is not a string, an array in place of the object, or text that is not JSON.
  for (const Case& c : {
           Case{R"({"synced": ["p1"], "failed": [{}, {}, {}]})", true, 3, false},
           Case{R"({"synced": ["elsewhere"]})", false, 0, false},
           Case{R"({"failed": []})", false, 0, false},
           Case{R"({"synced": [1]})", false, 0, true},
           Case{R"(["p1"])", false, 0, true},
           Case{"not json", false, 0, true},
       }) {
    // Overwrites the phone the previous case may have marked, so each case starts with an unsynced
    // one.
    phones.put(u"p1"_s, phone(u"p1"_s, server.shopId, DateTime::local(2026, 3, 1)));
    server.server.clearFaults();
    // With exceptions turned off, text that does not parse gives a discarded value. That cannot be
    // sent as JSON, so the server is told to answer rubbish instead.
    const Json answer = Json::parse(c.answer, nullptr, false);
    if (answer.is_discarded()) {
      server.server.answerRubbish("/phones/push");
    } else {
      server.server.answer("/phones/push", answer);
    }
    refused = 0;
    EXPECT_EQ(!failureOf(sync_upload::pushPhones).empty(), c.fails) << c.answer;
    EXPECT_EQ(phones.get(u"p1"_s)->isSynced, c.marked) << c.answer;
    EXPECT_EQ(refused, c.refused) << c.answer;
  }
}

TEST_F(Uploads, AFailedBatchLetsTheOthersGoAndFailsTheStepAfterwards) {
  // 160 phones make batches of 50, 50, 50 and 10. The numbers are padded to three digits, so here
  // key order and time order agree.
  for (int i = 0; i < 160; ++i)
    phones.put(u"p%1"_s.arg(i, 3, 10, QChar(u'0')),
               phone(u"p%1"_s.arg(i, 3, 10, QChar(u'0')), server.shopId, DateTime::local(2026, 3, 1).addDays(i)));
  // Whichever of the requests out together reaches the server first.
  server.server.fail("/phones/push", 503, 1);

  EXPECT_THAT(failureOf(sync_upload::pushPhones), testing::HasSubstr("503"));
  EXPECT_EQ(server.server.requests("/phones/push"), 4) << "every batch was tried";
  const auto unsynced = [&] {
    QStringList ids;
    for (const PhoneRecord& stored : phones.values()) {
      if (!stored.isSynced) ids.push_back(stored.clientId);
    }
    return ids;
  };
  const QStringList refused = unsynced();
  // A batch is refused as a whole, so either a full one of 50 or the last one of 10 is left,
  // depending on which request met the fault.
  ASSERT_TRUE(refused.size() == 50 || refused.size() == 10) << refused.join(u' ').toStdString();
  const Json pulled = server.call("GET", "/phones/pull?limit=1000")["phones"];
  EXPECT_EQ(pulled.size(), size_t(160 - refused.size())) << "the server has exactly what was marked";
  for (const Json& stored : pulled) {
    EXPECT_FALSE(refused.contains(QString::fromStdString(stored["client_id"].get<std::string>())));
  }

  server.server.clearFaults();
  run(sync_upload::pushPhones);
  // The phones left over fit in one batch, which brings the count from 4 to 5.
  EXPECT_EQ(server.server.requests("/phones/push"), 5) << "only the refused batch goes again";
  EXPECT_TRUE(unsynced().isEmpty());
}

TEST_F(Uploads, ExpensesGoAsStoredAndComeBackMarked) {
  Box<Value>& expenses = server.shop.box(boxes::expenses);
  // Expenses are stored as plain maps, not as a record type. This one has no `isSynced` entry,
  // which makes it unsynced, and its empty description has to survive the upload.
  const ValueMap unmarked{{u"id"_s, u"e1"_s},           {u"shopId"_s, server.shopId},
                          {u"amount"_s, qint64(1'500)}, {u"category"_s, u"Rent"_s},
                          {u"description"_s, Value()},  {u"date"_s, u"2026-03-09T10:00:00.000"_s}};
  expenses.put(u"e1"_s, unmarked);
  ValueMap foreign = unmarked;
  // Entries are reached by position, in the order written above: 0 is the id, 1 the shop and 2 the
  // amount.
  foreign[0].second = u"e2"_s;
  foreign[1].second = u"another-shop"_s;
  expenses.put(u"e2"_s, foreign);

  run(sync_upload::pushExpenses);

  ValueMap marked = unmarked;
  // The mark is the only difference allowed: the comparison covers the whole map, so an entry lost
  // or rewritten on the way would show.
  marked.emplace_back(u"isSynced"_s, true);
  EXPECT_EQ(expenses.get(u"e1"_s), Value(marked));
  EXPECT_EQ(expenses.get(u"e2"_s), Value(foreign));
  const Json listed = serverList("/expenses", "expenses");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["amount"], 1'500);

  // Edited while its push is out: it goes again next time.
  ValueMap edited = unmarked;
  edited[2].second = qint64(1'800);
  // Put back without the mark, or the next push would have nothing to send.
  expenses.put(u"e1"_s, unmarked);
  server.server.stall("/expenses/push", 300ms, 1);
  meanwhile(100ms, [&] { expenses.put(u"e1"_s, edited); });
  run(sync_upload::pushExpenses);
  // The edited map has to stay exactly as saved, with no `isSynced` entry, because the server
  // confirmed the amount 1,500 and not 1,800.
  EXPECT_EQ(expenses.get(u"e1"_s), Value(edited));
}

TEST_F(Uploads, PartiesImportedFromAFileGoLikeTypedOnes) {
  const PartyImportResult read =
      PartyImport::parse(u"name,phone,type\nAli,03001234567,s\nSana,03211234567,c\n"_s, {}, u"customer"_s);
  ASSERT_EQ(read.ready.size(), 2u);
  PartyImport::save(server.shop.dovra, read.ready, server.shopId, DateTime::local(2026, 3, 9, 10, 0));

  run(sync_upload::pushContacts);

  QStringList names;
  for (const Json& listed : serverList("/contacts", "contacts"))
    names << QString::fromStdString(listed["name"].get<std::string>());
  // Sorted so that the check does not depend on the order in which the server lists them.
  names.sort();
  EXPECT_EQ(names, (QStringList{u"Ali"_s, u"Sana"_s}));
  for (const ContactEntry& contact : server.shop.box(boxes::contacts).values()) EXPECT_TRUE(contact.isSynced);
}

TEST_F(Uploads, APaymentGoesWithItsPhonesShop) {
  phones.put(u"mine"_s, phone(u"mine"_s, server.shopId, DateTime::local(2026, 3, 1)));
  phones.put(u"theirs"_s, phone(u"theirs"_s, u"another-shop"_s, DateTime::local(2026, 3, 1)));
  Box<InstallmentEntry>& entries = server.shop.box(boxes::installments);
  // The entries carry no shop id of their own, so the step has to look up the phone. The three
  // cases are a phone of this shop, one of another shop and one that is not stored here.
  for (const QString& phoneId : {u"mine"_s, u"theirs"_s, u"gone"_s}) {
    InstallmentEntry entry;
    entry.clientId = u"i-"_s + phoneId;
    entry.phoneClientId = phoneId;
    entry.paymentDate = entry.createdAt = DateTime::local(2026, 3, 5);
    entry.amount = 5'000;
    entry.paymentMethod = u"cash"_s;
    entries.put(entry.clientId, entry);
  }

  run(sync_upload::pushInstallments);

  EXPECT_TRUE(entries.get(u"i-mine"_s)->isSynced);
  EXPECT_TRUE(entries.get(u"i-gone"_s)->isSynced) << "a phone not here: the session's shop";
  EXPECT_FALSE(entries.get(u"i-theirs"_s)->isSynced);
}

Account defaultCash(const QString& shopId) {
  Account account;
  // The id is built from the shop alone, so two computers of one shop create their default account
  // under the same id. Sending one blindly could therefore replace the other.
  account.clientId = u"auto-"_s + shopId + u"-cash"_s;
  account.shopId = shopId;
  account.name = u"Cash Drawer"_s;
  account.createdAt = account.updatedAt = DateTime::local(2026, 3, 9);
  return account;
}

TEST_F(Uploads, AFreshDefaultAccountTakesTheOneAnotherComputerMadeFirst) {
  Account real = defaultCash(server.shopId);
  real.name = u"Main till"_s;
  real.openingBalance = 25'000;
  // The account with the real balance is known only to the server at first. Locally the untouched
  // default lies under the same id.
  server.call("POST", "/accounts/push", {{"accounts", {real.toJson()}}});
  Box<Account>& accounts = server.shop.box(boxes::accounts);
  accounts.put(real.clientId, defaultCash(server.shopId));
  Account bank = defaultCash(server.shopId);
  bank.clientId = u"auto-"_s + server.shopId + u"-bank"_s;
  bank.name = u"Bank"_s;
  accounts.put(bank.clientId, bank);

  run(sync_upload::pushAccounts);

  const auto adopted = accounts.get(real.clientId);
  EXPECT_EQ(adopted->openingBalance, 25'000);
  EXPECT_EQ(adopted->name, u"Main till"_s);
  EXPECT_TRUE(adopted->isSynced);
  EXPECT_TRUE(accounts.get(bank.clientId)->isSynced) << "the server had none: it is sent";
  const Json listed = serverList("/accounts", "accounts");
  ASSERT_EQ(listed.size(), 2u);
  // The default's own values must not have reached the server, where they would have replaced the
  // 25,000.
  EXPECT_EQ(listed[0]["opening_balance"], 25'000) << "the shop's real account stays";
}

TEST_F(Uploads, WithoutTheServersAccountsAFreshDefaultWaits) {
  Box<Account>& accounts = server.shop.box(boxes::accounts);
  accounts.put(u"auto-"_s + server.shopId + u"-cash"_s, defaultCash(server.shopId));
  Account typed = defaultCash(server.shopId);
  // Same content, but without the `auto-` id. It cannot clash with another computer's default, so
  // it goes even when the server's list is not available.
  typed.clientId = u"a1"_s;
  accounts.put(u"a1"_s, typed);
  // Only one request fails, and that is the step's look at the server's accounts. The upload after
  // it and the list read at the end get through.
  server.server.fail("/accounts", 500, 1);

  EXPECT_THAT(failureOf(sync_upload::pushAccounts), testing::Not(testing::IsEmpty()));
  EXPECT_FALSE(accounts.get(u"auto-"_s + server.shopId + u"-cash"_s)->isSynced);
  EXPECT_TRUE(accounts.get(u"a1"_s)->isSynced);
  // Only the typed account arrived. The default was held back, since without the list nobody can
  // tell whether the server already has a real one.
  EXPECT_EQ(serverList("/accounts", "accounts").size(), 1u);
}

TEST_F(Uploads, AReturnCarriesItsFullCreationTime) {
  SaleReversal reversal;
  reversal.clientId = u"r1"_s;
  reversal.shopId = server.shopId;
  reversal.phoneClientId = u"p1"_s;
  reversal.reversedAt = reversal.createdAt = reversal.updatedAt = DateTime::local(2026, 3, 9, 15, 30);
  server.shop.box(boxes::saleReversals).put(u"r1"_s, reversal);

  run(sync_upload::pushReversals);

  const Json listed = serverList("/reversals", "reversals");
  ASSERT_EQ(listed.size(), 1u);
  // The return's date is sent without a time, so the creation time is the only field that still
  // tells 15:30.
  EXPECT_EQ(listed[0]["reversed_at"], "2026-03-09");
  EXPECT_EQ(listed[0]["created_at"], "2026-03-09T15:30:00.000");
}

TEST_F(Uploads, TheProfileEditOfTheSessionsUserGoesAndIsRemovedUnlessSavedAgain) {
  const ValueMap edit{{u"name"_s, u"Imran Khan"_s}, {u"email"_s, u"owner@example.com"_s}, {u"phone"_s, u""_s}};
  settings.put(setting::pendingProfileOf(server.userId), std::optional(edit));
  // An edit saved by another user of this computer. It must neither be sent under this session nor
  // be removed.
  settings.put(setting::pendingProfileOf(u"someone-else"_s), std::optional(ValueMap{{u"name"_s, u"Not me"_s}}));
  settings.put(setting::pendingShop, std::optional(ValueMap{{u"name"_s, u"Khan Mobiles"_s}}));

  run(sync_upload::pushProfile);

  const Json me = server.call("GET", "/auth/me");
  EXPECT_EQ(me["user"]["name"], "Imran Khan");
  EXPECT_EQ(me["shop"]["name"], "Khan Mobiles") << "the unsuffixed key of an older version counts as the shop's";
  EXPECT_FALSE(settings.contains(setting::pendingProfileOf(server.userId).name));
  EXPECT_FALSE(settings.contains(setting::pendingShop.name));
  EXPECT_TRUE(settings.contains(setting::pendingProfileOf(u"someone-else"_s).name));

  settings.put(setting::pendingProfileOf(server.userId), std::optional(edit));
  server.server.stall("/auth/profile", 300ms, 1);
  const ValueMap later{{u"name"_s, u"Imran A. Khan"_s}};
  // Replaces the edit while the first one is out. After the answer the step may remove only what
  // it sent, or the later name would be lost before the server saw it.
  meanwhile(100ms, [&] { settings.put(setting::pendingProfileOf(server.userId), std::optional(later)); });
  run(sync_upload::pushProfile);
  EXPECT_EQ(settings.get(setting::pendingProfileOf(server.userId)), later);
  // Cleared by hand so that the shop part below does not send it as well, which would raise the
  // profile request count checked at the end.
  settings.remove(setting::pendingProfileOf(server.userId).name);

  // The shop's edit likewise.
  settings.put(setting::pendingShopOf(server.shopId), std::optional(ValueMap{{u"name"_s, u"Khan Mobiles"_s}}));
  server.server.stall("/shop", 300ms, 1);
  const ValueMap laterShop{{u"name"_s, u"Khan Mobiles & Repairs"_s}};
  meanwhile(100ms, [&] { settings.put(setting::pendingShopOf(server.shopId), std::optional(laterShop)); });
  run(sync_upload::pushProfile);
  EXPECT_EQ(settings.get(setting::pendingShopOf(server.shopId)), laterShop);
  settings.remove(setting::pendingShopOf(server.shopId).name);

  // Written through the raw box, because the typed setting takes only maps. A value that is not a
  // map is neither sent nor removed.
  settings.box().put(setting::pendingProfile.name, u"not a map"_s);
  run(sync_upload::pushProfile);
  // One request from the first run and one from the stalled run. The run for the shop's edit and
  // the run with the unusable value add none.
  EXPECT_EQ(server.server.requests("/auth/profile"), 2);
  EXPECT_TRUE(settings.contains(setting::pendingProfile.name));
}

TEST_F(Uploads, ExpenseDeletionsLeaveTheListWhenDoneOrGone) {
  for (const char* id : {"e1", "e2"}) {
    server.call("POST", "/expenses/push",
                {{"expenses", {{{"id", id}, {"amount", 10}, {"category", "Tea"}, {"date", "2026-03-09"}}}}});
  }
  DeletedExpenseIds deleted(server.shop.dovra, server.shopId);
  for (const QString& id : {u"e1"_s, u"e2"_s, u".."_s}) deleted.add(id);

  // `e1` is deleted on the server and leaves the list, while `e2` meets the error and stays for
  // the next run.
  server.server.fail("/expenses/e2", 500, 1);
  run(sync_upload::pushExpenseDeletions);
  EXPECT_EQ(deleted.ids(), (QStringList{u"e2"_s, u".."_s})) << "a path that would lead elsewhere is never sent";

  // `e3` is added while the deletion of `e2` is held. The step has to take finished ids off the
  // current list; writing back the one it read at the start would drop `e3`.
  meanwhile(50ms, [&] { deleted.add(u"e3"_s); });
  server.server.stall("/expenses/e2", 200ms, 1);
  run(sync_upload::pushExpenseDeletions);
  EXPECT_EQ(deleted.ids(), (QStringList{u".."_s, u"e3"_s}));
  EXPECT_EQ(serverList("/expenses", "expenses").size(), 0u);
}

TEST_F(Uploads, ASessionThatChangesStopsTheStep) {
  // One batch more than go out at once.
  const int count = int(pagesInFlight + 1) * sync_upload::batchSize;
  for (int i = 0; i < count; ++i)
    phones.put(u"p%1"_s.arg(i, 3, 10, QChar(u'0')),
               phone(u"p%1"_s.arg(i, 3, 10, QChar(u'0')), QString(), DateTime::local(2026, 3, 1).addDays(i)));
  // No count is given here, so every push is held and not just the first. All requests of the
  // first group are still out when the session changes at 100 ms.
  server.server.stall("/phones/push", 300ms);
  meanwhile(100ms, [&] { server.signUpOwner(u"second@example.com"_s); });

  EXPECT_THAT(failureOf(sync_upload::pushPhones), testing::HasSubstr("session"));
  // The one batch left over would go out once a request finishes, and by then the session it
  // belongs to is over.
  EXPECT_EQ(server.server.requests("/phones/push"), int(pagesInFlight)) << "no further batch";
  // The phones have no shop id, so they would fit the new session as well. Marking them on the old
  // session's answers would keep them from being sent for the new shop.
  for (const PhoneRecord& stored : phones.values()) EXPECT_FALSE(stored.isSynced);
}

}  // namespace
}  // namespace kelvaro
