#pragma once

#include <exception>
#include <optional>
#include <type_traits>

#include <QCoro/QCoroTask>

namespace kelvaro::test {

namespace detail {

template <class T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T>* value, std::exception_ptr* failure) {
  try {
    value->emplace(co_await std::move(task));
  } catch (...) {
    *failure = std::current_exception();
  }
}

inline QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr* failure) {
  try {
    co_await std::move(task);
  } catch (...) {
    *failure = std::current_exception();
  }
}

}  // namespace detail

/// Runs the event loop until `task` is over and gives its value or throws what it threw. (`QCoro::waitFor` would
/// wait for ever on a task that throws.)
template <class T>
T finish(QCoro::Task<T> task) {
  std::exception_ptr failure;
  if constexpr (std::is_void_v<T>) {
    QCoro::waitFor(detail::capture(std::move(task), &failure));
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<T> value;
    QCoro::waitFor(detail::capture(std::move(task), &value, &failure));
    if (failure) std::rethrow_exception(failure);
    return *std::move(value);
  }
}

}  // namespace kelvaro::test
