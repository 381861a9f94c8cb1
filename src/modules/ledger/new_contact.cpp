/*
 * Turns the typed fields of a new customer or supplier into one stored contact. The name is
 * checked before anything is built, and the sync is asked for last, so that it can find the record
 * already in its box.
 */
#include "modules/ledger/new_contact.h"

#include <QUuid>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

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
  contact.phone = trimmedOrNone(fields.phone);
  contact.cnic = trimmedOrNone(fields.cnic);
  contact.address = trimmedOrNone(fields.address);
  contact.notes = trimmedOrNone(fields.notes);
  // One reading of the clock serves both times, so a record that was never changed has them equal;
  // two readings could differ.
  contact.createdAt = contact.updatedAt = Clock::now();
  dovra.box(boxes::contacts).put(contact.clientId, contact);
  sync.triggerSync();
  return contact;
}

}  // namespace kelvaro
