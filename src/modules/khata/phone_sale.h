#pragma once

#include <QString>
#include <optional>

#include "core/result.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;

/// The four guarantor fields of a qist sale, as typed.
struct Guarantor {
  OptionalText name;
  OptionalText phone;
  OptionalText cnic;
  OptionalText address;
};

/// The plan of a phone sold on qist on its own.
struct QistTerms {
  qint64 count = 0;
  /// What each instalment asks; worked out by the caller.
  Rupees perMonth = 0;
  /// Kept within 1 to 31; none when no day was given.
  std::optional<qint64> dayOfMonth;
  Guarantor guarantor;
};

/// Everything that the sale of one phone puts on its record.
struct PhoneSale {
  DateTime date;
  Rupees price = 0;
  OptionalText buyerName;
  OptionalText buyerPhone;
  OptionalText buyerCnic;
  /// A payment token, stored as given.
  OptionalText paymentMethod;
  OptionalText paymentRef;
  std::optional<qint64> returnWindowDays;
  /// Stored only when it is 1 or more.
  std::optional<qint64> warrantyDays;
  /// The buyer's store credit set against the sale.
  Rupees creditApplied = 0;
  /// What was received for the sale so far.
  Rupees paid = 0;
  /// Present for a phone sold on qist on its own; the total is then the price.
  std::optional<QistTerms> qist;
};

/// Writes the sale onto `phone`: every sale and qist field, the texts trimmed (none when empty). A phone that is not
/// sold on qist on its own gets none for the plan's total, count, monthly amount and day and for the guarantor,
/// so nothing of a former buyer's plan stays on it. Marks the record unsynced, changed at `now`. The return fields
/// (`isReturned` and its date and reason) stay as they were.
void writeSale(PhoneRecord& phone, const PhoneSale& sale, DateTime now);

/// "Brand Model", trimmed: how a phone is named in messages and on its return records.
QString phoneLabel(const PhoneRecord& phone);

/// The phone as stored now under the id of `handed`, when it can still be sold: refused with "@v1 is no longer in
/// stock." when it is missing, deleted or sold meanwhile. A sale re-reads its phone so, just before it writes.
Result<Shared<PhoneRecord>> phoneStillInStock(const DovraService& dovra, const PhoneRecord& handed);

}  // namespace kelvaro
