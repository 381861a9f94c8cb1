#include "store/crypto/crc32.h"

#include <QtEndian>
#include <array>

namespace kelvaro {
namespace {

constexpr int slices = 16;
using Tables = std::array<std::array<quint32, 256>, slices>;

// Table k gives the checksum contribution of a byte followed by k zero bytes, so that sixteen bytes are folded in
// with sixteen independent lookups instead of a chain of them.
constexpr Tables makeTables() {
  Tables tables{};
  for (quint32 i = 0; i < 256; ++i) {
    quint32 entry = i;
    for (int round = 0; round < 8; ++round) entry = (entry >> 1) ^ ((entry & 1) ? 0xEDB88320u : 0);
    tables[0][i] = entry;
  }
  for (int k = 1; k < slices; ++k) {
    for (quint32 i = 0; i < 256; ++i) {
      const quint32 previous = tables[k - 1][i];
      tables[k][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
    }
  }
  return tables;
}

constexpr Tables tables = makeTables();

}  // namespace

quint32 Crc32::compute(QByteArrayView bytes, quint32 seed) {
  const auto* data = reinterpret_cast<const uchar*>(bytes.data());
  qsizetype remaining = bytes.size();
  quint32 crc = ~seed;

  for (; remaining >= slices; remaining -= slices, data += slices) {
    const quint32 a = qFromLittleEndian<quint32>(data) ^ crc;
    const quint32 b = qFromLittleEndian<quint32>(data + 4);
    const quint32 c = qFromLittleEndian<quint32>(data + 8);
    const quint32 d = qFromLittleEndian<quint32>(data + 12);
    crc = tables[15][a & 0xFF] ^ tables[14][(a >> 8) & 0xFF] ^ tables[13][(a >> 16) & 0xFF] ^ tables[12][a >> 24] ^
          tables[11][b & 0xFF] ^ tables[10][(b >> 8) & 0xFF] ^ tables[9][(b >> 16) & 0xFF] ^ tables[8][b >> 24] ^
          tables[7][c & 0xFF] ^ tables[6][(c >> 8) & 0xFF] ^ tables[5][(c >> 16) & 0xFF] ^ tables[4][c >> 24] ^
          tables[3][d & 0xFF] ^ tables[2][(d >> 8) & 0xFF] ^ tables[1][(d >> 16) & 0xFF] ^ tables[0][d >> 24];
  }
  for (; remaining > 0; --remaining, ++data) crc = tables[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);

  return ~crc;
}

}  // namespace kelvaro
