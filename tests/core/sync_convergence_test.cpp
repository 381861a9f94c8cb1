/*
 * Lets two shop computers make random changes while one server they share misbehaves in several
 * ways, then checks that two fault-free runs bring both stores to the same records. A Shopkeeper
 * writes straight into the boxes of its computer and logs each id it makes; sync() then carries
 * the changes over the network in both directions. Afterwards each store is reduced to maps: one
 * of contents, to compare the computers with each other, and one of id counts, to compare them
 * with the logs. Fixed seeds and a clock moved by hand keep the changes repeatable.
 */
#include <QTimer>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "core/services/dovra_service.h"
#include "core/sync/sync_downloads.h"
#include "core/sync/sync_uploads.h"
#include "core/util/json_value.h"
#include "data/models/expense_entry.h"
#include "support/finish.h"
#include "support/server_shop.h"
#include "support/shop_computer.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// Every id made, by box name.
using MadeIds = std::map<QString, std::vector<QString>>;

/// Makes random changes, the same ones on every run, to the families that have paths of their own: it adds
/// records and edits records of either computer, but deletes no expense, edits no payment's note and clears no
/// detail that only this computer keeps of a phone.
class Shopkeeper {
public:
  // `name` begins each id from newId(), so two keepers with different names cannot make the same
  // one. The service is held by reference and must outlive the keeper.
  Shopkeeper(DovraService& dovra, QString name, QString shopId, unsigned seed)
      : dovra_(dovra), name_(std::move(name)), shopId_(std::move(shopId)), random_(seed) {}

  const MadeIds& made() const { return made_; }

  // The 22 draws are eleven families with two changes each: an even number adds a record, the odd
  // one after it edits one. An edit does nothing while its box is empty, and neither does a
  // payment while there is no phone.
  void change() {
    // Read once, so that all the times within one new record are equal.
    const DateTime now = Clock::now();
    switch (pick(22)) {
      case 0: {
        PhoneRecord phone;
        phone.clientId = newId("phone");
        phone.shopId = shopId_;
        phone.brand = u"Samsung"_s;
        phone.model = u"A"_s + QString::number(pick(60));
        // newId() above has already raised count_, so each phone of one keeper gets a number of
        // its own: with count_ at 1 it is 351000001. The other keeper counts from the same start.
        phone.imei = u"35"_s + QString::number(1'000'000 + count_);
        phone.imeis = PhoneRecord::imeisOf(phone.imei);
        phone.buyDate = phone.createdAt = phone.updatedAt = now;
        phone.buyPrice = 20'000 + pick(40'000);
        return add(boxes::phones, phone.clientId, phone);
      }
      case 1:
        return edit(boxes::phones, [&](PhoneRecord& phone) {
          phone.sellDate = now;
          phone.sellPrice = phone.buyPrice + pick(9'000);
          phone.buyerName = u"Buyer "_s + QString::number(pick(100));
          // One draw in ten deletes the phone. The other nine set the flag to false, so an edit
          // can also bring back a phone deleted earlier, and that has to reach the other computer
          // as well. The edits of contacts, vouchers and payments work in the same way.
          phone.isDeleted = pick(10) == 0;
          phone.updatedAt = now;
        });
      case 2: {
        ContactEntry contact;
        contact.clientId = newId("contact");
        contact.shopId = shopId_;
        contact.type = u"customer"_s;
        contact.name = u"Customer "_s + contact.clientId;
        contact.createdAt = contact.updatedAt = now;
        return add(boxes::contacts, contact.clientId, contact);
      }
      case 3:
        return edit(boxes::contacts, [&](ContactEntry& contact) {
          contact.notes = u"Called on "_s + now.toIsoDate();
          contact.isDeleted = pick(8) == 0;
          contact.updatedAt = now;
        });
      case 4: {
        Voucher voucher;
        voucher.clientId = newId("voucher");
        voucher.shopId = shopId_;
        voucher.number = voucher.clientId;
        voucher.type = pick(2) ? u"receive"_s : u"payment"_s;
        voucher.amount = 100 + pick(50'000);
        voucher.date = voucher.createdAt = voucher.updatedAt = now;
        return add(boxes::vouchers, voucher.clientId, voucher);
      }
      case 5:
        return edit(boxes::vouchers, [&](Voucher& voucher) {
          voucher.amount = 100 + pick(50'000);
          voucher.isDeleted = pick(6) == 0;
          voucher.updatedAt = now;
        });
      case 6: {
        Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
        if (phones.isEmpty()) return;
        InstallmentEntry entry;
        entry.clientId = newId("payment");
        // Any phone in the box will do, including one that came from the other computer or is
        // marked deleted.
        entry.phoneClientId = nth(phones.keys(), pick(int(phones.length()))).toString();
        entry.paymentDate = entry.createdAt = now;
        entry.amount = 1'000 + pick(9'000);
        entry.paymentMethod = u"cash"_s;
        return add(boxes::installments, entry.clientId, entry);
      }
      case 7:
        // No change time is set here, so isSynced, cleared by edit(), is all that marks the
        // payment as changed.
        return edit(boxes::installments, [&](InstallmentEntry& entry) {
          entry.amount = 1'000 + pick(9'000);
          entry.isDeleted = pick(6) == 0;
        });
      case 8: {
        // Expenses are kept as plain maps, not as typed records, so add() does not fit. create()
        // makes the id, and it has to be logged by hand.
        const ExpenseEntry expense =
            ExpenseEntry::create(shopId_, 100 + pick(5'000), u"Tea"_s, u"For "_s + name_, now.startOfDay());
        dovra_.box(boxes::expenses).put(expense.id, expense.toMap());
        made_[boxes::expenses.name].push_back(expense.id);
        return;
      }
      case 9: {
        Box<Value>& expenses = dovra_.box(boxes::expenses);
        if (expenses.isEmpty()) return;
        const BoxKey key = nth(expenses.keys(), pick(int(expenses.length())));
        // A stored map cannot be changed field by field through edit(), so the whole entry is
        // read, altered and put back under its key. Clearing isSynced does what edit() does for
        // the other families; without it the new amount would not count as unsent.
        ExpenseEntry expense = ExpenseEntry::fromMap(expenses.get(key)->as<ValueMap>());
        expense.amount = 100 + pick(5'000);
        expense.isSynced = false;
        expenses.put(key, expense.toMap());
        return;
      }
      case 10: {
        SaleReversal reversal;
        reversal.clientId = newId("return");
        reversal.shopId = shopId_;
        // No keeper makes a phone with this id, so the reversal stands alone and no phone has to
        // change with it.
        reversal.phoneClientId = u"sold"_s;
        reversal.reversedAt = reversal.createdAt = reversal.updatedAt = now;
        reversal.salePrice = 30'000;
        return add(boxes::saleReversals, reversal.clientId, reversal);
      }
      case 11:
        return edit(boxes::saleReversals, [&](SaleReversal& reversal) {
          reversal.reason = u"Reason "_s + QString::number(pick(100));
          reversal.updatedAt = now;
        });
      case 12: {
        Account account;
        account.clientId = newId("account");
        account.shopId = shopId_;
        account.name = u"Till "_s + account.clientId;
        account.type = pick(2) ? account_type::cash : account_type::bank;
        account.createdAt = account.updatedAt = now;
        return add(boxes::accounts, account.clientId, account);
      }
      case 13:
        return edit(boxes::accounts, [&](Account& account) {
          account.note = u"Checked "_s + QString::number(pick(100));
          account.isActive = pick(5) != 0;
          account.updatedAt = now;
        });
      case 14: {
        CustomerProfile profile;
        profile.clientId = newId("profile");
        profile.shopId = shopId_;
        profile.name = u"Customer "_s + profile.clientId;
        // The key is derived from the name, which contains the new id; profiles with equal names
        // would share a key and replace each other in the box. value() throws if no key can be
        // formed.
        profile.customerKey = CustomerProfile::keyFor(profile.name, profile.phone).value();
        profile.creditLimit = 5'000 + pick(50'000);
        profile.createdAt = profile.updatedAt = now;
        // Stored under the customer key, not the client id. The later checks therefore tell keys
        // and ids apart.
        return add(boxes::customerProfiles, profile.customerKey, profile);
      }
      case 15:
        return edit(boxes::customerProfiles, [&](CustomerProfile& profile) {
          // One draw in four removes the limit, so a value that is now absent has to travel too,
          // not just a changed one.
          profile.creditLimit = pick(4) ? std::optional<Rupees>(5'000 + pick(50'000)) : std::nullopt;
          profile.note = u"Pays on "_s + QString::number(1 + pick(28));
          profile.updatedAt = now;
        });
      case 16: {
        PhoneModelEntry model;
        model.clientId = newId("model");
        model.shopId = shopId_;
        model.brand = u"Infinix"_s;
        model.model = u"Hot "_s + model.clientId;
        model.defaultRate = 15'000 + pick(30'000);
        model.createdAt = model.updatedAt = now;
        // Brand and model form the key here. The model name contains the new id, so each entry
        // gets its own key.
        return add(boxes::phoneModels, PhoneModelEntry::keyFor(model.brand, model.model), model);
      }
      case 17:
        return edit(boxes::phoneModels, [&](PhoneModelEntry& model) {
          model.defaultRate = 15'000 + pick(30'000);
          model.timesUsed += 1;
          model.updatedAt = now;
        });
      case 18: {
        RepairTicket ticket;
        ticket.clientId = newId("repair");
        ticket.shopId = shopId_;
        ticket.customerName = u"Walk-in "_s + ticket.clientId;
        ticket.customerKey = RepairTicket::keyFor(ticket.customerName, ticket.customerPhone);
        ticket.issueDescription = u"Screen"_s;
        ticket.estimatedCost = 2'000 + pick(8'000);
        ticket.receivedDate = ticket.createdAt = ticket.updatedAt = now;
        return add(boxes::repairTickets, ticket.clientId, ticket);
      }
      case 19:
        return edit(boxes::repairTickets, [&](RepairTicket& ticket) {
          ticket.status = pick(2) ? repair_status::inProgress : repair_status::completed;
          ticket.technicianNote = u"Part "_s + QString::number(pick(50));
          ticket.updatedAt = now;
        });
      case 20: {
        PurchaseReturnEntry entry;
        entry.clientId = newId("purchase-return");
        entry.shopId = shopId_;
        entry.phoneClientId = u"bought"_s;
        entry.returnedAt = entry.createdAt = entry.updatedAt = now;
        entry.settlement = return_settlement::adjust;
        entry.sellerName = u"Seller "_s + QString::number(pick(20));
        return add(boxes::purchaseReturns, entry.clientId, entry);
      }
      // The only draw left is 21, the edit that goes with case 20.
      default:
        return edit(boxes::purchaseReturns, [&](PurchaseReturnEntry& entry) {
          entry.reason = u"Reason "_s + QString::number(pick(100));
          entry.updatedAt = now;
        });
    }
  }

private:
  // Gives 0 to below - 1, so `below` must be at least 1; callers that pass a box length return
  // early on an empty box. The standard fixes the numbers of mt19937 but not how the distribution
  // uses them, so another standard library may make other changes from the same seed.
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  // One counter serves all kinds, so the ids run on across families: "a-phone-1" may be followed
  // by "a-contact-2".
  QString newId(const char* kind) { return name_ + u'-' + QLatin1StringView(kind) + u'-' + QString::number(++count_); }

  // Walks the keys, so they need no index access. The position is compared before it is lowered:
  // with 2, two keys are passed and the third is returned. Past the end the result is an empty
  // key, which callers avoid by picking below the length.
  template <class Keys>
  static BoxKey nth(const Keys& keys, int position) {
    for (const BoxKey& key : keys) {
      if (position-- == 0) return key;
    }
    return {};
  }

  // `record` is a copy of the caller's object. A `key` that refers to a field of that object
  // therefore stays intact when the copy is moved into the box.
  template <class T>
  void add(const StoreBox<T>& which, const QString& key, T record) {
    made_[which.name].push_back(record.clientId);
    dovra_.box(which).put(key, std::move(record));
  }

  /// Changes a record that either computer made, when this one has it.
  template <class T, class Change>
  void edit(const StoreBox<T>& which, Change change) {
    Box<T>& box = dovra_.box(which);
    if (box.isEmpty()) return;
    box.update(nth(box.keys(), pick(int(box.length()))), [&](T& record) {
      // The flag is cleared after the change, so no change can leave the record marked as sent. It
      // makes the next upload take the record and keeps a download from overwriting it.
      change(record);
      record.isSynced = false;
    });
  }

  DovraService& dovra_;
  QString name_;
  QString shopId_;
  std::mt19937 random_;
  int count_ = 0;
  MadeIds made_;
};

class TwoComputersOfOneShop : public testing::Test {
protected:
  /// One run of the family steps on a computer, uploads then downloads. Whether any step failed.
  bool sync(test::ShopComputer& computer) {
    using namespace sync_upload;
    using namespace sync_download;
    bool failed = false;
    // All uploads come before the first download, so local changes have had their chance to reach
    // the server before its copies come in. Phones lead in both halves, ahead of the payments that
    // refer to them.
    for (const auto step :
         {&pushPhones,           &pushExpenses,    &pushInstallments, &pushAccounts,     &pushCustomerProfiles,
          &pushPhoneModels,      &pushRepairs,     &pushContacts,     &pushReversals,    &pushPurchaseReturns,
          &pushVouchers,         &pullPhones,      &pullExpenses,     &pullInstallments, &pullAccounts,
          &pullCustomerProfiles, &pullPhoneModels, &pullRepairs,      &pullContacts,     &pullReversals,
          &pullPurchaseReturns,  &pullVouchers}) {
      try {
        // Each step gets a job of its own and is run to its end before the next begins. An
        // exception is noted and the loop goes on, so trouble with one family does not keep the
        // others from syncing in the same run.
        test::finish(step(SyncJob(computer.api(), computer.dovra(), server.session)));
      } catch (const std::exception&) {
        failed = true;
      }
    }
    return failed;
  }

  /// Calls `each` with the box name and the id of every record of the families, deleted ones included, and with
  /// the key and its JSON as it would go up.
  template <class Each>
  static void eachRecord(DovraService& dovra, Each each) {
    // Serves the ten families whose records are typed and carry clientId and isDeleted; `element`
    // turns a record into the JSON to compare. Expenses have neither field and are handled
    // separately below.
    const auto collect = [&]<class T>(const StoreBox<T>& which, auto element) {
      Box<T>& box = dovra.box(which);
      for (const BoxKey& key : box.keys()) {
        const auto record = box.get(key);
        each(which.name, record->clientId, key, record->isDeleted, element(*record));
      }
    };
    const auto plain = [](const auto& record) { return record.toJson(); };
    collect(boxes::phones, plain);
    collect(boxes::installments, plain);
    collect(boxes::accounts, plain);
    collect(boxes::customerProfiles, plain);
    collect(boxes::phoneModels, plain);
    collect(boxes::repairTickets, plain);
    collect(boxes::contacts, plain);
    collect(boxes::purchaseReturns, plain);
    collect(boxes::vouchers, plain);
    collect(boxes::saleReversals, [](const SaleReversal& reversal) {
      Json json = reversal.toJson();
      // The creation time is written anew from the record, since a download can take the time of
      // day of a return from it; a difference there should show up in the comparison.
      json["created_at"] = json::fullDate(reversal.createdAt);
      return json;
    });
    Box<Value>& expenses = dovra.box(boxes::expenses);
    for (const BoxKey& key : expenses.keys()) {
      Json json = jsonOf(*expenses.get(key));
      // Whether a record has been sent is a matter of one computer, not part of its content, so it
      // must not make two equal expenses differ.
      json.erase("isSynced");
      // Expenses carry no deletion mark here, so each one counts as live.
      each(boxes::expenses.name, json::textOf(json["id"]), key, false, json);
    }
  }

  /// Every live record of the families, by family and key, as it would go up.
  static std::map<QString, std::string> uploadedForms(DovraService& dovra) {
    std::map<QString, std::string> forms;
    eachRecord(dovra, [&](const QString& box, const QString&, const BoxKey& key, bool deleted, const Json& json) {
      // Keyed by the box key, because both computers must file a record in the same place. Deleted
      // records are left out here but still counted by idCounts().
      if (!deleted) forms[box + u'/' + key.toString()] = json.dump();
    });
    return forms;
  }

  /// How often each id stands in the families' boxes, by family and id.
  static std::map<QString, int> idCounts(DovraService& dovra) {
    std::map<QString, int> counts;
    eachRecord(dovra, [&](const QString& box, const QString& id, const BoxKey&, bool, const Json&) {
      // Counted by id, not by key: a record filed under two keys would give 2 here, while a map by
      // key would show two ordinary entries.
      ++counts[box + u'/' + id];
    });
    return counts;
  }

  // A short wait for answers, so that a late one is lost.
  test::ServerShop server{2s};
  // Both computers are declared after the server they are built on, so they are destroyed before
  // it.
  test::ShopComputer first{server};
  // With a store of its own, this computer gets the records of the first one through the server
  // alone.
  test::ShopComputer second{server, test::ShopComputer::ownStore};
};

TEST_F(TwoComputersOfOneShop, AgreeAfterTwoCleanRunsWhateverTheNetworkDidMeanwhile) {
  Shopkeeper here(first.dovra(), u"a"_s, server.shopId, 3);
  Shopkeeper there(second.dovra(), u"b"_s, server.shopId, 17);
  // A generator apart from those of the keepers, so choosing a path does not shift the changes
  // they draw.
  std::mt19937 atPath(5);
  const std::array<std::string, 11> paths{
      "/phones",  "/expenses", "/installments", "/accounts",         "/customer-profiles", "/phone-models",
      "/repairs", "/contacts", "/reversals",    "/purchase-returns", "/vouchers"};
  int failedRuns = 0;
  for (int round = 0; round < 7; ++round) {
    // Twelve changes on each computer, taken in turn. The clock moves on after each, so none of
    // these 24 shares its time with another, and of two edits to one record it is clear which came
    // later.
    for (int i = 0; i < 12; ++i) {
      here.change();
      server.shop.clock.advance(1s);
      there.change();
      server.shop.clock.advance(1s);
    }
    const std::string& path = paths[size_t(std::uniform_int_distribution<int>(0, int(paths.size()) - 1)(atPath))];
    // Each kind of fault in turn.
    switch (round % 7) {
      case 0:
        server.server.fail(path, 503, 2);
        break;
      case 1:
        // Just the upload is hit. The client cannot know what became of its records and has to
        // send them again, which must not double them.
        server.server.dropAnswer(path + "/push", 1);
        break;
      case 2:
        server.server.answerRubbish(path, 2);
        break;
      case 3:
        // Valid JSON with status 200, but neither field has the form a step expects. A step must
        // not conclude from the status alone that its records have arrived.
        server.server.answer(path, Json{{"synced", {1, 2}}, {"phones", "none"}}, 200, 2);
        break;
      case 4:
        // Slow, and the cashier goes on working meanwhile.
        server.server.stall(path, 300ms, 1);
        // A timer needs a running event loop, so this fires while a step waits in sync() below,
        // 100 ms into a stall of 300 ms. Records changed then must still count as unsent when the
        // answer to their older form arrives.
        QTimer::singleShot(100ms, [&] {
          for (int i = 0; i < 6; ++i) here.change();
        });
        break;
      case 5:
        // Carried out, but the answer comes after the client gave up on it.
        server.server.answerLate(path + "/push", 2500ms, 1);
        break;
      default:
        // Stays down for the runs of both computers; start() after them brings it back for the
        // next round.
        server.server.stop();
        break;
    }
    // Each failed run adds 1. Both runs take place whatever the first one returns, which a
    // shortcut with || would not ensure.
    failedRuns += sync(first);
    failedRuns += sync(second);
    server.server.start();
  }
  EXPECT_GT(failedRuns, 0) << "the faults did reach the steps";

  // A fault set for several requests may not have been used up, for instance when a step gave up
  // after the first. What is left of it would disturb the runs that follow.
  server.server.clearFaults();
  // One round is not enough: the second computer uploads after the first has finished downloading,
  // so the first sees those records in the next round.
  for (int clean = 0; clean < 2; ++clean) {
    EXPECT_FALSE(sync(first));
    EXPECT_FALSE(sync(second));
  }
  const auto mine = uploadedForms(first.dovra());
  const auto theirs = uploadedForms(second.dovra());
  // The loop below walks the first map alone, so a record that only the second computer has shows
  // up just in this comparison of sizes.
  EXPECT_EQ(mine.size(), theirs.size());
  for (const auto& [key, form] : mine) {
    const auto found = theirs.find(key);
    if (found == theirs.end()) {
      ADD_FAILURE() << "only here: " << key.toStdString();
    } else {
      EXPECT_EQ(form, found->second) << key.toStdString();
    }
  }

  // None lost, none doubled, none from elsewhere.
  std::map<QString, int> once;
  std::set<QString> families;
  for (const Shopkeeper* keeper : {&here, &there}) {
    for (const auto& [box, ids] : keeper->made()) {
      families.insert(box);
      // Ids are logged when made and stay logged when the record is deleted later, in line with
      // idCounts(), which includes deleted records.
      for (const QString& id : ids) once[box + u'/' + id] = 1;
    }
  }
  EXPECT_EQ(families.size(), 11u) << "every family had records made";
  EXPECT_GT(once.size(), 60u);
  for (test::ShopComputer* computer : {&first, &second}) {
    const auto counts = idCounts(computer->dovra());
    for (const auto& [id, count] : counts) {
      // An id that no keeper made is expected 0 times; as it is in the map at all, its count is at
      // least 1 and the check fails. A doubled record fails with 2 against 1.
      EXPECT_EQ(count, once.contains(id) ? 1 : 0) << id.toStdString();
    }
    // The loop above sees the ids that are present, so a lost one needs this second pass from the
    // other side.
    for (const auto& [id, _] : once) EXPECT_TRUE(counts.contains(id)) << "lost: " << id.toStdString();
  }
}

}  // namespace
}  // namespace kelvaro
