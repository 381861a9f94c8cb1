#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include <gmock/gmock.h>

#include "platform/parallel.h"
#include "store_fixture.h"

namespace kelvaro::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Boxes = StoreTest;

TEST_F(Boxes, ReadAWriteAtOnceAndAfterTheNextStart) {
  phones().put("p1", phone("111", 40'000, u"Ali"_s));
  EXPECT_EQ(phones().get("p1")->price, 40'000);
  EXPECT_EQ(phones().get("p1")->key(), BoxKey("p1"));

  reopen();
  const auto read = phones().get("p1");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->imei, u"111"_s);
  EXPECT_EQ(read->customer, u"Ali"_s);
  EXPECT_EQ(phones().get("p2"), nullptr);
}

TEST_F(Boxes, UpdateEditsACopyAndLeavesWhatReadersHoldAsItWas) {
  phones().put("p1", phone("111", 40'000));
  const auto before = phones().get("p1");

  EXPECT_TRUE(phones().update("p1", [](Phone& p) { p.price = 45'000; }));
  EXPECT_FALSE(phones().update("absent", [](Phone&) { FAIL(); }));

  EXPECT_EQ(before->price, 40'000);
  EXPECT_FALSE(before->isInBox());  // the box holds the copy now
  EXPECT_EQ(phones().get("p1")->price, 45'000);
  EXPECT_EQ(phones().length(), 1);
}

TEST_F(Boxes, KeepKeysInOrderWithIntegersFirst) {
  Box<Value>& box = settings();
  for (const BoxKey& key : {BoxKey("b"), BoxKey(10), BoxKey("B"), BoxKey(2), BoxKey("a")}) box.put(key, 0);
  EXPECT_THAT(std::vector<BoxKey>(box.keys().begin(), box.keys().end()), ElementsAre(2, 10, "B", "a", "b"));
}

TEST_F(Boxes, HandOutTheirRecordsInKeyOrderAsTheyStoodThen) {
  phones().put("p2", phone("222"));
  phones().put("p1", phone("111"));
  const auto records = phones().records();
  phones().update("p1", [](Phone& p) { p.imei = u"999"_s; });

  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->imei, u"111"_s);
  EXPECT_EQ(records[1]->imei, u"222"_s);
  EXPECT_EQ(records[1], phones().get("p2"));
}

// A walk in pieces goes on from the first key not below where it stopped, whatever the box did in between: the key
// it stopped at may be gone, and keys may have come before and after it.
TEST_F(Boxes, WalkTheirRecordsInPiecesBetweenChanges) {
  for (const char* key : {"p1", "p3", "p5", "p7"}) phones().put(key, phone(key));
  QStringList seen;
  const auto take = [&seen](const std::shared_ptr<const Phone>& record) { seen << record->imei; };
  int left = 0;
  const auto goesOn = [&left] { return --left > 0; };

  left = 2;
  std::optional<BoxKey> next = phones().walkRecords({}, take, goesOn);
  EXPECT_EQ(seen, (QStringList{u"p1"_s, u"p3"_s}));
  ASSERT_EQ(next, BoxKey("p5"));

  phones().remove("p5");
  phones().put("p2", phone("p2"));
  phones().put("p6", phone("p6"));
  left = 1;
  next = phones().walkRecords(next, take, goesOn);
  EXPECT_EQ(seen, (QStringList{u"p1"_s, u"p3"_s, u"p6"_s}));
  ASSERT_EQ(next, BoxKey("p7"));

  left = 10;
  EXPECT_EQ(phones().walkRecords(next, take, goesOn), std::nullopt);
  EXPECT_EQ(seen, (QStringList{u"p1"_s, u"p3"_s, u"p6"_s, u"p7"_s}));
  EXPECT_EQ(phones().walkRecords(BoxKey("p9"), take, goesOn), std::nullopt);
}

TEST_F(Boxes, TellANullValueFromAnAbsentOne) {
  settings().put("none", Value());
  EXPECT_TRUE(settings().get("none", true).isNull());
  EXPECT_EQ(settings().get("absent", true), Value(true));
  EXPECT_EQ(settings().get("absent"), std::nullopt);
}

TEST_F(Boxes, AddCountsOnFromTheHighestIntegerKey) {
  EXPECT_EQ(settings().add(u"first"_s), BoxKey(0));
  EXPECT_EQ(settings().add(u"second"_s), BoxKey(1));
  settings().put(41, u"given"_s);
  settings().remove(41);
  EXPECT_EQ(settings().add(u"after"_s), BoxKey(42));  // a deleted key is not handed out again while open

  reopen();
  settings().remove(42);
  reopen();  // the file still holds the frames of 41 and 42
  EXPECT_EQ(settings().add(u"later"_s), BoxKey(43));
}

TEST_F(Boxes, DeletingWritesOnlyForKeysThatArePresent) {
  settings().putAll({{"a", 1}, {"b", 2}});
  const qint64 size = fileBytes(u"settings.dovra"_s).size();

  settings().remove("x");
  EXPECT_EQ(fileBytes(u"settings.dovra"_s).size(), size);

  // Keys in any order, and in order, which the box walks along to rather than looks up.
  for (const std::vector<BoxKey>& keys :
       {std::vector<BoxKey>{"a", "x", "b"}, std::vector<BoxKey>{"0", "a", "b", "x"}}) {
    settings().putAll({{"a", 1}, {"b", 2}});
    const qint64 before = fileBytes(u"settings.dovra"_s).size();
    settings().removeAll(keys);
    EXPECT_EQ(fileBytes(u"settings.dovra"_s).size(), before + 2 * 11);  // two deletion frames of one-letter keys
    EXPECT_TRUE(settings().isEmpty());
  }
}

TEST_F(Boxes, RefuseKeysTheFileCannotHoldBeforeChangingAnything) {
  const QString longKey(256, u'k');
  for (const BoxKey& key : {BoxKey(-1), BoxKey(qint64(1) << 32), BoxKey(longKey), BoxKey(QString(86, u'€'))}) {
    EXPECT_THROW(settings().put(key, 1), DovraError);
  }
  EXPECT_THROW(settings().putAll({{"fine", 1}, {longKey, 2}}), DovraError);
  EXPECT_TRUE(settings().isEmpty());
  EXPECT_TRUE(fileBytes(u"settings.dovra"_s).isEmpty());

  settings().put(QString(255, u'k'), 1);
  settings().put(qint64(0xFFFF'FFFF), 2);
  EXPECT_EQ(settings().length(), 2);
}

TEST_F(Boxes, RefuseAValueThatNoAdapterWritesWithNothingChanged) {
  struct Unknown : DovraObject {};
  settings().put("kept", 1);
  EXPECT_THROW(settings().putAll({{"kept", 2}, {"new", Value::Record(std::make_shared<Unknown>())}}), DovraError);
  EXPECT_EQ(settings().get("kept"), Value(1));
  EXPECT_FALSE(settings().containsKey("new"));
}

TEST_F(Boxes, GatherTheEventsOfOneTurnIntoOneDelivery) {
  std::vector<std::vector<BoxEvent>> batches;
  const Connection connection = settings().changed().connect(
      [&](std::span<const BoxEvent> events) { batches.emplace_back(events.begin(), events.end()); });

  for (int i = 0; i < 1000; ++i) settings().put(i, i);
  settings().remove(999);
  EXPECT_TRUE(batches.empty());  // never inside the writing call

  deliverEvents();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].size(), 1001u);
  EXPECT_EQ(batches[0][0], (BoxEvent{0, Value(0)}));
  EXPECT_EQ(batches[0].back(), (BoxEvent{999, std::nullopt}));
}

TEST_F(Boxes, WatchOneKeyAndListenToTheWholeBox) {
  std::vector<BoxEvent> heard;
  int refreshes = 0;
  const Connection watching = settings().watch("x", [&](const BoxEvent& event) { heard.push_back(event); });
  const auto listenable = settings().listenable();
  const Connection listening = listenable.addListener([&] { ++refreshes; });

  settings().put("x", 1);
  settings().put("y", 2);
  settings().remove("x");
  deliverEvents();
  EXPECT_THAT(heard, ElementsAre(BoxEvent{"x", Value(1)}, BoxEvent{"x", std::nullopt}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(&listenable.value(), &settings());
}

TEST_F(Boxes, RaiseTheirRevisionWithEveryChange) {
  const quint64 start = settings().revision();
  settings().put("a", 1);
  settings().remove("absent");
  EXPECT_EQ(settings().revision(), start + 1);
  settings().remove("a");
  EXPECT_EQ(settings().revision(), start + 2);
}

TEST_F(Boxes, RefuseEverythingOnceClosed) {
  Box<Value>& box = settings();
  box.close();
  for (const auto& use : std::initializer_list<std::function<void()>>{
           [&] { box.get("a"); }, [&] { box.keys(); }, [&] { box.put("a", 1); },
           [&] { (void)box.watch("a", [](const BoxEvent&) {}); }, [&] { box.length(); }}) {
    try {
      use();
      ADD_FAILURE() << "no error";
    } catch (const DovraError& error) {
      EXPECT_EQ(error.message(), u"Box has already been closed."_s);
    }
  }
  box.close();
  EXPECT_FALSE(store->isBoxOpen(u"settings"_s));
}

// The store keeps a closed box for whoever still refers to it, and a shop opened again would otherwise sit in
// memory beside every earlier copy of itself.
TEST_F(Boxes, LetGoOfTheirRecordsAndIndexesOnceClosed) {
  phones().put("p1", phone("111"));
  phones().put("p2", phone("222"));
  const BoxIndex& byImei = phones().addIndex(u"imei"_s, [](const Phone& p) { return p.imei; });
  const HighestBoxIndex& highestPrice = phones().addHighestIndex(
      u"price"_s, [](const Phone& p, std::vector<GroupedNumber>& numbers) { numbers.push_back({u"all"_s, p.price}); });
  const std::weak_ptr<const Phone> unheld = phones().get("p1");
  const auto held = phones().get("p2");

  store->close();
  EXPECT_TRUE(unheld.expired());
  EXPECT_FALSE(held->isInBox());
  EXPECT_EQ(held->imei, u"222"_s) << "what a reader holds stays whole";
  EXPECT_EQ(byImei.size(), 0);
  EXPECT_EQ(highestPrice.highest(u"all"_s), std::nullopt);

  reopen();
  EXPECT_EQ(phones().get("p1")->imei, u"111"_s);
}

// A box makes the records put into it in memory of its own, reused once a record has gone and handed back block by
// block once the box is closed: what readers hold stays whole through both, on whichever thread they let go of it.
TEST_F(Boxes, KeepWhatReadersHoldWholeWhileTheirMemoryIsReusedAndHandedBack) {
  constexpr int count = 20'000;  // several blocks of the box's memory, large ones among them
  for (int i = 0; i < count; ++i) phones().put(i, phone(QString::number(i), i));
  std::vector<std::shared_ptr<const Phone>> held;
  for (int i = 0; i < count; i += 2) held.push_back(phones().get(i));
  for (int i = 0; i < count; ++i) phones().remove(i);
  for (int i = 0; i < count; ++i) phones().put(count + i, phone(u"new"_s, -i));

  const auto whole = [&](size_t from, size_t to) {
    for (size_t at = from; at < to; ++at) {
      if (held[at]->imei != QString::number(2 * at) || held[at]->price != 2 * qint64(at)) return false;
    }
    return true;
  };
  EXPECT_TRUE(whole(0, held.size()));
  EXPECT_EQ(phones().get(2 * count - 1)->price, 1 - count);
  EXPECT_EQ(phones().get(count)->imei, u"new"_s);

  store->close();
  EXPECT_TRUE(whole(0, held.size()));
  std::vector<std::vector<std::shared_ptr<const Phone>>> letGo(4);
  for (size_t at = 0; at < held.size() / 2; ++at) letGo[at % letGo.size()].push_back(std::move(held[at]));
  forEachInParallel(letGo.size(), [&](size_t piece) { letGo[piece].clear(); });
  EXPECT_TRUE(whole(held.size() / 2, held.size()));

  reopen();
  EXPECT_EQ(phones().length(), count);
  EXPECT_EQ(phones().get(count + 5)->price, -5);
}

TEST_F(Boxes, KeepTheirIndexesCurrent) {
  const BoxIndex& byImei = phones().addIndex(u"imei"_s, [](const Phone& p) { return p.imei; });
  const OrderedBoxIndex& byPrice = phones().addOrderedIndex(u"price"_s, [](const Phone& p) { return p.price; });
  const BoxIndex& byCustomer = phones().addIndex(u"customer"_s, [](const Phone& p) { return p.customer; });

  phones().putAll({{"p1", phone("111", 100, u"Ali"_s)}, {"p2", phone("222", 300, u"Ali"_s)}, {"p3", phone("333", 50)}});
  phones().update("p2", [](Phone& p) { p.imei = u"999"_s; });
  phones().remove("p1");

  EXPECT_TRUE(byImei.find(u"111"_s).empty());
  EXPECT_THAT(byImei.find(u"999"_s), ElementsAre("p2"));
  EXPECT_THAT(byCustomer.find(u"Ali"_s), ElementsAre("p2"));
  EXPECT_EQ(byCustomer.size(), 1);  // a phone without a customer gives no index key
  ASSERT_NE(byPrice.highest(), nullptr);
  EXPECT_EQ(*byPrice.highest(), BoxKey(300));
  EXPECT_EQ(&phones().addIndex(u"imei"_s, [](const Phone&) { return u"other"_s; }), &byImei);

  reopen();  // an index added to a full box starts with all of it
  const BoxIndex& reopened = phones().addIndex(u"imei"_s, [](const Phone& p) { return p.imei; });
  EXPECT_THAT(reopened.find(u"333"_s), ElementsAre("p3"));
}

// An index added to a full box is filled at once, also two of one box on two threads; each then holds what the
// same index kept from the first write on holds: its keys in order, each with its box keys, a key given twice by one
// value counting once.
TEST_F(Boxes, FillAnIndexAddedLaterAsIfItHadBeenKeptAllAlong) {
  const QString series = u"one long series of keys that share their beginning "_s;
  // Held by value: the box outlives this body, and its indexes read their keys once more as the store closes.
  const auto keysOf = [series](const Phone& p) {
    return QStringList{series + p.imei, series + p.customer.value_or(QString()), series + p.imei};
  };
  const OrderedBoxIndex& keptOrdered = phones().addOrderedIndex(u"kept ordered"_s, keysOf);
  const BoxIndex& kept = phones().addIndex(u"kept"_s, keysOf);
  std::vector<std::pair<BoxKey, Phone>> many;
  for (int i = 0; i < 500; ++i) {
    many.emplace_back(u"p"_s + QString::number((i * 7919) % 500),
                      phone(QString::number(i % 37), 0, u"customer "_s + QString::number(i % 11)));
  }
  phones().putAll(std::move(many));

  const OrderedBoxIndex* filledOrdered = nullptr;
  const BoxIndex* filled = nullptr;
  bothInParallel([&] { filledOrdered = &phones().addOrderedIndex(u"filled ordered"_s, keysOf); },
                 [&] { filled = &phones().addIndex(u"filled"_s, keysOf); });
  const auto same = [&] {
    EXPECT_EQ(filledOrdered->entries(), keptOrdered.entries());
    EXPECT_EQ(filled->size(), kept.size());
    for (const auto& [key, boxKeys] : keptOrdered.entries())
      EXPECT_EQ(filled->find(key), boxKeys) << key.text().toStdString();
  };
  same();
  EXPECT_EQ(keptOrdered.find(series + u"5"_s).size(), 14u);

  phones().remove(u"p5"_s);
  phones().put(u"p600"_s, phone(u"new"_s));
  same();
}

// The highest number of each group, kept and filled at once alike: the one below is known again when the highest
// goes, also when a write is taken back, and a group is gone with its last number.
TEST_F(Boxes, KnowTheHighestNumberOfEachGroup) {
  const auto numbersOf = [](const Phone& p, std::vector<GroupedNumber>& numbers) {
    if (p.customer) numbers.push_back({*p.customer, p.price});
  };
  const HighestBoxIndex& kept = phones().addHighestIndex(u"kept"_s, numbersOf);
  phones().putAll({{"p1", phone("1", 40, u"Ali"_s)},
                   {"p2", phone("2", 70, u"Ali"_s)},
                   {"p3", phone("3", 70, u"Ali"_s)},
                   {"p4", phone("4", 90, u"Bilal"_s)},
                   {"p5", phone("5", 10)}});
  phones().putAll({{"p6", phone("6", 20, u"Ali"_s)}});
  const HighestBoxIndex& filled = phones().addHighestIndex(u"filled"_s, numbersOf);

  for (const HighestBoxIndex* index : {&kept, &filled}) {
    EXPECT_EQ(index->highest(u"Ali"_s), 70);
    EXPECT_EQ(index->highest(u"Bilal"_s), 90);
    EXPECT_EQ(index->highest(u"Kamran"_s), std::nullopt);
  }
  phones().remove("p2");
  EXPECT_EQ(filled.highest(u"Ali"_s), 70) << "another entry gives the same number";
  phones().remove("p3");
  EXPECT_EQ(filled.highest(u"Ali"_s), 40);
  EXPECT_ANY_THROW(store->commit([&] {
    phones().put("p7", phone("7", 500, u"Ali"_s));
    throw std::runtime_error("the disk is full");
  }));
  phones().update("p4", [](Phone& p) { p.customer = u"Ali"_s; });
  for (const HighestBoxIndex* index : {&kept, &filled}) {
    EXPECT_EQ(index->highest(u"Ali"_s), 90);
    EXPECT_EQ(index->highest(u"Bilal"_s), std::nullopt);
  }
}

// Filled at once, an entry's numbers go to their own groups also when the entries give their groups in changing
// places and numbers: as kept entry by entry.
TEST_F(Boxes, FillEachGroupAsKeptWhereEntriesGiveSeveral) {
  const auto numbersOf = [](const Phone& p, std::vector<GroupedNumber>& numbers) {
    if (p.customer) numbers.push_back({*p.customer, p.price});
    if (p.price % 2 == 0) numbers.push_back({u"even"_s, p.price});
    numbers.push_back({u"all"_s, p.price});
  };
  const HighestBoxIndex& kept = phones().addHighestIndex(u"kept"_s, numbersOf);
  phones().putAll({{"p1", phone("1", 40, u"Ali"_s)},
                   {"p2", phone("2", 71, u"Ali"_s)},
                   {"p3", phone("3", 90)},
                   {"p4", phone("4", 35, u"Bilal"_s)},
                   {"p5", phone("5", 60, u"Ali"_s)},
                   {"p6", phone("6", 20, u"Bilal"_s)}});
  const HighestBoxIndex& filled = phones().addHighestIndex(u"filled"_s, numbersOf);

  for (const HighestBoxIndex* index : {&kept, &filled}) {
    EXPECT_EQ(index->highest(u"Ali"_s), 71);
    EXPECT_EQ(index->highest(u"Bilal"_s), 35);
    EXPECT_EQ(index->highest(u"even"_s), 90);
    EXPECT_EQ(index->highest(u"all"_s), 90);
  }
  // The one below each highest is known: every group was sorted.
  for (const char* key : {"p2", "p3"}) phones().remove(key);
  for (const HighestBoxIndex* index : {&kept, &filled}) {
    EXPECT_EQ(index->highest(u"Ali"_s), 60);
    EXPECT_EQ(index->highest(u"even"_s), 60);
    EXPECT_EQ(index->highest(u"all"_s), 60);
  }
}

TEST(BoxKeys, OrderTextsByCodeUnitWhereverTheyFirstDiffer) {
  const QString common = u"a shared beginning of some length"_s;
  for (qsizetype at = 0; at <= common.size(); ++at) {
    const QString lower = common.left(at) + u'a' + common.mid(at);
    const QString higher = common.left(at) + u'\u0101' + common.mid(at);
    EXPECT_LT(BoxKey(lower), BoxKey(higher)) << at;
    EXPECT_GT(BoxKey(higher), BoxKey(lower)) << at;
    EXPECT_LT(BoxKey(common.left(at)), BoxKey(lower)) << "a beginning comes first, at " << at;
    EXPECT_EQ(BoxKey(lower) <=> BoxKey(QString(lower)), std::strong_ordering::equal);
  }
  // By code unit, not by character: a character beyond the first plane comes before the last one within it.
  EXPECT_LT(BoxKey(common + u"\U0001F600"_s), BoxKey(common + u"\uffff"_s));
}

TEST_F(Boxes, KeepAJournalOfTheKeysTheyChange) {
  phones().put("p1", phone("111"));
  const ChangeJournal& journal = phones().changeJournal();
  const quint64 start = journal.end();
  EXPECT_TRUE(journal.since(start)->empty()) << "what the box held before the journal began is no change";

  phones().put("p2", phone("222"));
  phones().remove("p1");
  // A write undone changed the box twice, and whoever reads the journal looks at its key again.
  EXPECT_ANY_THROW(store->commit([&] {
    phones().put("p3", phone("333"));
    throw std::runtime_error("the disk is full");
  }));
  const auto keys = *journal.since(start);
  EXPECT_THAT(std::vector<BoxKey>(keys.begin(), keys.begin() + 2), ElementsAre("p2", "p1"));
  EXPECT_THAT(std::vector<BoxKey>(keys.begin(), keys.end()), Contains(BoxKey("p3")));
  EXPECT_TRUE(journal.since(journal.end())->empty());
  EXPECT_FALSE(journal.since(journal.end() + 1));
  EXPECT_EQ(&phones().changeJournal(), &journal);
}

// Most of a box deleted in one batch: what is left, its indexes, its records and its events are as if each key had
// gone on its own, in memory and after the next start, and whoever read the journal before looks at the box again.
TEST_F(Boxes, LetGoOfMostOfTheirEntriesAtOnce) {
  const auto keyOf = [](int i) { return BoxKey(u"p%1"_s.arg(i, 3, 10, QChar(u'0'))); };
  for (const int left : {0, 40}) {
    SCOPED_TRACE(left);
    store.reset();
    FileSystem::system().remove(folder.path());
    reopen();
    const BoxIndex& byImei = phones().addIndex(u"imei"_s, [](const Phone& p) { return p.imei; });
    const OrderedBoxIndex& byPrice = phones().addOrderedIndex(u"price"_s, [](const Phone& p) { return p.price; });
    const HighestBoxIndex& highest = phones().addHighestIndex(
        u"highest"_s,
        [](const Phone& p, std::vector<GroupedNumber>& numbers) { numbers.push_back({u"all"_s, p.price}); });
    std::vector<std::pair<BoxKey, Phone>> many;
    for (int i = 0; i < 600; ++i) many.emplace_back(keyOf(i), phone(QString::number(i), i));
    phones().putAll(std::move(many));
    const ChangeJournal& journal = phones().changeJournal();
    const quint64 read = journal.end();
    const auto gone = phones().get(keyOf(0));
    const auto kept = phones().get(keyOf(599));
    const std::weak_ptr<const Phone> unheld = phones().get(keyOf(2));
    std::vector<BoxEvent> heard;
    const Connection connection = phones().changed().connect(
        [&](std::span<const BoxEvent> events) { heard.insert(heard.end(), events.begin(), events.end()); });

    std::vector<BoxKey> keys;
    for (int i = 0; i < 600 - left; ++i) keys.push_back(keyOf(i));
    phones().removeAll(keys);
    deliverEvents();

    EXPECT_EQ(phones().length(), left);
    EXPECT_FALSE(gone->isInBox());
    EXPECT_EQ(kept->isInBox(), left > 0);
    ASSERT_EQ(heard.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(heard[i], (BoxEvent{keys[i], std::nullopt})) << i;
    EXPECT_FALSE(journal.since(read));
    EXPECT_TRUE(byImei.find(u"0"_s).empty());
    EXPECT_EQ(byImei.size(), left);
    EXPECT_EQ(highest.highest(u"all"_s), left > 0 ? std::optional<qint64>(599) : std::nullopt);
    if (left > 0) {
      EXPECT_THAT(byImei.find(u"599"_s), ElementsAre(keyOf(599)));
      EXPECT_EQ(*byPrice.lowest(), BoxKey(600 - left));
    } else {
      EXPECT_EQ(byPrice.lowest(), nullptr);
    }

    phones().put(keyOf(1), phone(u"new"_s, 1));  // the box goes on as usual
    store->close();
    EXPECT_TRUE(unheld.expired()) << "a closed store holds nothing of what it let go of";
    reopen();
    EXPECT_EQ(phones().length(), left + 1);
    EXPECT_EQ(phones().get(keyOf(1))->imei, u"new"_s);
    EXPECT_EQ(phones().get(keyOf(2)), nullptr);
    EXPECT_EQ(phones().get(keyOf(599)) != nullptr, left > 0);
  }
}

// Deletions made ahead for the box as it stood at one revision: written as made while it still stands there, and as
// `removeAll` of their keys once it moved on; a promise that their keys were all there, broken, changes nothing.
TEST_F(Boxes, RemoveDeletionsMadeAheadAsTheBoxStandsWhenTheyAreWritten) {
  const auto keyOf = [](int i) { return BoxKey(u"k%1"_s.arg(i, 3, 10, QChar(u'0'))); };
  struct Case {
    const char* name;
    std::function<void(Box<Value>&)> meanwhile;
    bool promiseKept;
    std::vector<int> left;
  };
  const std::vector<Case> cases{
      {"unchanged", [](Box<Value>&) {}, true, {}},
      {"one of them gone and one more added meanwhile",
       [&](Box<Value>& box) {
         box.remove(keyOf(7));
         box.put(keyOf(600), 600);
       },
       true,
       {600}},
      {"one of them in the box only at another revision", [&](Box<Value>& box) { box.remove(keyOf(7)); }, false, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    store.reset();
    FileSystem::system().remove(folder.path());
    reopen();
    std::vector<std::pair<BoxKey, Value>> entries;
    for (int i = 0; i < 500; ++i) entries.emplace_back(keyOf(i), i);
    settings().putAllValues(entries);
    std::vector<BoxKey> keys;
    for (int i = 0; i < 400; ++i) keys.push_back(keyOf(i));
    const quint64 revision = settings().revision();
    PreparedDeletions deletions = settings().prepareDeletions(keys, revision);
    each.meanwhile(settings());
    // A broken promise: deletions made for the box as it stands now, one of whose keys it does not hold.
    if (!each.promiseKept) deletions = settings().prepareDeletions(keys, settings().revision());
    std::vector<int> expected = each.left;
    for (int i = 400; i < 500; ++i) expected.push_back(i);
    std::ranges::sort(expected);
    if (!each.promiseKept) {
      EXPECT_THROW(settings().removeAll(std::move(deletions)), DovraError);
      expected.clear();
      for (int i = 0; i < 500; ++i) {
        if (i != 7) expected.push_back(i);
      }
    } else {
      settings().removeAll(std::move(deletions));
    }
    std::vector<BoxKey> expectedKeys;
    for (const int i : expected) expectedKeys.push_back(keyOf(i));
    for (const bool reopened : {false, true}) {
      if (reopened) reopen();
      EXPECT_EQ(std::vector<BoxKey>(settings().keys().begin(), settings().keys().end()), expectedKeys)
          << (reopened ? "after the next start" : "in memory");
    }
  }
}

// So many keys that they are found on several threads at once: each present one goes, in the order given, and the
// absent ones are passed over; saved at once, or aside with a write to the box after it, which lands behind it.
TEST_F(Boxes, RemoveAGreatManyKeysAsOneBatch) {
  constexpr int count = 40'000;
  std::vector<std::pair<BoxKey, Value>> entries;
  for (int i = 0; i < count; ++i) entries.emplace_back(u"k%1"_s.arg(i, 5, 10, QChar(u'0')), i);
  std::vector<BoxKey> keys;
  for (int i = 0; i < count; ++i) {
    if (i % 4 != 0) keys.push_back(entries[size_t(i)].first);
    if (i % 1000 == 0) keys.push_back(u"k%1x"_s.arg(i, 5, 10, QChar(u'0')));  // absent, in order
  }
  std::vector<BoxKey> present = keys;
  std::erase_if(present, [](const BoxKey& key) { return key.text().endsWith(u'x'); });
  for (const bool aside : {false, true}) {
    SCOPED_TRACE(aside ? "saved aside" : "saved at once");
    settings().putAllValues(entries);
    std::vector<BoxKey> heard;
    const Connection connection = settings().changed().connect([&](std::span<const BoxEvent> events) {
      for (const BoxEvent& event : events) heard.push_back(event.key);
    });

    if (aside) {
      std::optional<std::exception_ptr> told;
      store->commitAside(
          [&] {
            settings().removeAll(keys);
            settings().put(u"k00005"_s, -5);
          },
          [&](std::exception_ptr error) { told = error; });
      QElapsedTimer waited;
      waited.start();
      while (!told && waited.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      ASSERT_TRUE(told.has_value());
      EXPECT_EQ(*told, nullptr);
    } else {
      settings().removeAll(keys);
    }
    deliverEvents();
    std::vector<BoxKey> expected = present;
    if (aside) expected.emplace_back(u"k00005"_s);
    EXPECT_EQ(heard, expected);
    reopen();
    EXPECT_EQ(settings().length(), count / 4 + int(aside));
    EXPECT_EQ(settings().get(u"k00004"_s), Value(4));
    EXPECT_EQ(settings().get(u"k00005"_s), aside ? std::optional(Value(-5)) : std::nullopt);
    EXPECT_FALSE(settings().containsKey(u"k39999"_s));
  }
}

}  // namespace
}  // namespace kelvaro::test
