#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "l10n/app_trans.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// The kinds of reminder the shop sends its customers, in the order the settings list them.
enum class MessageKind { qistDue, qistOverdue, invoiceDue, loan, warranty };

/// Placeholder keys with their values, as a caller fills a message: {"name", "Ali"}, {"amount", "PKR 5,000"}.
using MessageValues = std::vector<std::pair<QString, QString>>;

/// One placeholder a kind offers, with what the editor's button calls it.
struct MessagePlaceholder {
  QString key;
  AppTrans label;
};

/// The texts of the reminders a shop sends on WhatsApp: the shop's own wording of a kind when it saved one, else
/// the standard wording in the user's language, with "@" placeholders filled from the caller's values. A shop's
/// wording is a side row of "shop_extras" ("mt:", the shop id, ":" and the kind's name), so it follows the shop to
/// its other devices; going back to the standard wording marks that row deleted.
class MessageTemplates {
public:
  static constexpr std::array<MessageKind, 5> kinds = {MessageKind::qistDue, MessageKind::qistOverdue,
                                                       MessageKind::invoiceDue, MessageKind::loan,
                                                       MessageKind::warranty};

  /// For one shop; an empty id reads no wording of its own.
  MessageTemplates(DovraService& dovra, SyncTrigger& sync, QString shopId);

  /// `fill` of `text`.
  QString build(MessageKind kind, const MessageValues& values) const;
  /// The shop's wording, else the standard one.
  QString text(MessageKind kind) const;
  /// The shop's wording, trimmed; none when it has none or it is blank.
  std::optional<QString> custom(MessageKind kind) const;
  /// Keeps `text`, trimmed, as the shop's wording. An empty text or exactly the standard wording goes back to the
  /// standard wording instead.
  void save(MessageKind kind, const QString& text) const;
  /// Goes back to the standard wording; nothing is written when the shop has no wording of its own.
  void reset(MessageKind kind) const;

  /// The standard wording, translated.
  static QString defaultText(MessageKind kind);
  /// Replaces each "@key" by its value, longer keys first (equal lengths in the order given), each replacement
  /// working on the result of the one before. A placeholder without a value stays as it is.
  static QString fill(QString text, const MessageValues& values);

  /// "qistDue", "loan", ...: the kind's name in record ids.
  static QString nameOf(MessageKind kind);
  static QString recordId(const QString& shopId, MessageKind kind);
  /// The title of the kind's editor.
  static AppTrans titleOf(MessageKind kind);
  /// The placeholders the kind's editor offers, in order.
  static std::vector<MessagePlaceholder> placeholdersOf(MessageKind kind);
  /// The values the editor's sample is filled with, for a shop of that name.
  static MessageValues sampleValues(const QString& shopName);

private:
  DovraService& dovra_;
  SyncTrigger& sync_;
  QString shopId_;
};

}  // namespace kelvaro
