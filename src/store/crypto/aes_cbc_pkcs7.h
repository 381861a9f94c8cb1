#pragma once

#include <QString>
#include <array>
#include <span>

#include "store/crypto/aes_engine.h"

namespace kelvaro {

/// AES-256 in CBC mode with PKCS#7 padding, over whole buffers. Holds only the working keys, which never change, so
/// one instance may serve several threads at once.
class AesCbcPkcs7 {
public:
  static constexpr qsizetype blockSize = 16;

  static inline const QString badLengthMessage = QStringLiteral("The encrypted value has an invalid length.");
  static inline const QString badPadMessage = QStringLiteral("Invalid or corrupted pad block");

  /// `best` uses the processor's AES instructions where it has them; both give the same bytes.
  enum class Engine { best, portable };

  explicit AesCbcPkcs7(std::span<const quint8, 32> key, Engine engine = Engine::best);

  /// Whether the processor's AES instructions do the work.
  bool isAccelerated() const { return accelerated_; }

  /// The ciphertext length for `length` plain bytes: 1 to 16 bytes of padding make it a multiple of 16.
  static constexpr qsizetype encryptedLength(qsizetype length) { return blockSize * (length / blockSize + 1); }

  /// Encrypts `length` bytes chained from the 16-byte `iv` into `output`, which has room for
  /// `encryptedLength(length)` bytes, and returns that length.
  qsizetype encrypt(const quint8* iv, const quint8* input, qsizetype length, quint8* output) const;

  /// Encrypts one 16-byte block alone, without chaining or padding.
  void encryptBlock(const quint8* input, quint8* output) const;

  /// Encrypts `blocks` whole blocks chained from `chain`, which then holds the last ciphertext block, without padding:
  /// a value encrypted in pieces this way, its last piece by `encrypt` from that chain, gives the bytes of one
  /// `encrypt`. Output may be the input.
  void encryptBlocks(quint8* chain, const quint8* input, qsizetype blocks, quint8* output) const;

  /// Decrypts `length` bytes into `output`, which has room for as many and must not overlap the input, and returns
  /// the length of the plain text without its padding. Throws `DovraError` `badLengthMessage` for a length that is no
  /// positive multiple of 16, and `badPadMessage` when the padding is wrong; the output is then undefined.
  qsizetype decrypt(const quint8* iv, const quint8* input, qsizetype length, quint8* output) const;

private:
  using RoundKeyBytes = std::array<quint8, 16 * (AesEngine::rounds + 1)>;

  AesEngine::WorkingKey encryptionKey_;
  AesEngine::WorkingKey decryptionKey_;
  bool accelerated_;
  // The same round keys as the processor's instructions load them.
  alignas(16) RoundKeyBytes encryptionBytes_{};
  alignas(16) RoundKeyBytes decryptionBytes_{};
};

}  // namespace kelvaro
