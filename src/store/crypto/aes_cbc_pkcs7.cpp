/*
 * Encrypts and decrypts whole buffers in CBC mode with PKCS#7 padding. The constructor expands the
 * key once for each direction and picks one of two paths: `aes_instructions` on byte-wise round
 * keys, or `AesEngine` on word-wise ones. After that the const methods only read members and keep
 * their chain in locals or in the caller's buffer, so calls do not depend on each other. Both
 * paths must give the same bytes, so a change to one loop needs its match in the other.
 */
#include "store/crypto/aes_cbc_pkcs7.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "store/crypto/aes_instructions.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

void xorBlock(quint8* target, const quint8* other) {
  for (int i = 0; i < AesCbcPkcs7::blockSize; ++i) target[i] ^= other[i];
}

}  // namespace

// The byte copies are filled on either path. Big-endian order puts a word's top byte first, which
// is the order the key bytes had before `AesEngine` packed them into words.
AesCbcPkcs7::AesCbcPkcs7(std::span<const quint8, 32> key, Engine engine)
    : encryptionKey_(AesEngine::generateWorkingKey(key, AesEngine::Direction::encrypt)),
      decryptionKey_(AesEngine::generateWorkingKey(key, AesEngine::Direction::decrypt)),
      accelerated_(engine == Engine::best && aes_instructions::isAvailable()) {
  for (qsizetype i = 0; i < qsizetype(encryptionKey_.size()); ++i) {
    qToBigEndian(encryptionKey_[i], encryptionBytes_.data() + 4 * i);
    qToBigEndian(decryptionKey_[i], decryptionBytes_.data() + 4 * i);
  }
}

qsizetype AesCbcPkcs7::encrypt(const quint8* iv, const quint8* input, qsizetype length, quint8* output) const {
  const qsizetype fullBlocks = length / blockSize;
  const qsizetype rest = length % blockSize;
  quint8 last[blockSize];
  // The tail and its padding are built here before output is written. For length 20, `last` gets 4
  // data bytes and twelve bytes of value 12, and 32 is returned; for length 16, it is a whole
  // block of 16s.
  std::copy_n(input + fullBlocks * blockSize, rest, last);
  std::memset(last + rest, int(blockSize - rest), blockSize - rest);

  quint8 chain[blockSize];
  std::memcpy(chain, iv, blockSize);
  if (accelerated_) {
    aes_instructions::encryptCbc(encryptionBytes_.data(), chain, input, fullBlocks, output);
    aes_instructions::encryptCbc(encryptionBytes_.data(), chain, last, 1, output + fullBlocks * blockSize);
  } else {
    // Runs one pass beyond the full blocks, for `last`.
    for (qsizetype block = 0; block <= fullBlocks; ++block) {
      xorBlock(chain, block < fullBlocks ? input + block * blockSize : last);
      AesEngine::encryptBlock(encryptionKey_, chain, chain);
      std::memcpy(output + block * blockSize, chain, blockSize);
    }
  }
  return (fullBlocks + 1) * blockSize;
}

void AesCbcPkcs7::encryptBlocks(quint8* chain, const quint8* input, qsizetype blocks, quint8* output) const {
  if (accelerated_) {
    aes_instructions::encryptCbc(encryptionBytes_.data(), chain, input, blocks, output);
    return;
  }
  for (qsizetype block = 0; block < blocks; ++block) {
    xorBlock(chain, input + block * blockSize);
    AesEngine::encryptBlock(encryptionKey_, chain, chain);
    std::memcpy(output + block * blockSize, chain, blockSize);
  }
}

void AesCbcPkcs7::encryptBlock(const quint8* input, quint8* output) const {
  if (accelerated_) {
    // With a zero chain the CBC XOR changes nothing, which leaves the bare block cipher.
    quint8 chain[blockSize] = {};
    aes_instructions::encryptCbc(encryptionBytes_.data(), chain, input, 1, output);
  } else {
    AesEngine::encryptBlock(encryptionKey_, input, output);
  }
}

qsizetype AesCbcPkcs7::decrypt(const quint8* iv, const quint8* input, qsizetype length, quint8* output) const {
  if (length <= 0 || length % blockSize != 0) throw DovraError(badLengthMessage);

  const qsizetype blocks = length / blockSize;
  if (accelerated_) {
    aes_instructions::decryptCbc(decryptionBytes_.data(), iv, input, blocks, output);
  } else {
    for (qsizetype block = 0; block < blocks; ++block) {
      quint8* out = output + block * blockSize;
      AesEngine::decryptBlock(decryptionKey_, input + block * blockSize, out);
      // The previous ciphertext block is read after the block before it was written out, which is
      // why output must not overlap input here.
      xorBlock(out, block == 0 ? iv : input + (block - 1) * blockSize);
    }
  }

  // The last byte tells the padding length, and that many bytes must all repeat it. With length 32
  // and a last byte of 12, bytes 20 to 31 must be 12 and 20 is returned. The length check above
  // guarantees that this byte exists.
  const quint8 pad = output[length - 1];
  bool valid = pad >= 1 && pad <= blockSize;
  for (qsizetype i = 1; valid && i < pad; ++i) valid = output[length - 1 - i] == pad;
  if (!valid) throw DovraError(badPadMessage);
  return length - pad;
}

}  // namespace kelvaro
