#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

/// An ordered map that can also be read by position: a skip list of up to 24 levels whose links carry widths, the
/// number of entries that each link steps over. Lookup, insertion, removal and reading by position take logarithmic
/// time on average. A change invalidates iterators on the entry it removes, and nothing else.
template <class K, class V>
class IndexableSkipList {
  struct Node;
  struct Level;
  class NodePool;
  using Prefix = decltype(orderPrefixOf(std::declval<const K&>()));

public:
  /// Enough for any box, up to about 2^24 entries: a list longer than that has a top level that grows with it, and
  /// every search walks along the whole of it.
  static constexpr int maxLevels = 24;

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
  /// Exchanges the entries of the two lists in constant time; iterators stay with their entries.
  void swap(IndexableSkipList& other) noexcept {
    pool_.swap(other.pool_);
    head_.swap(other.head_);
    std::swap(height_, other.height_);
    std::swap(length_, other.length_);
    std::swap(random_, other.random_);
  }
  int height() const { return height_; }

  /// The value of `key`, or null.
  const V* find(const K& key) const {
    const Prefix prefix = orderPrefixOf(key);
    const Level* levels = head_.data();
    for (int level = height_ - 1; level >= 0; --level) {
      while (levels[level].leadsBefore(prefix, key)) levels = levels[level].next->levels();
    }
    return levels[0].leadsTo(prefix, key) ? &levels[0].next->entry().value : nullptr;
  }
  V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }

  /// The entry at `position`, counted from 0 in key order; it must be below `length`.
  const Entry& at(qsizetype position) const {
    Q_ASSERT(position >= 0 && position < length_);
    const Level* levels = head_.data();
    qsizetype reached = 0;
    const Node* node = nullptr;
    for (int level = height_ - 1; level >= 0; --level) {
      while (levels[level].next && reached + levels[level].width <= position + 1) {
        reached += levels[level].width;
        node = levels[level].next;
        levels = node->levels();
      }
    }
    return node->entry();
  }

  /// Stores `value` under `key` and returns the value it replaced, if any.
  std::optional<V> insert(const K& key, const V& value) { return insert(key, V(value)); }
  /// Moves the value into the list, where it stays: a value may be large and costly to move.
  std::optional<V> insert(const K& key, V&& value) {
    const Prefix prefix = orderPrefixOf(key);
    Path path = pathTo(prefix, key);
    if (const Level& at = path.preceding[0][0]; at.leadsTo(prefix, key)) {
      return std::exchange(at.next->entry().value, std::move(value));
    }
    int top = drawLevel();
    if (top >= height_) {
      top = height_++;
      path.preceding[top] = head_.data();
      path.position[top] = 0;
    }
    Node* node = Node::make(pool_, key, std::move(value), top);
    const qsizetype position = path.position[0] + 1;
    // Above the new node, the links that pass over it pass over one more entry.
    for (int level = top + 1; level < height_; ++level) ++path.preceding[level][level].width;
    for (int level = 0; level <= top; ++level) {
      Level& before = path.preceding[level][level];
      const qsizetype stepsTo = position - path.position[level];
      node->levels()[level] = {before.next, before.width - stepsTo + 1, before.nextPrefix};
      before = {node, stepsTo, prefix};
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

    /// `value` is taken only after `key` has been copied, so the key may lie inside it.
    void append(const K& key, V&& value) {
      int top = list_.drawLevel();
      if (top >= list_.height_) top = list_.height_++;
      const Prefix prefix = orderPrefixOf(key);
      Node* node = Node::make(list_.pool_, key, std::move(value), top);
      const qsizetype position = ++list_.length_;
      for (int level = 0; level <= top; ++level) {
        last_[level][level] = {node, position - lastPosition_[level], prefix};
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
    if (!path.preceding[0][0].leadsTo(prefix, key)) return std::nullopt;
    Node* node = path.preceding[0][0].next;
    for (int level = node->top + 1; level < height_; ++level) --path.preceding[level][level].width;
    for (int level = 0; level <= node->top; ++level) {
      Level& before = path.preceding[level][level];
      const Level& own = node->levels()[level];
      before = {own.next, before.width + own.width - 1, own.nextPrefix};
    }
    if (node->top == height_ - 1 && height_ > 1 && !head_[height_ - 1].next) --height_;
    --length_;
    std::optional<V> removed(std::move(node->entry().value));
    Node::destroy(pool_, node);
    return removed;
  }

  void clear() {
    for (Node* node = head_[0].next; node;) Node::destroy(pool_, std::exchange(node, node->levels()[0].next));
    pool_.release();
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
  /// The first entry whose key is not below `key`, or the end.
  const_iterator lowerBound(const K& key) const {
    const Prefix prefix = orderPrefixOf(key);
    const Level* levels = head_.data();
    for (int level = height_ - 1; level >= 0; --level) {
      while (levels[level].leadsBefore(prefix, key)) levels = levels[level].next->levels();
    }
    return const_iterator(levels[0].next);
  }

private:
  /// A link to the next node on one level. It carries what a search asks of that node, its key's summary, so that
  /// a search reads a node only to step onto it: in a large list, each node that a search reaches costs a cache miss.
  struct Level {
    Node* next = nullptr;
    /// The level-0 steps from the node that holds the link to `next`; the head counts as position 0.
    qsizetype width = 0;
    Prefix nextPrefix{};

    /// Whether the link leads to a node whose key is below `key`.
    bool leadsBefore(const Prefix& prefix, const K& key) const {
      if (!next) return false;
      return nextPrefix != prefix ? nextPrefix < prefix : next->entry().key < key;
    }
    /// Whether the link leads to the node of `key`.
    bool leadsTo(const Prefix& prefix, const K& key) const {
      return next && nextPrefix == prefix && next->entry().key == key;
    }
  };

  /// The links of a node, without its entry: a search reads nothing else, and the smaller the nodes the more of
  /// them stay in the caches. The entry lies apart, in memory of its own.
  struct Node {
    Entry* held;
    int top;

    static constexpr std::size_t levelsAt =
        (sizeof(Entry*) + sizeof(int) + alignof(Level) - 1) / alignof(Level) * alignof(Level);
    static constexpr std::size_t alignment = std::max({alignof(Node), alignof(Level), alignof(Entry)});

    /// A multiple of the alignment, so that nodes can follow each other in a block.
    static std::size_t bytes(int top) {
      return (levelsAt + sizeof(Level) * std::size_t(top + 1) + alignment - 1) / alignment * alignment;
    }
    static constexpr std::size_t entryBytes = (sizeof(Entry) + alignment - 1) / alignment * alignment;

    Level* levels() { return std::launder(reinterpret_cast<Level*>(reinterpret_cast<char*>(this) + levelsAt)); }
    const Level* levels() const { return const_cast<Node*>(this)->levels(); }
    Entry& entry() { return *held; }
    const Entry& entry() const { return *held; }

    static Node* make(NodePool& pool, const K& key, V&& value, int top) {
      void* entryMemory = pool.allocate(NodePool::entries, entryBytes);
      char* memory = nullptr;
      Entry* entry = nullptr;
      try {
        memory = static_cast<char*>(pool.allocate(top, bytes(top)));
        entry = new (entryMemory) Entry{key, std::move(value)};
      } catch (...) {
        if (memory) pool.free(top, memory);
        pool.free(NodePool::entries, entryMemory);
        throw;
      }
      Node* node = new (memory) Node{entry, top};
      for (int level = 0; level <= top; ++level) new (memory + levelsAt + sizeof(Level) * std::size_t(level)) Level{};
      return node;
    }
    static void destroy(NodePool& pool, Node* node) {
      const int top = node->top;
      node->held->~Entry();
      pool.free(NodePool::entries, node->held);
      node->~Node();
      pool.free(top, node);
    }
  };

  /// Memory for the nodes and the entries, carved out of blocks that grow with the list: a run of blocks for the
  /// nodes of each height, and one for the entries. Among everything else that the program allocates, each node that
  /// a search reaches would cost a miss of the address translation besides the cache miss; packed so, the nodes of
  /// the upper levels share few pages. The memory of a removed node is kept for the next one of its run.
  class NodePool {
  public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() { release(); }

    /// The run of the entries; the runs of the nodes are numbered by their top level.
    static constexpr int entries = maxLevels;

    /// `bytes` must be the same whenever a run is asked.
    void* allocate(int index, std::size_t bytes) {
      Run& run = runs_[index];
      if (void* reused = run.free) {
        run.free = *static_cast<void**>(reused);
        return reused;
      }
      if (std::size_t(run.end - run.next) < bytes) grow(run, bytes);
      return std::exchange(run.next, run.next + bytes);
    }
    void free(int index, void* memory) {
      *static_cast<void**>(memory) = runs_[index].free;
      runs_[index].free = memory;
    }
    void swap(NodePool& other) noexcept {
      blocks_.swap(other.blocks_);
      runs_.swap(other.runs_);
    }
    /// Gives all memory back; no node may be left.
    void release() {
      for (const auto& [memory, bytes] : blocks_) ::operator delete(memory, bytes, std::align_val_t(Node::alignment));
      blocks_.clear();
      runs_.fill({});
    }

  private:
    static constexpr std::size_t firstBlockBytes = 2 << 10;
    static constexpr std::size_t largestBlockBytes = 1 << 20;

    struct Run {
      char* next = nullptr;
      char* end = nullptr;
      std::size_t blockBytes = firstBlockBytes / 2;
      void* free = nullptr;
    };

    void grow(Run& run, std::size_t needed) {
      run.blockBytes = std::min(2 * run.blockBytes, largestBlockBytes);
      const std::size_t bytes = std::max(needed, run.blockBytes);
      blocks_.reserve(blocks_.size() + 1);
      run.next = static_cast<char*>(::operator new(bytes, std::align_val_t(Node::alignment)));
      run.end = run.next + bytes;
      blocks_.emplace_back(run.next, bytes);
    }

    std::vector<std::pair<char*, std::size_t>> blocks_;
    std::array<Run, maxLevels + 1> runs_{};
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
      while (levels[level].leadsBefore(prefix, key)) {
        position += levels[level].width;
        levels = levels[level].next->levels();
        prefetchDown(levels, level);
      }
      path.preceding[level] = levels;
      path.position[level] = position;
    }
    return path;
  }

  /// Asks for the links of a node from `level` down at once: a search that stopped on it reads them one after another
  /// unless it steps on, and in a large list each cache line of them is a miss of its own.
  static void prefetchDown(const Level* levels, int level) {
    constexpr std::uintptr_t line = 64;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(levels + level + 1);
    for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(levels) & ~(line - 1); at < end; at += line) {
      __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
  }

  /// Each level above 0 is reached with half the chance of the one below, up to the last.
  int drawLevel() {
    // xorshift64*: the levels need speed, not strength.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    const quint64 bits = random_ * 0x2545F4914F6CDD1DULL;
    return std::min(std::countr_zero(bits), maxLevels - 1);
  }

  NodePool pool_;
  std::array<Level, maxLevels> head_{};
  int height_ = 1;
  qsizetype length_ = 0;
  quint64 random_;
};

}  // namespace kelvaro
