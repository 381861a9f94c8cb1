#include "modules/ledger/new_contact.h"

#include <QUuid>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

OptionalText presentOrAbsent(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? OptionalText() : OptionalText(trimmed);
}

}  // namespace

Result<ContactEntry> addContact(DovraService& dovra, const QString& shopId, bool customer, const ContactFields& fields,
                                SyncTrigger& sync) {
  const QString name = fields.name.trimmed();
  if (name.isEmpty()) {
    return refuse("Name"_tr, "validatorFieldRequired"_tr.trParams({{"field", QString("Name"_tr)}}));
  }
  ContactEntry contact;
  contact.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  contact.shopId = shopId;
  contact.type = customer ? u"customer"_s : u"supplier"_s;
  contact.name = name;
  contact.phone = presentOrAbsent(fields.phone);
  contact.cnic = presentOrAbsent(fields.cnic);
  contact.address = presentOrAbsent(fields.address);
  contact.notes = presentOrAbsent(fields.notes);
  contact.createdAt = contact.updatedAt = Clock::now();
  dovra.box(boxes::contacts).put(contact.clientId, contact);
  sync.triggerSync();
  return contact;
}

}  // namespace kelvaro
