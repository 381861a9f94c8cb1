/*
 * Picks the wording of a customer reminder and fills its "@" placeholders. A wording is looked up
 * under an id made of the shop and the kind, and the translated standard text stands in when no
 * live row with text is found. Saving and resetting change that row and ask for a sync only after
 * the change is made. The placeholder lists and sample values serve the editor and have to use the
 * same keys as the texts.
 */
#include "modules/settings/message_templates.h"

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "modules/branches/side_rows.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

MessageTemplates::MessageTemplates(DovraService& dovra, SyncTrigger& sync, QString shopId)
    : dovra_(dovra), sync_(sync), shopId_(std::move(shopId)) {}

QString MessageTemplates::build(MessageKind kind, const MessageValues& values) const {
  return fill(text(kind), values);
}

QString MessageTemplates::text(MessageKind kind) const {
  return custom(kind).value_or(defaultText(kind));
}

std::optional<QString> MessageTemplates::custom(MessageKind kind) const {
  // Without a shop the id would be "mt::loan" for every session that has none, so the row is not
  // even looked up.
  if (shopId_.isEmpty()) return std::nullopt;
  const auto row = SideRows::live(dovra_, recordId(shopId_, kind));
  if (!row) return std::nullopt;
  QString wording = orEmpty(row->text).trimmed();
  return wording.isEmpty() ? std::nullopt : std::optional(std::move(wording));
}

void MessageTemplates::save(MessageKind kind, const QString& text) const {
  const QString wording = text.trimmed();
  // Storing the standard wording would freeze it in the language of the moment, since a stored
  // text wins over `defaultText`.
  if (wording.isEmpty() || wording == defaultText(kind)) return reset(kind);
  SideRows::write(
      dovra_,
      SideRows::row(recordId(shopId_, kind), shop_extra_kind::messageTemplate, shopId_, nameOf(kind), std::nullopt),
      [&](ShopExtra& row) { row.text = wording; });
  sync_.triggerSync();
}

void MessageTemplates::reset(MessageKind kind) const {
  const QString id = recordId(shopId_, kind);
  // The live check comes first, so a second reset neither clears the row nor asks for a sync.
  if (SideRows::live(dovra_, id) && SideRows::clear(dovra_, id)) sync_.triggerSync();
}

QString MessageTemplates::defaultText(MessageKind kind) {
  switch (kind) {
    case MessageKind::qistDue:
      return "qistReminderMsg"_tr;
    case MessageKind::qistOverdue:
      return "qistReminderOverdueMsg"_tr;
    case MessageKind::invoiceDue:
      return "Assalam o Alaikum @name, this is a reminder from @shop: a balance of @amount is pending. Please pay "
             "when you can. Thank you."_tr;
    case MessageKind::loan:
      return "Assalam o Alaikum @name, this is a reminder from @shop: @amount of the loan is still pending. Please "
             "return it when you can. Thank you."_tr;
    case MessageKind::warranty:
      return "Assalam o Alaikum @name, this is @shop. The warranty on your @what @state. If anything is wrong with "
             "it, please bring it in."_tr;
  }
  return {};
}

// Longer keys go first because a match does not look for the end of a word: with "n" = 3 and
// "name" = Ali, replacing "@n" first would turn "@name" into "3ame". The sorted pointers refer
// into `values`, which has to stay unchanged meanwhile.
QString MessageTemplates::fill(QString text, const MessageValues& values) {
  std::vector<const std::pair<QString, QString>*> longestFirst;
  for (const auto& value : values) longestFirst.push_back(&value);
  stableSort(longestFirst, [](const auto* a, const auto* b) { return a->first.size() > b->first.size(); });
  for (const auto* value : longestFirst) text.replace(u'@' + value->first, value->second);
  return text;
}

// These names are part of stored record ids, so changing one would leave the wordings saved under
// the old name unfound.
QString MessageTemplates::nameOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::qistDue:
      return u"qistDue"_s;
    case MessageKind::qistOverdue:
      return u"qistOverdue"_s;
    case MessageKind::invoiceDue:
      return u"invoiceDue"_s;
    case MessageKind::loan:
      return u"loan"_s;
    case MessageKind::warranty:
      return u"warranty"_s;
  }
  return {};
}

// Shop "s1" and the loan kind give "mt:s1:loan", so each shop has one row for a kind.
QString MessageTemplates::recordId(const QString& shopId, MessageKind kind) {
  return u"mt:"_s + shopId + u':' + nameOf(kind);
}

AppTrans MessageTemplates::titleOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::qistDue:
      return "Qist balance reminder"_tr;
    case MessageKind::qistOverdue:
      return "Qist overdue reminder"_tr;
    case MessageKind::invoiceDue:
      return "Bill balance reminder"_tr;
    case MessageKind::loan:
      return "Loan reminder"_tr;
    case MessageKind::warranty:
      return "Warranty reminder"_tr;
  }
  return {};
}

// Keys stand here without the "@", which `fill` puts before them.
std::vector<MessagePlaceholder> MessageTemplates::placeholdersOf(MessageKind kind) {
  const MessagePlaceholder name{u"name"_s, "Customer name"_tr};
  const MessagePlaceholder shop{u"shop"_s, "Your shop name"_tr};
  const MessagePlaceholder amount{u"amount"_s, "Amount pending"_tr};
  switch (kind) {
    case MessageKind::qistDue:
    case MessageKind::loan:
      return {name, shop, amount};
    case MessageKind::qistOverdue:
      return {name, shop, amount, {u"days"_s, "Days overdue"_tr}};
    case MessageKind::invoiceDue:
      return {name, shop, amount, {u"no"_s, "Bill number"_tr}};
    case MessageKind::warranty:
      return {name, shop, {u"what"_s, "The phone or item"_tr}, {u"state"_s, "Warranty end date"_tr}};
  }
  return {};
}

// One list serves every kind: it has a value for each key of `placeholdersOf`, and a key the text
// does not use changes nothing in `fill`.
MessageValues MessageTemplates::sampleValues(const QString& shopName) {
  return {{u"name"_s, "Ahmed Khan"_tr},
          {u"shop"_s, shopName},
          {u"amount"_s, u"PKR 25,000"_s},
          {u"days"_s, u"5"_s},
          {u"no"_s, u"INV-2026-0012"_s},
          {u"what"_s, u"Vivo Y21"_s},
          {u"state"_s, "ends on @when (@n days left)"_tr.trParams({{"when", u"05/12/2026"_s}, {"n", 3}})}};
}

}  // namespace kelvaro
