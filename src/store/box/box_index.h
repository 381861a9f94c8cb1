#pragma once

#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "store/box_key.h"
#include "store/value.h"

namespace kelvaro {

/// What a box is looked up by besides its keys: an IMEI, a customer's key, a document number. A text or an integer.
using IndexKey = BoxKey;

/// Gives the index keys of one stored value, into `keys` (which starts empty). Must depend on the value alone.
using IndexKeysOf = std::function<void(const Value& value, std::vector<IndexKey>& keys)>;

/// Something that a box keeps current with every change of its entries.
class IndexMaintainer {
public:
  /// An entry of the box, as the box hands its entries over when it takes the index on.
  struct Entry {
    const BoxKey* key = nullptr;
    /// Null for a key without a value.
    const Value* value = nullptr;
  };

  virtual ~IndexMaintainer() = default;
  /// The entry under `key` went from `before` to `after`; either is null when the key had or has no entry.
  virtual void change(const BoxKey& key, const Value* before, const Value* after) = 0;
  /// Takes in every entry of the box, in key order, once, before any change: what a `change` from nothing for each
  /// would do, and may do it at once.
  virtual void fill(std::span<const Entry> entries) {
    for (const Entry& entry : entries) change(*entry.key, nullptr, entry.value);
  }
  /// Lets go of every entry of the box, in key order, at once, as the box closes: what a `change` to nothing for
  /// each would do, and may do it at once.
  virtual void release(std::span<const Entry> entries) {
    for (const Entry& entry : entries) change(*entry.key, entry.value, nullptr);
  }

  /// What an index held before its box let go of most of its entries at once. It holds the index's own memory
  /// alone, so that it may be freed on any thread.
  class Contents {
  public:
    virtual ~Contents() = default;
  };
  /// `removed` entries of the box go at once, leaving `kept`, in key order: the index becomes what a `fill` with
  /// them alone would make, and returns what it held, for `restore`. A box clears so when that costs less than a
  /// `change` for each entry that goes.
  virtual std::unique_ptr<Contents> setAside(std::span<const Entry> kept, std::size_t removed) = 0;
  /// Takes back the last `setAside`, once every change since is taken back: holds again what it returned.
  virtual void restore(std::unique_ptr<Contents> contents, std::size_t removed) = 0;
};

/// The keys of a box's entries by the index keys their values give. The box keeps it current through every change,
/// also at open, in undos, syncs and restores. Read-only for everyone but the box.
template <class Map>
class BasicBoxIndex : public IndexMaintainer {
public:
  explicit BasicBoxIndex(IndexKeysOf keysOf) : keysOf_(std::move(keysOf)) {}

  /// The box keys whose values give `key`, in key order; empty when none does.
  const std::set<BoxKey>& find(const IndexKey& key) const {
    static const std::set<BoxKey> none;
    const auto found = entries_.find(key);
    return found == entries_.end() ? none : found->second;
  }
  bool contains(const IndexKey& key) const { return entries_.contains(key); }
  /// How many distinct index keys the entries give.
  qsizetype size() const { return qsizetype(entries_.size()); }

  void change(const BoxKey& key, const Value* before, const Value* after) override {
    before_.clear();
    after_.clear();
    if (before) keysOf_(*before, before_);
    if (after) keysOf_(*after, after_);
    if (before_ == after_) return;
    for (const IndexKey& old : before_) {
      const auto found = entries_.find(old);
      if (found == entries_.end()) continue;
      found->second.erase(key);
      if (found->second.empty()) entries_.erase(found);
    }
    // A box hands over its entries in key order when an index is first built, and new keys mostly come last: a
    // hint at the end makes each of those inserts constant time, and costs one comparison otherwise.
    for (IndexKey& added : after_) {
      std::set<BoxKey>& keys = keysAt(std::move(added));
      keys.insert(keys.end(), key);
    }
  }

  void release(std::span<const Entry> /*entries*/) override { entries_.clear(); }

  std::unique_ptr<Contents> setAside(std::span<const Entry> kept, std::size_t /*removed*/) override {
    auto held = std::make_unique<Held>();
    held->entries.swap(entries_);
    try {
      fill(kept);
    } catch (...) {
      entries_.swap(held->entries);
      throw;
    }
    return held;
  }
  void restore(std::unique_ptr<Contents> contents, std::size_t /*removed*/) override {
    entries_.swap(dynamic_cast<Held&>(*contents).entries);
  }

  /// All the index keys at once, then each group of equal ones: a large box fills its index in a fraction of the
  /// time that entry after entry would take, with no walk down a tree and no growing of the table.
  void fill(std::span<const Entry> entries) override {
    if (!entries_.empty()) {
      IndexMaintainer::fill(entries);
      return;
    }
    std::vector<std::pair<IndexKey, const BoxKey*>> given;
    given.reserve(entries.size());
    for (const Entry& entry : entries) {
      if (!entry.value) continue;
      after_.clear();
      keysOf_(*entry.value, after_);
      for (IndexKey& indexKey : after_) given.emplace_back(std::move(indexKey), entry.key);
    }
    after_.clear();
    if constexpr (requires { entries_.reserve(0); }) {
      entries_.reserve(given.size());
      for (auto& [indexKey, boxKey] : given) {
        std::set<BoxKey>& keys = entries_[std::move(indexKey)];
        keys.insert(keys.end(), *boxKey);
      }
      // An index of few keys over many entries (by shop, by kind) keeps a table for its keys alone.
      if (entries_.size() < given.size() / 4) entries_.rehash(0);
    } else {
      // The box keys of one index key in key order too, so that each goes last in its set, as each index key goes
      // last in the map.
      std::ranges::sort(given, [](const auto& a, const auto& b) {
        const auto order = a.first <=> b.first;
        return order != 0 ? order < 0 : *a.second < *b.second;
      });
      for (auto& [indexKey, boxKey] : given) {
        if (entries_.empty() || entries_.rbegin()->first != indexKey)
          entries_.emplace_hint(entries_.end(), std::move(indexKey), std::set<BoxKey>());
        std::set<BoxKey>& keys = entries_.rbegin()->second;
        keys.insert(keys.end(), *boxKey);
      }
    }
  }

protected:
  Map entries_;

private:
  struct Held final : Contents {
    Map entries;
  };

  std::set<BoxKey>& keysAt(IndexKey&& indexKey) {
    if constexpr (requires { entries_.rbegin(); }) {
      // Index keys that mostly rise as entries come (moments, numbers) go last: one comparison, not a walk down the
      // tree, which for long texts of one prefix is most of the cost of building the index.
      if (entries_.empty() || entries_.rbegin()->first < indexKey)
        return entries_.emplace_hint(entries_.end(), std::move(indexKey), std::set<BoxKey>())->second;
    }
    return entries_[std::move(indexKey)];
  }

  IndexKeysOf keysOf_;
  std::vector<IndexKey> before_;
  std::vector<IndexKey> after_;
};

struct IndexKeyHash {
  size_t operator()(const IndexKey& key) const { return qHash(key); }
};

/// Looks up by equal index keys.
class BoxIndex final : public BasicBoxIndex<std::unordered_map<IndexKey, std::set<BoxKey>, IndexKeyHash>> {
public:
  using BasicBoxIndex::BasicBoxIndex;
};

/// Also knows the order of its index keys (integers before texts): the highest document number, a range of dates.
class OrderedBoxIndex final : public BasicBoxIndex<std::map<IndexKey, std::set<BoxKey>>> {
public:
  using BasicBoxIndex::BasicBoxIndex;

  /// The highest and lowest index key that any entry gives, or null.
  const IndexKey* highest() const { return entries_.empty() ? nullptr : &entries_.rbegin()->first; }
  const IndexKey* lowest() const { return entries_.empty() ? nullptr : &entries_.begin()->first; }
  /// Every index key in order, with the box keys that give it.
  const std::map<IndexKey, std::set<BoxKey>>& entries() const { return entries_; }
};

/// A number of an entry in a group of them: a document number in its series.
struct GroupedNumber {
  IndexKey group;
  qint64 number = 0;
  bool operator==(const GroupedNumber&) const = default;
};

/// Gives the grouped numbers of one stored value, into `numbers` (which starts empty). Must depend on the value alone.
using GroupedNumbersOf = std::function<void(const Value& value, std::vector<GroupedNumber>& numbers)>;

/// The highest number that the entries give in each group, such as the last document number of each series. Each
/// group keeps its numbers in order, so that the one below is known at once when the highest goes; a number that
/// comes last, as a new document's does, costs no move. Filling it sorts numbers, not texts.
class HighestBoxIndex final : public IndexMaintainer {
public:
  explicit HighestBoxIndex(GroupedNumbersOf numbersOf) : numbersOf_(std::move(numbersOf)) {}

  /// The highest number of the group, or none while no entry gives one in it.
  std::optional<qint64> highest(const IndexKey& group) const {
    const auto found = groups_.find(group);
    if (found == groups_.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
  }

  void change(const BoxKey& /*key*/, const Value* before, const Value* after) override {
    before_.clear();
    after_.clear();
    if (before) numbersOf_(*before, before_);
    if (after) numbersOf_(*after, after_);
    if (before_ == after_) return;
    for (const GroupedNumber& old : before_) {
      const auto found = groups_.find(old.group);
      if (found == groups_.end()) continue;
      std::vector<qint64>& numbers = found->second;
      const auto at = std::ranges::lower_bound(numbers, old.number);
      if (at != numbers.end() && *at == old.number) numbers.erase(at);
      if (numbers.empty()) groups_.erase(found);
    }
    for (GroupedNumber& added : after_) {
      std::vector<qint64>& numbers = groups_[std::move(added.group)];
      numbers.insert(std::ranges::upper_bound(numbers, added.number), added.number);
    }
  }

  /// Every number into its group as it comes, then each group sorted once.
  void fill(std::span<const Entry> entries) override {
    if (!groups_.empty()) {
      IndexMaintainer::fill(entries);
      return;
    }
    // An entry's numbers mostly go to the groups of the one before, in the same places, and their group keys share
    // its characters: those groups are kept at hand, so that most numbers cost a comparison rather than a lookup.
    std::vector<std::pair<const IndexKey*, std::vector<qint64>*>> last;
    for (const Entry& entry : entries) {
      if (!entry.value) continue;
      after_.clear();
      numbersOf_(*entry.value, after_);
      if (last.size() < after_.size()) last.resize(after_.size());
      for (size_t at = 0; at < after_.size(); ++at) {
        auto& [group, numbers] = last[at];
        if (group == nullptr || *group != after_[at].group) {
          auto& held = *groups_.try_emplace(std::move(after_[at].group)).first;
          group = &held.first;
          numbers = &held.second;
        }
        numbers->push_back(after_[at].number);
      }
    }
    after_.clear();
    // Entries come in key order, and documents are mostly numbered in the order of their keys.
    for (auto& [_, numbers] : groups_) {
      if (!std::ranges::is_sorted(numbers)) std::ranges::sort(numbers);
    }
  }

  /// At once: a group's numbers taken out one by one from the lowest would each move all the rest.
  void release(std::span<const Entry> /*entries*/) override { groups_.clear(); }

  std::unique_ptr<Contents> setAside(std::span<const Entry> kept, std::size_t /*removed*/) override {
    auto held = std::make_unique<Held>();
    held->groups.swap(groups_);
    try {
      fill(kept);
    } catch (...) {
      groups_.swap(held->groups);
      throw;
    }
    return held;
  }
  void restore(std::unique_ptr<Contents> contents, std::size_t /*removed*/) override {
    groups_.swap(dynamic_cast<Held&>(*contents).groups);
  }

private:
  using Groups = std::unordered_map<IndexKey, std::vector<qint64>, IndexKeyHash>;
  struct Held final : Contents {
    Groups groups;
  };

  GroupedNumbersOf numbersOf_;
  Groups groups_;
  std::vector<GroupedNumber> before_;
  std::vector<GroupedNumber> after_;
};

}  // namespace kelvaro
