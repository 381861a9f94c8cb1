#pragma once

#include <string>
#include <string_view>

/// The hashes and random values of the development server, over OpenSSL.
namespace kelvaro::dev::secrets {

/// `count` bytes from the system's secure random source.
std::string randomBytes(size_t count);
/// A random bearer token: 32 bytes in base64url.
std::string newToken();
/// Six random decimal digits.
std::string newCode();

std::string sha256Hex(std::string_view text);
std::string base64url(std::string_view bytes, bool padded);

/// "pbkdf2_sha256$" + rounds + "$" + salt + "$" + hash, with a fresh salt.
std::string hashPassword(std::string_view password, int rounds);
bool passwordMatches(std::string_view password, std::string_view stored);

/// The PIN check value that the program keeps too: salt + ":" + digest (SHA-256 applied 2000 times, first to the
/// salt text, ":" and the PIN), both in base64url.
std::string hashPin(std::string_view pin);
bool pinMatches(std::string_view pin, std::string_view stored);

/// Compares in time that does not depend on where the texts differ.
bool equalInConstantTime(std::string_view a, std::string_view b);

}  // namespace kelvaro::dev::secrets
