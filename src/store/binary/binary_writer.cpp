/*
 * Turns values, keys and whole frames into little-endian bytes at a position in one growing
 * buffer. A body is stored in room taken with `reserve`, and the position moves past it only
 * afterwards. `write` picks the type byte, and lists, maps and adapters call back into the same
 * writer for nested values. `writeFrame` puts a length before the key and value and a checksum
 * after them, and goes back to its start when anything throws. While a value is streamed through a
 * block cipher, `reserve` also encrypts the finished blocks, so bytes before the position must not
 * be changed after the next `reserve`.
 */
#include "store/binary/binary_writer.h"

#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/binary/nesting_guard.h"
#include "store/binary/type_bytes.h"
#include "store/crypto/aes_cbc_pkcs7.h"
#include "store/crypto/crc32.h"
#include "store/crypto/dovra_cipher.h"
#include "store/dovra_error.h"
#include "store/object/dovra_list.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_name.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 maxCount = std::numeric_limits<quint32>::max();
// The byte length of a text key is stored in a single byte.
constexpr qsizetype maxTextKeyBytes = 255;

// Stateless, so that a lone high surrogate at the end of a text is not held back for a later call.
QStringEncoder utf8Encoder() {
  return QStringEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
}

/// The name of a value's type in the message for a value that no adapter writes.
QString valueTypeName(const Value& value) {
  // A record that is present is named by its dynamic type; the next test then only meets a record
  // pointer that is null, which `typeid` could not look through.
  if (const DovraObject* record = value.record()) return typeNameOf(typeid(*record));
  if (value.is<Value::Record>()) return QStringLiteral("null record");
  if (value.is<std::shared_ptr<DovraList>>()) return QStringLiteral("null DovraList");
  if (value.is<DateTime>()) return QStringLiteral("DateTime");
  if (value.is<LegacyDateTime>()) return QStringLiteral("LegacyDateTime");
  if (value.is<BigInt>()) return QStringLiteral("BigInt");
  return QStringLiteral("value");
}

}  // namespace

BinaryWriter::BinaryWriter(const TypeRegistry& registry, qsizetype capacity)
    : registry_(registry), buffer_(capacity, Qt::Uninitialized), data_(buffer_.data()), capacity_(buffer_.size()) {}

// Out of line, so that the common case of `reserve` stays small enough to be inlined into every write.
[[gnu::noinline]] void BinaryWriter::grow(qsizetype needed) {
  // Powers of two, so that a batch of many frames is copied only a few times.
  buffer_.resize(qsizetype(std::bit_ceil(quint64(2 * needed))));
  // Resizing may move the bytes, so pointers from an earlier `reserve` are dead from here on.
  // Needing 4100 bytes gives a buffer of 16384: twice the need is 8200, rounded up to a power of
  // two.
  data_ = buffer_.data();
  capacity_ = buffer_.size();
}

// Copies the leading ASCII units as bytes and leaves the rest, from the first other unit on, to
// Qt's encoder. Three bytes per unit are enough: a single unit takes at most three, and a
// surrogate pair takes four for its two units.
qsizetype BinaryWriter::encodeUtf8(const QString& text, char* out) {
  // Most texts of a shop are ASCII, which needs no encoder: setting one up takes longer than copying them.
  const char16_t* units = QStringView(text).utf16();
  const qsizetype size = text.size();
  qsizetype ascii = 0;
#if defined(__SSE2__)
  // Eight code units at a time: ASCII when none has a bit above the lowest seven, then narrowed to bytes.
  const auto copiedAscii = [&](qsizetype at) {
    // An unaligned load, since `units + at` need not lie on a 16-byte boundary.
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    const __m128i high = _mm_and_si128(chunk, _mm_set1_epi16(qint16(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
    // Units up to 0x7F pass the saturating pack unchanged, and only the low eight bytes are
    // stored.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(chunk, chunk));
    return true;
  };
  while (ascii + 8 <= size && copiedAscii(ascii)) ascii += 8;
  // The last units of a longer text as one more eight, overlapping those copied already.
  if (ascii < size && size >= 8 && ascii + 8 > size && copiedAscii(size - 8)) ascii = size;
#endif
  // Finishes what the steps of eight left. With 11 ASCII units those steps copy 0 to 7 and then 3
  // to 10, leaving nothing; with an é at index 9 the second step fails, this loop copies index 8,
  // and the encoder starts at 9.
  for (; ascii < size && units[ascii] < 0x80; ++ascii) out[ascii] = char(units[ascii]);
  if (ascii == size) return size;
  QStringEncoder encoder = utf8Encoder();
  return ascii + (encoder.appendToBuffer(out + ascii, QStringView(text).sliced(ascii)) - (out + ascii));
}

void BinaryWriter::writeCount(qsizetype count) {
  // Checked before the cast, which would turn 4294967296 into 0.
  if (count > maxCount) throw DovraError(QStringLiteral("Cannot write more than 4294967295 elements or bytes."));
  writeUint32(quint32(count));
}

void BinaryWriter::writeString(const QString& text, bool withByteCount) {
  const qsizetype header = withByteCount ? 4 : 0;
  // The count is known only after encoding, so the text goes behind a gap of four bytes that is
  // filled in later. For "é" this reserves 7 bytes and uses 6: the count 2, then two bytes.
  char* out = reserve(header + 3 * text.size());
  const qsizetype length = encodeUtf8(text, out + header);
  if (withByteCount) {
    if (length > maxCount) throw DovraError(QStringLiteral("Cannot write more than 4294967295 elements or bytes."));
    qToLittleEndian(quint32(length), out);
  }
  position_ += header + length;
}

// `bytes` must not view this writer's own buffer, which may move when it grows.
void BinaryWriter::writeByteList(QByteArrayView bytes) {
  writeCount(bytes.size());
  std::copy_n(bytes.data(), bytes.size(), reserve(bytes.size()));
  position_ += bytes.size();
}

void BinaryWriter::writeIntList(std::span<const qint64> list) {
  const auto count = qsizetype(list.size());
  writeCount(count);
  char* out = reserve(8 * count);
  for (const qint64 value : list) {
    // Integers have the same stored form as doubles, so 9007199254740993 is written as
    // 9007199254740992.
    qToLittleEndian(std::bit_cast<quint64>(static_cast<double>(value)), out);
    out += 8;
  }
  position_ += 8 * count;
}

void BinaryWriter::writeDoubleList(std::span<const double> list) {
  const auto count = qsizetype(list.size());
  writeCount(count);
  char* out = reserve(8 * count);
  // On a little-endian machine the doubles already lie in memory as they are stored, so the list
  // is copied in one go.
  if constexpr (std::endian::native == std::endian::little) {
    std::copy_n(reinterpret_cast<const char*>(list.data()), 8 * count, out);
  } else {
    for (qsizetype i = 0; i < count; ++i) qToLittleEndian(std::bit_cast<quint64>(list[i]), out + 8 * i);
  }
  position_ += 8 * count;
}

void BinaryWriter::writeBoolList(const std::vector<bool>& list) {
  writeCount(qsizetype(list.size()));
  char* out = reserve(qsizetype(list.size()));
  // `std::vector<bool>` need not keep its elements as separate bytes, so there is no block to
  // copy.
  for (const bool value : list) *out++ = value ? 1 : 0;
  position_ += qsizetype(list.size());
}

void BinaryWriter::writeStringList(const QStringList& list) {
  writeCount(list.size());
  for (const QString& text : list) writeString(text);
}

void BinaryWriter::writeList(const ValueList& list) {
  writeCount(qsizetype(list.size()));
  for (const Value& value : list) write(value);
}

void BinaryWriter::writeMap(const ValueMap& map) {
  writeCount(qsizetype(map.size()));
  // Map keys are written as typed values, with a type byte, not in the short form of `writeKey`.
  // The count above is of pairs.
  for (const auto& [key, value] : map) {
    write(key);
    write(value);
  }
}

void BinaryWriter::writeDovraList(const DovraList& list) {
  const QString& boxName = list.boxName();
  const std::vector<BoxKey> keys = list.keys();
  // Tested before the first byte is written. The name gets one byte for its length and one for
  // each character, so é is the single byte 0xE9 here, not the two of UTF-8.
  if (boxName.size() > 255 || std::ranges::any_of(boxName, [](QChar c) { return c.unicode() > 0xFF; })) {
    throw DovraError(QStringLiteral("The box name of a linked list must be at most 255 Latin-1 characters."));
  }
  writeCount(qsizetype(keys.size()));
  writeByte(int(boxName.size()));
  char* out = reserve(boxName.size());
  for (const QChar c : boxName) *out++ = char(c.unicode());
  position_ += boxName.size();
  for (const BoxKey& key : keys) writeKey(key);
}

void BinaryWriter::writeKey(const BoxKey& key) {
  if (!key.isText()) {
    const qint64 number = key.integer();
    // Integer keys are stored as 32-bit numbers, not as doubles; without this test the cast would
    // turn -1 into 4294967295.
    if (number < 0 || number > maxCount) {
      throw DovraError(QStringLiteral("Integer keys must lie from 0 to 4294967295, not %1.").arg(number));
    }
    char* out = reserve(5);
    out[0] = char(KeyType::integer);
    qToLittleEndian(quint32(number), out + 1);
    position_ += 5;
    return;
  }

  // Every UTF-16 code unit takes at least one byte in UTF-8, so a longer text is refused before encoding it.
  const QString& text = key.text();
  const auto tooLong = [] { return DovraError(QStringLiteral("Text keys must be at most 255 bytes in UTF-8.")); };
  if (text.size() > maxTextKeyBytes) throw tooLong();
  char* out = reserve(2 + 3 * text.size());
  const qsizetype length = encodeUtf8(text, out + 2);
  // Needed besides the first test: 200 times é passes as 200 units but takes 400 bytes. The
  // position has not moved yet, so the refused key leaves nothing behind.
  if (length > maxTextKeyBytes) throw tooLong();
  out[0] = char(KeyType::text);
  out[1] = char(length);
  position_ += 2 + length;
}

void BinaryWriter::write(const Value& value) {
  // The depth belongs to the writer, so nesting that passes through adapters counts as well.
  const NestingGuard nesting(depth_, QLatin1StringView("Cannot write values nested this deeply."));
  // The store's own value types first; whatever else a value holds goes to the adapter that the registry finds.
  const auto writeType = [this](TypeByte type) { writeByte(int(type)); };
  const bool written = std::visit(
      [this, &writeType]<class T>(const T& held) {
        if constexpr (std::is_same_v<T, std::monostate>) {
          writeType(TypeByte::null);
        } else if constexpr (std::is_same_v<T, qint64>) {
          writeType(TypeByte::integer);
          writeInt(held);
        } else if constexpr (std::is_same_v<T, double>) {
          writeType(TypeByte::floating);
          writeDouble(held);
        } else if constexpr (std::is_same_v<T, bool>) {
          writeType(TypeByte::boolean);
          writeBool(held);
        } else if constexpr (std::is_same_v<T, QString>) {
          writeType(TypeByte::text);
          writeString(held);
        } else if constexpr (std::is_same_v<T, QByteArray>) {
          writeType(TypeByte::byteList);
          writeByteList(held);
        } else if constexpr (std::is_same_v<T, std::vector<qint64>>) {
          writeType(TypeByte::integerList);
          writeIntList(held);
        } else if constexpr (std::is_same_v<T, std::vector<double>>) {
          writeType(TypeByte::floatingList);
          writeDoubleList(held);
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
          writeType(TypeByte::booleanList);
          writeBoolList(held);
        } else if constexpr (std::is_same_v<T, QStringList>) {
          writeType(TypeByte::textList);
          writeStringList(held);
        } else if constexpr (std::is_same_v<T, ValueList>) {
          writeType(TypeByte::list);
          writeList(held);
        } else if constexpr (std::is_same_v<T, ValueMap>) {
          writeType(TypeByte::map);
          writeMap(held);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<DovraList>>) {
          // A null list has no body to write; it is turned away before its type byte and goes on
          // to the registry lookup.
          if (!held) return false;
          writeType(TypeByte::dovraList);
          writeDovraList(*held);
        } else {
          return false;
        }
        return true;
      },
      value.variant());
  if (written) return;

  // Nothing of this value has been written yet, so the type byte below is its first.
  const ResolvedAdapter* resolved = registry_.findAdapterForValue(value);
  if (!resolved) {
    throw DovraError(u"Cannot write, unknown type: "_s + valueTypeName(value) +
                     u". Did you forget to register an adapter?"_s);
  }
  writeByte(resolved->storedTypeId);
  resolved->adapter->write(*this, value);
}

void BinaryWriter::writeTyped(const QStringList& texts) {
  writeByte(int(TypeByte::textList));
  writeStringList(texts);
}

void BinaryWriter::writeTyped(std::span<const qint64> numbers) {
  writeByte(int(TypeByte::integerList));
  writeIntList(numbers);
}

void BinaryWriter::writeEncrypted(const Value& value, const DovraCipher& cipher) {
  const qsizetype start = position_;
  const AesCbcPkcs7* blocks = cipher.cbcBlocks();
  try {
    if (!blocks) {
      // The typed value is written in place, encrypted into the room right after it, and the result moved down over
      // it: no buffer of its own for each value.
      write(value);
      const qsizetype plainLength = position_ - start;
      // The position still marks the end of the plain bytes, so the room starts right behind them.
      // Reserving may move the buffer, which is why `data_ + start` is formed only afterwards.
      char* encrypted = reserve(DovraCipher::maxEncryptedLength(plainLength));
      const qsizetype encryptedLength = cipher.encrypt(QByteArrayView(data_ + start, plainLength), encrypted);
      Q_ASSERT(encryptedLength <= DovraCipher::maxEncryptedLength(plainLength));
      // The two ranges overlap when the result is longer than the plain bytes, which `memcpy` does
      // not allow.
      std::memmove(data_ + start, encrypted, encryptedLength);
      position_ = start + encryptedLength;
      return;
    }

    // The value is written after its IV and encrypted in place, a block as soon as it is written (see `reserve`):
    // each block waits for the one before it, and the encoding meanwhile runs beside it instead of after it.
    constexpr qsizetype block = AesCbcPkcs7::blockSize;
    cipher.writeIv(reserve(block));
    // In CBC each block is combined with the ciphertext block before it; the first one takes the
    // IV in that place.
    std::memcpy(chain_.data(), data_ + position_, block);
    position_ += block;
    streaming_ = blocks;
    // Starts behind the IV, which stays as it is. With a start of 100, the IV fills 100 to 115,
    // encryption begins at 116, and the first run is due once the position reaches 180.
    encryptedTo_ = position_;
    encryptAt_ = encryptedTo_ + encryptedRun;
    write(value);
    encryptWritten();
    // Must come before anything else is written, or `reserve` would go on to encrypt later bytes
    // such as the frame's checksum.
    stopEncrypting();

    // The rest of the value, below a block, padded to one.
    const qsizetype rest = position_ - encryptedTo_;
    // Between 1 and 16 bytes of padding are added. A value of 42 bytes leaves a rest of 10 and
    // gets 6; one of 32 leaves none and gets a whole block more.
    reserve(block - rest);
    auto* last = reinterpret_cast<quint8*>(data_ + encryptedTo_);
    blocks->encrypt(chain_.data(), last, rest, last);
    position_ = encryptedTo_ + block;
  } catch (...) {
    stopEncrypting();
    position_ = start;
    throw;
  }
}

// Encrypts in place and leaves a partial block for later. With encryption done up to 116 and the
// position at 190, 74 bytes are waiting: four blocks are encrypted, 10 bytes stay plain, and the
// next run is due at 244.
[[gnu::noinline]] void BinaryWriter::encryptWritten() {
  constexpr qsizetype block = AesCbcPkcs7::blockSize;
  const qsizetype blocks = (position_ - encryptedTo_) / block;
  auto* bytes = reinterpret_cast<quint8*>(data_ + encryptedTo_);
  streaming_->encryptBlocks(chain_.data(), bytes, blocks, bytes);
  encryptedTo_ += blocks * block;
  encryptAt_ = encryptedTo_ + encryptedRun;
}

void BinaryWriter::stopEncrypting() noexcept {
  streaming_ = nullptr;
  // No position reaches this limit, so one comparison in `reserve` serves for both states.
  encryptAt_ = notEncrypting;
}

quint32 BinaryWriter::writeFrame(const Frame& frame, const DovraCipher* cipher) {
  const qsizetype start = position_;
  try {
    reserve(4);
    // Leaves a gap for the length, known only at the end. It is found again through `start`, not a
    // kept pointer, since the buffer may move meanwhile.
    position_ += 4;
    writeKey(frame.key);
    if (frame.value) cipher ? writeEncrypted(*frame.value, *cipher) : write(*frame.value);

    // Counts the length field itself and the checksum still to come: an integer key without a
    // value gives 4 + 5 + 4 = 13.
    const qsizetype length = position_ - start + 4;
    if (length > maxCount) throw DovraError(QStringLiteral("Cannot write a frame of more than 4294967295 bytes."));
    qToLittleEndian(quint32(length), data_ + start);
    // The checksum covers everything before it, including the length, which therefore has to be
    // filled in first.
    writeUint32(Crc32::compute(QByteArrayView(data_ + start, length - 4), cipher ? cipher->keyCrc() : 0));
    return quint32(length);
  } catch (...) {
    position_ = start;
    throw;
  }
}

}  // namespace kelvaro
