#include "platform/stable_sort.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(StableSort, SortsAndKeepsTheOrderOfEqualElements) {
  std::mt19937 random(7);
  for (const int count : {0, 1, 2, 15, 16, 17, 33, 100, 1000, 4099}) {
    // Few distinct keys, so that most elements tie; the second member is the original position.
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < count; ++i) items.emplace_back(int(random() % 5), i);
    auto expected = items;
    std::ranges::sort(expected);  // by key, then by position: what a stable sort by key gives

    stableSort(items, [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(items, expected) << count << " elements";
  }
}

TEST(StableSort, SortsWhatHasNoDefaultValue) {
  struct Tagged {
    explicit Tagged(int key, char tag) : key(key), tag(tag) {}
    int key;
    char tag;
  };
  std::vector<Tagged> items;
  for (int i = 0; i < 40; ++i) items.emplace_back((i * 7) % 3, char('a' + i % 26));
  stableSort(items, [](const Tagged& a, const Tagged& b) { return a.key < b.key; });
  std::string tags;
  for (const Tagged& item : items) tags += item.tag;
  EXPECT_EQ(tags.substr(0, 14), "adgjmpsvybehkn");
}

}  // namespace
}  // namespace kelvaro
