#include "core/sync/pages_in_flight.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace kelvaro {
namespace {

struct Pages {
  std::size_t count = 0;
  std::size_t next = 0;
  std::exception_ptr failure;
};

/// Takes the next page whenever its own has ended, until none is left or one has failed.
QCoro::Task<> sender(std::shared_ptr<Pages> pages, const std::function<QCoro::Task<>(std::size_t)>* send) {
  while (!pages->failure && pages->next < pages->count) {
    const std::size_t page = pages->next++;
    try {
      co_await (*send)(page);
    } catch (...) {
      if (!pages->failure) pages->failure = std::current_exception();
    }
  }
}

}  // namespace

QCoro::Task<> sendPages(std::size_t count, std::size_t atOnce, std::function<QCoro::Task<>(std::size_t page)> send) {
  auto pages = std::make_shared<Pages>(Pages{.count = count});
  // Each sender starts at once and runs up to its first request before the next one is made.
  std::vector<QCoro::Task<>> senders;
  for (std::size_t i = 0; i < std::min(count, std::max<std::size_t>(atOnce, 1)); ++i) {
    senders.push_back(sender(pages, &send));
  }
  for (QCoro::Task<>& running : senders) co_await running;
  if (pages->failure) std::rethrow_exception(pages->failure);
}

}  // namespace kelvaro
