/*
 * Implements AES-256 on four 32-bit column words, with tables worked out at compile time from the
 * field arithmetic. The S-box comes first, then its inverse, then the round tables that join
 * substitution and column mixing. At run time a key is expanded once into 60 words for one
 * direction, and the block functions walk through those words four at a time. Nothing is mutable
 * between calls. The key schedule, the tables and the byte order in `word` depend on each other
 * and have to change together.
 */
#include "store/crypto/aes_engine.h"

#include <QtEndian>
#include <bit>

namespace kelvaro {
namespace {

using Table = std::array<quint32, 256>;
using ByteTable = std::array<quint8, 256>;

// Multiplies by x in GF(2^8): when the top bit is shifted out, 0x1B reduces the result back to a
// byte. So 0x57 gives 0xAE, and 0xAE gives 0x5C ^ 0x1B = 0x47.
constexpr quint8 times2(quint32 x) {
  return quint8(((x << 1) ^ ((x & 0x80) ? 0x1B : 0)) & 0xFF);
}

// Adds up doublings of `a` for the set bits of `b`, where addition is XOR. For b = 13 (binary
// 1101) the product is a ^ 4a ^ 8a.
constexpr quint8 multiply(quint8 a, quint8 b) {
  quint8 product = 0;
  for (; b != 0; b >>= 1, a = times2(a)) {
    if (b & 1) product ^= a;
  }
  return product;
}

// Walks the multiplicative group of GF(2^8) with the generator 3 and its inverse together, so that each element
// meets its inverse without a search; then applies the affine map.
constexpr ByteTable makeSbox() {
  ByteTable sbox{};
  quint32 p = 1;
  quint32 q = 1;
  do {
    // Multiplies `p` by 3, as 2p ^ p; the lines for `q` divide by 3, so p · q stays 1. The first
    // pass gives p = 3 and q = 0xF6.
    p = (p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0)) & 0xFF;
    q ^= q << 1;
    q ^= q << 2;
    q ^= q << 4;
    q &= 0xFF;
    if (q & 0x80) q ^= 0x09;
    const auto inverse = quint8(q);
    sbox[p] = quint8(inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^ std::rotl(inverse, 3) ^
                     std::rotl(inverse, 4) ^ 0x63);
  } while (p != 1);
  // Zero has no inverse and the walk never reaches it, so its entry is the affine constant alone.
  sbox[0] = 0x63;
  return sbox;
}

constexpr ByteTable sbox = makeSbox();

// The S-box maps each byte to a different one, so this loop fills all 256 entries.
constexpr ByteTable inverseSbox = [] {
  ByteTable inverse{};
  for (int i = 0; i < 256; ++i) inverse[sbox[i]] = quint8(i);
  return inverse;
}();

// Puts `b0` in the top byte, matching the big-endian loads: byte 0 of a word is row 0 of its
// column.
constexpr quint32 word(quint8 b0, quint8 b1, quint8 b2, quint8 b3) {
  return (quint32(b0) << 24) | (quint32(b1) << 16) | (quint32(b2) << 8) | b3;
}

// Table r holds, for a byte in row r of a column, that byte substituted and multiplied into the column by
// MixColumns (or their inverses): one round of a column is four lookups and four XORs.
struct Tables {
  std::array<Table, 4> forward{};
  std::array<Table, 4> inverse{};
};

constexpr Tables makeTables() {
  Tables tables;
  for (int i = 0; i < 256; ++i) {
    const quint8 s = sbox[i];
    const quint8 v = inverseSbox[i];
    // The column is (2s, s, s, 3s), with 3s as 2s ^ s. For i = 0, s is 0x63 and the entry is
    // 0xC66363A5.
    tables.forward[0][i] = word(times2(s), s, s, quint8(times2(s) ^ s));
    tables.inverse[0][i] = word(multiply(v, 14), multiply(v, 9), multiply(v, 13), multiply(v, 11));
    for (int row = 1; row < 4; ++row) {
      // The matrix columns are rotations of one another, so each further row is row 0 turned by
      // whole bytes: 0xC66363A5 becomes 0xA5C66363 for row 1.
      tables.forward[row][i] = std::rotr(tables.forward[0][i], 8 * row);
      tables.inverse[row][i] = std::rotr(tables.inverse[0][i], 8 * row);
    }
  }
  return tables;
}

constexpr Tables tables = makeTables();
constexpr const Table& te0 = tables.forward[0];
constexpr const Table& te1 = tables.forward[1];
constexpr const Table& te2 = tables.forward[2];
constexpr const Table& te3 = tables.forward[3];
constexpr const Table& td0 = tables.inverse[0];
constexpr const Table& td1 = tables.inverse[1];
constexpr const Table& td2 = tables.inverse[2];
constexpr const Table& td3 = tables.inverse[3];

constexpr quint32 byte0(quint32 w) {
  return w >> 24;
}
constexpr quint32 byte1(quint32 w) {
  return (w >> 16) & 0xFF;
}
constexpr quint32 byte2(quint32 w) {
  return (w >> 8) & 0xFF;
}
constexpr quint32 byte3(quint32 w) {
  return w & 0xFF;
}

constexpr quint32 subWord(quint32 w) {
  return word(sbox[byte0(w)], sbox[byte1(w)], sbox[byte2(w)], sbox[byte3(w)]);
}

// The `td` tables apply the inverse S-box before they multiply. Passing each byte through `sbox`
// first cancels that and leaves only InvMixColumns.
constexpr quint32 inverseMixColumn(quint32 w) {
  return td0[sbox[byte0(w)]] ^ td1[sbox[byte1(w)]] ^ td2[sbox[byte2(w)]] ^ td3[sbox[byte3(w)]];
}

}  // namespace

// The first eight words are the key itself; each later one is the word eight places back XORed
// with the word before it, which is transformed at every fourth step.
AesEngine::WorkingKey AesEngine::generateWorkingKey(std::span<const quint8, 32> key, Direction direction) {
  constexpr int keyWords = 8;
  WorkingKey w{};
  for (int i = 0; i < keyWords; ++i) w[i] = qFromBigEndian<quint32>(key.data() + 4 * i);
  quint32 roundConstant = 1;
  for (int i = keyWords; i < int(w.size()); ++i) {
    quint32 temp = w[i - 1];
    if (i % keyWords == 0) {
      // Reached at i = 8, 16, ... 56, so the constant takes the values 1, 2, 4 up to 0x40, placed
      // in the top byte.
      temp = subWord(std::rotl(temp, 8)) ^ (roundConstant << 24);
      roundConstant = times2(roundConstant);
    } else if (i % keyWords == 4) {
      // This extra substitution halfway through each group of eight belongs to the 256-bit key
      // schedule.
      temp = subWord(temp);
    }
    w[i] = w[i - keyWords] ^ temp;
  }
  if (direction == Direction::encrypt) return w;

  // The equivalent inverse cipher runs the round keys backwards, with InvMixColumns applied to all but the outer two.
  WorkingKey inverse{};
  for (int round = 0; round <= rounds; ++round) {
    for (int column = 0; column < 4; ++column) {
      // Rounds are reversed but the columns within a round keep their order: round 0 takes words
      // 56 to 59.
      const quint32 k = w[4 * (rounds - round) + column];
      inverse[4 * round + column] = (round == 0 || round == rounds) ? k : inverseMixColumn(k);
    }
  }
  return inverse;
}

// All four input words are read before output is written, which is what allows both to be the same
// block.
void AesEngine::encryptBlock(const WorkingKey& key, const quint8* input, quint8* output) {
  const quint32* k = key.data();
  quint32 s0 = qFromBigEndian<quint32>(input) ^ k[0];
  quint32 s1 = qFromBigEndian<quint32>(input + 4) ^ k[1];
  quint32 s2 = qFromBigEndian<quint32>(input + 8) ^ k[2];
  quint32 s3 = qFromBigEndian<quint32>(input + 12) ^ k[3];
  // Thirteen table rounds; the fourteenth follows the loop.
  for (int round = 1; round < rounds; ++round) {
    k += 4;
    // Taking each row's byte from the next column along performs ShiftRows. Each new word needs
    // all four old ones, so the results wait in `t0` to `t3` until the round is complete.
    const quint32 t0 = te0[byte0(s0)] ^ te1[byte1(s1)] ^ te2[byte2(s2)] ^ te3[byte3(s3)] ^ k[0];
    const quint32 t1 = te0[byte0(s1)] ^ te1[byte1(s2)] ^ te2[byte2(s3)] ^ te3[byte3(s0)] ^ k[1];
    const quint32 t2 = te0[byte0(s2)] ^ te1[byte1(s3)] ^ te2[byte2(s0)] ^ te3[byte3(s1)] ^ k[2];
    const quint32 t3 = te0[byte0(s3)] ^ te1[byte1(s0)] ^ te2[byte2(s1)] ^ te3[byte3(s2)] ^ k[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  k += 4;
  // The last round has no MixColumns, so it uses the plain S-box instead of the tables.
  qToBigEndian(word(sbox[byte0(s0)], sbox[byte1(s1)], sbox[byte2(s2)], sbox[byte3(s3)]) ^ k[0], output);
  qToBigEndian(word(sbox[byte0(s1)], sbox[byte1(s2)], sbox[byte2(s3)], sbox[byte3(s0)]) ^ k[1], output + 4);
  qToBigEndian(word(sbox[byte0(s2)], sbox[byte1(s3)], sbox[byte2(s0)], sbox[byte3(s1)]) ^ k[2], output + 8);
  qToBigEndian(word(sbox[byte0(s3)], sbox[byte1(s0)], sbox[byte2(s1)], sbox[byte3(s2)]) ^ k[3], output + 12);
}

// Needs the key made for `Direction::decrypt`; a key for the other direction has the same type and
// raises no error, but gives wrong bytes.
void AesEngine::decryptBlock(const WorkingKey& key, const quint8* input, quint8* output) {
  const quint32* k = key.data();
  quint32 s0 = qFromBigEndian<quint32>(input) ^ k[0];
  quint32 s1 = qFromBigEndian<quint32>(input + 4) ^ k[1];
  quint32 s2 = qFromBigEndian<quint32>(input + 8) ^ k[2];
  quint32 s3 = qFromBigEndian<quint32>(input + 12) ^ k[3];
  for (int round = 1; round < rounds; ++round) {
    k += 4;
    // The columns step backwards here (s0, s3, s2, s1), undoing the shift made in `encryptBlock`.
    const quint32 t0 = td0[byte0(s0)] ^ td1[byte1(s3)] ^ td2[byte2(s2)] ^ td3[byte3(s1)] ^ k[0];
    const quint32 t1 = td0[byte0(s1)] ^ td1[byte1(s0)] ^ td2[byte2(s3)] ^ td3[byte3(s2)] ^ k[1];
    const quint32 t2 = td0[byte0(s2)] ^ td1[byte1(s1)] ^ td2[byte2(s0)] ^ td3[byte3(s3)] ^ k[2];
    const quint32 t3 = td0[byte0(s3)] ^ td1[byte1(s2)] ^ td2[byte2(s1)] ^ td3[byte3(s0)] ^ k[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  k += 4;
  const ByteTable& inv = inverseSbox;
  qToBigEndian(word(inv[byte0(s0)], inv[byte1(s3)], inv[byte2(s2)], inv[byte3(s1)]) ^ k[0], output);
  qToBigEndian(word(inv[byte0(s1)], inv[byte1(s0)], inv[byte2(s3)], inv[byte3(s2)]) ^ k[1], output + 4);
  qToBigEndian(word(inv[byte0(s2)], inv[byte1(s1)], inv[byte2(s0)], inv[byte3(s3)]) ^ k[2], output + 8);
  qToBigEndian(word(inv[byte0(s3)], inv[byte1(s2)], inv[byte2(s1)], inv[byte3(s0)]) ^ k[3], output + 12);
}

}  // namespace kelvaro
