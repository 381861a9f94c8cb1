#include <map>
#include <random>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/sync/record_changes.h"
#include "core/sync/record_kind.h"
#include "core/sync/record_sync.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// A second computer of the shop: a store of its own, beside the test shop's.
struct Computer {
  Computer() : dovra(root, credentials) {
    if (!dovra.initDovra(folders.applicationSupport())) throw std::runtime_error("the second store did not open");
  }

  test::TemporaryFolders folders;
  test::MemoryCredentialStore credentials;
  Dovra root;
  DovraService dovra;
};

/// Makes random changes to the generic kinds on one computer, the same ones on every run.
class Shopkeeper {
public:
  Shopkeeper(DovraService& dovra, QString name, unsigned seed) : dovra_(dovra), name_(std::move(name)), random_(seed) {}

  void change() {
    Clock::now();
    switch (pick(6)) {
      case 0:
        return addProduct();
      case 1:
        return edit(boxes::products, [&](Product& product) {
          product.retailPrice = 1'000 + pick(9'000);
          product.updatedAt = Clock::now();
        });
      case 2:
        return addInvoice();
      case 3:
        return edit(boxes::invoices, [](Invoice& invoice) { invoice.isCancelled = true; });
      case 4:
        return addMovement();
      default:
        return edit(boxes::stockMovements, [](StockMovement& movement) { movement.isDeleted = true; });
    }
  }

private:
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  QString newId(const char* kind) { return name_ + u'-' + QLatin1StringView(kind) + u'-' + QString::number(++made_); }

  void addProduct() {
    Product product;
    product.clientId = newId("product");
    product.shopId = shopId;
    product.name = u"Charger "_s + product.clientId;
    product.retailPrice = 1'500;
    product.updatedAt = Clock::now();
    dovra_.box(boxes::products).put(product.clientId, product);
  }

  void addInvoice() {
    Invoice invoice;
    invoice.clientId = newId("invoice");
    invoice.shopId = shopId;
    invoice.number = u"INV-2026-"_s + QString::number(made_);
    invoice.date = Clock::now();
    invoice.total = 5'000;
    dovra_.box(boxes::invoices).put(invoice.clientId, invoice);
  }

  void addMovement() {
    StockMovement movement;
    movement.clientId = newId("movement");
    movement.shopId = shopId;
    movement.productId = u"any"_s;
    movement.date = Clock::now();
    movement.kind = u"sale"_s;
    dovra_.box(boxes::stockMovements).put(movement.clientId, movement);
  }

  /// Changes a record that either computer made, when this one has it.
  template <class T, class Change>
  void edit(const StoreBox<T>& which, Change change) {
    Box<T>& box = dovra_.box(which);
    if (box.isEmpty()) return;
    const BoxKey key = [&] {
      qsizetype position = pick(int(box.length()));
      for (const BoxKey& candidate : box.keys()) {
        if (position-- == 0) return candidate;
      }
      return BoxKey();
    }();
    box.update(key, change);
  }

public:
  QString shopId;

private:
  DovraService& dovra_;
  QString name_;
  std::mt19937 random_;
  int made_ = 0;
};

class TwoComputers : public testing::Test {
protected:
  void SetUp() override {
    const auto owner = server.createOwner(u"owner@example.com"_s);
    test::sessionOf(shop).saveSession(
        {.token = owner.token, .userId = owner.userId, .shopId = owner.shopId, .role = u"owner"_s});
    api = &Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}));
    here.shopId = there.shopId = owner.shopId;
  }

  /// One sync of the generic kinds on a computer, as a run does it: uploads, then downloads. Whether it failed.
  bool sync(DovraService& dovra, RecordChanges& changes) {
    bool failed = false;
    for (const bool upload : {true, false}) {
      RecordSync exchange(dovra, RecordSync::over(*api), SessionScope::current(), &changes);
      try {
        test::finish(upload ? exchange.pushAll() : exchange.pullAll());
      } catch (const std::exception&) {
        failed = true;
      }
    }
    return failed;
  }

  /// Each live record of the generic kinds as it would go up.
  static std::map<QString, QByteArray> recordsOf(const DovraService& dovra) {
    std::map<QString, QByteArray> records;
    for (const auto& kind : RecordKind::all()) {
      for (const Value& stored : kind->box(dovra).keys() | std::views::transform([&](const BoxKey& key) {
                                   return *kind->box(dovra).valueOf(key);
                                 })) {
        const auto encoded = kind->encode(stored);
        if (encoded) records[kind->text() + u'/' + encoded->clientId] = compactText(encoded->json);
      }
    }
    return records;
  }

  test::DevServer server;
  test::ShopFixture shop;
  Computer second;
  ApiService* api = nullptr;
  Shopkeeper here{shop.dovra, u"a"_s, 11};
  Shopkeeper there{second.dovra, u"b"_s, 29};
};

TEST_F(TwoComputers, AgreeAfterTwoCleanSyncsWhateverTheServerDidMeanwhile) {
  RecordChanges changesHere(shop.dovra);
  RecordChanges changesThere(second.dovra);
  std::mt19937 faults(7);
  int failedSyncs = 0;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 8; ++i) {
      here.change();
      there.change();
      shop.clock.advance(1s);
    }
    switch (std::uniform_int_distribution<int>(0, 4)(faults)) {
      case 0:
        server.fail("/records", 503, 3);
        break;
      case 1:
        server.dropAnswer("/records/push", 1);
        break;
      case 2:
        server.answerRubbish("/records", 2);
        break;
      case 3:
        server.answer("/records", Json{{"records", "none"}}, 200, 2);
        break;
      default:
        server.stop();
        break;
    }
    failedSyncs += sync(shop.dovra, changesHere);
    failedSyncs += sync(second.dovra, changesThere);
    server.start();
  }
  EXPECT_GT(failedSyncs, 0) << "the faults did reach the exchange";

  server.clearFaults();
  for (int clean = 0; clean < 2; ++clean) {
    EXPECT_FALSE(sync(shop.dovra, changesHere));
    EXPECT_FALSE(sync(second.dovra, changesThere));
  }
  const auto mine = recordsOf(shop.dovra);
  const auto theirs = recordsOf(second.dovra);
  EXPECT_EQ(mine.size(), theirs.size());
  EXPECT_TRUE(mine == theirs) << "the two computers hold other records";
  EXPECT_GT(mine.size(), 40u);
}

}  // namespace
}  // namespace kelvaro
