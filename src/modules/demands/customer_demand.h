#pragma once

#include <QString>
#include <optional>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

namespace demand_type {
inline const QString demand = QStringLiteral("demand");
inline const QString complaint = QStringLiteral("complaint");
}  // namespace demand_type

namespace demand_status {
inline const QString pending = QStringLiteral("pending");
inline const QString completed = QStringLiteral("completed");
}  // namespace demand_status

/// What a customer asked for ("demand") or reported ("complaint"), as the shop's server keeps it. Demands live on
/// the server only; this device keeps the last list it knew in its settings.
struct CustomerDemand {
  /// The server's id; a negative one is the temporary id of a create still waiting in the outbox.
  std::optional<qint64> id;
  QString type = demand_type::complaint;
  QString title;
  OptionalText customerName;
  OptionalText customerPhone;
  OptionalText description;
  QString priority = QStringLiteral("medium");
  QString status = demand_status::pending;
  std::optional<DateTime> completedAt;
  std::optional<DateTime> createdAt;

  bool isCompleted() const { return status == demand_status::completed; }

  /// Reads the server's form. An id given as a decimal text is taken, anything else that is no integer gives none;
  /// the texts take the text form of any value, and a missing or null key the defaults above; an unreadable date
  /// gives none. Never throws for an object; a value that is no object reads as all defaults.
  static CustomerDemand fromJson(const Json& object);
  /// The ten keys in the order of the fields, absent values as null; `fromJson` of it gives the same demand.
  Json toJson() const;
  /// What a create or a change sends: type, title, the customer's name and phone and the description (trimmed,
  /// only when not blank) and the priority. No id, status or dates.
  Json toRequestBody() const;

  /// A copy made at `created` under `newId`.
  CustomerDemand withCreation(DateTime created, qint64 newId) const;

  friend bool operator==(const CustomerDemand&, const CustomerDemand&) = default;
};

}  // namespace kelvaro
