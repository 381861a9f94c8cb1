#include <QElapsedTimer>

#include <gmock/gmock.h>

#include "store_fixture.h"

namespace kelvaro::test {
namespace {

enum class Fault { failure, powerCut };

/// What became of a write that met a fault.
struct Outcome {
  bool returned = false;
  /// It returned, and so did a flush after it.
  bool flushed = false;
};

/// Writes that meet a fault at each file operation in turn: each must be whole or absent afterwards, in memory
/// and after the next start, and present if it returned (and, where it does not flush itself, was flushed).
class Faults : public StoreTest, public testing::WithParamInterface<Fault> {
protected:
  Box<Value>& stock() { return store->openBox<Value>(u"stock"_s, &cipher); }

  void openBoxes() {
    phones();
    settings();
    stock();
  }

  /// Fails, or cuts the power at, the 1st, 2nd, ... file operation of `write` until one run meets no fault. Every
  /// run starts from what `prepare` wrote. `check` sees the store, in memory and then after the next start.
  void atEveryOperation(const std::function<void()>& prepare, const std::function<void()>& write,
                        const std::function<void(Outcome)>& check) {
    bool faulted = true;
    for (int n = 1; faulted; ++n) {
      ASSERT_LT(n, 500) << "the write never got through";
      SCOPED_TRACE(testing::Message() << "fault at operation " << n);
      store.reset();
      FileSystem::system().remove(folder.path());
      reopen();
      prepare();
      store->close();

      FaultyFileSystem faulty;
      reopen(faulty);
      openBoxes();
      GetParam() == Fault::failure ? faulty.failAt(n) : faulty.cutPowerAt(n);
      Outcome outcome;
      try {
        write();
        outcome.returned = true;
        store->flush();
        outcome.flushed = true;
      } catch (const std::exception&) {
      }
      faulted = faulty.faulted();
      check(outcome);
      // With the power on, the store goes on working, and nothing of a failed write lies in the way.
      if (GetParam() == Fault::failure) {
        faulty.failAt(0);
        for (BoxBase* box : store->openBoxes()) box->putValue("after", 1);
      }
      store.reset();
      if (GetParam() == Fault::powerCut) faulty.restorePower();

      reopen();
      ASSERT_NO_THROW(openBoxes());
      check(outcome);
      for (BoxBase* box : store->openBoxes()) {
        EXPECT_EQ(box->repairReport(), std::nullopt) << box->name().toStdString();
        if (GetParam() == Fault::failure) EXPECT_TRUE(box->containsKey("after")) << box->name().toStdString();
      }
    }
  }

  /// Commits aside and waits until it is told how that ended; throws what it was told.
  void commitAside(const std::function<void()>& writes) {
    std::optional<std::exception_ptr> told;
    store->commitAside(writes, [&](std::exception_ptr error) { told = error; });
    QElapsedTimer waited;
    waited.start();
    while (!told && waited.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(told.has_value());
    if (*told) std::rethrow_exception(*told);
  }

  /// A write that did not return is absent; one that returned is present once it is flushed, or once the power
  /// stays on. A write that returned but whose flush failed before a power cut may be either.
  static std::optional<bool> expectedPresence(Outcome outcome) {
    if (!outcome.returned) return false;
    if (outcome.flushed || GetParam() == Fault::failure) return true;
    return std::nullopt;
  }
};

TEST_P(Faults, LeaveASinglePutWholeOrAbsent) {
  atEveryOperation([&] { phones().put("p1", phone("111", 100)); }, [&] { phones().put("p1", phone("111", 200)); },
                   [&](Outcome outcome) {
                     const qint64 price = phones().get("p1")->price;
                     EXPECT_THAT(price, testing::AnyOf(100, 200));
                     if (const auto present = expectedPresence(outcome)) EXPECT_EQ(price == 200, *present);
                   });
}

TEST_P(Faults, LeaveACommitOverSeveralBoxesWholeOrAbsent) {
  const auto prepare = [&] {
    phones().put("p1", phone("111"));
    stock().put("p1", u"in stock"_s);
    settings().putAll({{"sales", 1}, {"old", u"note"_s}});
  };
  const auto sell = [&] {
    store->commit([&] {
      phones().update("p1", [](Phone& p) { p.customer = u"Ali"_s; });
      stock().put("p1", u"sold"_s);
      settings().putAll({{"sales", 2}, {"last", u"p1"_s}});
      settings().remove("old");
    });
  };
  atEveryOperation(prepare, sell, [&](Outcome outcome) {
    const bool sold = phones().get("p1")->customer == u"Ali"_s;
    EXPECT_EQ(stock().get("p1"), Value(sold ? u"sold"_s : u"in stock"_s));
    EXPECT_EQ(settings().get("sales"), Value(sold ? 2 : 1));
    EXPECT_EQ(settings().containsKey("last"), sold);
    EXPECT_EQ(settings().containsKey("old"), !sold);
    // A commit flushes itself: present whenever it returned.
    EXPECT_EQ(sold, outcome.returned);
  });
}

// Its disk work on a thread aside: done only once it is all on the disk, and taken back, in memory too, when the disk
// fails.
TEST_P(Faults, LeaveACommitSavedAsideWholeOrAbsentAndTellHowItEnded) {
  const auto prepare = [&] {
    phones().put("p1", phone("111"));
    stock().put("p1", u"in stock"_s);
    settings().put("sales", 1);
  };
  const auto sell = [&] {
    commitAside([&] {
      phones().update("p1", [](Phone& p) { p.customer = u"Ali"_s; });
      stock().put("p1", u"sold"_s);
      settings().putAll({{"sales", 2}, {"last", u"p1"_s}});
    });
  };
  atEveryOperation(prepare, sell, [&](Outcome outcome) {
    const bool sold = phones().get("p1")->customer == u"Ali"_s;
    EXPECT_EQ(stock().get("p1"), Value(sold ? u"sold"_s : u"in stock"_s));
    EXPECT_EQ(settings().get("sales"), Value(sold ? 2 : 1));
    EXPECT_EQ(settings().containsKey("last"), sold);
    EXPECT_EQ(sold, outcome.returned);
  });
}

// The first records of a box, in one commit with changes to boxes that have records: the new box file is held as
// theirs are, whether the commit is saved at once or aside.
TEST_P(Faults, LeaveACommitThatStartsABoxWholeOrAbsent) {
  const auto prepare = [&] {
    phones().put("p1", phone("111"));
    stock().put("p1", u"in stock"_s);
  };
  for (const bool aside : {false, true}) {
    SCOPED_TRACE(aside ? "saved aside" : "saved at once");
    const auto sell = [&] {
      const auto writes = [&] {
        phones().update("p1", [](Phone& p) { p.customer = u"Ali"_s; });
        stock().put("p1", u"sold"_s);
        settings().putAll({{"sales", 1}, {"last", u"p1"_s}});
      };
      aside ? commitAside(writes) : store->commit(writes);
    };
    atEveryOperation(prepare, sell, [&](Outcome outcome) {
      const bool sold = phones().get("p1")->customer == u"Ali"_s;
      EXPECT_EQ(stock().get("p1"), Value(sold ? u"sold"_s : u"in stock"_s));
      EXPECT_EQ(settings().containsKey("sales"), sold);
      EXPECT_EQ(settings().containsKey("last"), sold);
      EXPECT_EQ(sold, outcome.returned);
    });
  }
}

TEST_P(Faults, LeaveAWriteThatCompactsWholeOrAbsent) {
  const auto prepare = [&] {
    std::vector<std::pair<BoxKey, Value>> entries;
    for (int key = 0; key < 400; ++key) entries.emplace_back(key, key);
    settings().putAllValues(std::move(entries));
  };
  const auto replace = [&] {
    std::vector<std::pair<BoxKey, Value>> entries;
    for (int key = 0; key < 62; ++key) entries.emplace_back(key, -key - 1);
    settings().putAllValues(std::move(entries));  // 62 dead frames of 400: compacts
  };
  atEveryOperation(prepare, replace, [&](Outcome outcome) {
    ASSERT_EQ(settings().length() - settings().containsKey("after"), 400);
    const bool replaced = settings().get(0) == Value(-1);
    for (int key = 0; key < 400; ++key) {
      ASSERT_EQ(settings().get(key), Value(replaced && key < 62 ? -key - 1 : key)) << key;
    }
    EXPECT_EQ(replaced, outcome.returned);  // a failed compaction does not fail the write
  });
}

// A box cleared of most of its entries at once, with new ones after and another box beside, saved at once or aside.
TEST_P(Faults, LeaveAClearOfMostOfABoxWholeOrAbsent) {
  const auto keyOf = [](int i) { return BoxKey(u"p%1"_s.arg(i, 3, 10, QChar(u'0'))); };
  std::vector<BoxKey> keys;
  for (int i = 0; i < 300; ++i) keys.push_back(keyOf(i));
  const auto prepare = [&] {
    std::vector<std::pair<BoxKey, Phone>> many;
    for (const BoxKey& key : keys) many.emplace_back(key, phone(key.text()));
    phones().putAll(std::move(many));
  };
  for (const bool aside : {false, true}) {
    SCOPED_TRACE(aside ? "saved aside" : "saved at once");
    const auto clear = [&] {
      const auto writes = [&] {
        phones().removeAll(keys);
        phones().put(keyOf(7), phone(u"new"_s));
        settings().put("cleared", 1);
      };
      aside ? commitAside(writes) : store->commit(writes);
    };
    atEveryOperation(prepare, clear, [&](Outcome outcome) {
      const bool cleared = settings().containsKey("cleared");
      ASSERT_EQ(phones().length() - phones().containsKey("after"), cleared ? 1 : 300);
      EXPECT_EQ(phones().get(keyOf(7))->imei, cleared ? u"new"_s : u"p007"_s);
      if (!cleared) EXPECT_EQ(phones().get(keyOf(299))->imei, u"p299"_s);
      EXPECT_EQ(cleared, outcome.returned);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Store, Faults, testing::Values(Fault::failure, Fault::powerCut),
                         [](const auto& info) { return info.param == Fault::failure ? "Failure" : "PowerCut"; });

TEST_F(StoreTest, CompactsAgainAfterACompactionFailed) {
  std::vector<std::pair<BoxKey, Value>> entries;
  for (int key = 0; key < 100; ++key) entries.emplace_back(key, key);
  settings().putAllValues(entries);
  store->close();

  FaultyFileSystem faulty;
  reopen(faulty);
  settings();
  faulty.failAt(7);  // well into the compaction
  settings().putAllValues(entries);
  EXPECT_TRUE(faulty.faulted());
  const qint64 grown = fileBytes(u"settings.dovra"_s).size();

  settings().put(0, 0);
  EXPECT_LT(fileBytes(u"settings.dovra"_s).size(), grown);
  store.reset();  // before the file system it uses
}

// The copy aside fails at each of its operations in turn: the write that set it off stands, the box file is as it
// was, and the next write compacts it.
TEST_F(StoreTest, KeepTheBoxFileWhenACompactionAsideFails) {
  const QString file = u"settings.dovra"_s;
  std::vector<std::pair<BoxKey, Value>> entries;
  for (int key = 0; key < 100; ++key) entries.emplace_back(key, key);
  const auto settle = [&] {
    QElapsedTimer waited;
    waited.start();
    do deliverEvents();
    while (FileSystem::system().exists(pathOf(u"settings.dovrac"_s)) && waited.elapsed() < 10'000);
  };
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    store.reset();
    writeFile(file, {});
    FaultyFileSystem faulty;
    reopen(faulty);
    store->setCompactsAside(true);
    settings().putAllValues(entries);
    faulty.onlyOn(u"dovrac"_s);
    faulty.failAt(n);
    settings().putAllValues(entries);  // 100 dead frames of 100
    const qint64 grown = fileBytes(file).size();
    settle();
    for (const auto& [key, value] : entries) ASSERT_EQ(settings().get(key), value);
    if (!faulty.faulted()) {
      EXPECT_LT(fileBytes(file).size(), grown);
      store.reset();
      break;
    }
    EXPECT_EQ(fileBytes(file).size(), grown);
    settings().put(0, 0);
    settle();
    EXPECT_LT(fileBytes(file).size(), grown);
    reopen();
    EXPECT_EQ(settings().length(), 100);
    EXPECT_EQ(settings().get(1), Value(1));
    store.reset();  // before the file system it uses
  }
}

}  // namespace
}  // namespace kelvaro::test
