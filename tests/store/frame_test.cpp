/*
 * Pins down the binary format of a frame, the unit in which an entry or a deletion is written, and
 * how reader and writer behave when one is bad. A frame is a 4-byte length, the key, the value
 * (absent in a deletion) and a 4-byte checksum. Tests write frames with the writer, or build them
 * by hand with `sealed` to get contents that the writer would refuse, and then read them back. Two
 * outcomes are kept apart: bytes that fail the length or checksum test give no frame, while a
 * frame that passes them but cannot be decoded throws. With a cipher, only the value is encrypted.
 */
#include <QtEndian>

#include <gmock/gmock.h>

#include "codec_fixture.h"
#include "store/crypto/crc32.h"
#include "store/crypto/dovra_aes_cipher.h"
#include "store/dovra_error.h"
#include "store/object/dovra_object.h"

namespace kelvaro::test {
namespace {

using namespace Qt::StringLiterals;
using Frames = CodecTest;

/// A frame of the given key and value bytes with a good length and checksum, whatever those bytes hold.
QByteArray sealed(const QByteArray& body, quint32 seed = 0) {
  // The length counts the whole frame: its own 4 bytes, the body and the 4 of the checksum, so an
  // empty body gives 8. The checksum covers the length as well as the body, so the length must be
  // in place before it is computed.
  QByteArray frame(4, Qt::Uninitialized);
  qToLittleEndian(quint32(body.size() + 8), frame.data());
  frame += body;
  const quint32 checksum = Crc32::compute(frame, seed);
  frame.resize(frame.size() + 4);
  qToLittleEndian(checksum, frame.data() + frame.size() - 4);
  return frame;
}

TEST_F(Frames, AreLaidOutByteForByte) {
  // In the first case the length 0x14 is 20: 4 for the length, 3 for the key (type, size, letter),
  // 1 for the value type, 8 for the number as a double, 4 for the checksum. A null value still has
  // its type byte, 12 bytes in all, which sets it apart from the 11-byte deletion of the same key.
  const std::pair<Frame, const char*> cases[] = {
      {Frame::put("a", 1), "14000000 0101 61 01 000000000000F03F 6E1D020F"},
      {Frame::deletion("a"), "0B000000 0101 61 3C8107BD"},
      {Frame::put(5, "hi"), "14000000 00 05000000 04 02000000 6869 4528378F"},
      {Frame::put("a", Value()), "0C000000 0101 61 00 929D15F7"},
      {Frame::deletion(4'294'967'295), "0D000000 00 FFFFFFFF 1AD3FDC9"},
  };
  for (const auto& [frame, expected] : cases) {
    const QByteArray bytes = frameBytes(frame);
    EXPECT_EQ(bytes, hex(expected)) << describe(frame).toStdString();

    BinaryReader reader(bytes, registry);
    const std::optional<Frame> read = reader.readFrame(nullptr, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->key, frame.key);
    EXPECT_EQ(read->value, frame.value);
    EXPECT_EQ(read->isDeletion(), frame.isDeletion());
    EXPECT_EQ(read->length, bytes.size());
    EXPECT_EQ(reader.remaining(), 0);
  }
}

TEST_F(Frames, KeysOutOfRangeAreRefusedBeforeAnythingIsWritten) {
  BinaryWriter writer(registry);
  writer.writeFrame(Frame::deletion("before"), nullptr);
  const QByteArray before = writer.bytes().toByteArray();

  // One step past each limit. An integer key must fit 32 unsigned bits, and a text key 255 bytes
  // of UTF-8, not 255 characters: 86 euro signs of 3 bytes each make 258.
  const BoxKey refused[] = {-1, qint64(1) << 32, QString(256, u'k'), QString(86, u'€')};
  for (const BoxKey& key : refused) {
    EXPECT_THROW(writer.writeFrame(Frame::put(key, 1), nullptr), DovraError) << key.toString().size();
    EXPECT_EQ(writer.bytes().toByteArray(), before);
  }

  // A value that cannot be written takes its key and length with it.
  struct Unregistered : DovraObject {};
  EXPECT_THROW(writer.writeFrame(Frame::put("k", Value::Record(std::make_shared<Unregistered>())), nullptr),
               DovraError);
  EXPECT_EQ(writer.bytes().toByteArray(), before);
}

TEST_F(Frames, KeysAtTheirLimitsSurvive) {
  // 85 euro signs take exactly 255 bytes, the largest size that the single size byte of a text key
  // can hold.
  const BoxKey keys[] = {0, 4'294'967'295, QString(255, u'k'), QString(85, u'€')};
  for (const BoxKey& key : keys) {
    const QByteArray bytes = frameBytes(Frame::put(key, 1));
    BinaryReader reader(bytes, registry);
    EXPECT_EQ(reader.readFrame(nullptr, 0)->key, key) << key.toString().size();
  }
}

TEST_F(Frames, ThatFailTheFrameTestsAreNoFrameAndMoveNothing) {
  const QByteArray good = frameBytes(Frame::put("a", 1));
  QByteArray corrupted = good;
  // Byte 10 lies inside the number, after 4 bytes of length, 3 of key and 1 of type, so length and
  // key stay good and only the checksum can tell.
  corrupted[10] = 'x';
  const QByteArray images[] = {
      hex("14"),
      hex("1400"),
      hex("140000"),
      hex("07000000 00000000"),  // a length below 8
      good.chopped(1),           // the last byte lost
      corrupted,                 // a checksum that differs
  };
  for (const QByteArray& image : images) {
    const QByteArray bytes = good + image;
    BinaryReader reader(bytes, registry);
    ASSERT_TRUE(reader.readFrame(nullptr, 0));
    EXPECT_EQ(reader.readFrame(nullptr, good.size()), std::nullopt) << testing::PrintToString(image);
    // The reader stays at the end of the good frame, so a caller knows where the readable part
    // stops.
    EXPECT_EQ(reader.position(), good.size());
  }
}

TEST_F(Frames, ThatPassTheTestsButCannotBeDecodedThrow) {
  // `error` is passed only for its type, which the catch clause names; its value is not used. An
  // exception of another type is not caught here and fails the test.
  const auto expectThrow = [this](const QByteArray& body, auto error, const char* message) {
    const QByteArray frame = sealed(body);
    BinaryReader reader(frame, registry);
    try {
      reader.readFrame(nullptr, 0);
      ADD_FAILURE() << message;
    } catch (const decltype(error)& thrown) {
      EXPECT_THAT(thrown.what(), testing::HasSubstr(message));
    }
    EXPECT_EQ(reader.position(), 0);
  };
  // The 4 checksum bytes still follow, but they are not part of what a key may be read from.
  expectThrow(hex(""), RangeError(), "Not enough bytes available.");
  expectThrow(hex("02 0000"), DovraError(""), "Unsupported key type. Frame might be corrupted.");
  expectThrow(hex("01 02 C080"), FormatError(""), "UTF-8");
  // The text claims 5 bytes and has 1. With the 4 checksum bytes there would be exactly 5, so this
  // fails only if reading stops before the checksum.
  expectThrow(hex("0101 61 04 05000000 61"), RangeError(), "Not enough bytes available.");
  expectThrow(hex("0101 61 0A 01000000"), RangeError(), "Not enough bytes available.");
  expectThrow(hex("0101 61 FF"), DovraError(""), "unknown typeId: 255");
}

TEST_F(Frames, SkipWhatTheValueLeavesOfItsRegion) {
  // The value true ends after the byte 01, leaving two bytes EE over. The frame is 7 + 8 = 15
  // bytes long, and the next one must be found there, not where the value ended.
  const QByteArray bytes = sealed(hex("0101 61 03 01 EEEE")) + frameBytes(Frame::deletion("b"));
  BinaryReader reader(bytes, registry);
  EXPECT_EQ(reader.readFrame(nullptr, 0)->value, Value(true));
  EXPECT_EQ(reader.readFrame(nullptr, 15)->key, BoxKey("b"));
}

TEST_F(Frames, EncryptedKeepLengthKeyAndChecksumInClear) {
  // The region is a 16-byte IV and the padded value. Padding adds at least one byte, so 15 bytes
  // become 16 and the region 32, while 16 bytes become 32 and the region 48.
  const DovraAesCipher cipher(QByteArray(32, 7));
  // A text of 10 bytes is a typed value of 15 bytes, one of 11 bytes 16.
  const std::pair<QString, qsizetype> cases[] = {{QString(10, u'x'), 32}, {QString(11, u'x'), 48}};
  for (const auto& [text, region] : cases) {
    const QByteArray bytes = frameBytes(Frame::put("a", text), &cipher);
    EXPECT_EQ(bytes.size(), 4 + 3 + region + 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), bytes.size());
    EXPECT_EQ(bytes.sliced(4, 3), hex("0101 61"));
    // The checksum is taken over the encrypted bytes and seeded with the key's CRC, so it can be
    // tested without decrypting anything.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4),
              Crc32::compute(bytes.chopped(4), cipher.keyCrc()));

    BinaryReader reader(bytes, registry);
    const std::optional<Frame> read = reader.readFrame(&cipher, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value, Value(text));
  }
}

TEST_F(Frames, EncryptTheirValueAsTheCipherDoesAWholeBuffer) {
  // The writer encrypts a value block by block while it writes it; the region must still be the IV and the
  // AES-CBC of the whole typed value, whatever lengths the value's parts have around the blocks.
  const QByteArray key(32, 7);
  const std::span<const quint8, 32> keyBytes(reinterpret_cast<const quint8*>(key.constData()), 32);
  // Grows by a text and a number each round and is not reset, so the boundaries between parts fall
  // at shifting places within the 16-byte blocks.
  ValueList parts;
  for (int length = 0; length < 40; ++length) {
    parts.emplace_back(QString(length, u'x'));
    parts.emplace_back(qint64(length));
    for (const auto engine : {AesCbcPkcs7::Engine::best, AesCbcPkcs7::Engine::portable}) {
      const DovraAesCipher cipher(key, engine);
      const QByteArray plain = bytesOf(parts);
      const QByteArray bytes = frameBytes(Frame::put("a", parts), &cipher);
      const QByteArray region = bytes.sliced(4 + 3, bytes.size() - 4 - 3 - 4);
      ASSERT_EQ(region.size(), 16 + AesCbcPkcs7::encryptedLength(plain.size()));

      QByteArray expected(AesCbcPkcs7::encryptedLength(plain.size()), Qt::Uninitialized);
      // Encrypts the whole value again with the IV found at the start of the region. The portable
      // engine gives the reference for both engines.
      AesCbcPkcs7(keyBytes, AesCbcPkcs7::Engine::portable)
          .encrypt(reinterpret_cast<const quint8*>(region.constData()), reinterpret_cast<const quint8*>(plain.data()),
                   plain.size(), reinterpret_cast<quint8*>(expected.data()));
      EXPECT_EQ(region.sliced(16), expected) << "after " << length << " parts";
    }
  }
}

TEST_F(Frames, ThatFailWhileEncryptedLeaveTheWriterAsItWas) {
  const DovraAesCipher cipher(QByteArray(32, 7));
  const Frame plain = Frame::put("a", QString(200, u'y'));
  BinaryWriter writer(registry);
  writer.writeFrame(plain, nullptr);
  // Blocks of the long text are encrypted before the record that no adapter writes fails the value.
  const Value failing = ValueList{QString(100, u'x'), Value(Value::Record())};
  EXPECT_THROW(writer.writeFrame(Frame::put("b", failing), &cipher), DovraError);
  EXPECT_EQ(writer.bytes(), frameBytes(plain));
  // Writing once more shows that no half-filled block or other remainder of the failed value gets
  // into the next frame.
  writer.writeFrame(plain, nullptr);
  EXPECT_EQ(writer.bytes(), frameBytes(plain) + frameBytes(plain));
}

TEST_F(Frames, WrittenUnderOneKeyAreNoFrameUnderAnotherOrNone) {
  const DovraAesCipher cipher(QByteArray(32, 7));
  const DovraAesCipher sameKey(QByteArray(32, 7), AesCbcPkcs7::Engine::portable);
  const DovraAesCipher otherKey(QByteArray(32, 8));
  const QByteArray bytes = frameBytes(Frame::put("a", ValueMap{{"price", 40'000}}), &cipher);

  // The key's CRC seeds the checksum, so a wrong or missing key already fails that test: the
  // result is no frame, not an exception or a garbled value.
  EXPECT_EQ(BinaryReader(bytes, registry).readFrame(&otherKey, 0), std::nullopt);
  EXPECT_EQ(BinaryReader(bytes, registry).readFrame(nullptr, 0), std::nullopt);
  const QByteArray plain = frameBytes(Frame::put("a", 1));
  EXPECT_EQ(BinaryReader(plain, registry).readFrame(&cipher, 0), std::nullopt);
  EXPECT_EQ(BinaryReader(bytes, registry).readFrame(&sameKey, 0)->value, Value(ValueMap{{"price", 40'000}}));
}

TEST_F(Frames, WithABadEncryptedRegionThrow) {
  const DovraAesCipher cipher(QByteArray(32, 7));
  // One byte is too short for an IV, 16 leave no block after it, and 33 leave 17, which is not a
  // whole number of blocks. 48 has a valid size and can be refused only after decryption. Sealing
  // with the key's CRC lets all four past the checksum.
  const QByteArray regions[] = {hex("00"), QByteArray(16, 0), QByteArray(33, 0), QByteArray(48, 0)};
  for (const QByteArray& region : regions) {
    const QByteArray frame = sealed(hex("0101 61") + region, cipher.keyCrc());
    BinaryReader reader(frame, registry);
    EXPECT_THROW(reader.readFrame(&cipher, 0), DovraError) << region.size();
  }
}

TEST_F(Frames, DescribeThemselves) {
  Frame put = Frame::put("a", 1);
  put.length = 20;
  put.offset = 0;
  EXPECT_EQ(describe(put), u"Frame(key: a, value: 1, length: 20, offset: 0)"_s);
  // No offset is set on this frame, and the description leaves it out.
  Frame deletion = Frame::deletion(5);
  deletion.length = 13;
  EXPECT_EQ(describe(deletion), u"Frame.deleted(key: 5, length: 13)"_s);
}

}  // namespace
}  // namespace kelvaro::test
