#pragma once

#include <QtGlobal>

namespace kelvaro::aes_instructions {

// CBC over whole blocks with the processor's AES instructions. The round keys are the 15 keys of one direction as
// bytes (240 of them), in the order the rounds use them: those of `AesEngine`'s working key, each word big-endian.

/// Whether this processor has the instructions; asked once.
bool isAvailable();

/// Encrypts `blocks` blocks chained from `chain`, which then holds the last ciphertext block.
void encryptCbc(const quint8* roundKeys, quint8* chain, const quint8* input, qsizetype blocks, quint8* output);
/// Decrypts `blocks` blocks chained from `iv`. Input and output may be the same buffer.
void decryptCbc(const quint8* roundKeys, const quint8* iv, const quint8* input, qsizetype blocks, quint8* output);

}  // namespace kelvaro::aes_instructions
