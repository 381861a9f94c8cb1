#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kelvaro {

/// The memory of the records that one box stores, carved out of a few large blocks straight from the system: taken
/// from the allocator one by one, every put of a large box would touch fresh memory a page at a time. A large block is
/// readied ahead, while the one before it fills, so that a run of puts does not wait for fresh memory either. Serves
/// blocks of one size, the first one asked for, and keeps the memory of a record that went for the next one while the
/// box is open. Records may outlive their box and go on any thread: the pool lives as long as its last record, and once
/// the box has let go of it, hands each block back to the system as soon as the last record in it goes.
class RecordPool {
public:
  RecordPool();
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool();

  /// Room for `bytes`, aligned to `alignment`, or null when the pool serves another size or has been let go of.
  /// Throws `std::bad_alloc` when the system has no more memory.
  void* allocate(std::size_t bytes, std::size_t alignment);
  /// Takes back what `allocate` gave; false, with nothing done, for memory that did not come from it.
  bool free(void* memory) noexcept;
  /// The box is done with the pool: it serves no more, and each block goes once its last record has.
  void letGo() noexcept;

private:
  struct Block {
    char* memory;
    std::size_t bytes;
    std::size_t live;
  };

  /// The next block in line: twice the last, up to a largest size.
  std::size_t nextBlockBytes() const;
  /// Carves the next one out of a new block, the one readied ahead if there is one.
  void* grow();
  /// Makes the next block on a thread of its own and touches it into being, which a large one takes long for: the
  /// records to come then find it ready. Nothing when it cannot start a thread.
  void readyAhead() noexcept;
  /// Waits for the block readied ahead, and returns it (null when the system had no more memory), or null without one.
  char* takeAhead() noexcept;

  std::mutex mutex_;
  std::size_t slotBytes_ = 0;
  /// In the order of their addresses.
  std::vector<Block> blocks_;
  /// Where the newest block's unused room begins and ends.
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t lastBlockBytes_ = 0;
  struct Ahead;
  std::unique_ptr<Ahead> ahead_;
  /// The memory of the records that went, each holding the next.
  void* free_ = nullptr;
  bool letGo_ = false;
};

/// Makes the records of a box in its pool: `std::allocate_shared<T>(RecordAllocator<T>(pool), ...)`. What the pool
/// does not serve comes from the allocator.
template <class T>
class RecordAllocator {
public:
  using value_type = T;

  explicit RecordAllocator(std::shared_ptr<RecordPool> pool) noexcept : pool_(std::move(pool)) {}
  template <class U>
  RecordAllocator(const RecordAllocator<U>& other) noexcept : pool_(other.pool_) {}

  T* allocate(std::size_t count) {
    if (count == 1) {
      if (void* memory = pool_->allocate(sizeof(T), alignof(T))) return static_cast<T*>(memory);
    }
    return std::allocator<T>().allocate(count);
  }
  void deallocate(T* memory, std::size_t count) noexcept {
    if (count == 1 && pool_->free(memory)) return;
    std::allocator<T>().deallocate(memory, count);
  }

  template <class U>
  friend bool operator==(const RecordAllocator& a, const RecordAllocator<U>& b) noexcept {
    return a.pool_ == b.pool_;
  }

private:
  template <class U>
  friend class RecordAllocator;

  std::shared_ptr<RecordPool> pool_;
};

}  // namespace kelvaro
