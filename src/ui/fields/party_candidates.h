#pragma once

#include <QString>
#include <vector>

#include "ui/fields/party_name_field.h"

namespace kelvaro {
class LedgerDirectory;
}

namespace kelvaro::ui {

/// Which parties of the book a name field offers. Suppliers always come before customers.
struct PartyKinds {
  bool suppliers = false;
  bool customers = false;
};

/// At most 8 parties of `book` for the name typed so far, in the book's order (busiest first). A party matches when
/// the typed text, trimmed and in any case, lies within its name, a blank and its phone, so part of the name, part
/// of the phone, or the end of one and the start of the other. Someone listed twice under the same name and phone
/// is offered once, as the first kind. An empty text matches everyone.
std::vector<PartyOption> partyCandidates(const LedgerDirectory& book, PartyKinds kinds, const QString& typed);

}  // namespace kelvaro::ui
