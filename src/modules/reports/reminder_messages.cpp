/*
 * Picks the due or overdue wording from the row's days and fills that template with its values.
 */
#include "modules/reports/reminder_messages.h"

#include "core/format/pkr_formatter.h"

namespace kelvaro {

QString qistReminderMessage(const MessageTemplates& templates, const AgingRow& row, const QString& shopName) {
  // Zero or a negative count gives qistDue; 1 is already qistOverdue.
  const MessageKind kind = row.daysOverdue < 1 ? MessageKind::qistDue : MessageKind::qistOverdue;
  return templates.build(kind, {{u"name"_s, row.name},
                                {u"shop"_s, shopName},
                                {u"amount"_s, PkrFormatter::format(row.total())},
                                {u"days"_s, QString::number(row.daysOverdue)}});
}

}  // namespace kelvaro
