#include "store/phone_frames.h"

#include <QtEndian>
#include <numeric>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <zlib.h>

#include "support/options.h"
#include "support/phone_shop.h"

namespace kelvaro::bench {
namespace {

// Until the store writes its own frames, they are built here from the layout in docs/file-format.md, with OpenSSL
// and zlib; the stored form of each phone is stood in for by bytes of its length.

quint32 crc32Of(quint32 seed, QByteArrayView bytes) {
  return quint32(crc32(seed, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

QByteArray encrypted(const QByteArray& key, QByteArrayView plain) {
  QByteArray region(16 + plain.size() + 16, Qt::Uninitialized);
  auto* out = reinterpret_cast<unsigned char*>(region.data());
  RAND_bytes(out, 16);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  int last = 0;
  EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), out);
  EVP_EncryptUpdate(context, out + 16, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                    int(plain.size()));
  EVP_EncryptFinal_ex(context, out + 16 + written, &last);
  EVP_CIPHER_CTX_free(context);
  region.resize(16 + written + last);
  return region;
}

PhoneFrame frameOf(const GeneratedPhone& phone, const QByteArray& key, quint32 keyCrc) {
  QByteArray stored(storedLength(phone) + 1, 'x');
  stored[0] = char(32);  // the phone record's type byte
  const QByteArray id = phone.clientId.toUtf8();

  PhoneFrame frame{phone.clientId, QByteArray(4, '\0'), 0};
  frame.bytes += char(1);  // a text key
  frame.bytes += char(id.size());
  frame.bytes += id;
  frame.valueOffset = int(frame.bytes.size());
  frame.bytes += encrypted(key, stored);
  qToLittleEndian(quint32(frame.bytes.size() + 4), frame.bytes.data());
  const quint32 checksum = crc32Of(keyCrc, frame.bytes);
  frame.bytes.resize(frame.bytes.size() + 4);
  qToLittleEndian(checksum, frame.bytes.data() + frame.bytes.size() - 4);
  return frame;
}

PhoneFrames makeFrames() {
  PhoneFrames made;
  for (int i = 0; i < 32; ++i) made.key += char(i * 7 + 3);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(made.key.data()), size_t(made.key.size()), digest);
  made.keyCrc = crc32Of(0, QByteArrayView(digest, SHA256_DIGEST_LENGTH));
  for (const auto& phone : generatePhones(recordCount())) made.frames.push_back(frameOf(phone, made.key, made.keyCrc));
  return made;
}

}  // namespace

qint64 PhoneFrames::totalBytes() const {
  return std::accumulate(frames.begin(), frames.end(), qint64(0),
                         [](qint64 sum, const PhoneFrame& frame) { return sum + frame.bytes.size(); });
}

const PhoneFrames& phoneFrames() {
  static const PhoneFrames frames = makeFrames();
  return frames;
}

}  // namespace kelvaro::bench
