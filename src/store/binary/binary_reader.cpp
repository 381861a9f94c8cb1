#include "store/binary/binary_reader.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/binary/nesting_guard.h"
#include "store/binary/type_bytes.h"
#include "store/crypto/crc32.h"
#include "store/crypto/dovra_cipher.h"
#include "store/dovra_error.h"
#include "store/object/dovra_list.h"
#include "store/registry/type_registry.h"

namespace kelvaro {
namespace {

/// The stored double truncated toward zero, saturated at the 64-bit range (2^63 itself is just beyond it).
qint64 integerOf(double value) {
  if (std::isnan(value)) throw FormatError("A stored integer is not a number.");
  constexpr double limit = 9223372036854775808.0;
  if (value >= limit) return std::numeric_limits<qint64>::max();
  if (value < -limit) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(value);
}

double doubleAt(const char* bytes) {
  return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
}

/// Whether no byte has its highest bit set: sixteen at a time where the processor can.
bool isAscii(QByteArrayView bytes) {
  const char* at = bytes.data();
  const char* end = at + bytes.size();
#if defined(__SSE2__)
  for (; end - at >= 16; at += 16) {
    if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) != 0) return false;
  }
#endif
  uchar any = 0;
  for (; at < end; ++at) any |= uchar(*at);
  return any < 0x80;
}

/// Whether the ASCII bytes spell `text`, of the same length.
bool isTextOf(const QString& text, QByteArrayView ascii) {
  const QChar* units = text.constData();
  for (qsizetype i = 0; i < ascii.size(); ++i) {
    if (units[i].unicode() != uchar(ascii[i])) return false;
  }
  return true;
}

/// Short ASCII texts read on this thread that were read before, by a hash of their bytes. The records of a box
/// repeat many texts (a brand, a colour, a way of payment, the shop's id), and one found here is shared rather than
/// allocated again: allocating the texts is most of the work of reading a record. A text takes a place only when
/// it is seen a third time, so that the many that never repeat (ids, phone numbers) do not push the others out.
class RecentTexts {
public:
  static constexpr qsizetype longest = 48;

  /// The text of `ascii`, which holds 1 to `longest` ASCII bytes.
  QString textOf(QByteArrayView ascii) {
    const quint64 hash = hashOf(ascii);
    const quint64 tag = hash | 1;  // 0 marks an empty place
    const std::size_t index = hash >> (64 - setBits);
    Set& set = sets_[index];
    std::array<quint64, 2>& tags = tags_[index];
    for (int way = 0; way < 2; ++way) {
      if (tags[way] == tag && set.ways[way].holds(ascii)) {
        set.older = 1 - way;
        return set.ways[way].text;
      }
    }
    // Its low bits count the sightings: a text seen twice may still be one record's own (an IMEI is stored twice).
    quint64& seen = seen_[hash % seen_.size()];
    const quint64 sightings = (seen & ~sightingBits) == (hash & ~sightingBits) ? seen & sightingBits : 0;
    if (sightings < 2) {
      seen = (hash & ~sightingBits) | (sightings + 1);
      return QString::fromLatin1(ascii);
    }
    tags[set.older] = tag;
    Slot& slot = set.ways[set.older];
    set.older = 1 - set.older;
    slot.text = QString::fromLatin1(ascii);
    slot.size = quint8(ascii.size());
    std::memcpy(slot.bytes, ascii.data(), size_t(ascii.size()));
    return slot.text;
  }

private:
  static constexpr int setBits = 10;
  static constexpr quint64 sightingBits = 3;

  struct Slot {
    QString text;
    quint8 size = 0;
    char bytes[longest];

    bool holds(QByteArrayView ascii) const {
      return size == ascii.size() && std::memcmp(bytes, ascii.data(), size_t(size)) == 0;
    }
  };
  /// Two places for texts of the same hash, so that two that repeat do not keep pushing each other out.
  struct Set {
    std::array<Slot, 2> ways;
    int older = 0;
  };

  /// From the length and the first and last eight bytes, which tell most texts apart: a hash of every byte would
  /// cost as much as the allocation it saves. Read in loads of a fixed width, overlapping for a short text: a copy of
  /// a varying length to the stack would stall the load that reads it back.
  static quint64 hashOf(QByteArrayView bytes) {
    const char* at = bytes.data();
    const auto size = size_t(bytes.size());
    quint64 head = 0;
    quint64 tail = 0;
    if (size >= 8) {
      head = loadOf<quint64>(at);
      tail = loadOf<quint64>(at + size - 8);
    } else if (size >= 4) {
      head = loadOf<quint32>(at);
      tail = loadOf<quint32>(at + size - 4);
    } else {
      head = quint64(uchar(at[0])) | quint64(uchar(at[size / 2])) << 8 | quint64(uchar(at[size - 1])) << 16;
    }
    return (head * 0x9E3779B97F4A7C15 ^ tail * 0xC2B2AE3D27D4EB4F ^ size) * 0x165667B19E3779F9;
  }

  template <class T>
  static T loadOf(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }

  /// The hashes of the texts in each set, apart from the texts: a search reads these few lines, and a text's own
  /// only when its hash matches.
  std::array<std::array<quint64, 2>, size_t(1) << setBits> tags_{};
  std::array<Set, size_t(1) << setBits> sets_;
  /// Hashes of texts seen before, in places of their own.
  std::array<quint64, 4096> seen_{};
};

}  // namespace

BinaryReader::BinaryReader(QByteArrayView bytes, const TypeRegistry& registry)
    : bytes_(bytes), registry_(registry), limit_(bytes.size()) {}

void BinaryReader::skip(qsizetype count) {
  take(count);
}

void BinaryReader::rewind(qsizetype position) {
  Q_ASSERT(position >= 0 && position <= position_);
  position_ = position;
}

quint32 BinaryReader::readUint32() {
  return qFromLittleEndian<quint32>(take(4));
}

qint64 BinaryReader::readInt() {
  return integerOf(readDouble());
}

double BinaryReader::readDouble() {
  return doubleAt(take(8));
}

QString BinaryReader::decodeUtf8(qsizetype byteCount, bool mayRepeat) {
  const QByteArrayView bytes(take(byteCount), byteCount);
  // Most texts of a shop are ASCII, which is valid UTF-8 and reads as Latin-1 does, far quicker than a decoder.
  if (isAscii(bytes)) {
    if (mayRepeat && byteCount == frameKey_.size() && byteCount > 0 && isTextOf(frameKey_, bytes)) return frameKey_;
    if (!mayRepeat || byteCount == 0 || byteCount > RecentTexts::longest) return QString::fromLatin1(bytes);
    thread_local RecentTexts recent;
    return recent.textOf(bytes);
  }
  // A leading byte order mark is part of the text, not a signature to drop.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) throw FormatError("A stored text is not valid UTF-8.");
  return text;
}

QString BinaryReader::readString(std::optional<quint32> byteCount) {
  return decodeUtf8(byteCount ? *byteCount : readUint32());
}

QByteArray BinaryReader::readByteList() {
  const quint32 count = readUint32();
  return QByteArray(take(count), count);
}

std::vector<qint64> BinaryReader::readIntList() {
  const quint32 count = readUint32();
  const char* bytes = take(8 * qsizetype(count));
  std::vector<qint64> list(count);
  for (quint32 i = 0; i < count; ++i) list[i] = integerOf(doubleAt(bytes + 8 * i));
  return list;
}

std::vector<double> BinaryReader::readDoubleList() {
  const quint32 count = readUint32();
  const char* bytes = take(8 * qsizetype(count));
  std::vector<double> list(count);
  if constexpr (std::endian::native == std::endian::little) {
    std::copy_n(bytes, 8 * qsizetype(count), reinterpret_cast<char*>(list.data()));
  } else {
    for (quint32 i = 0; i < count; ++i) list[i] = doubleAt(bytes + 8 * i);
  }
  return list;
}

std::vector<bool> BinaryReader::readBoolList() {
  const quint32 count = readUint32();
  const char* bytes = take(count);
  std::vector<bool> list(count);
  for (quint32 i = 0; i < count; ++i) list[i] = bytes[i] != 0;
  return list;
}

// The lists below check first that the bytes left can hold the count's smallest elements, so that a damaged count
// fails at once instead of reserving gigabytes.

QStringList BinaryReader::readStringList() {
  const quint32 count = readUint32();
  require(4 * qsizetype(count));
  QStringList list;
  list.reserve(count);
  for (quint32 i = 0; i < count; ++i) list.append(readString());
  return list;
}

ValueList BinaryReader::readList() {
  const quint32 count = readUint32();
  require(count);
  ValueList list;
  list.reserve(count);
  for (quint32 i = 0; i < count; ++i) list.push_back(read());
  return list;
}

ValueMap BinaryReader::readMap() {
  const quint32 count = readUint32();
  require(2 * qsizetype(count));
  ValueMap map;
  map.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    Value key = read();
    map.emplace_back(std::move(key), read());
  }
  return map;
}

std::shared_ptr<DovraList> BinaryReader::readDovraList() {
  const quint32 count = readUint32();
  const quint8 nameLength = readByte();
  QString boxName = QString::fromLatin1(take(nameLength), nameLength);
  require(2 * qsizetype(count));
  std::vector<BoxKey> keys;
  keys.reserve(count);
  for (quint32 i = 0; i < count; ++i) keys.push_back(readKey());
  return DovraList::fromStored(std::move(boxName), std::move(keys));
}

BoxKey BinaryReader::readKey() {
  switch (KeyType(readByte())) {
    case KeyType::integer:
      return BoxKey(readUint32());
    case KeyType::text:
      return BoxKey(decodeUtf8(readByte(), false));
    default:
      throw DovraError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
  }
}

Value BinaryReader::read() {
  const NestingGuard nesting(depth_, QLatin1StringView("Values are nested too deeply. Frame might be corrupted."));
  const quint8 typeId = readByte();
  switch (TypeByte(typeId)) {
    case TypeByte::null:
      return {};
    case TypeByte::integer:
      return readInt();
    case TypeByte::floating:
      return readDouble();
    case TypeByte::boolean:
      return readBool();
    case TypeByte::text:
      return readString();
    case TypeByte::byteList:
      return readByteList();
    case TypeByte::integerList:
      return readIntList();
    case TypeByte::floatingList:
      return readDoubleList();
    case TypeByte::booleanList:
      return readBoolList();
    case TypeByte::textList:
      return readStringList();
    case TypeByte::list:
      return readList();
    case TypeByte::map:
      return readMap();
    case TypeByte::dovraList:
      return readDovraList();
    default:
      break;
  }
  const ResolvedAdapter* resolved = registry_.findAdapterForTypeId(typeId);
  if (!resolved) {
    throw DovraError(
        QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(typeId));
  }
  return resolved->adapter->read(*this);
}

bool BinaryReader::readTyped(QStringList& out) {
  if (!takeType(quint8(TypeByte::textList))) return false;
  out = readStringList();
  return true;
}

bool BinaryReader::readTyped(std::vector<qint64>& out) {
  if (!takeType(quint8(TypeByte::integerList))) return false;
  out = readIntList();
  return true;
}

Value BinaryReader::readEncrypted(const DovraCipher& cipher) {
  const QByteArrayView region = bytes_.sliced(position_, limit_ - position_);
  if (plain_.size() < region.size()) plain_.resize(region.size());
  const qsizetype plainLength = cipher.decrypt(region, plain_.data());
  Q_ASSERT(plainLength >= 0 && plainLength <= region.size());
  position_ = limit_;
  BinaryReader plain(QByteArrayView(plain_.constData(), plainLength), registry_);
  plain.frameKey_ = frameKey_;
  return plain.read();
}

std::optional<Frame> BinaryReader::readFrame(const DovraCipher* cipher, qint64 offset) {
  const qsizetype start = position_;
  const qsizetype available = limit_ - start;
  if (available < 4) return std::nullopt;
  const quint32 length = qFromLittleEndian<quint32>(bytes_.data() + start);
  if (length < 8 || length > available) return std::nullopt;
  const qsizetype checked = length - 4;
  const quint32 checksum = qFromLittleEndian<quint32>(bytes_.data() + start + checked);
  if (Crc32::compute(bytes_.sliced(start, checked), cipher ? cipher->keyCrc() : 0) != checksum) return std::nullopt;

  // Key and value must lie between the length and the checksum.
  const qsizetype outerLimit = limit_;
  position_ = start + 4;
  limit_ = start + checked;
  try {
    Frame frame = Frame::deletion(readKey());
    frameKey_ = frame.key.isText() ? frame.key.text() : QString();
    if (position_ < limit_) frame.value = cipher ? readEncrypted(*cipher) : read();
    frameKey_.clear();
    frame.length = length;
    frame.offset = offset;
    position_ = start + length;  // bytes that the value did not use are skipped
    limit_ = outerLimit;
    return frame;
  } catch (...) {
    position_ = start;
    limit_ = outerLimit;
    throw;
  }
}

}  // namespace kelvaro
