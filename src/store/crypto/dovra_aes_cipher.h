#pragma once

#include <QByteArray>
#include <QString>

#include "store/crypto/aes_cbc_pkcs7.h"
#include "store/crypto/dovra_cipher.h"

namespace kelvaro {

/// The store's cipher: AES-256-CBC with PKCS#7 padding under a fresh random 16-byte IV for every value, written in
/// front of the ciphertext. Its key CRC (the CRC-32 of the SHA-256 digest of the key) seeds the frame checksums, so
/// frames written under another key read as no frame instead of being decrypted. Safe to share between threads.
class DovraAesCipher final : public DovraCipher {
public:
  static constexpr qsizetype keyLength = 32;
  static constexpr qsizetype ivLength = AesCbcPkcs7::blockSize;

  static inline const QString badKeyMessage = QStringLiteral("The encryption key has to be a 32 byte (256 bit) array.");

  /// Throws `DovraError` `badKeyMessage` for a key of any length but 32 bytes. Keeps no copy of the key itself.
  explicit DovraAesCipher(QByteArrayView key, AesCbcPkcs7::Engine engine = AesCbcPkcs7::Engine::best);

  quint32 keyCrc() const override { return keyCrc_; }

  /// Writes the IV and then the ciphertext: 17 to 32 bytes more than the input.
  qsizetype encrypt(QByteArrayView input, char* output) const override;
  /// Throws `DovraError`, before reading any of it, for an input shorter than 32 bytes or not 16 plus a multiple
  /// of 16 long (`AesCbcPkcs7::badLengthMessage`), and for wrong padding (`AesCbcPkcs7::badPadMessage`).
  qsizetype decrypt(QByteArrayView input, char* output) const override;

  const AesCbcPkcs7* cbcBlocks() const override { return &cipher_; }
  void writeIv(char* iv) const override;

private:
  AesCbcPkcs7 cipher_;
  quint32 keyCrc_;
};

/// 32 bytes from the system's secure random generator: a new store key.
QByteArray generateSecureKey();

}  // namespace kelvaro
