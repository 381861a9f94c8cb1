#pragma once

#include <QString>

#include "modules/reports/aging_report.h"
#include "modules/settings/message_templates.h"

namespace kelvaro {

/// The WhatsApp text that reminds a customer of what they owe: the qist-due wording when the row is not overdue,
/// else the overdue one with its days, in the shop's own wording of that kind when it has one. The amount follows
/// the shop's amount format.
QString qistReminderMessage(const MessageTemplates& templates, const AgingRow& row, const QString& shopName);

}  // namespace kelvaro
