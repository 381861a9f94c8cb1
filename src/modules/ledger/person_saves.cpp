#include "modules/ledger/person_saves.h"

#include <QLoggingCategory>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_model.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_person.h"
#include "platform/clock.h"

namespace kelvaro {

namespace {

Q_LOGGING_CATEGORY(personSavesLog, "kelvaro.ledger")

QString orPerson(const OptionalText& stored, const OptionalText& person) {
  if (stored && !stored->trimmed().isEmpty()) return *stored;
  return person.value_or(QString());
}

}  // namespace

PersonSaves::PersonSaves(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString shopId)
    : dovra_(dovra), prompts_(prompts), sync_(sync), shopId_(std::move(shopId)) {}

OptionalText PersonSaves::profileKeyOf(const LedgerPerson& person) {
  return CustomerProfile::keyFor(person.name(), person.phone());
}

Shared<CustomerProfile> PersonSaves::profileOf(const LedgerPerson& person) const {
  const OptionalText key = profileKeyOf(person);
  if (!key) return nullptr;
  auto profile = dovra_.box(boxes::customerProfiles).get(*key);
  return profile && !profile->isDeleted ? profile : nullptr;
}

QString PersonSaves::creditLimitMode() const {
  const auto shop = dovra_.box(boxes::shops).get(shopId_);
  return shop && !shop->creditLimitMode.isEmpty() ? shop->creditLimitMode : credit_limit_mode::off;
}

bool PersonSaves::saveCreditLimit(const LedgerPerson& person, const QString& typed) const {
  if (Access::deny(permission::customersEdit, prompts_)) return false;
  const OptionalText key = profileKeyOf(person);
  if (!key) return false;
  const QString digits = digitsOf(typed);
  const std::optional<Rupees> limit = digits.isEmpty() ? std::nullopt : parseInteger(digits);
  const DateTime now = Clock::now();
  auto& profiles = dovra_.box(boxes::customerProfiles);
  CustomerProfile profile;
  if (const auto stored = profiles.get(*key)) {
    profile = *stored;
  } else {
    profile.clientId = newUuid();
    profile.createdAt = now;
    profile.customerKey = *key;
    profile.shopId = shopId_;
  }
  profile.name = person.name();
  profile.phone = person.phone();
  profile.creditLimit = limit;
  profile.isDeleted = false;
  profile.isSynced = false;
  profile.updatedAt = now;
  try {
    profiles.put(*key, profile);
  } catch (const std::exception& failure) {
    qCWarning(personSavesLog, "The credit limit was not saved: %s", failure.what());
    prompts_.error("Could not save the credit limit."_tr);
    return false;
  }
  sync_.triggerSync();
  if (limit) {
    prompts_.success("creditLimitSaved"_tr, PkrFormatter::format(*limit));
  } else {
    prompts_.success("creditLimitRemoved"_tr);
  }
  return true;
}

ContactFields PersonSaves::contactFieldsOf(const LedgerPerson& person) const {
  const LedgerPersonRecords& records = person.records();
  Shared<ContactEntry> contact;
  if (records.contactClientId) contact = dovra_.box(boxes::contacts).get(*records.contactClientId);
  if (!contact) {
    return {.name = person.name(),
            .phone = records.phone.value_or(QString()),
            .cnic = records.cnic.value_or(QString()),
            .address = records.address.value_or(QString()),
            .notes = records.notes.value_or(QString())};
  }
  return {.name = contact->name.trimmed().isEmpty() ? person.name() : contact->name,
          .phone = orPerson(contact->phone, records.phone),
          .cnic = orPerson(contact->cnic, records.cnic),
          .address = orPerson(contact->address, records.address),
          .notes = orPerson(contact->notes, records.notes)};
}

std::optional<ContactEntry> PersonSaves::saveContact(const LedgerPerson& person, const OptionalText& contactId,
                                                     const ContactFields& fields) const {
  if (Access::deny(permission::customersEdit, prompts_)) return std::nullopt;
  const QString name = fields.name.trimmed();
  if (name.isEmpty()) return std::nullopt;
  const DateTime now = Clock::now();
  auto& contacts = dovra_.box(boxes::contacts);
  ContactEntry entry;
  if (const auto stored = contactId ? contacts.get(*contactId) : nullptr) {
    entry = *stored;
  } else {
    entry.clientId = newUuid();
    entry.createdAt = now;
    entry.shopId = shopId_;
    entry.type = person.isSupplier() ? u"supplier"_s : u"customer"_s;
  }
  entry.name = name;
  entry.phone = trimmedOrNone(fields.phone);
  entry.cnic = trimmedOrNone(fields.cnic);
  entry.address = trimmedOrNone(fields.address);
  entry.notes = trimmedOrNone(fields.notes);
  entry.isSynced = false;
  entry.updatedAt = now;
  try {
    contacts.put(entry.clientId, entry);
  } catch (const std::exception& failure) {
    qCWarning(personSavesLog, "The contact was not saved: %s", failure.what());
    prompts_.error("Could not save the contact."_tr);
    return std::nullopt;
  }
  sync_.triggerSync();
  prompts_.success("contactSaved"_tr);
  return entry;
}

}  // namespace kelvaro
