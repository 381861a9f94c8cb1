/*
 * Lets two computers of one shop make random changes and sync through a test server that
 * misbehaves in a different way each round, then checks that both end with the same records.
 * Shopkeeper makes the changes and remembers every id it made; sync() uploads and then downloads;
 * recordsOf() takes a comparable picture of a computer's store. After the faulty rounds the faults
 * are cleared and two clean passes must bring both stores together, with no record lost, doubled
 * or strange.
 */
#include <QTimer>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/sync/record_changes.h"
#include "core/sync/record_kind.h"
#include "core/sync/record_sync.h"
#include "support/finish.h"
#include "support/server_shop.h"
#include "support/shop_computer.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// Makes random changes to the generic kinds on one computer, the same ones on every run: it adds records of every
/// kind and edits records that either computer made, each edit as the kind's pages make it.
class Shopkeeper {
public:
  // The name goes into every id, so two keepers with different names cannot make the same one. The
  // seed fixes the order of the changes.
  Shopkeeper(DovraService& dovra, QString name, QString shopId, unsigned seed)
      : dovra_(dovra), name_(std::move(name)), shopId_(std::move(shopId)), random_(seed) {}

  /// Every id made, by kind.
  const std::map<QString, std::vector<QString>>& made() const { return made_; }

  // One roll picks both the kind and the action: even numbers up to 18 add a record, the odd
  // number after each edits that kind, and 20 adds an audit event. An edit that finds its box
  // empty does nothing, so a call may change nothing.
  void change() {
    // Taken once, so that the times within one record agree.
    const DateTime now = Clock::now();
    switch (pick(21)) {
      case 0: {
        Product product = made<Product>(u"products"_s);
        product.name = u"Charger "_s + product.clientId;
        product.retailPrice = 1'500;
        product.updatedAt = now;
        return add(boxes::products, product);
      }
      case 1:
        return edit(boxes::products, [&](Product& product) {
          product.retailPrice = 1'000 + pick(9'000);
          product.updatedAt = now;
        });
      case 2: {
        Invoice invoice = made<Invoice>(u"invoices"_s);
        // made() has already raised count_, which runs across the kinds. Both computers can reach
        // the same number, so the records are told apart by client id and not by this text.
        invoice.number = u"INV-2026-"_s + QString::number(count_);
        invoice.date = now;
        invoice.total = 5'000;
        return add(boxes::invoices, invoice);
      }
      case 3:
        // The flag only goes to true here, so edits made on both computers cannot contradict each
        // other.
        return edit(boxes::invoices, [](Invoice& invoice) { invoice.isCancelled = true; });
      case 4: {
        StockMovement movement = made<StockMovement>(u"stock_movements"_s);
        movement.productId = u"any"_s;
        movement.date = now;
        movement.kind = u"sale"_s;
        return add(boxes::stockMovements, movement);
      }
      case 5:
        return edit(boxes::stockMovements, [](StockMovement& movement) { movement.isDeleted = true; });
      case 6: {
        InvoicePlan plan = made<InvoicePlan>(u"invoice_plans"_s);
        plan.invoiceId = u"invoice"_s;
        plan.financed = 40'000;
        plan.count = 6;
        plan.perMonth = 6'667;
        plan.guarantorCnic = u"42101-1234567-1"_s;
        plan.startDate = plan.createdAt = plan.updatedAt = now;
        return add(boxes::invoicePlans, plan);
      }
      case 7:
        return edit(boxes::invoicePlans, [&](InvoicePlan& plan) {
          plan.note = u"Called "_s + QString::number(pick(100));
          // A later edit can take the cancelling back, four times in five, so the computers also
          // have to agree on which edit counts.
          plan.isCancelled = pick(5) == 0;
          plan.updatedAt = now;
        });
      case 8: {
        DayClose close = made<DayClose>(u"day_closes"_s);
        close.date = now.startOfDay();
        close.cashIn = close.expectedCash = close.countedCash = 10'000 + pick(90'000);
        close.closedAt = now;
        return add(boxes::dayCloses, close);
      }
      case 9:
        return edit(boxes::dayCloses, [&](DayClose& close) {
          // The count is short by 0 to 499: with 50,000 expected and a pick of 120 it becomes
          // 49,880, and the difference -120.
          close.countedCash = close.expectedCash - pick(500);
          close.difference = close.countedCash - close.expectedCash;
          close.closedAt = now;
        });
      case 10: {
        PayPlanItem item = made<PayPlanItem>(u"pay_plans"_s);
        item.kind = pay_plan_kind::instalment;
        item.partyKey = u"n:supplier"_s;
        item.partyType = u"supplier"_s;
        item.seq = 1;
        item.amount = 1'000 + pick(20'000);
        item.dueDate = now;
        item.createdAt = item.updatedAt = now;
        return add(boxes::payPlans, item);
      }
      case 11:
        return edit(boxes::payPlans, [&](PayPlanItem& item) {
          item.paidAt = now;
          item.updatedAt = now;
        });
      case 12: {
        Cheque cheque = made<Cheque>(u"cheques"_s);
        cheque.direction = pick(2) ? cheque_direction::received : cheque_direction::issued;
        cheque.number = cheque.clientId;
        cheque.partyType = u"customer"_s;
        cheque.amount = 5'000 + pick(95'000);
        cheque.chequeDate = cheque.createdAt = cheque.updatedAt = now;
        return add(boxes::cheques, cheque);
      }
      case 13:
        return edit(boxes::cheques, [&](Cheque& cheque) {
          // The two computers can give the same cheque different statuses between syncs, and one
          // of them has to win on both sides.
          cheque.status = pick(2) ? cheque_status::cleared : cheque_status::bounced;
          cheque.updatedAt = now;
        });
      case 14: {
        ShopExtra extra = made<ShopExtra>(u"shop_extras"_s);
        extra.kind = shop_extra_kind::catalogItem;
        extra.key = extra.clientId;
        extra.text = u"Cover"_s;
        extra.createdAt = extra.updatedAt = now;
        return add(boxes::shopExtras, extra);
      }
      case 15:
        return edit(boxes::shopExtras, [&](ShopExtra& extra) {
          extra.number = pick(1'000);
          // Deleting is an ordinary edit, and the next one may bring the record back; it stays in
          // the box either way.
          extra.isDeleted = pick(6) == 0;
          extra.updatedAt = now;
        });
      case 16: {
        LoanEntry loan = made<LoanEntry>(u"loans"_s);
        loan.number = u"LN-"_s + QString::number(count_);
        loan.direction = loan_direction::given;
        loan.kind = loan_kind::principal;
        // The principal entry names itself as its loan.
        loan.loanId = loan.clientId;
        loan.partyName = u"Friend"_s;
        loan.amount = 10'000 + pick(90'000);
        loan.date = loan.createdAt = loan.updatedAt = now;
        return add(boxes::loans, loan);
      }
      case 17:
        return edit(boxes::loans, [&](LoanEntry& loan) {
          loan.note = u"Promised "_s + QString::number(1 + pick(28));
          loan.updatedAt = now;
        });
      case 18: {
        StockTransfer transfer = made<StockTransfer>(u"stock_transfers"_s);
        transfer.number = u"TRF-"_s + QString::number(1'000 + count_);
        transfer.fromBranch = u"main"_s;
        transfer.toBranch = u"saddar"_s;
        transfer.productId = u"any"_s;
        transfer.quantity = 1 + pick(5);
        transfer.sentAt = transfer.createdAt = transfer.updatedAt = now;
        return add(boxes::stockTransfers, transfer);
      }
      case 19:
        return edit(boxes::stockTransfers, [&](StockTransfer& transfer) {
          transfer.status = transfer_status::received;
          transfer.receivedAt = now;
          transfer.updatedAt = now;
        });
      // Audit events are added and not edited, because a download does not replace one that was
      // changed locally.
      default: {
        AuditEvent event = made<AuditEvent>(u"audit_events"_s);
        event.at = now;
        event.action = u"product.create"_s;
        event.summary = u"Added "_s + event.clientId;
        return add(boxes::auditEvents, event);
      }
    }
  }

private:
  // Gives 0 up to below - 1. below must be at least 1, which is why edit() turns back on an empty
  // box first.
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  /// A new record of the kind with an id of its own and the shop.
  template <class T>
  T made(const QString& kind) {
    T record;
    // The count goes up before it is used: the first record of keeper a, if it is a product, is
    // "a-products-1". The id is noted as made right away, so the caller has to add the record, or
    // the last check of the test would miss it.
    record.clientId = name_ + u'-' + kind + u'-' + QString::number(++count_);
    record.shopId = shopId_;
    made_[kind].push_back(record.clientId);
    return record;
  }

  template <class T>
  void add(const StoreBox<T>& which, T record) {
    // Copied out first: in a single call, the arguments could be evaluated in an order that moves
    // the record before its id is read.
    const QString key = record.clientId;
    dovra_.box(which).put(key, std::move(record));
  }

  /// Changes a record that either computer made, when this one has it.
  template <class T, class Change>
  void edit(const StoreBox<T>& which, Change change) {
    Box<T>& box = dovra_.box(which);
    if (box.isEmpty()) return;
    // Counts down through the keys to the picked place: a pick of 2 passes over two keys and
    // returns the third. The empty key after the loop is there for the compiler's sake, since the
    // pick is below the length.
    const BoxKey key = [&] {
      qsizetype position = pick(int(box.length()));
      for (const BoxKey& candidate : box.keys()) {
        if (position-- == 0) return candidate;
      }
      return BoxKey();
    }();
    box.update(key, change);
  }

  DovraService& dovra_;
  QString name_;
  QString shopId_;
  std::mt19937 random_;
  int count_ = 0;
  std::map<QString, std::vector<QString>> made_;
};

class TwoComputers : public testing::Test {
protected:
  /// One sync of the generic kinds on a computer, as a run does it: uploads, then downloads. Whether it failed.
  bool sync(const test::ShopComputer& computer, RecordChanges& changes) {
    bool failed = false;
    // A failed upload does not keep the download from running, and each half gets a RecordSync of
    // its own. changes comes from the caller and lives on from sync to sync.
    for (const bool upload : {true, false}) {
      RecordSync exchange(computer.dovra(), RecordSync::over(computer.api()), SessionScope::current(), &changes);
      try {
        test::finish(upload ? exchange.pushAll() : exchange.pullAll());
      } catch (const std::exception&) {
        failed = true;
      }
    }
    return failed;
  }

  /// Each record of the generic kinds by kind and id, deleted and cancelled ones included, as it would go up.
  static std::map<QString, QByteArray> recordsOf(const DovraService& dovra) {
    std::map<QString, QByteArray> records;
    for (const auto& kind : RecordKind::all()) {
      for (const Value& stored : kind->box(dovra).keys() | std::views::transform([&](const BoxKey& key) {
                                   return *kind->box(dovra).valueOf(key);
                                 })) {
        const auto encoded = kind->encode(stored);
        // What the kind does not encode is left out of the picture.
        if (!encoded) continue;
        // The key is kind and client id, not the box key. A record stored under two box keys would
        // therefore meet itself here and fail the test.
        const auto [_, added] = records.emplace(kind->text() + u'/' + encoded->clientId, compactText(encoded->json));
        EXPECT_TRUE(added) << "doubled: " << encoded->clientId.toStdString();
      }
    }
    return records;
  }

  // A short wait for answers, so that a late one is lost.
  test::ServerShop server{2s};
  // The computers are built on the server, so it is declared before them and destroyed after them.
  test::ShopComputer first{server};
  test::ShopComputer second{server, test::ShopComputer::ownStore};
  // Both keepers work for the same shop; with different shops, neither computer's records would be
  // the other's business.
  Shopkeeper here{first.dovra(), u"a"_s, server.shopId, 11};
  Shopkeeper there{second.dovra(), u"b"_s, server.shopId, 29};
};

TEST_F(TwoComputers, AgreeAfterTwoCleanSyncsWhateverTheServerDidMeanwhile) {
  // Made before the first change, so that the uploads hear of everything the keepers do.
  RecordChanges changesHere(first.dovra());
  RecordChanges changesThere(second.dovra());
  int failedSyncs = 0;
  // Seven rounds, so each of the seven faults has one turn.
  for (int round = 0; round < 7; ++round) {
    for (int i = 0; i < 10; ++i) {
      here.change();
      // The clock moves after each change, so edits on the two computers carry different times and
      // one is clearly the later.
      server.shop.clock.advance(1s);
      there.change();
      server.shop.clock.advance(1s);
    }
    // Each kind of fault in turn.
    switch (round % 7) {
      case 0:
        server.server.fail("/records", 503, 3);
        break;
      case 1:
        server.server.dropAnswer("/records/push", 1);
        break;
      case 2:
        server.server.answerRubbish("/records", 2);
        break;
      case 3:
        server.server.answer("/records", Json{{"records", "none"}}, 200, 2);
        break;
      case 4:
        // Slow, and the shop goes on working meanwhile.
        server.server.stall("/records", 300ms, 1);
        // Goes off while the first computer waits for the stalled answer, so these six changes
        // land in the middle of its sync. They must not be taken as uploaded along with what was
        // already on its way.
        QTimer::singleShot(100ms, [&] {
          for (int i = 0; i < 6; ++i) here.change();
        });
        break;
      // 2,500 ms is past the 2 s the server was set up with. The records are stored there but
      // never confirmed here, so they go up a second time and must not double.
      case 5:
        // Carried out, but the answer comes after the client gave up on it.
        server.server.answerLate("/records", 2500ms, 1);
        break;
      default:
        server.server.stop();
        break;
    }
    // Adds 0 or 1. The second computer syncs even when the first has failed.
    failedSyncs += sync(first, changesHere);
    failedSyncs += sync(second, changesThere);
    // Brings back the server that the last fault stopped; the other rounds call it too.
    server.server.start();
  }
  EXPECT_GT(failedSyncs, 0) << "the faults did reach the exchange";

  // Faults that no request has used up would otherwise hit the clean syncs.
  server.server.clearFaults();
  // Once is not enough: the second computer uploads after the first has downloaded, so its last
  // changes reach the first only in the next pass.
  for (int clean = 0; clean < 2; ++clean) {
    EXPECT_FALSE(sync(first, changesHere));
    EXPECT_FALSE(sync(second, changesThere));
  }
  const auto mine = recordsOf(first.dovra());
  const auto theirs = recordsOf(second.dovra());
  // Compared inside EXPECT_TRUE, which keeps two whole stores out of the failure message.
  EXPECT_TRUE(mine == theirs) << "the two computers hold other records";

  // None lost, and none from elsewhere.
  std::set<QString> made;
  std::set<QString> kinds;
  for (const Shopkeeper* keeper : {&here, &there}) {
    for (const auto& [kind, ids] : keeper->made()) {
      // Put together as kind/id, the form of the keys in recordsOf().
      kinds.insert(kind);
      for (const QString& id : ids) made.insert(kind + u'/' + id);
    }
  }
  // A kind added to RecordKind::all() without a case in change() fails here instead of going
  // untested.
  EXPECT_EQ(kinds.size(), RecordKind::all().size()) << "every kind had records made";
  // There are 146 rolls, 70 for each keeper and six from the timer, and 11 results in 21 add a
  // record, which makes about 76.
  EXPECT_GT(made.size(), 60u);
  for (const auto* records : {&mine, &theirs}) {
    std::set<QString> held;
    for (const auto& [id, _] : *records) held.insert(id);
    EXPECT_TRUE(held == made) << "held " << held.size() << " of " << made.size() << " made";
  }
}

}  // namespace
}  // namespace kelvaro
