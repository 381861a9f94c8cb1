#pragma once

#include <QString>
#include <stdexcept>

namespace kelvaro {

/// The store was misused, or met bytes that it cannot read.
class DovraError : public std::runtime_error {
public:
  explicit DovraError(const QString& message)
      : std::runtime_error("DovraError: " + message.toStdString()), message_(message) {}

  const QString& message() const { return message_; }

private:
  QString message_;
};

}  // namespace kelvaro
