#include "store/crypto/aes_instructions.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(_M_X64)
#include <cpuid.h>
#include <immintrin.h>
#define KELVARO_AES_INSTRUCTIONS 1
#endif

namespace kelvaro::aes_instructions {

#if KELVARO_AES_INSTRUCTIONS

namespace {

constexpr int roundKeys = 15;
// Decryption has no chain between blocks, so this many run through the rounds side by side.
constexpr int parallelBlocks = 8;

// Enables the instructions for single functions, so the rest of the program needs no special
// compiler flags. Running such a function on a processor without them raises an
// illegal-instruction fault.
#define KELVARO_TARGET_AES __attribute__((target("aes,sse2")))

// Unaligned access, because callers' buffers may start at any address.
KELVARO_TARGET_AES inline __m128i load(const quint8* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

KELVARO_TARGET_AES inline void store(quint8* bytes, __m128i block) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), block);
}

}  // namespace

bool isAvailable() {
  // A function-local static is initialized once, even when several threads arrive together.
  static const bool available = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_AES) != 0 && (edx & bit_SSE2) != 0;
  }();
  return available;
}

KELVARO_TARGET_AES void encryptCbc(const quint8* roundKeyBytes, quint8* chain, const quint8* input, qsizetype blocks,
                                   quint8* output) {
  __m128i k[roundKeys];
  for (int i = 0; i < roundKeys; ++i) k[i] = load(roundKeyBytes + 16 * i);
  __m128i state = load(chain);
  for (qsizetype block = 0; block < blocks; ++block) {
    // Joins the CBC chaining and the round 0 key in one step; `state` still holds the previous
    // ciphertext block.
    state = _mm_xor_si128(state, _mm_xor_si128(load(input + 16 * block), k[0]));
    for (int i = 1; i < roundKeys - 1; ++i) state = _mm_aesenc_si128(state, k[i]);
    state = _mm_aesenclast_si128(state, k[roundKeys - 1]);
    store(output + 16 * block, state);
  }
  // Lets a later call continue the chain; with zero blocks it writes back the same value.
  store(chain, state);
}

KELVARO_TARGET_AES void decryptCbc(const quint8* roundKeyBytes, const quint8* iv, const quint8* input, qsizetype blocks,
                                   quint8* output) {
  __m128i k[roundKeys];
  for (int i = 0; i < roundKeys; ++i) k[i] = load(roundKeyBytes + 16 * i);
  __m128i previous = load(iv);
  qsizetype block = 0;
  for (; block + parallelBlocks <= blocks; block += parallelBlocks) {
    __m128i cipher[parallelBlocks];
    __m128i state[parallelBlocks];
    for (int j = 0; j < parallelBlocks; ++j) {
      // The ciphertext is kept because the stores below may overwrite the input, and each block
      // still needs its predecessor for the XOR.
      cipher[j] = load(input + 16 * (block + j));
      state[j] = _mm_xor_si128(cipher[j], k[0]);
    }
    for (int i = 1; i < roundKeys - 1; ++i) {
      for (int j = 0; j < parallelBlocks; ++j) state[j] = _mm_aesdec_si128(state[j], k[i]);
    }
    for (int j = 0; j < parallelBlocks; ++j) {
      state[j] = _mm_aesdeclast_si128(state[j], k[roundKeys - 1]);
      store(output + 16 * (block + j), _mm_xor_si128(state[j], j == 0 ? previous : cipher[j - 1]));
    }
    previous = cipher[parallelBlocks - 1];
  }
  // Handles what is left after the groups: of 19 blocks, 16 go through the loop above and 3
  // through this one.
  for (; block < blocks; ++block) {
    const __m128i cipher = load(input + 16 * block);
    __m128i state = _mm_xor_si128(cipher, k[0]);
    for (int i = 1; i < roundKeys - 1; ++i) state = _mm_aesdec_si128(state, k[i]);
    store(output + 16 * block, _mm_xor_si128(_mm_aesdeclast_si128(state, k[roundKeys - 1]), previous));
    previous = cipher;
  }
}

#else

// Returning false makes `AesCbcPkcs7` take the `AesEngine` path.
bool isAvailable() {
  return false;
}

// Aborts rather than return with the output unwritten.
void encryptCbc(const quint8*, quint8*, const quint8*, qsizetype, quint8*) {
  std::abort();
}

void decryptCbc(const quint8*, const quint8*, const quint8*, qsizetype, quint8*) {
  std::abort();
}

#endif

}  // namespace kelvaro::aes_instructions
