#include "store/object/record_pool.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "platform/memory.h"

namespace kelvaro {
namespace {

/// Small enough that a box of a few records takes little; from `largePageBytes` on each block is backed by large
/// pages and readied ahead, and the largest keeps what a box holds ahead of its records to a small part of a large box.
constexpr std::size_t firstBlockBytes = 16 << 10;
constexpr std::size_t largestBlockBytes = 8 << 20;
constexpr std::size_t slotAlignment = alignof(std::max_align_t);
constexpr std::size_t pageBytes = 4096;

}  // namespace

struct RecordPool::Ahead {
  std::size_t bytes;
  char* memory = nullptr;
  std::thread worker;
};

RecordPool::RecordPool() = default;

RecordPool::~RecordPool() {
  if (char* ahead = takeAhead()) freePages(ahead, ahead_->bytes);
  for (const Block& block : blocks_) freePages(block.memory, block.bytes);
}

void* RecordPool::allocate(std::size_t bytes, std::size_t alignment) {
  const std::scoped_lock lock(mutex_);
  if (letGo_ || alignment > slotAlignment) return nullptr;
  const std::size_t slot = std::max((bytes + slotAlignment - 1) / slotAlignment * slotAlignment, sizeof(void*));
  if (slotBytes_ == 0) slotBytes_ = slot;
  if (slot != slotBytes_) return nullptr;
  void* memory = free_;
  if (memory) {
    free_ = *static_cast<void**>(memory);
  } else if (std::size_t(end_ - next_) >= slotBytes_) {
    memory = std::exchange(next_, next_ + slotBytes_);
    // Once a quarter of the block is used, the next one has the time of the rest to get ready.
    const char* quarter = end_ - lastBlockBytes_ / 4 * 3;
    if (memory < quarter && next_ >= quarter && nextBlockBytes() >= largePageBytes) readyAhead();
  } else {
    memory = grow();
  }
  const auto block = std::ranges::upper_bound(blocks_, static_cast<char*>(memory), std::less<>(), &Block::memory);
  ++std::prev(block)->live;
  return memory;
}

std::size_t RecordPool::nextBlockBytes() const {
  return std::max(slotBytes_,
                  std::min(lastBlockBytes_ == 0 ? firstBlockBytes : 2 * lastBlockBytes_, largestBlockBytes));
}

void* RecordPool::grow() {
  const std::size_t bytes = nextBlockBytes();
  blocks_.reserve(blocks_.size() + 1);
  char* memory = takeAhead();
  ahead_.reset();
  if (!memory) memory = static_cast<char*>(allocatePages(bytes));
  blocks_.insert(std::ranges::upper_bound(blocks_, memory, std::less<>(), &Block::memory), {memory, bytes, 0});
  lastBlockBytes_ = bytes;
  next_ = memory + slotBytes_;
  end_ = memory + bytes;
  return memory;
}

void RecordPool::readyAhead() noexcept {
  try {
    auto ahead = std::make_unique<Ahead>(nextBlockBytes());
    ahead->worker = std::thread([&made = *ahead] {
      try {
        auto* memory = static_cast<char*>(allocatePages(made.bytes));
        for (std::size_t at = 0; at < made.bytes; at += pageBytes) static_cast<volatile char*>(memory)[at] = 0;
        made.memory = memory;
      } catch (...) {
        // The block is made when it is needed, where the failure reaches the put.
      }
    });
    ahead_ = std::move(ahead);
  } catch (...) {
    // Without memory or a thread for it, the block is made when it is needed.
  }
}

char* RecordPool::takeAhead() noexcept {
  if (!ahead_) return nullptr;
  if (ahead_->worker.joinable()) ahead_->worker.join();
  return std::exchange(ahead_->memory, nullptr);
}

bool RecordPool::free(void* memory) noexcept {
  const std::scoped_lock lock(mutex_);
  auto* at = static_cast<char*>(memory);
  auto block = std::ranges::upper_bound(blocks_, at, std::less<>(), &Block::memory);
  if (block == blocks_.begin() || at >= std::prev(block)->memory + std::prev(block)->bytes) return false;
  --block;
  --block->live;
  if (letGo_ && block->live == 0) {
    freePages(block->memory, block->bytes);
    blocks_.erase(block);
    return true;
  }
  *static_cast<void**>(memory) = free_;
  free_ = memory;
  return true;
}

void RecordPool::letGo() noexcept {
  const std::scoped_lock lock(mutex_);
  letGo_ = true;
  if (char* ahead = takeAhead()) freePages(ahead, ahead_->bytes);
  ahead_.reset();
  // What went is no more room for others: the blocks that it leaves wholly unused go now, and the rest as they empty.
  free_ = nullptr;
  next_ = end_ = nullptr;
  std::erase_if(blocks_, [](const Block& block) {
    if (block.live > 0) return false;
    freePages(block.memory, block.bytes);
    return true;
  });
}

}  // namespace kelvaro
