#pragma once

#include "platform/text.h"

namespace kelvaro {

/// The key under which the ledgers file a customer or supplier: the phone without surrounding white space when that
/// leaves something, else the name without surrounding white space and in lower case, else none. Inner spaces,
/// dashes and a leading "+" of the phone stay, so two spellings of one number are two parties.
OptionalText partyKeyOf(const OptionalText& phone, const OptionalText& name);

}  // namespace kelvaro
