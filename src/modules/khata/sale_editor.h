#pragma once

#include <QString>

#include "core/result.h"
#include "data/models/phone_record.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

/// The corrected figures of a cash sale, as the edit-sale form gives them.
struct SaleCorrection {
  Rupees price = 0;
  DateTime date;
  OptionalText buyerName;
  OptionalText buyerPhone;
  OptionalText buyerCnic;
  /// A payment token.
  QString paymentMethod = u"cash"_s;
};

/// Corrects the recorded cash sale of one phone and notes each correction as a line of the phone's log: the day
/// as YYYY-MM-DD, the user's name when known, and the changes ("Sold price 15000 -> 16000; Account cash -> bank").
class SaleEditor {
public:
  /// Must outlive neither the store, the prompts nor the sync trigger.
  SaleEditor(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync);

  /// The first reason the figures cannot stand: no price, a date before the phone was bought, or after tomorrow.
  static OptionalText problem(const PhoneRecord& phone, DateTime date, Rupees price);

  /// Writes the correction onto the phone as stored now and asks for a sync; nothing when nothing changed. Needs
  /// "sales.create". Refused ("Error") for a phone that is missing, deleted, unsold or sold on qist; refused with
  /// the lock's text when the price, date or account changes and the old or new sale day is locked; and with
  /// `problem`. A failing disk throws with nothing written.
  Result<> update(const QString& phoneId, const SaleCorrection& correction);

private:
  DovraService& dovra_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
};

}  // namespace kelvaro
