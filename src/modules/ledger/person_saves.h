#pragma once

#include <QString>
#include <optional>

#include "data/models/contact_entry.h"
#include "data/models/customer_profile.h"
#include "data/money.h"
#include "data/records.h"
#include "modules/ledger/contact_fields.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class LedgerPerson;
class SyncTrigger;
class UserPrompts;

/// What a person's page stores of the person: a customer's credit limit in their profile, and the contact of a
/// customer or supplier. Each save asks "customers.edit" first, writes one record, asks for a sync and says how
/// it went in a toast; a failed write leaves the store as it was and says so.
class PersonSaves {
public:
  /// Every argument must outlive the saves; `shopId` is the session's shop, given to what is created.
  PersonSaves(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString shopId);

  /// The key of the person's profile: by phone, else by name; none with neither.
  static OptionalText profileKeyOf(const LedgerPerson& person);
  /// The live profile under the person's key; null when there is none or it was deleted.
  Shared<CustomerProfile> profileOf(const LedgerPerson& person) const;
  /// The shop's credit-limit mode; "off" without a shop record or a mode.
  QString creditLimitMode() const;
  /// Keeps the digits of `typed` as the limit (none, removing it, when there are none or too many), in the
  /// profile under the person's key, reviving a deleted one. False, with nothing written, without the right, without
  /// a key (silently) or when the write fails.
  bool saveCreditLimit(const LedgerPerson& person, const QString& typed) const;

  /// What the contact form starts with: the stored contact's values, and the person's where the contact has none.
  ContactFields contactFieldsOf(const LedgerPerson& person) const;
  /// Writes the contact `contactId` names (the person's own, or the one written before), or a new one of the
  /// person's side. The entry written; none, with nothing written, without the right, with an empty name (silently)
  /// or when the write fails.
  std::optional<ContactEntry> saveContact(const LedgerPerson& person, const OptionalText& contactId,
                                          const ContactFields& fields) const;

private:
  DovraService& dovra_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  QString shopId_;
};

}  // namespace kelvaro
