#include "store/crypto/crc32.h"

#include <QtEndian>
#include <array>

#if defined(__x86_64__) || defined(_M_X64)
#include <cpuid.h>
#include <immintrin.h>
#define KELVARO_CARRY_LESS_MULTIPLY 1
#endif

namespace kelvaro {
namespace {

constexpr quint32 polynomial = 0xEDB88320;
constexpr int slices = 16;
using Tables = std::array<std::array<quint32, 256>, slices>;

// Table k gives the checksum contribution of a byte followed by k zero bytes, so that sixteen bytes are folded in
// with sixteen independent lookups instead of a chain of them.
constexpr Tables makeTables() {
  Tables tables{};
  for (quint32 i = 0; i < 256; ++i) {
    quint32 entry = i;
    for (int round = 0; round < 8; ++round) entry = (entry >> 1) ^ ((entry & 1) ? polynomial : 0);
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

/// Runs the bytes through the register, which holds the running state (not yet inverted).
quint32 update(quint32 crc, const uchar* data, qsizetype remaining) {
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
  return crc;
}

#if KELVARO_CARRY_LESS_MULTIPLY

// Folding: a 16-byte block B followed by n more bits has the same checksum as B·x^n mod P in its place. With the
// block's high and low halves H and L, B·x^n = H·x^(n+64) + L·x^n, and each product is one carry-less
// multiplication by a constant remainder. In the reflected bit order a product comes out one degree high, hence the
// exponents one below.

/// x^n mod P in the normal bit order (bit k is the coefficient of x^k), of the unreflected polynomial.
constexpr quint64 powerModP(int n) {
  quint64 r = 1;
  for (int i = 0; i < n; ++i) {
    r <<= 1;
    if (r >> 32) r ^= 0x104C11DB7;
  }
  return r;
}

/// A remainder of degree below 32 as the high half of a reflected 64-bit lane.
constexpr quint64 reflected(quint64 r) {
  quint64 lane = 0;
  for (int k = 0; k < 32; ++k) lane |= ((r >> k) & 1) << (63 - k);
  return lane;
}

/// The two constants that move a block forward by `bits`: for the low lane (H) and the high lane (L).
constexpr std::array<quint64, 2> foldConstants(int bits) {
  return {reflected(powerModP(bits + 63)), reflected(powerModP(bits - 1))};
}

constexpr auto byFour = foldConstants(512);
constexpr auto byOne = foldConstants(128);

#define KELVARO_TARGET_CLMUL __attribute__((target("pclmul,sse2")))

bool hasCarryLessMultiply() {
  static const bool available = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0 && (edx & bit_SSE2) != 0;
  }();
  return available;
}

KELVARO_TARGET_CLMUL inline __m128i load(const uchar* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

KELVARO_TARGET_CLMUL inline __m128i fold(__m128i block, __m128i constants) {
  return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00), _mm_clmulepi64_si128(block, constants, 0x11));
}

/// Folds all whole blocks of at least 64 bytes into one and hands that block and the rest to the tables.
KELVARO_TARGET_CLMUL quint32 updateFolding(quint32 crc, const uchar* data, qsizetype remaining) {
  const __m128i four = _mm_set_epi64x(qint64(byFour[1]), qint64(byFour[0]));
  const __m128i one = _mm_set_epi64x(qint64(byOne[1]), qint64(byOne[0]));

  // The register joins the message as its first four bytes.
  __m128i x0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(int(crc)));
  __m128i x1 = load(data + 16);
  __m128i x2 = load(data + 32);
  __m128i x3 = load(data + 48);
  data += 64;
  remaining -= 64;
  for (; remaining >= 64; data += 64, remaining -= 64) {
    x0 = _mm_xor_si128(fold(x0, four), load(data));
    x1 = _mm_xor_si128(fold(x1, four), load(data + 16));
    x2 = _mm_xor_si128(fold(x2, four), load(data + 32));
    x3 = _mm_xor_si128(fold(x3, four), load(data + 48));
  }
  __m128i x = _mm_xor_si128(fold(x0, one), x1);
  x = _mm_xor_si128(fold(x, one), x2);
  x = _mm_xor_si128(fold(x, one), x3);
  for (; remaining >= 16; data += 16, remaining -= 16) x = _mm_xor_si128(fold(x, one), load(data));

  alignas(16) uchar last[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
  return update(update(0, last, 16), data, remaining);
}

#endif

}  // namespace

quint32 Crc32::compute(QByteArrayView bytes, quint32 seed) {
#if KELVARO_CARRY_LESS_MULTIPLY
  if (bytes.size() >= 64 && hasCarryLessMultiply()) {
    return ~updateFolding(~seed, reinterpret_cast<const uchar*>(bytes.data()), bytes.size());
  }
#endif
  return computePortable(bytes, seed);
}

quint32 Crc32::computePortable(QByteArrayView bytes, quint32 seed) {
  return ~update(~seed, reinterpret_cast<const uchar*>(bytes.data()), bytes.size());
}

}  // namespace kelvaro
