// Feeds arbitrary bytes to the frame and value readers. Only the store's own errors may come out; anything else,
// and any read out of bounds, is a fault.
//
// The first byte chooses what the rest is, by its low seven bits modulo 5: 0 a box file, 1 an encrypted box file,
// 2 the key and value of one frame, 3 the same encrypted, 4 one typed value. Its high bit picks the portable AES
// tables over the processor's instructions.

#include <QByteArray>
#include <QtEndian>
#include <cstddef>
#include <cstdint>

#include "store/adapters/built_in_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/crypto/crc32.h"
#include "store/crypto/dovra_aes_cipher.h"
#include "store/dovra_error.h"
#include "store/registry/type_registry.h"

namespace {

using namespace kelvaro;

const TypeRegistry& registry() {
  static TypeRegistry* registry = [] {
    auto* built = new TypeRegistry;
    registerBuiltInAdapters(*built);
    return built;
  }();
  return *registry;
}

/// The processor's AES instructions, or the portable tables.
const DovraAesCipher& cipher(bool portable) {
  static const DovraAesCipher fast(QByteArray(32, '\x5A'));
  static const DovraAesCipher tables(QByteArray(32, '\x5A'), AesCbcPkcs7::Engine::portable);
  return portable ? tables : fast;
}

/// Reads frames from the start until there is none, as a box file is scanned.
void scan(QByteArrayView bytes, const DovraCipher* withCipher) {
  BinaryReader reader(bytes, registry());
  while (reader.remaining() > 0) {
    const qsizetype before = reader.position();
    if (!reader.readFrame(withCipher, before)) {
      if (reader.position() != before) __builtin_trap();
      return;
    }
  }
}

/// Random bytes almost never carry a good checksum, so this gives them one to reach the key and value decoders.
QByteArray sealed(QByteArrayView body, quint32 seed) {
  QByteArray frame(4, Qt::Uninitialized);
  qToLittleEndian(quint32(body.size() + 8), frame.data());
  frame += body;
  const quint32 checksum = Crc32::compute(frame, seed);
  frame.resize(frame.size() + 4);
  qToLittleEndian(checksum, frame.data() + frame.size() - 4);
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  const DovraAesCipher& withCipher = cipher(data[0] & 0x80);
  try {
    switch ((data[0] & 0x7F) % 5) {
      case 0:
        scan(input, nullptr);
        break;
      case 1:
        scan(input, &withCipher);
        break;
      case 2:
        scan(sealed(input, 0), nullptr);
        break;
      case 3:
        scan(sealed(input, withCipher.keyCrc()), &withCipher);
        break;
      default: {
        BinaryReader reader(input, registry());
        reader.read();
        break;
      }
    }
  } catch (const DovraError&) {
  } catch (const RangeError&) {
  } catch (const FormatError&) {
  } catch (const TypeError&) {
  }
  return 0;
}
