#include "store/dovra.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "platform/memory.h"
#include "platform/parallel.h"
#include "store/adapters/built_in_adapters.h"
#include "store/backend/commit_journal.h"
#include "store/crypto/dovra_aes_cipher.h"

namespace kelvaro {

Dovra::Dovra() {
  registerBuiltInAdapters(*this);
}

Dovra::~Dovra() {
  try {
    close();
  } catch (...) {
    // Whatever did not reach the disk is what a crash would have lost; the next open repairs the files.
  }
  // The closed boxes go with the store, and all that they held besides their records, such as their indexes: handed
  // back at once, as the records were, or the blocks left among them would keep whole pages of the threads' heaps
  // counted as the program's until a store opened next came to use them.
  {
    const ReleasingMemory releasing;
    closed_.clear();
    boxes_.clear();
  }
  returnFreedMemory();
}

Dovra& Dovra::instance() {
  static Dovra root;
  return root;
}

void Dovra::init(const QString& folder, FileSystem& fileSystem) {
  if (journal_ && folder == folder_ && &fileSystem == fileSystem_) return;
  journal_ = std::make_shared<CommitJournal>(fileSystem, folder);
  folder_ = folder;
  fileSystem_ = &fileSystem;
}

std::shared_ptr<CommitJournal> Dovra::journalForOpen() const {
  if (!journal_) throw DovraError(u"You need to initialize Dovra or provide a path to store the box."_s);
  return journal_;
}

void Dovra::openBoxes(std::span<const BoxRequest> requests) {
  const std::shared_ptr<CommitJournal> journal = journalForOpen();
  struct Open {
    QString name;
    std::unique_ptr<BoxBase> box;  // null when open already, or asked for before
    std::exception_ptr error;
  };
  std::vector<Open> opens;
  for (const BoxRequest& request : requests) {
    const QString lower = lowerCased(request.name);
    const bool asked = boxes_.contains(lower) || std::ranges::find(opens, lower, &Open::name) != opens.end();
    opens.push_back({lower, asked ? nullptr : request.make(*this, lower, request.cipher), nullptr});
  }

  // Opening is file work alone: reading, checking, decrypting and decoding, each box on its own.
  std::atomic<size_t> next = 0;
  const auto work = [&] {
    for (size_t i; (i = next++) < opens.size();) {
      if (!opens[i].box) continue;
      try {
        opens[i].box->load(*fileSystem_, folder_, journal);
      } catch (...) {
        opens[i].error = std::current_exception();
        opens[i].box.reset();
      }
    }
  };
  {
    const ParallelAllocation allocating;
    std::vector<std::jthread> workers;
    const size_t count = std::min<size_t>(opens.size(), std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 1; i < count; ++i) workers.emplace_back(work);
    work();
  }
  // What the files were read into is free again, held by the workers' own heaps until handed back.
  returnFreedMemory();

  std::exception_ptr first;
  for (size_t i = 0; i < opens.size(); ++i) {
    Open& open = opens[i];
    if (open.box) registerBox(std::move(open.box));
    if (!first) first = open.error;
  }
  for (size_t i = 0; i < opens.size() && !first; ++i) {
    const BoxBase* opened = boxWithoutCheck(opens[i].name);
    if (!opened) {
      // Asked for twice, and the first open failed: the error was taken already.
      continue;
    }
    if (opened->valueType() != requests[i].type) {
      try {
        throwWrongType(opens[i].name, *opened);
      } catch (...) {
        first = std::current_exception();
      }
    }
  }
  if (first) std::rethrow_exception(first);
}

BoxBase& Dovra::registerBox(std::unique_ptr<BoxBase> box) {
  const QString name = box->name();
  return *(boxes_[name] = std::move(box));
}

void Dovra::forget(BoxBase& box) {
  const auto found = boxes_.find(box.name());
  if (found == boxes_.end() || found->second.get() != &box) return;
  closed_.push_back(std::move(found->second));
  boxes_.erase(found);
}

bool Dovra::isBoxOpen(const QString& name) const {
  return boxes_.contains(lowerCased(name));
}

BoxBase* Dovra::boxWithoutCheck(const QString& name) const {
  const auto found = boxes_.find(lowerCased(name));
  return found == boxes_.end() ? nullptr : found->second.get();
}

std::vector<BoxBase*> Dovra::openBoxes() const {
  std::vector<BoxBase*> open;
  open.reserve(boxes_.size());
  for (const auto& [_, box] : boxes_) open.push_back(box.get());
  return open;
}

void Dovra::throwWrongType(const QString& name, const BoxBase& box) {
  throw DovraError(u"The box \"%1\" is already open and of type Box<%2>."_s.arg(name, box.valueTypeName()));
}

void Dovra::flush() {
  commits_.awaitSaving();
  std::exception_ptr first;
  for (BoxBase* box : openBoxes()) {
    try {
      box->flush();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Dovra::close() {
  if (isCommitting()) throw DovraError(u"The store cannot be closed inside a commit."_s);
  commits_.awaitSaving();
  // A closed store holds nothing more.
  commits_.awaitFreeing();
  std::exception_ptr first;
  const std::vector<BoxBase*> boxes = openBoxes();
  for (BoxBase* box : boxes) {
    try {
      box->closeKeepingRecords();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  // Letting go of the records is most of closing, and each box holds its own: the boxes do it at the same time.
  {
    const ReleasingMemory releasing;
    forEachInParallel(boxes.size(), [&](size_t i) { boxes[i]->releaseRecords(); });
  }
  // The records of the closed boxes are gone: a store opened next does not add its own to theirs.
  if (!boxes.empty()) returnFreedMemory();
  if (first) std::rethrow_exception(first);
}

QByteArray Dovra::generateSecureKey() {
  return kelvaro::generateSecureKey();
}

}  // namespace kelvaro
