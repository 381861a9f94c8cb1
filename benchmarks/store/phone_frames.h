#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kelvaro::bench {

/// One phone put into an encrypted box: the frame appended for it.
struct PhoneFrame {
  QString key;
  QByteArray bytes;
  /// Where the encrypted value starts: after the length field and the key.
  int valueOffset = 0;

  /// The encrypted value: initialisation vector, then ciphertext.
  QByteArrayView value() const { return QByteArrayView(bytes).sliced(valueOffset, bytes.size() - valueOffset - 4); }
};

/// The frames that putting the generated phones into an encrypted box appends, one per phone, in the order of the
/// puts. Made once per run, so that every benchmark of a box file measures the same bytes.
struct PhoneFrames {
  std::vector<PhoneFrame> frames;
  /// The box's 32-byte key, and the checksum seed that it gives.
  QByteArray key;
  quint32 keyCrc = 0;

  qint64 totalBytes() const;
};

const PhoneFrames& phoneFrames();

}  // namespace kelvaro::bench
