/*
 * Prepares the data that the store benchmarks share: phone records, a fixed key and cipher, and
 * the box file that the store writes from them, cut into frames. Each accessor keeps its result in
 * a function-local static built on the first call, and `phoneFrames` pulls in the records, key and
 * cipher through `makeFrames`. A phone that does not decode, an unreadable box file or an
 * unexpected number of frames throws instead of yielding partial data.
 */
#include "store/phone_frames.h"

#include <QtEndian>
#include <stdexcept>

#include <openssl/sha.h>
#include <zlib.h>

#include "data/models/record_registry.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/crypto/dovra_aes_cipher.h"
#include "support/options.h"
#include "support/phone_shop.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// The phone as the record reads it from its stored form: its fields, encoded as the phone record stores them.
PhoneRecord recordOf(const GeneratedPhone& phone, const TypeRegistry& registry) {
  BinaryWriter writer(registry);
  writer.writeByte(32 + PhoneRecord::typeId);
  writer.writeByte(int(phone.fields.size()));
  for (const auto& [number, value] : phone.fields) {
    writer.writeByte(number);
    writer.write(value);
  }
  BinaryReader reader(writer.bytes(), registry);
  const Value value = reader.read();
  const auto* record = dynamic_cast<const PhoneRecord*>(value.record());
  if (!record) throw std::logic_error("a generated phone does not read as a phone record");
  return *record;
}

std::vector<PhoneRecord> makeRecords() {
  const std::unique_ptr<Dovra> registry = std::make_unique<Dovra>();
  registerRecordAdapters(*registry);
  std::vector<PhoneRecord> records;
  records.reserve(size_t(recordCount()));
  for (const auto& phone : generatePhones(recordCount())) records.push_back(recordOf(phone, *registry));
  return records;
}

// CRC-32 of the key's SHA-256 digest. `openFloor` passes it as the starting value of each frame's
// checksum, which thus depends on the key as well as on the bytes.
quint32 keyCrcOf(const QByteArray& key) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(key.data()), size_t(key.size()), digest);
  return quint32(crc32(0, digest, SHA256_DIGEST_LENGTH));
}

/// The frames of a box file of text keys, split by their length fields.
std::vector<PhoneFrame> framesOf(const QByteArray& file) {
  std::vector<PhoneFrame> frames;
  for (qsizetype at = 0; at < file.size();) {
    // The length counts the whole frame, itself included, so adding it to `at` lands on the next
    // frame.
    const QByteArrayView frame = QByteArrayView(file).sliced(at, qFromLittleEndian<quint32>(file.constData() + at));
    // Read as unsigned, since a length above 127 would turn negative where char is signed. A
    // 36-byte key puts the value at 6 + 36 = 42.
    const qsizetype keyLength = quint8(frame[5]);  // after the length field and the key's kind
    frames.push_back({QString::fromUtf8(frame.sliced(6, keyLength)), frame, 6 + keyLength});
    at += frame.size();
  }
  return frames;
}

PhoneFrames makeFrames() {
  PhoneFrames made;
  const TemporaryFolder folder;
  {
    const std::unique_ptr<Dovra> root = storeOn(folder.path(u"data"_s));
    putOneByOne(root->openBox<PhoneRecord>(u"phones"_s, &phoneCipher()), phoneRecords());
    root->close();
  }
  QFile file(folder.path(u"data/phones.dovra"_s));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the box file of the phones");
  made.file = file.readAll();
  // The frames are views into the buffer of `made.file`: moving the struct keeps them valid,
  // changing the array would not.
  made.frames = framesOf(made.file);
  made.keyCrc = keyCrcOf(phoneKey());
  if (made.frames.size() != phoneRecords().size()) throw std::logic_error("the box file holds other frames");
  return made;
}

}  // namespace

const std::vector<PhoneRecord>& phoneRecords() {
  static const std::vector<PhoneRecord> records = makeRecords();
  return records;
}

const QByteArray& phoneKey() {
  static const QByteArray key = [] {
    QByteArray bytes;
    for (int i = 0; i < 32; ++i) bytes += char(i * 7 + 3);
    return bytes;
  }();
  return key;
}

const DovraCipher& phoneCipher() {
  static const DovraAesCipher cipher(phoneKey());
  return cipher;
}

std::unique_ptr<Dovra> storeOn(const QString& folder) {
  auto root = std::make_unique<Dovra>();
  registerRecordAdapters(*root);
  root->init(folder);
  return root;
}

void putOneByOne(Box<PhoneRecord>& box, std::vector<PhoneRecord> records) {
  for (PhoneRecord& record : records) {
    // The key is taken out first, because the record is moved from in the next call.
    const BoxKey key = record.clientId;
    box.put(key, std::move(record));
  }
}

const PhoneFrames& phoneFrames() {
  static const PhoneFrames frames = makeFrames();
  return frames;
}

}  // namespace kelvaro::bench
