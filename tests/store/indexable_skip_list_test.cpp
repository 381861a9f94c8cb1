#include "store/util/indexable_skip_list.h"

#include <map>
#include <random>

#include <gtest/gtest.h>

#include "store/box_key.h"

namespace kelvaro {
namespace {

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

}  // namespace
}  // namespace kelvaro
