#pragma once

#include <QObject>
#include <QThreadPool>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelvaro {

/// `co_await offUiThread(work)` runs `work` on the shared thread pool and resumes the awaiting coroutine on its own
/// thread, through that thread's event loop, with the value `work` returned or the exception it threw. `work` must be
/// pure: it may touch nothing that the UI thread uses meanwhile.
template <class Work>
class [[nodiscard]] OffUiThread {
public:
  using Value = std::invoke_result_t<Work&>;
  static_assert(!std::is_void_v<Value> && !std::is_reference_v<Value>, "the work returns a value");

  explicit OffUiThread(Work work) : work_(std::move(work)) {}
  OffUiThread(const OffUiThread&) = delete;
  OffUiThread& operator=(const OffUiThread&) = delete;

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> awaiting) {
    // A receiver on the awaiting thread, so that the resumption is queued there.
    auto* home = new QObject;
    QThreadPool::globalInstance()->start([this, awaiting, home] {
      try {
        value_.emplace(work_());
      } catch (...) {
        error_ = std::current_exception();
      }
      QMetaObject::invokeMethod(
          home,
          [awaiting, home] {
            home->deleteLater();
            awaiting.resume();
          },
          Qt::QueuedConnection);
    });
  }

  Value await_resume() {
    if (error_) std::rethrow_exception(error_);
    return std::move(*value_);
  }

private:
  Work work_;
  std::optional<Value> value_;
  std::exception_ptr error_;
};

template <class Work>
OffUiThread<std::decay_t<Work>> offUiThread(Work&& work) {
  return OffUiThread<std::decay_t<Work>>(std::forward<Work>(work));
}

}  // namespace kelvaro
