#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <new>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace kelvaro {

/// A summary of a key that keeps its order: a < b whenever `orderPrefixOf(a) < orderPrefixOf(b)`; equal summaries
/// tell nothing. A key type may give one beside it, found by argument-dependent lookup.
template <class K>
int orderPrefixOf(const K&) {
  return 0;
}

/// An ordered map that can also be read by position: a skip list of up to 12 levels whose links carry widths, the
/// number of entries that each link steps over. Lookup, insertion, removal and reading by position take logarithmic
/// time on average. A change invalidates iterators on the entry it removes, and nothing else.
template <class K, class V>
class IndexableSkipList {
  struct Node;
  struct Level;
  using Prefix = decltype(orderPrefixOf(std::declval<const K&>()));

public:
  static constexpr int maxLevels = 12;

  struct Entry {
    const K key;
    V value;
  };

  /// Seeded from the system.
  IndexableSkipList() : IndexableSkipList(std::random_device{}()) {}
  explicit IndexableSkipList(quint64 seed) : random_(seed | 1) {}
  IndexableSkipList(const IndexableSkipList&) = delete;
  IndexableSkipList& operator=(const IndexableSkipList&) = delete;
  ~IndexableSkipList() { clear(); }

  qsizetype length() const { return length_; }
  bool isEmpty() const { return length_ == 0; }
  int height() const { return height_; }

  /// The value of `key`, or null.
  const V* find(const K& key) const {
    const Level* levels = head_.data();
    const Prefix prefix = orderPrefixOf(key);
    for (int level = height_ - 1; level >= 0; --level) {
      while (const Node* next = levels[level].next) {
        if (!next->isBefore(prefix, key)) break;
        levels = next->levels();
      }
    }
    const Node* found = levels[0].next;
    return found && found->prefix == prefix && found->entry().key == key ? &found->entry().value : nullptr;
  }
  V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }

  /// The entry at `position`, counted from 0 in key order; it must be below `length`.
  const Entry& at(qsizetype position) const {
    Q_ASSERT(position >= 0 && position < length_);
    const Level* levels = head_.data();
    qsizetype reached = 0;
    const Node* node = nullptr;
    for (int level = height_ - 1; level >= 0; --level) {
      while (levels[level].next && reached + levels[level].next->levels()[level].width <= position + 1) {
        node = levels[level].next;
        reached += node->levels()[level].width;
        levels = node->levels();
      }
    }
    return node->entry();
  }

  /// Stores `value` under `key` and returns the value it replaced, if any.
  std::optional<V> insert(const K& key, V value) {
    const Prefix prefix = orderPrefixOf(key);
    Path path = pathTo(prefix, key);
    if (Node* found = path.preceding[0][0].next; found && found->prefix == prefix && found->entry().key == key) {
      return std::exchange(found->entry().value, std::move(value));
    }
    int top = drawLevel();
    if (top >= height_) {
      top = height_++;
      path.preceding[top] = head_.data();
      path.position[top] = 0;
    }
    Node* node = Node::make(prefix, key, std::move(value), top);
    const qsizetype position = path.position[0] + 1;
    for (int level = top + 1; level < height_; ++level) {
      if (Node* next = path.preceding[level][level].next) ++next->levels()[level].width;
    }
    for (int level = 0; level <= top; ++level) {
      Level& before = path.preceding[level][level];
      Level& own = node->levels()[level];
      own.next = std::exchange(before.next, node);
      own.width = position - path.position[level];
      if (own.next) own.next->levels()[level].width -= own.width - 1;
    }
    ++length_;
    return std::nullopt;
  }

  /// Fills an empty list with entries whose keys strictly ascend, one `append` at a time, in linear time. The list
  /// must not change otherwise while it lives.
  class Filler {
  public:
    explicit Filler(IndexableSkipList& list) : list_(list) {
      Q_ASSERT(list.isEmpty());
      last_.fill(list.head_.data());
    }

    void append(const K& key, V value) {
      int top = list_.drawLevel();
      if (top >= list_.height_) top = list_.height_++;
      Node* node = Node::make(orderPrefixOf(key), key, std::move(value), top);
      const qsizetype position = ++list_.length_;
      for (int level = 0; level <= top; ++level) {
        last_[level][level].next = node;
        node->levels()[level].width = position - lastPosition_[level];
        last_[level] = node->levels();
        lastPosition_[level] = position;
      }
    }

  private:
    IndexableSkipList& list_;
    std::array<Level*, maxLevels> last_;
    std::array<qsizetype, maxLevels> lastPosition_{};
  };

  /// Fills the empty list with entries whose keys strictly ascend.
  void assign(std::vector<std::pair<K, V>> ascending) {
    Filler filler(*this);
    for (auto& [key, value] : ascending) filler.append(key, std::move(value));
  }

  /// Removes `key` and returns its value, or none when it is absent.
  std::optional<V> remove(const K& key) {
    const Prefix prefix = orderPrefixOf(key);
    const Path path = pathTo(prefix, key);
    Node* node = path.preceding[0][0].next;
    if (!node || node->prefix != prefix || node->entry().key != key) return std::nullopt;
    for (int level = node->top + 1; level < height_; ++level) {
      if (Node* next = path.preceding[level][level].next) --next->levels()[level].width;
    }
    for (int level = 0; level <= node->top; ++level) {
      const Level& own = node->levels()[level];
      path.preceding[level][level].next = own.next;
      if (own.next) own.next->levels()[level].width += own.width - 1;
    }
    if (node->top == height_ - 1 && height_ > 1 && !head_[height_ - 1].next) --height_;
    --length_;
    std::optional<V> removed(std::move(node->entry().value));
    Node::destroy(node);
    return removed;
  }

  void clear() {
    for (Node* node = head_[0].next; node;) Node::destroy(std::exchange(node, node->levels()[0].next));
    head_.fill({});
    height_ = 1;
    length_ = 0;
  }

  template <bool isConst>
  class Iterator {
  public:
    using difference_type = std::ptrdiff_t;
    using value_type = Entry;
    using reference = std::conditional_t<isConst, const Entry&, Entry&>;

    Iterator() = default;
    reference operator*() const { return node_->entry(); }
    auto* operator->() const { return &node_->entry(); }
    Iterator& operator++() {
      node_ = node_->levels()[0].next;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

  private:
    friend IndexableSkipList;
    explicit Iterator(Node* node) : node_(node) {}
    Node* node_ = nullptr;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  iterator begin() { return iterator(head_[0].next); }
  iterator end() { return {}; }
  const_iterator begin() const { return const_iterator(head_[0].next); }
  const_iterator end() const { return {}; }

private:
  struct Level {
    Node* next = nullptr;
    /// Steps from the node before this one on the same level; the head counts as position 0.
    qsizetype width = 0;
  };

  /// The key's prefix and the levels 0 to `top` come first, so that a step of a search mostly reads one cache line
  /// of the node; the entry follows in the same allocation.
  struct Node {
    Prefix prefix;
    int top;

    static constexpr std::size_t levelsAt =
        (sizeof(Prefix) + sizeof(int) + alignof(Level) - 1) / alignof(Level) * alignof(Level);
    static constexpr std::size_t alignment = std::max({alignof(Node), alignof(Level), alignof(Entry)});

    static std::size_t entryAt(int top) {
      const std::size_t end = levelsAt + sizeof(Level) * std::size_t(top + 1);
      return (end + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
    }
    static std::size_t bytes(int top) { return entryAt(top) + sizeof(Entry); }

    char* memory() { return reinterpret_cast<char*>(this); }
    Level* levels() { return std::launder(reinterpret_cast<Level*>(memory() + levelsAt)); }
    const Level* levels() const { return const_cast<Node*>(this)->levels(); }
    Entry& entry() { return *std::launder(reinterpret_cast<Entry*>(memory() + entryAt(top))); }
    const Entry& entry() const { return const_cast<Node*>(this)->entry(); }

    bool isBefore(const Prefix& otherPrefix, const K& key) const {
      return prefix != otherPrefix ? prefix < otherPrefix : entry().key < key;
    }

    static Node* make(const Prefix& prefix, const K& key, V value, int top) {
      char* memory = static_cast<char*>(::operator new(bytes(top), std::align_val_t(alignment)));
      Node* node = new (memory) Node{prefix, top};
      for (int level = 0; level <= top; ++level) new (memory + levelsAt + sizeof(Level) * std::size_t(level)) Level{};
      new (memory + entryAt(top)) Entry{key, std::move(value)};
      return node;
    }
    static void destroy(Node* node) {
      const int top = node->top;
      node->entry().~Entry();
      node->~Node();
      ::operator delete(node, bytes(top), std::align_val_t(alignment));
    }
  };

  /// On each level, the links of the last node before a key (or of the head) and that node's position.
  struct Path {
    std::array<Level*, maxLevels> preceding;
    std::array<qsizetype, maxLevels> position;
  };

  Path pathTo(const Prefix& prefix, const K& key) {
    Path path;
    Level* levels = head_.data();
    qsizetype position = 0;
    for (int level = height_ - 1; level >= 0; --level) {
      while (Node* next = levels[level].next) {
        if (!next->isBefore(prefix, key)) break;
        position += next->levels()[level].width;
        levels = next->levels();
      }
      path.preceding[level] = levels;
      path.position[level] = position;
    }
    return path;
  }

  /// Each level above 0 is reached with half the chance of the one below, up to level 11.
  int drawLevel() {
    // xorshift64*: the levels need speed, not strength.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    const quint64 bits = random_ * 0x2545F4914F6CDD1DULL;
    return std::min(std::countr_zero(bits), maxLevels - 1);
  }

  std::array<Level, maxLevels> head_{};
  int height_ = 1;
  qsizetype length_ = 0;
  quint64 random_;
};

}  // namespace kelvaro
