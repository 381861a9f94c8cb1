#pragma once

#include <cstddef>
#include <functional>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// How many pages of one upload are out at once. Each request waits on the network for its answer and, on a loopback
/// connection, for the server's delayed acknowledgement of its head before its body goes: one page at a time, a large
/// shop's first upload waited out those times one after another.
inline constexpr std::size_t pagesInFlight = 4;

/// Runs `send` for the pages 0 to `count` - 1, starting them in that order with at most `atOnce` out at the same
/// time: the next page starts as soon as any of those out has ended, so the server may take those out together in
/// any order among them. A page that throws lets no further page start; its exception, the first to be thrown, is
/// thrown once the pages already out have ended.
QCoro::Task<> sendPages(std::size_t count, std::size_t atOnce, std::function<QCoro::Task<>(std::size_t page)> send);

}  // namespace kelvaro
