#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace kelvaro {

/// The CRC-32 of frame checksums: the reflected polynomial 0xEDB88320, as Ethernet and zip files use it.
class Crc32 {
public:
  /// The checksum of `bytes`, continued from `seed`: with the checksum of some earlier bytes as the seed, the result
  /// is the checksum of those bytes followed by these. With seed 0 it is the standard CRC-32.
  static quint32 compute(QByteArrayView bytes, quint32 seed = 0);
  /// The same, without the processor's carry-less multiplication that `compute` uses where it can.
  static quint32 computePortable(QByteArrayView bytes, quint32 seed = 0);
};

}  // namespace kelvaro
