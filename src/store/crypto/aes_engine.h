#pragma once

#include <QtGlobal>
#include <array>
#include <span>

namespace kelvaro {

/// The AES block cipher with a 256-bit key (14 rounds), on 32-bit words and lookup tables: the path for processors
/// without AES instructions, and the reference that those instructions must agree with.
class AesEngine {
public:
  static constexpr int rounds = 14;
  /// The 15 round keys of four words each, in the order in which the rounds of one direction use them.
  using WorkingKey = std::array<quint32, 4 * (rounds + 1)>;
  enum class Direction { encrypt, decrypt };

  /// The expanded key; for decryption, that of the equivalent inverse cipher.
  static WorkingKey generateWorkingKey(std::span<const quint8, 32> key, Direction direction);

  /// One 16-byte block each, with a working key of the matching direction. Input and output may be the same block.
  static void encryptBlock(const WorkingKey& key, const quint8* input, quint8* output);
  static void decryptBlock(const WorkingKey& key, const quint8* input, quint8* output);
};

}  // namespace kelvaro
