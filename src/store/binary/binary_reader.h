#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <stdexcept>

#include "store/binary/frame.h"
#include "store/binary/type_bytes.h"
#include "store/value.h"

namespace kelvaro {

class DovraCipher;
class TypeRegistry;

/// A read needed more bytes than remain: "Not enough bytes available.".
class RangeError : public std::out_of_range {
public:
  RangeError() : std::out_of_range("Not enough bytes available.") {}
  explicit RangeError(const std::string& message) : std::out_of_range(message) {}
};

/// A text or value of the wrong form: bad UTF-8, a record field of another kind, a number that does not parse.
class FormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A stored value is of another kind than its reader needs, or a required record field is missing.
class TypeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Decodes what `BinaryWriter` encodes, from a view of bytes that must outlive the reader. No read passes the
/// current limit; one that would throws `RangeError`. Adapters receive one to read the body of their values.
class BinaryReader {
public:
  BinaryReader(QByteArrayView bytes, const TypeRegistry& registry);
  /// A temporary array would be gone before the first read.
  BinaryReader(const QByteArray&& bytes, const TypeRegistry& registry) = delete;

  quint8 readByte() { return quint8(*take(1)); }
  quint32 readUint32();
  /// The stored double, truncated toward zero; beyond 64 bits, the nearest 64-bit integer. Throws `FormatError` for
  /// a stored NaN.
  qint64 readInt();
  double readDouble();
  bool readBool() { return readByte() != 0; }
  /// Strict UTF-8; throws `FormatError` for bad bytes. Without a byte count, reads the count first.
  QString readString(std::optional<quint32> byteCount = std::nullopt);

  QByteArray readByteList();
  std::vector<qint64> readIntList();
  std::vector<double> readDoubleList();
  std::vector<bool> readBoolList();
  QStringList readStringList();
  ValueList readList();
  ValueMap readMap();
  std::shared_ptr<DovraList> readDovraList();

  /// Throws `DovraError` "Unsupported key type. Frame might be corrupted." for a kind byte other than 0 and 1.
  BoxKey readKey();
  /// One typed value: the type byte, then the body. Throws `DovraError` for a type byte that no adapter reads, and for
  /// values nested deeper than `maxValueNesting`.
  Value read();
  /// For the fields of records, which would otherwise make a value first: the next typed value read straight into
  /// `out` when it is of that plain kind, as `read` would give it. False, with nothing read, for any other type byte.
  bool readTyped(QString& out) {
    if (!takeType(quint8(TypeByte::text))) return false;
    out = readString();
    return true;
  }
  bool readTyped(qint64& out) {
    if (!takeType(quint8(TypeByte::integer))) return false;
    out = readInt();
    return true;
  }
  bool readTyped(bool& out) {
    if (!takeType(quint8(TypeByte::boolean))) return false;
    out = readBool();
    return true;
  }
  bool readTyped(QStringList& out);
  bool readTyped(std::vector<qint64>& out);
  /// Reads the next typed value if it is the null value.
  bool readNull() { return takeType(0); }

  /// The frame at the position, or none when it fails the frame tests (fewer than 4 bytes, a length below 8 or past
  /// the end, a checksum that differs under the cipher's key CRC, 0 without a cipher). A frame that passes them but
  /// cannot be decoded throws. On none and on a throw, the position is unchanged; after a frame it is past it.
  std::optional<Frame> readFrame(const DovraCipher* cipher, qint64 offset);

  qsizetype position() const { return position_; }
  qsizetype remaining() const { return limit_ - position_; }
  void skip(qsizetype count);
  /// Goes back to `position`, where an earlier read began, to read the bytes again.
  void rewind(qsizetype position);
  /// The next byte, left unread; throws `RangeError` when none is left.
  quint8 peekByte() const {
    require(1);
    return quint8(bytes_[position_]);
  }

  const TypeRegistry& registry() const { return registry_; }

private:
  void require(qsizetype count) const {
    if (count > limit_ - position_) throw RangeError();
  }
  const char* take(qsizetype count) {
    require(count);
    const char* bytes = bytes_.data() + position_;
    position_ += count;
    return bytes;
  }
  /// Takes the type byte when it is `type`.
  bool takeType(quint8 type) {
    if (peekByte() != type) return false;
    ++position_;
    return true;
  }
  /// `mayRepeat` is false for texts that are seldom read twice, such as keys.
  QString decodeUtf8(qsizetype byteCount, bool mayRepeat = true);
  Value readEncrypted(const DovraCipher& cipher);

  QByteArrayView bytes_;
  const TypeRegistry& registry_;
  qsizetype position_ = 0;
  qsizetype limit_ = 0;
  int depth_ = 0;
  /// Decrypted values, one at a time; kept so that a scan does not allocate for each frame.
  QByteArray plain_;
  /// The text key of the frame being read: a record holds its own id, which is its key, and shares that text.
  QString frameKey_;
};

}  // namespace kelvaro
