#include "store/util/indexable_skip_list.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "store/box_key.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

using List = IndexableSkipList<BoxKey, int>;

std::vector<BoxKey> keysOf(const List& list) {
  std::vector<BoxKey> keys;
  for (const auto& entry : list) keys.push_back(entry.key);
  return keys;
}

TEST(IndexableSkipList, IntegersComeBeforeTextsAndTextsGoByCodeUnit) {
  List list;
  for (const BoxKey& key : {BoxKey(2), BoxKey("b"), BoxKey(10), BoxKey("B"), BoxKey("a")}) list.insert(key, 0);
  EXPECT_EQ(keysOf(list), (std::vector<BoxKey>{2, 10, "B", "a", "b"}));
}

TEST(IndexableSkipList, InsertReplacesAndRemoveGivesBackTheValue) {
  List list;
  EXPECT_EQ(list.insert("k", 1), std::nullopt);
  EXPECT_EQ(list.insert("k", 2), 1);
  EXPECT_EQ(list.length(), 1);
  EXPECT_EQ(*list.find("k"), 2);
  EXPECT_EQ(list.remove("absent"), std::nullopt);
  EXPECT_EQ(list.remove("k"), 2);
  EXPECT_EQ(list.find("k"), nullptr);
  EXPECT_TRUE(list.isEmpty());
}

// Reading by position only works while every width is exact, so it checks them all after each change.
TEST(IndexableSkipList, StaysInOrderAndIndexableThroughInsertionsAndRemovals) {
  List list(7);
  std::map<BoxKey, int> expected;
  for (int i = 0; i < 400; i += 2) expected[i % 3 ? BoxKey(i) : BoxKey(QString::number(i))] = -i;
  list.assign({expected.begin(), expected.end()});  // built in one pass, then changed
  std::mt19937 random(42);
  int maxHeight = 0;
  for (int step = 0; step < 3000; ++step) {
    // Texts that share their first seven code units are told apart by their characters alone.
    const BoxKey key = random() % 3 == 0   ? BoxKey(int(random() % 500))
                       : random() % 2 == 0 ? BoxKey(QString::number(random() % 300))
                                           : BoxKey("shared-" + QString::number(random() % 300));
    if (random() % 3 == 0) {
      const auto it = expected.find(key);
      EXPECT_EQ(list.remove(key), it == expected.end() ? std::nullopt : std::optional(it->second));
      if (it != expected.end()) expected.erase(it);
    } else {
      list.insert(key, step);
      expected[key] = step;
    }
    maxHeight = std::max(maxHeight, list.height());
    ASSERT_EQ(list.length(), qsizetype(expected.size()));
    if (step % 100 != 99) continue;
    qsizetype position = 0;
    for (const auto& [k, value] : expected) {
      ASSERT_EQ(list.at(position).key, k) << "at step " << step;
      ASSERT_EQ(list.at(position).value, value);
      ++position;
    }
  }
  EXPECT_GT(maxHeight, 4);
  EXPECT_LE(maxHeight, List::maxLevels);

  while (!expected.empty()) {
    list.remove(expected.begin()->first);
    expected.erase(expected.begin());
  }
  EXPECT_EQ(list.length(), 0);
  EXPECT_EQ(list.begin(), list.end());
}

// Large enough that the memory of the nodes and entries grows through many blocks, and the memory of removed nodes is
// taken by new ones; built again after `clear`, which gives every block back.
TEST(IndexableSkipList, ALargeListStaysWholeThroughRemovalsReuseAndClearing) {
  List list(11);
  std::mt19937 random(5);
  std::vector<BoxKey> keys;
  for (int i = 0; i < 25'000; ++i) keys.emplace_back(i);
  for (int i = 0; i < 25'000; ++i) keys.emplace_back(u"phone-"_s + QString::number(i));
  for (int round = 0; round < 2; ++round) {
    std::ranges::shuffle(keys, random);
    std::set<BoxKey> expected;
    for (const BoxKey& key : keys) {
      list.insert(key, int(expected.size()));
      expected.insert(key);
    }
    // A third goes, and the memory it leaves is taken by new keys.
    for (std::size_t i = 0; i < keys.size(); i += 3) {
      ASSERT_TRUE(list.remove(keys[i]).has_value());
      expected.erase(keys[i]);
    }
    for (int i = 0; i < 10'000; ++i) {
      const BoxKey key(u"new-"_s + QString::number(i));
      list.insert(key, i);
      expected.insert(key);
    }
    ASSERT_EQ(list.length(), qsizetype(expected.size()));
    ASSERT_TRUE(std::ranges::equal(keysOf(list), expected));
    qsizetype position = 0;
    for (const BoxKey& key : expected) {
      if (position % 997 == 0) ASSERT_EQ(list.at(position).key, key);
      ++position;
    }
    list.clear();
    ASSERT_TRUE(list.isEmpty());
  }
}

}  // namespace
}  // namespace kelvaro
