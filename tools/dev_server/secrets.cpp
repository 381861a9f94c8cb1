#include "secrets.h"

#include <array>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace kelvaro::dev::secrets {

namespace {

constexpr int kPinRounds = 2000;

std::string pinDigest(std::string_view salt, std::string_view pin) {
  std::string input = std::string(salt) + ":" + std::string(pin);
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest.data());
  for (int round = 1; round < kPinRounds; ++round) SHA256(digest.data(), digest.size(), digest.data());
  return base64url({reinterpret_cast<const char*>(digest.data()), digest.size()}, true);
}

std::string pbkdf2(std::string_view password, std::string_view salt, int rounds) {
  std::array<unsigned char, 32> key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), rounds,
                        EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return base64url({reinterpret_cast<const char*>(key.data()), key.size()}, false);
}

}  // namespace

std::string randomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("no secure random bytes");
  }
  return bytes;
}

std::string newToken() {
  return base64url(randomBytes(32), false);
}

std::string newCode() {
  std::string code;
  while (code.size() < 6) {
    // Bytes of 250 and above would make some digits likelier.
    for (const char byte : randomBytes(8)) {
      const auto value = static_cast<unsigned char>(byte);
      if (value < 250 && code.size() < 6) code += static_cast<char>('0' + value % 10);
    }
  }
  return code;
}

std::string sha256Hex(std::string_view text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string base64url(std::string_view bytes, bool padded) {
  std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  encoded.resize(static_cast<size_t>(length));
  for (char& c : encoded) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  if (!padded) {
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  }
  return encoded;
}

std::string hashPassword(std::string_view password, int rounds) {
  const std::string salt = base64url(randomBytes(16), false);
  return "pbkdf2_sha256$" + std::to_string(rounds) + "$" + salt + "$" + pbkdf2(password, salt, rounds);
}

bool passwordMatches(std::string_view password, std::string_view stored) {
  const size_t first = stored.find('$');
  const size_t second = stored.find('$', first + 1);
  const size_t third = stored.find('$', second + 1);
  if (first == std::string_view::npos || second == std::string_view::npos || third == std::string_view::npos) {
    return false;
  }
  if (stored.substr(0, first) != "pbkdf2_sha256") return false;
  int rounds = 0;
  try {
    rounds = std::stoi(std::string(stored.substr(first + 1, second - first - 1)));
  } catch (const std::exception&) {
    return false;
  }
  if (rounds < 1) return false;
  const std::string_view salt = stored.substr(second + 1, third - second - 1);
  return equalInConstantTime(pbkdf2(password, salt, rounds), stored.substr(third + 1));
}

std::string hashPin(std::string_view pin) {
  const std::string salt = base64url(randomBytes(12), false);
  return salt + ":" + pinDigest(salt, pin);
}

bool pinMatches(std::string_view pin, std::string_view stored) {
  const size_t colon = stored.find(':');
  if (colon == std::string_view::npos) return false;
  return equalInConstantTime(pinDigest(stored.substr(0, colon), pin), stored.substr(colon + 1));
}

bool equalInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace kelvaro::dev::secrets
