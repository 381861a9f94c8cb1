#pragma once

#include <QString>

#include "core/result.h"
#include "data/models/contact_entry.h"
#include "modules/ledger/contact_fields.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// Adds a customer (`customer`) or a supplier to the contacts of shop `shopId`, so that the ledger directory lists
/// them before any sale or purchase: one new record under a new random id, its texts trimmed and those left empty
/// absent, then a request for a sync. A name of spaces alone is refused, titled "Name", with nothing written; a
/// name or phone met before is not: each call adds a record. Returns what was written. A failed write throws, with
/// nothing written and no sync asked.
Result<ContactEntry> addContact(DovraService& dovra, const QString& shopId, bool customer, const ContactFields& fields,
                                SyncTrigger& sync);

}  // namespace kelvaro
