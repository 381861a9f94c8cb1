#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "platform/file_system.h"

namespace kelvaro {

/// Reads a file front to back through a buffer, so that many small reads cost few system calls.
class BufferedFileReader {
public:
  static constexpr qsizetype bufferSize = 64'000;

  explicit BufferedFileReader(ReadableFile& file, qint64 offset = 0) : file_(file), fileOffset_(offset) {}

  /// Where the next unread byte lies in the file.
  qint64 offset() const { return fileOffset_ - available(); }
  qsizetype available() const { return valid_ - position_; }

  /// Makes at least `n` unread bytes available, growing the buffer only for a longer `n`, and returns how many are:
  /// fewer only at the end of the file.
  qsizetype loadBytes(qsizetype n);
  /// The next `n` bytes, which must be available; valid until the next load.
  QByteArrayView peek(qsizetype n) const { return QByteArrayView(buffer_).sliced(position_, n); }
  /// Moves on by `n` bytes, reading nothing for those beyond the buffer.
  void skip(qint64 n);

private:
  ReadableFile& file_;
  QByteArray buffer_;
  qsizetype valid_ = 0;
  qsizetype position_ = 0;
  /// The offset just after the buffered bytes.
  qint64 fileOffset_;
};

}  // namespace kelvaro
