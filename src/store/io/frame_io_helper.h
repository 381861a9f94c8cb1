#pragma once

#include <QByteArrayView>
#include <vector>

#include "store/binary/frame.h"

namespace kelvaro {

class DovraCipher;
class TypeRegistry;

/// A run of bytes in a box file.
struct ByteRange {
  qint64 offset = 0;
  qint64 length = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

/// Reads the frames of a file image, from `from` on, into `frames`. Returns -1 when every byte was read as frames,
/// else the offset of the first one that fails the frame tests (too short, a bad length, a bad checksum). A frame
/// that passes them but cannot be decoded throws, with the frames before it read.
qint64 framesFromBytes(QByteArrayView bytes, std::vector<Frame>& frames, const TypeRegistry& registry,
                       const DovraCipher* cipher, qint64 from = 0);

/// What reading a whole box file found.
struct BoxFileScan {
  /// Where the good bytes end: a torn or damaged tail after it is to be cut.
  qint64 validLength = 0;
  /// Damaged runs with good frames after them, skipped.
  std::vector<ByteRange> damaged;
  /// The first frame is complete but no frame anywhere passes the tests: the file was written under another key,
  /// or under none.
  bool wrongKey = false;
};

/// Reads every good frame of a file image into `frames`, reading on after damage from the next offset where a good
/// frame starts. Throws, as `framesFromBytes`, for a good frame that cannot be decoded.
BoxFileScan scanBoxFile(QByteArrayView bytes, std::vector<Frame>& frames, const TypeRegistry& registry,
                        const DovraCipher* cipher);

}  // namespace kelvaro
