/*
 * Corrects a recorded cash sale. update() refuses what may not be edited, compares the stored
 * phone with the correction field by field, and uses that list of changes both to decide whether
 * the day locks matter and to write the log line. The store is written once, at the end, after the
 * last refusal.
 */
#include "modules/khata/sale_editor.h"

#include <chrono>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/qist_log.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

// A missing date stays missing instead of becoming a text, so the log can write it as "-".
OptionalText dayOf(const std::optional<DateTime>& date) {
  return date ? OptionalText(date->toIsoDate()) : std::nullopt;
}

OptionalText numberOf(const std::optional<Rupees>& amount) {
  return amount ? OptionalText(QString::number(*amount)) : std::nullopt;
}

}  // namespace

SaleEditor::SaleEditor(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra), prompts_(prompts), sync_(sync) {}

// Checks run in order and the first failure is returned. A sale on the very day of purchase
// passes, as only day numbers are compared. For the upper limit the start of the sale day is held
// against now plus 24 hours: at 10:00 on the 5th, the 6th passes and the 7th does not.
OptionalText SaleEditor::problem(const PhoneRecord& phone, DateTime date, Rupees price) {
  if (price < 1) return "validAmount"_tr;
  if (date.dayNumber() < phone.buyDate.dayNumber()) return "The sale cannot be dated before the phone was bought."_tr;
  // Tomorrow is still accepted, for a shop that closes its day after midnight.
  if (date.startOfDay() > Clock::now() + std::chrono::hours(24)) return "The sale cannot be dated in the future."_tr;
  return std::nullopt;
}

Result<> SaleEditor::update(const QString& phoneId, const SaleCorrection& correction) {
  if (Access::deny(permission::salesCreate, prompts_)) return refuse(Access::deniedMessage());
  const auto stored = dovra_.box(boxes::phones).get(phoneId);
  if (!stored || stored->isDeleted || !stored->sellDate || stored->isInstallment) return refuse("error"_tr);
  const PhoneRecord& phone = *stored;
  if (const OptionalText problem = SaleEditor::problem(phone, correction.date, correction.price)) {
    return refuse(*problem);
  }

  // A field of blanks becomes none, so clearing an already missing name is not logged as a change.
  const OptionalText name = trimmedOrNone(correction.buyerName);
  const OptionalText number = trimmedOrNone(correction.buyerPhone);
  const OptionalText cnic = trimmedOrNone(correction.buyerCnic);
  // Kept apart from the customer's details because a change here brings in the day locks, while a
  // corrected name alone does not.
  const std::vector<LoggedChange> money{
      {u"Sold price"_s, numberOf(phone.sellPrice), QString::number(correction.price)},
      {u"Sold on"_s, dayOf(phone.sellDate), correction.date.toIsoDate()},
  };
  const LoggedChange account{u"Account"_s, phone.paymentMethod, correction.paymentMethod};
  std::vector<LoggedChange> all = money;
  all.insert(all.end(), {{u"Customer"_s, phone.buyerName, name},
                         {u"Customer phone"_s, phone.buyerPhone, number},
                         {u"Customer CNIC"_s, phone.buyerCnic, cnic},
                         account});
  const QStringList changes = changesOf(all);
  // Counts as success, without a write, a log line or a sync.
  if (changes.isEmpty()) return {};

  // The cash book posts the sale on its day from its account: a change of either is a change of money.
  if (!changesOf(money).isEmpty() || !changesOf({account}).isEmpty()) {
    const DateLock lock(dovra_);
    const QString shopId = sessionShopId();
    // Moving a sale from the 3rd to the 5th alters the money of both days, so both must be open.
    for (const DateTime day : {*phone.sellDate, correction.date}) {
      if (auto locked = lock.check(shopId, day); !locked) return locked;
    }
  }

  const DateTime now = Clock::now();
  // The edits go into a copy; the stored record stays as it was until put().
  PhoneRecord edited = phone;
  edited.sellPrice = correction.price;
  edited.sellDate = correction.date;
  edited.buyerName = name;
  edited.buyerPhone = number;
  edited.buyerCnic = cnic;
  edited.paymentMethod = correction.paymentMethod;
  // Changes made together share one log line, separated by "; ".
  edited.qistLog = withLogLine(phone.qistLog, now, changes.join(u"; "_s));
  // Marks the record as not yet synced before the sync is triggered below.
  edited.isSynced = false;
  edited.updatedAt = now;
  dovra_.box(boxes::phones).put(edited.clientId, edited);
  sync_.triggerSync();
  return {};
}

}  // namespace kelvaro
