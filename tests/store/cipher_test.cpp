/*
 * Checks the store's AES-256-CBC code, the cipher built on it and its CRC-32 against known
 * answers, independent calculations and, where installed, the openssl command. Small helpers turn
 * byte arrays into the pointers and fixed-size spans the crypto classes take, and a single-block
 * helper builds expected ciphertext without the CBC class. The CBC tests share a fixture that runs
 * each of them once per engine. Later tests cover the cipher's key check, its layout of IV
 * followed by padded blocks, and its refusal of malformed regions. A slow bit-by-bit CRC serves as
 * the reference at the end.
 */
#include <QProcess>
#include <QStandardPaths>

#include <gmock/gmock.h>

#include "store/crypto/aes_cbc_pkcs7.h"
#include "store/crypto/aes_engine.h"
#include "store/crypto/crc32.h"
#include "store/crypto/dovra_aes_cipher.h"
#include "store/dovra_error.h"
#include "support/bytes.h"

namespace kelvaro::test {
namespace {

using Engine = AesCbcPkcs7::Engine;

const quint8* bytes(const QByteArray& array) {
  return reinterpret_cast<const quint8*>(array.constData());
}

// The span has a fixed extent and checks nothing, so `key` must hold at least 32 bytes. It owns
// nothing either: the array has to outlive every use of the span.
std::span<const quint8, 32> keyOf(const QByteArray& key) {
  return std::span<const quint8, 32>(bytes(key), 32);
}

const QByteArray fipsKey = hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const QByteArray fipsPlain = hex("00112233445566778899aabbccddeeff");
const QByteArray fipsCipher = hex("8ea2b7ca516745bfeafc49904b496089");

const QByteArray spKey = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const QByteArray spIv = hex("000102030405060708090a0b0c0d0e0f");
const QByteArray spPlain =
    hex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710");
const QByteArray spCipher =
    hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6 9cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461 b2eb05e2c39be9fcda6c19078c6a9d1b");

// Runs the bare block cipher, with no IV, chaining or padding, so the CBC tests can work out
// expected blocks by hand. `block` must hold 16 bytes.
QByteArray encryptBlock(const QByteArray& key, const QByteArray& block) {
  QByteArray out(16, Qt::Uninitialized);
  AesEngine::encryptBlock(AesEngine::generateWorkingKey(keyOf(key), AesEngine::Direction::encrypt), bytes(block),
                          reinterpret_cast<quint8*>(out.data()));
  return out;
}

TEST(AesEngine, MatchesTheStandardsSingleBlockExample) {
  EXPECT_EQ(encryptBlock(fipsKey, fipsPlain), fipsCipher);
  QByteArray out(16, Qt::Uninitialized);
  AesEngine::decryptBlock(AesEngine::generateWorkingKey(keyOf(fipsKey), AesEngine::Direction::decrypt),
                          bytes(fipsCipher), reinterpret_cast<quint8*>(out.data()));
  EXPECT_EQ(out, fipsPlain);
}

/// The processor's instructions and the portable tables must give the same bytes.
class Cbc : public testing::TestWithParam<Engine> {
protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the processor variant is reported as
    // skipped rather than passed where it has nothing to exercise.
    if (GetParam() == Engine::best && !AesCbcPkcs7(keyOf(spKey)).isAccelerated()) {
      GTEST_SKIP() << "This processor has no AES instructions.";
    }
  }

  QByteArray encrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& plain) const {
    QByteArray out(AesCbcPkcs7::encryptedLength(plain.size()), Qt::Uninitialized);
    const qsizetype length = AesCbcPkcs7(keyOf(key), GetParam())
                                 .encrypt(bytes(iv), bytes(plain), plain.size(), reinterpret_cast<quint8*>(out.data()));
    // Nothing here trims the buffer, so the length promised by encryptedLength and the count
    // actually written must agree; otherwise uninitialized bytes would reach the comparisons.
    EXPECT_EQ(length, out.size());
    return out;
  }

  // The plain length is known only once the padding has been read, so the buffer is as large as
  // the ciphertext and is cut afterwards. A DovraError passes through to the caller, which
  // RefusesBadPadding relies on.
  QByteArray decrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& encrypted) const {
    QByteArray out(encrypted.size(), Qt::Uninitialized);
    const qsizetype length =
        AesCbcPkcs7(keyOf(key), GetParam())
            .decrypt(bytes(iv), bytes(encrypted), encrypted.size(), reinterpret_cast<quint8*>(out.data()));
    return out.first(length);
  }
};

TEST_P(Cbc, MatchesTheStandardsExamples) {
  // One block under a zero IV is the block cipher alone.
  EXPECT_EQ(encrypt(fipsKey, QByteArray(16, 0), fipsPlain).first(16), fipsCipher);

  const QByteArray encrypted = encrypt(spKey, spIv, spPlain);
  EXPECT_EQ(encrypted.first(64), spCipher);
  // The padding block, sixteen bytes of 16, chained from the last block of the example.
  QByteArray padding(16, 16);
  // Index 48 is where the fourth and last ciphertext block begins. Its first byte is 0xB2, so the
  // first padding byte becomes 0x10 ^ 0xB2 = 0xA2 before encryption.
  for (int i = 0; i < 16; ++i) padding[i] = char(padding[i] ^ spCipher[48 + i]);
  const QByteArray padded = spCipher + encryptBlock(spKey, padding);
  EXPECT_EQ(encrypted, padded);
  EXPECT_EQ(decrypt(spKey, spIv, padded), spPlain);
}

TEST_P(Cbc, PadsEveryLengthWithOneTo16Bytes) {
  QByteArray plain;
  for (int i = 0; i < 200; ++i) plain += char(i * 7);
  // The lengths sit on and beside multiples of 16, and around 128 bytes, where handling of whole
  // blocks and remainders changes.
  for (const qsizetype length : {0, 1, 15, 16, 17, 31, 32, 127, 128, 129, 200}) {
    const QByteArray encrypted = encrypt(spKey, spIv, plain.first(length));
    // A full block still gains a whole block of padding: 15 bytes give 16, 16 give 32, and empty
    // input gives 16.
    EXPECT_EQ(encrypted.size(), 16 * (length / 16 + 1));
    EXPECT_EQ(decrypt(spKey, spIv, encrypted), plain.first(length)) << length;
  }
}

// The four blocks claim a padding count of 0, of 17 (more than a block), of 3 with a middle byte
// that disagrees, and of 255. All must fail with the same message.
TEST_P(Cbc, RefusesBadPadding) {
  // Each is the last plain block; under a zero IV its ciphertext is the block cipher's.
  const QByteArray lastBlocks[] = {QByteArray(15, 'x') + '\0', QByteArray(15, 'x') + char(17),
                                   QByteArray(13, 'x') + hex("030203"), QByteArray(16, char(0xFF))};
  for (const QByteArray& last : lastBlocks) {
    try {
      decrypt(spKey, QByteArray(16, 0), encryptBlock(spKey, last));
      ADD_FAILURE() << testing::PrintToString(last);
    } catch (const DovraError& error) {
      EXPECT_EQ(error.message(), AesCbcPkcs7::badPadMessage);
    }
  }
}

TEST_P(Cbc, AgreesWithTheOpensslCommand) {
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  if (openssl.isEmpty()) GTEST_SKIP() << "openssl is not installed.";
  QByteArray plain;
  for (int i = 0; i < 1000; ++i) plain += char((i * 131) ^ (i >> 3));

  QProcess process;
  // With the key and IV passed as hex, openssl derives nothing from a password and writes no salt
  // header, so its output is the bare ciphertext and can be compared whole.
  process.start(openssl, {"enc", "-aes-256-cbc", "-K", spKey.toHex(), "-iv", spIv.toHex()});
  ASSERT_TRUE(process.waitForStarted());
  process.write(plain);
  // End of input is what lets openssl pad and write the final block; without it the process would
  // keep reading and the wait below would time out.
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished());
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QByteArray expected = process.readAllStandardOutput();

  EXPECT_EQ(encrypt(spKey, spIv, plain), expected);
  EXPECT_EQ(decrypt(spKey, spIv, expected), plain);
}

INSTANTIATE_TEST_SUITE_P(Engines, Cbc, testing::Values(Engine::portable, Engine::best),
                         [](const auto& info) { return info.param == Engine::portable ? "Portable" : "Processor"; });

TEST(DovraAesCipher, TakesOnlyKeysOf32Bytes) {
  for (const qsizetype length : {0, 31, 33}) {
    try {
      const DovraAesCipher cipher(QByteArray(length, 1));
      ADD_FAILURE() << length;
    } catch (const DovraError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("The encryption key has to be a 32 byte (256 bit) array."));
    }
  }
  // The CRC-32 of the SHA-256 digest of 32 zero bytes.
  EXPECT_EQ(DovraAesCipher(QByteArray(32, 0)).keyCrc(), 0xEED8E499u);
  // The checksum depends on the key alone, so the choice of engine must not change it.
  EXPECT_EQ(DovraAesCipher(fipsKey).keyCrc(), DovraAesCipher(fipsKey, Engine::portable).keyCrc());
}

TEST(DovraAesCipher, PutsAFreshIvBeforeEveryValue) {
  const DovraAesCipher cipher(fipsKey);
  for (const qsizetype length : {0, 1, 15, 16, 17, 32}) {
    const QByteArray plain(length, 'v');
    QByteArray first(DovraCipher::maxEncryptedLength(length), Qt::Uninitialized);
    // The two arrays share one buffer until the non-const data() calls below detach them, so the
    // encryptions do not overwrite each other.
    QByteArray second = first;
    first.resize(cipher.encrypt(plain, first.data()));
    second.resize(cipher.encrypt(plain, second.data()));
    // The IV takes 16 bytes and the padded value follows: a length of 17 gives 16 + 32 = 48.
    EXPECT_EQ(first.size(), 16 + 16 * (length / 16 + 1));
    EXPECT_NE(first.first(16), second.first(16));

    for (const QByteArray& encrypted : {first, second}) {
      QByteArray decrypted(encrypted.size(), Qt::Uninitialized);
      decrypted.resize(cipher.decrypt(encrypted, decrypted.data()));
      EXPECT_EQ(decrypted, plain);
    }
  }
}

// The smallest valid region is 32 bytes, an IV and one block. A length of 16 is a whole block but
// leaves no ciphertext after the IV; the others are not multiples of 16.
TEST(DovraAesCipher, RefusesRegionsThatNoValueEncryptsTo) {
  const DovraAesCipher cipher(fipsKey);
  for (const qsizetype length : {0, 15, 16, 31, 33, 47}) {
    // Exactly as large as said, so that the sanitizers catch any read beyond.
    const auto region = std::make_unique<char[]>(length + 1);
    const auto output = std::make_unique<char[]>(length + 1);
    try {
      cipher.decrypt(QByteArrayView(region.get(), length), output.get());
      ADD_FAILURE() << length;
    } catch (const DovraError& error) {
      EXPECT_EQ(error.message(), AesCbcPkcs7::badLengthMessage);
    }
  }
}

TEST(DovraAesCipher, MakesNewKeysOf32RandomBytes) {
  const QByteArray key = generateSecureKey();
  EXPECT_EQ(key.size(), 32);
  EXPECT_NE(key, generateSecureKey());
}

// Inverting on entry and on exit lets an earlier result serve as the seed: the first inversion
// undoes the last one of the previous call. Empty input therefore returns the seed unchanged.
quint32 bitwiseCrc(QByteArrayView bytes, quint32 seed) {
  quint32 crc = ~seed;
  for (const char byte : bytes) {
    // Without the cast, a negative char would be sign-extended and flip the upper 24 bits of the
    // checksum as well.
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
  }
  return ~crc;
}

TEST(Crc32, IsTheStandardChecksumAndContinuesFromASeed) {
  EXPECT_EQ(Crc32::compute("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32::compute(""), 0u);
  EXPECT_EQ(Crc32::compute("56789", Crc32::compute("1234")), 0xCBF43926u);

  // Both paths, across the lengths at which the folding and the tables take over from each other.
  QByteArray data;
  for (int i = 0; i < 300; ++i) data += char(i * 37 + 11);
  // Starting at offsets 0 to 3 varies the alignment of the data, and the inner loop includes the
  // empty range and the one reaching the last byte.
  for (qsizetype offset = 0; offset < 4; ++offset) {
    for (qsizetype length = 0; offset + length <= data.size(); ++length) {
      const QByteArrayView part = QByteArrayView(data).sliced(offset, length);
      const quint32 expected = bitwiseCrc(part, 0x1234567);
      ASSERT_EQ(Crc32::compute(part, 0x1234567), expected) << offset << " " << length;
      ASSERT_EQ(Crc32::computePortable(part, 0x1234567), expected) << offset << " " << length;
    }
  }
}

}  // namespace
}  // namespace kelvaro::test
