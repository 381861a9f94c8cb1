#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace kelvaro {

class AesCbcPkcs7;

/// Encrypts the values of a box. Frames written under one cipher fail their checksum under another.
class DovraCipher {
public:
  virtual ~DovraCipher() = default;

  /// Seeds every frame checksum of the box.
  virtual quint32 keyCrc() const = 0;

  /// The largest number of bytes that `encrypt` writes for `inputLength` bytes.
  static constexpr qsizetype maxEncryptedLength(qsizetype inputLength) { return inputLength + 32; }

  /// Writes the encrypted form of `input` to `output`, which has room for `maxEncryptedLength` bytes, and returns
  /// how many bytes it wrote.
  virtual qsizetype encrypt(QByteArrayView input, char* output) const = 0;
  /// Writes the plain text of `input` to `output`, which has room for `input.size()` bytes, and returns its length.
  /// Throws `DovraError` for a region that cannot be the output of `encrypt` or whose padding is wrong.
  virtual qsizetype decrypt(QByteArrayView input, char* output) const = 0;

  /// For a cipher whose `encrypt` writes a 16-byte IV and then AES-CBC with PKCS#7 padding chained from it: its
  /// blocks, so that a writer can encrypt a value while it writes it, beside the encoding, to the same bytes. Null
  /// for any other cipher, whose values `encrypt` takes whole.
  virtual const AesCbcPkcs7* cbcBlocks() const { return nullptr; }
  /// Writes a fresh IV, as `encrypt` does, for a value encrypted through `cbcBlocks`: 16 bytes.
  virtual void writeIv(char* /*iv*/) const {}
};

}  // namespace kelvaro
