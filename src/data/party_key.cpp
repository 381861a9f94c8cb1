/*
 * Tries the phone before the name, so " Ali " with a blank phone is filed under "ali".
 */
#include "data/party_key.h"

namespace kelvaro {

OptionalText partyKeyOf(const OptionalText& phone, const OptionalText& name) {
  if (OptionalText trimmed = trimmedOrNone(phone)) return trimmed;
  if (OptionalText trimmed = trimmedOrNone(name)) return trimmed->toLower();
  return std::nullopt;
}

}  // namespace kelvaro
