#include "store/crypto/dovra_aes_cipher.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <array>
#include <cstring>
#include <optional>

#include "store/crypto/crc32.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

std::span<const quint8, DovraAesCipher::keyLength> checkedKey(QByteArrayView key) {
  if (key.size() != DovraAesCipher::keyLength) throw DovraError(DovraAesCipher::badKeyMessage);
  return std::span<const quint8, DovraAesCipher::keyLength>(reinterpret_cast<const quint8*>(key.data()),
                                                            DovraAesCipher::keyLength);
}

void fillRandom(char* bytes, qsizetype count) {
  QRandomGenerator* random = QRandomGenerator::system();
  for (qsizetype i = 0; i < count; i += 4) {
    const quint32 word = random->generate();
    std::memcpy(bytes + i, &word, std::min<qsizetype>(4, count - i));
  }
}

/// The IVs: a counter from a random start, encrypted under a random key of this thread, both drawn from the
/// system's secure generator. Asking that generator for every IV would cost more than encrypting the record (it
/// reads the processor's random instruction, which is slow on many machines); this costs one block.
void nextIv(char* iv) {
  struct Source {
    Source() {
      std::array<quint8, DovraAesCipher::keyLength> key;
      fillRandom(reinterpret_cast<char*>(key.data()), qsizetype(key.size()));
      cipher.emplace(key);
      fillRandom(reinterpret_cast<char*>(counter.data()), qsizetype(counter.size()));
    }
    std::optional<AesCbcPkcs7> cipher;
    std::array<quint8, DovraAesCipher::ivLength> counter{};
  };
  thread_local Source source;
  source.cipher->encryptBlock(source.counter.data(), reinterpret_cast<quint8*>(iv));
  for (quint8& byte : source.counter) {
    if (++byte != 0) break;
  }
}

}  // namespace

DovraAesCipher::DovraAesCipher(QByteArrayView key, AesCbcPkcs7::Engine engine)
    : cipher_(checkedKey(key), engine),
      keyCrc_(Crc32::compute(QCryptographicHash::hash(key, QCryptographicHash::Sha256))) {}

qsizetype DovraAesCipher::encrypt(QByteArrayView input, char* output) const {
  nextIv(output);
  auto* out = reinterpret_cast<quint8*>(output);
  return ivLength + cipher_.encrypt(out, reinterpret_cast<const quint8*>(input.data()), input.size(), out + ivLength);
}

void DovraAesCipher::writeIv(char* iv) const {
  nextIv(iv);
}

qsizetype DovraAesCipher::decrypt(QByteArrayView input, char* output) const {
  if (input.size() < ivLength + AesCbcPkcs7::blockSize || (input.size() - ivLength) % AesCbcPkcs7::blockSize != 0) {
    throw DovraError(AesCbcPkcs7::badLengthMessage);
  }
  const auto* in = reinterpret_cast<const quint8*>(input.data());
  return cipher_.decrypt(in, in + ivLength, input.size() - ivLength, reinterpret_cast<quint8*>(output));
}

QByteArray generateSecureKey() {
  QByteArray key(DovraAesCipher::keyLength, Qt::Uninitialized);
  fillRandom(key.data(), key.size());
  return key;
}

}  // namespace kelvaro
