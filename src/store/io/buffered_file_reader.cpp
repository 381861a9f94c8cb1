/*
 * Keeps a window of the file in a buffer: loading moves the unread bytes to the front and reads
 * into all the room behind them, and skipping within the window only moves an index.
 */
#include "store/io/buffered_file_reader.h"

#include <algorithm>
#include <cstring>

namespace kelvaro {

qsizetype BufferedFileReader::loadBytes(qsizetype n) {
  const qsizetype unread = available();
  if (unread >= n) return unread;
  if (buffer_.size() < std::max(n, bufferSize)) {
    QByteArray larger(std::max(n, bufferSize), Qt::Uninitialized);
    std::memcpy(larger.data(), buffer_.constData() + position_, size_t(unread));
    buffer_ = std::move(larger);
  } else {
    std::memmove(buffer_.data(), buffer_.constData() + position_, size_t(unread));
  }
  position_ = 0;
  const qsizetype read = file_.read(fileOffset_, buffer_.data() + unread, buffer_.size() - unread);
  valid_ = unread + read;
  fileOffset_ += read;
  return valid_;
}

void BufferedFileReader::skip(qint64 n) {
  if (n <= available()) {
    position_ += qsizetype(n);
    return;
  }
  // `fileOffset_` already lies past the buffered bytes: with 10 available, skipping 25 adds 15.
  fileOffset_ += n - available();
  position_ = valid_ = 0;
}

}  // namespace kelvaro
