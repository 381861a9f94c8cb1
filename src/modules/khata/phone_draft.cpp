/*
 * Turns what was entered about a purchase into the fields of a phone record. `newPhone` sets up
 * identity and creation time and then runs the same `applyTo` that an edit uses, so both store
 * texts, zeros and IMEIs by the same rules.
 */
#include "modules/khata/phone_draft.h"

#include "data/record_id.h"
#include "modules/khata/imei_ledger.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

OptionalText cleaned(const QString& text) {
  return trimmedOrNone(text);
}

// Only an exact 0 means "none"; any other value, a negative one included, is kept.
template <class T>
std::optional<T> noneWhenZero(T value) {
  return value == 0 ? std::nullopt : std::optional<T>(value);
}

}  // namespace

QStringList PhoneDraft::imeis() const {
  QStringList list;
  for (const QString& typed : {imei, imei2}) {
    QString digits = ImeiLedger::normalize(typed);
    if (!digits.isEmpty() && !list.contains(digits)) list.append(std::move(digits));
  }
  return list;
}

void PhoneDraft::applyTo(PhoneRecord& phone, const OptionalText& singleImei) const {
  const QStringList list = singleImei ? QStringList{*singleImei} : imeis();
  phone.buyDate = buyDate;
  phone.brand = brand.trimmed();
  phone.model = model.trimmed();
  // The single field mirrors the first entry of the list, so the two must be written together.
  phone.imei = list.isEmpty() ? QString() : list.first();
  phone.imeis = list;
  phone.condition = condition;
  phone.buyPrice = buyPrice;
  phone.sellerName = sellerName.trimmed();
  phone.sellerPhone = cleaned(sellerPhone);
  phone.sellerCnic = cleaned(sellerCnic);
  phone.hasCharger = hasCharger;
  phone.hasBox = hasBox;
  phone.hasEarphones = hasEarphones;
  phone.accessoriesNote = cleaned(accessoriesNote);
  phone.ram = cleaned(ram);
  phone.storage = cleaned(storage);
  phone.color = color;
  phone.purchaseCreditAmount = purchaseCreditAmount;
  // A due date without a credit amount is dropped. A credit amount of 0 is still an amount and
  // keeps its date.
  phone.purchaseDueDate = purchaseCreditAmount ? purchaseDueDate : std::nullopt;
  phone.retailPrice = noneWhenZero(retailPrice);
  phone.ptaStatus = cleaned(ptaStatus);
  phone.batteryHealth = noneWhenZero(batteryHealth);
  phone.grade = cleaned(grade);
  phone.inspection = inspection.isEmpty() ? std::nullopt : std::optional(inspection);
  phone.wholesalePrice = noneWhenZero(wholesalePrice);
  if (category) phone.category = cleaned(*category);
  if (isUsed) phone.isUsed = *isUsed;
  phone.isSynced = false;
  phone.updatedAt = Clock::now();
}

PhoneRecord PhoneDraft::newPhone(const QString& shopId, DateTime now, const OptionalText& singleImei) const {
  PhoneRecord phone;
  phone.clientId = newUuid();
  phone.shopId = shopId;
  phone.createdAt = now;
  phone.updatedAt = now;
  // Runs last and sets the update time again from the clock, so that may be slightly later than
  // `createdAt`.
  applyTo(phone, singleImei);
  return phone;
}

}  // namespace kelvaro
