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

namespace kelvaro {

/// An ordered map that can also be read by position: a skip list of up to 12 levels whose links carry widths, the
/// number of entries that each link steps over. Lookup, insertion, removal and reading by position take logarithmic
/// time on average. A change invalidates iterators on the entry it removes, and nothing else.
template <class K, class V>
class IndexableSkipList {
  struct Node;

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
    const Node* node = lowerBound(key);
    return node && node->entry.key == key ? &node->entry.value : nullptr;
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
    return node->entry;
  }

  /// Stores `value` under `key` and returns the value it replaced, if any.
  std::optional<V> insert(const K& key, V value) {
    Path path = pathTo(key);
    if (Node* found = path.preceding[0][0].next; found && found->entry.key == key) {
      return std::exchange(found->entry.value, std::move(value));
    }
    int top = drawLevel();
    if (top >= height_) {
      top = height_++;
      path.preceding[top] = head_.data();
      path.position[top] = 0;
    }
    Node* node = Node::make(key, std::move(value), top);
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

  /// Removes `key` and returns its value, or none when it is absent.
  std::optional<V> remove(const K& key) {
    const Path path = pathTo(key);
    Node* node = path.preceding[0][0].next;
    if (!node || node->entry.key != key) return std::nullopt;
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
    std::optional<V> removed(std::move(node->entry.value));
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
    reference operator*() const { return node_->entry; }
    auto* operator->() const { return &node_->entry; }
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

  /// The entry, followed in the same allocation by one level for each of levels 0 to `top`.
  struct Node {
    Entry entry;
    int top;

    static constexpr std::size_t alignment = std::max(alignof(Node), alignof(Level));

    Level* levels() { return std::launder(reinterpret_cast<Level*>(reinterpret_cast<char*>(this) + offset())); }
    const Level* levels() const { return const_cast<Node*>(this)->levels(); }

    static constexpr std::size_t offset() {
      return (sizeof(Node) + alignof(Level) - 1) / alignof(Level) * alignof(Level);
    }
    static std::size_t bytes(int top) { return offset() + sizeof(Level) * std::size_t(top + 1); }

    static Node* make(const K& key, V value, int top) {
      void* memory = ::operator new(bytes(top), std::align_val_t(alignment));
      Node* node = new (memory) Node{{key, std::move(value)}, top};
      for (int level = 0; level <= top; ++level)
        new (reinterpret_cast<char*>(memory) + offset() + sizeof(Level) * level) Level{};
      return node;
    }
    static void destroy(Node* node) {
      const int top = node->top;
      node->~Node();
      ::operator delete(node, bytes(top), std::align_val_t(alignment));
    }
  };

  /// On each level, the links of the last node before a key (or of the head) and that node's position.
  struct Path {
    std::array<Level*, maxLevels> preceding;
    std::array<qsizetype, maxLevels> position;
  };

  Path pathTo(const K& key) {
    Path path;
    Level* levels = head_.data();
    qsizetype position = 0;
    for (int level = height_ - 1; level >= 0; --level) {
      while (Node* next = levels[level].next) {
        if (!(next->entry.key < key)) break;
        position += next->levels()[level].width;
        levels = next->levels();
      }
      path.preceding[level] = levels;
      path.position[level] = position;
    }
    return path;
  }

  const Node* lowerBound(const K& key) const {
    const Level* levels = head_.data();
    for (int level = height_ - 1; level >= 0; --level) {
      while (const Node* next = levels[level].next) {
        if (!(next->entry.key < key)) break;
        levels = next->levels();
      }
    }
    return levels[0].next;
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
