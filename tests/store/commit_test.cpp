#include <expected>

#include <gmock/gmock.h>

#include "store_fixture.h"

namespace kelvaro::test {
namespace {

using testing::ElementsAre;

class Commits : public StoreTest {
protected:
  Box<Value>& stock() { return store->openBox<Value>(u"stock"_s, &cipher); }

  /// Sells a phone: it leaves the stock and the sale is booked, in one commit.
  void sell(const BoxKey& key, const std::function<void()>& midway = [] {}) {
    store->commit([&] {
      phones().update(key, [](Phone& p) { p.customer = u"Ali"_s; });
      midway();
      stock().put(key, u"sold"_s);
    });
  }
};

TEST_F(Commits, TakeBackEveryBoxWhenTheyFail) {
  phones().put("p1", phone("111"));
  stock().put("p1", u"in stock"_s);

  EXPECT_THROW(sell("p1", [] { throw std::runtime_error("the printer jammed"); }), std::runtime_error);
  EXPECT_EQ(phones().get("p1")->customer, std::nullopt);
  EXPECT_TRUE(phones().get("p1")->isInBox());  // the record put back is bound again

  reopen();
  EXPECT_EQ(phones().get("p1")->customer, std::nullopt);
  EXPECT_EQ(stock().get("p1"), Value(u"in stock"_s));

  sell("p1");
  reopen();
  EXPECT_EQ(phones().get("p1")->customer, u"Ali"_s);
  EXPECT_EQ(stock().get("p1"), Value(u"sold"_s));
}

TEST_F(Commits, TakeBackWhatTheyWroteWhenTheyRefuse) {
  const auto refused = store->commit([&]() -> std::expected<int, QString> {
    phones().put("p1", phone("111"));
    return std::unexpected(u"This phone is already sold."_s);
  });
  EXPECT_FALSE(refused.has_value());
  EXPECT_FALSE(phones().containsKey("p1"));

  EXPECT_EQ(store->commit([&]() -> std::expected<int, QString> { return 7; }), 7);
}

// Two batches on one key inside one commit: taking them back newest first restores the state before both.
TEST_F(Commits, RestoreTheOldestStateOfAKeyWrittenTwice) {
  settings().put("k", u"F0"_s);
  quint64 revisionWritten = 0;
  EXPECT_ANY_THROW(store->commit([&] {
    settings().put("k", u"A"_s);
    settings().put("k", u"B"_s);
    settings().put("new", u"A"_s);
    settings().put("new", u"B"_s);
    revisionWritten = settings().revision();
    throw std::runtime_error("fails");
  }));
  EXPECT_EQ(settings().get("k"), Value(u"F0"_s));
  EXPECT_FALSE(settings().containsKey("new"));
  EXPECT_GT(settings().revision(), revisionWritten);  // what was worked out from the written state is stale
}

TEST_F(Commits, JoinTheCommitTheyRunInside) {
  store->commit([&] {
    settings().put("outer", 1);
    EXPECT_THROW(store->commit([&] {
      settings().put("inner", 2);
      throw std::runtime_error("inner fails");
    }),
                 std::runtime_error);
    EXPECT_FALSE(settings().containsKey("inner"));
    store->commit([&] { settings().put("joined", 3); });
  });
  reopen();
  EXPECT_THAT(std::vector<BoxKey>(settings().keys().begin(), settings().keys().end()), ElementsAre("joined", "outer"));
}

TEST_F(Commits, DeliverTheirEventsOnceTheyAreOver) {
  std::vector<BoxEvent> heard;
  const Connection connection = settings().changed().connect(
      [&](std::span<const BoxEvent> events) { heard.insert(heard.end(), events.begin(), events.end()); });
  store->commit([&] {
    settings().put("a", 1);
    deliverEvents();  // a dialog's event loop inside a commit
    EXPECT_TRUE(heard.empty());
  });
  deliverEvents();
  EXPECT_THAT(heard, ElementsAre(BoxEvent{"a", Value(1)}));
}

// Saved aside: memory at once, the disk afterwards; nothing hears of it, and nothing is written after it, until it
// is on the disk.
TEST_F(Commits, SavedAsideAreHeardOfAndWrittenAfterOnlyOnceOnTheDisk) {
  std::vector<bool> savingWhenHeard;
  const Connection connection =
      settings().changed().connect([&](std::span<const BoxEvent>) { savingWhenHeard.push_back(store->isSaving()); });
  std::optional<std::exception_ptr> told;
  store->commitAside(
      [&] {
        settings().put("sale", 1);
        phones().put("p1", phone("111", 100, u"Ali"_s));
      },
      [&](std::exception_ptr error) { told = error; });
  EXPECT_EQ(settings().get("sale"), Value(1));
  EXPECT_TRUE(savingWhenHeard.empty());

  settings().put("after", 2);  // waits for the sale to be on the disk before it lands behind it
  EXPECT_FALSE(store->isSaving());
  EXPECT_FALSE(told.has_value());  // told on a later turn, never inside the write that waited
  for (int turn = 0; turn < 100 && (!told || savingWhenHeard.empty()); ++turn) deliverEvents();
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(*told, nullptr);
  EXPECT_THAT(savingWhenHeard, testing::Each(false));

  reopen();
  EXPECT_EQ(phones().get("p1")->customer, u"Ali"_s);
  EXPECT_EQ(settings().get("after"), Value(2));
}

TEST_F(Commits, SavedAsideTellNothingWhenTheirWorkFails) {
  bool told = false;
  EXPECT_THROW(store->commitAside(
                   [&] {
                     settings().put("sale", 1);
                     throw std::runtime_error("the printer jammed");
                   },
                   [&](std::exception_ptr) { told = true; }),
               std::runtime_error);
  EXPECT_FALSE(store->isSaving());
  EXPECT_FALSE(settings().containsKey("sale"));
  deliverEvents();
  EXPECT_FALSE(told);
}

// A batch applied record by record: a record that is refused midway leaves the records before it unbound.
TEST_F(Commits, RefuseARecordStoredElsewhereWithNothingChanged) {
  Box<Phone>& others = store->openBox<Phone>(u"returned"_s);
  others.put("r1", phone("555"));
  const auto stored = std::const_pointer_cast<Phone>(others.get("r1"));
  const auto fresh = std::make_shared<Phone>(phone("666"));

  const auto messageOf = [&](const std::function<void()>& write) {
    try {
      write();
    } catch (const DovraError& error) {
      return error.message();
    }
    return QString();
  };
  EXPECT_EQ(messageOf([&] { phones().putAllValues({{"f", Value::Record(fresh)}, {"r1", Value::Record(stored)}}); }),
            u"The same instance of an DovraObject cannot be stored in two different boxes."_s);
  EXPECT_FALSE(fresh->isInBox());
  EXPECT_TRUE(phones().isEmpty());

  EXPECT_EQ(messageOf([&] { others.putValue("r2", Value::Record(stored)); }),
            u"The same instance of an DovraObject cannot be stored with two different keys (\"r1\" and \"r2\")."_s);
  others.putValue("r1", Value::Record(stored));  // again under its own key: stays bound
  EXPECT_EQ(stored->box(), &others);
  EXPECT_EQ(others.get("r1"), stored);
}

// A box cleared of most of its entries and written anew in one commit: taken back whole when the commit fails,
// records, indexes and all, and standing whole, after the next start too, when it succeeds.
TEST_F(Commits, TakeBackAClearOfMostOfABoxAndWhatFollowedIt) {
  const auto keyOf = [](int i) { return BoxKey(u"p%1"_s.arg(i, 3, 10, QChar(u'0'))); };
  const BoxIndex& byImei = phones().addIndex(u"imei"_s, [](const Phone& p) { return p.imei; });
  std::vector<std::pair<BoxKey, Phone>> many;
  std::vector<BoxKey> keys;
  for (int i = 0; i < 300; ++i) {
    many.emplace_back(keyOf(i), phone(QString::number(i)));
    keys.push_back(keyOf(i));
  }
  phones().putAll(std::move(many));
  const auto held = phones().get(keyOf(7));
  const auto clearAndRestock = [&] {
    phones().removeAll(keys);
    phones().put(keyOf(7), phone(u"new"_s));
    phones().put(u"q1"_s, phone(u"other"_s));
    EXPECT_EQ(phones().length(), 2);
  };

  EXPECT_THROW(store->commit([&] {
    clearAndRestock();
    throw std::runtime_error("the printer jammed");
  }),
               std::runtime_error);
  EXPECT_EQ(phones().length(), 300);
  EXPECT_EQ(phones().get(keyOf(7)), held);
  EXPECT_TRUE(held->isInBox());
  EXPECT_THAT(byImei.find(u"7"_s), ElementsAre(keyOf(7)));
  EXPECT_TRUE(byImei.find(u"new"_s).empty());
  EXPECT_EQ(byImei.size(), 300);

  store->commit(clearAndRestock);
  EXPECT_FALSE(held->isInBox());
  EXPECT_THAT(byImei.find(u"new"_s), ElementsAre(keyOf(7)));
  EXPECT_EQ(byImei.size(), 2);
  reopen();
  EXPECT_THAT(std::vector<BoxKey>(phones().keys().begin(), phones().keys().end()), ElementsAre(keyOf(7), "q1"));
  EXPECT_EQ(phones().get(keyOf(7))->imei, u"new"_s);
}

}  // namespace
}  // namespace kelvaro::test
