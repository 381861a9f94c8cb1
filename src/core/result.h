#pragma once

#include <QString>
#include <expected>
#include <utility>

namespace kelvaro {

/// Why an operation wrote nothing, in words that the user can act on, already translated.
/// A broken disk or a bug is not a refusal but an exception.
struct Refusal {
  QString message;
  /// The heading of the toast, where the operation has one of its own.
  QString title;

  bool operator==(const Refusal&) const = default;
};

template <class T = void>
using Result = std::expected<T, Refusal>;

inline std::unexpected<Refusal> refuse(QString message) {
  return std::unexpected(Refusal{.message = std::move(message)});
}

inline std::unexpected<Refusal> refuse(QString title, QString message) {
  return std::unexpected(Refusal{.message = std::move(message), .title = std::move(title)});
}

}  // namespace kelvaro
