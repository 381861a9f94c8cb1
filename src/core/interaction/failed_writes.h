#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

#include "core/interaction/user_prompts.h"
#include "core/result.h"
#include "l10n/app_trans.h"

namespace kelvaro {

/// Tells the user of a failure that a write of theirs threw: a broken disk, or a bug.
inline void tellFailedWrite(UserPrompts& prompts, const std::exception& failure) {
  prompts.error("Error"_tr, QString::fromUtf8(failure.what()));
}

/// Runs `write`, the part of a user's action that writes, where that action began. What it throws is told as the
/// error toast, and false returned: a write that throws has changed nothing, so the action stops with nothing
/// half-written. True when `write` ran through; a refusal that it returns or tells itself stays its own.
template <std::invocable Write>
bool tellingFailure(UserPrompts& prompts, Write&& write) {
  try {
    std::invoke(std::forward<Write>(write));
    return true;
  } catch (const std::exception& failure) {
    tellFailedWrite(prompts, failure);
    return false;
  }
}

namespace detail {

template <class T>
QCoro::Task<bool> awaitTellingFailure(UserPrompts* prompts, QCoro::Task<T> write) {
  try {
    co_await std::move(write);
    co_return true;
  } catch (const std::exception& failure) {
    tellFailedWrite(*prompts, failure);
    co_return false;
  }
}

}  // namespace detail

/// As above for an action that waits, given as its task, which is awaited: a task keeps what it throws until then, so
/// one left unawaited would drop a failure without a word. `prompts` must outlive the wait.
template <class T>
QCoro::Task<bool> tellingFailure(UserPrompts& prompts, QCoro::Task<T> write) {
  return detail::awaitTellingFailure(&prompts, std::move(write));
}

/// Runs `write`, which returns a `Result`, for an action that already tells its refusals as error toasts: what it
/// throws comes back as a refusal with the failure's text, so that the action tells it the same way.
template <std::invocable Write>
std::invoke_result_t<Write> refusingFailure(Write&& write) {
  try {
    return std::invoke(std::forward<Write>(write));
  } catch (const std::exception& failure) {
    return refuse("Error"_tr, QString::fromUtf8(failure.what()));
  }
}

}  // namespace kelvaro
