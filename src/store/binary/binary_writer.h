#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <array>
#include <bit>
#include <limits>
#include <span>
#include <vector>

#include "store/binary/frame.h"
#include "store/binary/type_bytes.h"
#include "store/value.h"

namespace kelvaro {

class AesCbcPkcs7;
class DovraCipher;
class TypeRegistry;

/// Encodes values and frames, little-endian, into a buffer that grows as needed. Every multi-byte count is an
/// unsigned 32-bit number. Adapters receive one to write the body of their values.
class BinaryWriter {
public:
  explicit BinaryWriter(const TypeRegistry& registry, qsizetype capacity = 4096);
  /// A copy would share the buffer that the writer writes into.
  BinaryWriter(const BinaryWriter&) = delete;
  BinaryWriter& operator=(const BinaryWriter&) = delete;

  void writeByte(int byte) {
    *reserve(1) = char(byte);
    ++position_;
  }
  void writeUint32(quint32 value) {
    qToLittleEndian(value, reserve(4));
    position_ += 4;
  }
  /// The IEEE 754 double nearest to the integer: exact up to 2^53 in magnitude.
  void writeInt(qint64 value) { writeDouble(static_cast<double>(value)); }
  void writeDouble(double value) {
    qToLittleEndian(std::bit_cast<quint64>(value), reserve(8));
    position_ += 8;
  }
  void writeBool(bool value) { writeByte(value ? 1 : 0); }
  /// The UTF-8 bytes, preceded by their count unless `withByteCount` is false.
  void writeString(const QString& text, bool withByteCount = true);

  /// The bodies of the list and map types, without their type byte.
  void writeByteList(QByteArrayView bytes);
  void writeIntList(std::span<const qint64> list);
  void writeDoubleList(std::span<const double> list);
  void writeBoolList(const std::vector<bool>& list);
  void writeStringList(const QStringList& list);
  void writeList(const ValueList& list);
  void writeMap(const ValueMap& map);
  void writeDovraList(const DovraList& list);

  /// Throws `DovraError` for an integer outside 0 to 4,294,967,295 or a text of more than 255 UTF-8 bytes.
  void writeKey(const BoxKey& key);

  /// The type byte, then the body. Throws `DovraError` for a value that no adapter writes, one nested deeper than
  /// `maxValueNesting`, and one that could not be read back (a count beyond 32 bits, a key or date-time out of range).
  void write(const Value& value);
  /// The same bytes as `write` of a value that holds the argument, for the fields of records: without making the
  /// value, which would cost more than writing it.
  void writeTyped(const QString& text) {
    writeByte(int(TypeByte::text));
    writeString(text);
  }
  void writeTyped(qint64 number) {
    char* out = reserve(9);
    out[0] = char(TypeByte::integer);
    qToLittleEndian(std::bit_cast<quint64>(static_cast<double>(number)), out + 1);
    position_ += 9;
  }
  void writeTyped(bool flag) {
    char* out = reserve(2);
    out[0] = char(TypeByte::boolean);
    out[1] = flag ? 1 : 0;
    position_ += 2;
  }
  void writeTyped(const QStringList& texts);
  void writeTyped(std::span<const qint64> numbers);
  void writeNull() { writeByte(0); }
  /// The encrypted region of a frame: the typed value, encrypted as a whole.
  void writeEncrypted(const Value& value, const DovraCipher& cipher);

  /// Appends one frame and returns its length, checksummed with the cipher's key CRC (0 without a cipher). On failure
  /// nothing of the frame stays in the buffer.
  quint32 writeFrame(const Frame& frame, const DovraCipher* cipher);

  /// What was written so far; valid until the next write.
  QByteArrayView bytes() const { return {data_, position_}; }
  qsizetype size() const { return position_; }
  /// Drops everything from `position` on.
  void truncate(qsizetype position) { position_ = std::min(position_, position); }

  const TypeRegistry& registry() const { return registry_; }

private:
  /// Room for `count` more bytes at the position, which stays where it is. Every write asks for room first, so the
  /// bytes before the position are final then: while a value is encrypted, its blocks written so far are encrypted
  /// here.
  char* reserve(qsizetype count) {
    if (position_ >= encryptAt_) encryptWritten();
    if (capacity_ - position_ < count) [[unlikely]] {
      grow(position_ + count);
    }
    return data_ + position_;
  }
  void grow(qsizetype needed);
  /// Writes the UTF-8 form of `text` to `out`, which has room for three bytes per code unit, and returns its length.
  static qsizetype encodeUtf8(const QString& text, char* out);
  void writeCount(qsizetype count);
  /// Encrypts the whole blocks of the value being encrypted that are written.
  void encryptWritten();
  void stopEncrypting() noexcept;

  const TypeRegistry& registry_;
  /// Never shared, so that its bytes are written through `data_` without asking the array whether to detach on
  /// every write.
  QByteArray buffer_;
  char* data_ = nullptr;
  qsizetype capacity_ = 0;

  static constexpr qsizetype notEncrypting = std::numeric_limits<qsizetype>::max();
  /// Blocks are encrypted four at a time: fewer runs cost less to start, longer ones keep the encoding waiting.
  static constexpr qsizetype encryptedRun = 64;
  /// While `writeEncrypted` writes a value through a block cipher: how far it is encrypted, the last ciphertext
  /// block, and the position at which the next run of blocks is whole.
  const AesCbcPkcs7* streaming_ = nullptr;
  qsizetype encryptedTo_ = 0;
  qsizetype encryptAt_ = notEncrypting;
  std::array<quint8, 16> chain_{};
  qsizetype position_ = 0;
  int depth_ = 0;
};

}  // namespace kelvaro
