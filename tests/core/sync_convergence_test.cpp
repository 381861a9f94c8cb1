#include <QTimer>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "core/services/dovra_service.h"
#include "core/sync/sync_downloads.h"
#include "core/sync/sync_uploads.h"
#include "core/util/json_value.h"
#include "data/models/expense_entry.h"
#include "support/finish.h"
#include "support/server_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// A second computer of the shop: a store of its own beside the test shop's, signed in as the same owner.
struct Computer {
  Computer() : dovra(root, credentials) {
    if (!dovra.initDovra(folders.applicationSupport())) throw std::runtime_error("the second store did not open");
  }

  test::TemporaryFolders folders;
  test::MemoryCredentialStore credentials;
  Dovra root;
  DovraService dovra;
};

/// Makes random changes, the same ones on every run, to the families that have paths of their own: it adds
/// records and edits records of either computer, but deletes no expense, edits no payment's note and clears no
/// detail that only this computer keeps of a phone.
class Shopkeeper {
public:
  Shopkeeper(DovraService& dovra, QString name, QString shopId, unsigned seed)
      : dovra_(dovra), name_(std::move(name)), shopId_(std::move(shopId)), random_(seed) {}

  void change() {
    const DateTime now = Clock::now();
    switch (pick(12)) {
      case 0: {
        PhoneRecord phone;
        phone.clientId = newId("phone");
        phone.shopId = shopId_;
        phone.brand = u"Samsung"_s;
        phone.model = u"A"_s + QString::number(pick(60));
        phone.imei = u"35"_s + QString::number(1'000'000 + made_);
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
        entry.phoneClientId = nth(phones.keys(), pick(int(phones.length()))).toString();
        entry.paymentDate = entry.createdAt = now;
        entry.amount = 1'000 + pick(9'000);
        entry.paymentMethod = u"cash"_s;
        return add(boxes::installments, entry.clientId, entry);
      }
      case 7:
        return edit(boxes::installments, [&](InstallmentEntry& entry) {
          entry.amount = 1'000 + pick(9'000);
          entry.isDeleted = pick(6) == 0;
        });
      case 8: {
        const ExpenseEntry expense =
            ExpenseEntry::create(shopId_, 100 + pick(5'000), u"Tea"_s, u"For "_s + name_, now.startOfDay());
        dovra_.box(boxes::expenses).put(expense.id, expense.toMap());
        return;
      }
      case 9: {
        Box<Value>& expenses = dovra_.box(boxes::expenses);
        if (expenses.isEmpty()) return;
        const BoxKey key = nth(expenses.keys(), pick(int(expenses.length())));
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
        reversal.phoneClientId = u"sold"_s;
        reversal.reversedAt = reversal.createdAt = reversal.updatedAt = now;
        reversal.salePrice = 30'000;
        return add(boxes::saleReversals, reversal.clientId, reversal);
      }
      default:
        return edit(boxes::saleReversals, [&](SaleReversal& reversal) {
          reversal.reason = u"Reason "_s + QString::number(pick(100));
          reversal.updatedAt = now;
        });
    }
  }

private:
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  QString newId(const char* kind) { return name_ + u'-' + QLatin1StringView(kind) + u'-' + QString::number(++made_); }

  template <class Keys>
  static BoxKey nth(const Keys& keys, int position) {
    for (const BoxKey& key : keys) {
      if (position-- == 0) return key;
    }
    return {};
  }

  template <class T>
  void add(const StoreBox<T>& which, const QString& key, T record) {
    dovra_.box(which).put(key, std::move(record));
  }

  /// Changes a record that either computer made, when this one has it.
  template <class T, class Change>
  void edit(const StoreBox<T>& which, Change change) {
    Box<T>& box = dovra_.box(which);
    if (box.isEmpty()) return;
    box.update(nth(box.keys(), pick(int(box.length()))), [&](T& record) {
      change(record);
      record.isSynced = false;
    });
  }

  DovraService& dovra_;
  QString name_;
  QString shopId_;
  std::mt19937 random_;
  int made_ = 0;
};

class TwoComputersOfOneShop : public testing::Test {
protected:
  /// One run of the family steps on a computer, uploads then downloads. Whether any step failed.
  bool sync(DovraService& dovra) {
    using namespace sync_upload;
    using namespace sync_download;
    bool failed = false;
    for (const auto step :
         {&pushPhones, &pushExpenses, &pushInstallments, &pushContacts, &pushReversals, &pushVouchers, &pullPhones,
          &pullExpenses, &pullInstallments, &pullContacts, &pullReversals, &pullVouchers}) {
      try {
        test::finish(step(SyncJob(server.api, dovra, server.session)));
      } catch (const std::exception&) {
        failed = true;
      }
    }
    return failed;
  }

  /// Every live record of the families, by family and key, as it would go up.
  static std::map<QString, std::string> uploadedForms(DovraService& dovra) {
    std::map<QString, std::string> forms;
    const auto collect = [&]<class T>(const StoreBox<T>& which, auto element) {
      Box<T>& box = dovra.box(which);
      for (const BoxKey& key : box.keys()) {
        if (const auto record = box.get(key); !record->isDeleted) {
          forms[which.name + u'/' + key.toString()] = element(*record).dump();
        }
      }
    };
    const auto plain = [](const auto& record) { return record.toJson(); };
    collect(boxes::phones, plain);
    collect(boxes::installments, plain);
    collect(boxes::contacts, plain);
    collect(boxes::vouchers, plain);
    collect(boxes::saleReversals, [](const SaleReversal& reversal) {
      Json json = reversal.toJson();
      json["created_at"] = json::fullDate(reversal.createdAt);
      return json;
    });
    Box<Value>& expenses = dovra.box(boxes::expenses);
    for (const BoxKey& key : expenses.keys()) {
      Json json = jsonOf(*expenses.get(key));
      json.erase("isSynced");
      forms[u"expenses/"_s + key.toString()] = json.dump();
    }
    return forms;
  }

  test::ServerShop server;
  Computer second;
};

TEST_F(TwoComputersOfOneShop, AgreeAfterTwoCleanRunsWhateverTheNetworkDidMeanwhile) {
  Shopkeeper here(server.shop.dovra, u"a"_s, server.shopId, 3);
  Shopkeeper there(second.dovra, u"b"_s, server.shopId, 17);
  std::mt19937 faults(5);
  const std::array<std::string, 6> paths{"/phones",   "/expenses",  "/installments",
                                         "/contacts", "/reversals", "/vouchers"};
  int failedRuns = 0;
  for (int round = 0; round < 8; ++round) {
    for (int i = 0; i < 10; ++i) {
      here.change();
      there.change();
      server.shop.clock.advance(1s);
    }
    const std::string& path = paths[size_t(std::uniform_int_distribution<int>(0, 5)(faults))];
    switch (std::uniform_int_distribution<int>(0, 5)(faults)) {
      case 0:
        server.server.fail(path, 503, 2);
        break;
      case 1:
        server.server.dropAnswer(path + "/push", 1);
        break;
      case 2:
        server.server.answerRubbish(path, 2);
        break;
      case 3:
        server.server.answer(path, Json{{"synced", {1, 2}}, {"phones", "none"}}, 200, 2);
        break;
      case 4:
        // Late, and the cashier goes on working meanwhile.
        server.server.answerLate(path, 300ms, 1);
        QTimer::singleShot(100ms, [&] {
          for (int i = 0; i < 6; ++i) here.change();
        });
        break;
      default:
        server.server.stop();
        break;
    }
    failedRuns += sync(server.shop.dovra);
    failedRuns += sync(second.dovra);
    server.server.start();
  }
  EXPECT_GT(failedRuns, 0) << "the faults did reach the steps";

  server.server.clearFaults();
  for (int clean = 0; clean < 2; ++clean) {
    EXPECT_FALSE(sync(server.shop.dovra));
    EXPECT_FALSE(sync(second.dovra));
  }
  const auto mine = uploadedForms(server.shop.dovra);
  const auto theirs = uploadedForms(second.dovra);
  EXPECT_EQ(mine.size(), theirs.size());
  for (const auto& [key, form] : mine) {
    const auto found = theirs.find(key);
    if (found == theirs.end()) {
      ADD_FAILURE() << "only here: " << key.toStdString();
    } else {
      EXPECT_EQ(form, found->second) << key.toStdString();
    }
  }
  EXPECT_GT(mine.size(), 60u);
}

}  // namespace
}  // namespace kelvaro
