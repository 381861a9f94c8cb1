#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "platform/file_system.h"

namespace kelvaro {

/// Gathers bytes and appends them to a file in pieces of at least 64,000 bytes, and the rest on `flush`.
class BufferedFileWriter {
public:
  static constexpr qsizetype threshold = 64'000;

  explicit BufferedFileWriter(WritableFile& file) : file_(file) {}

  void write(QByteArrayView bytes) {
    pending_.append(bytes);
    if (pending_.size() >= threshold) flush();
  }

  /// Appends what was gathered; a failure leaves the file with any first part of it.
  void flush() {
    if (pending_.isEmpty()) return;
    file_.append(pending_);
    written_ += pending_.size();
    pending_.truncate(0);
  }

  /// Bytes appended to the file so far.
  qint64 written() const { return written_; }

private:
  WritableFile& file_;
  QByteArray pending_;
  qint64 written_ = 0;
};

}  // namespace kelvaro
