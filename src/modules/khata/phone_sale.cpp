/*
 * Writes a sale onto a phone's record and tells whether a phone can still be sold. The sell date
 * links the two: writing a sale sets it, and the stock check refuses a stored record that has one.
 * Only the record in memory is changed here; storing it is left to the caller.
 */
#include "modules/khata/phone_sale.h"

#include <algorithm>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"

namespace kelvaro {

void writeSale(PhoneRecord& phone, const PhoneSale& sale, DateTime now) {
  phone.sellDate = sale.date;
  phone.sellPrice = sale.price;
  phone.buyerName = trimmedOrNone(sale.buyerName);
  phone.buyerPhone = trimmedOrNone(sale.buyerPhone);
  phone.buyerCnic = trimmedOrNone(sale.buyerCnic);
  phone.paymentMethod = sale.paymentMethod;
  phone.paymentRef = trimmedOrNone(sale.paymentRef);
  phone.returnWindowDays = sale.returnWindowDays;
  phone.warrantyDays = sale.warrantyDays && *sale.warrantyDays >= 1 ? sale.warrantyDays : std::nullopt;
  phone.creditApplied = sale.creditApplied;
  // Set outside the plan's branch, so a sale without a plan records what was received here too.
  phone.installmentPaid = sale.paid;
  phone.isInstallment = sale.qist.has_value();
  if (sale.qist) {
    const QistTerms& plan = *sale.qist;
    phone.installmentTotal = sale.price;
    phone.installmentCount = plan.count;
    phone.installmentPerMonth = plan.perMonth;
    // A day of 45 becomes 31 and a day of 0 becomes 1.
    phone.installmentDayOfMonth =
        plan.dayOfMonth ? std::optional<qint64>(std::clamp<qint64>(*plan.dayOfMonth, 1, 31)) : std::nullopt;
    phone.guarantorName = trimmedOrNone(plan.guarantor.name);
    phone.guarantorPhone = trimmedOrNone(plan.guarantor.phone);
    phone.guarantorCnic = trimmedOrNone(plan.guarantor.cnic);
    phone.guarantorAddress = trimmedOrNone(plan.guarantor.address);
  } else {
    phone.installmentTotal.reset();
    phone.installmentCount.reset();
    phone.installmentPerMonth.reset();
    phone.installmentDayOfMonth.reset();
    phone.guarantorName.reset();
    phone.guarantorPhone.reset();
    phone.guarantorCnic.reset();
    phone.guarantorAddress.reset();
  }
  phone.isSynced = false;
  phone.updatedAt = now;
}

QString phoneLabel(const PhoneRecord& phone) {
  // Trimming drops the joining space when the brand or the model is empty.
  return (phone.brand + u' ' + phone.model).trimmed();
}

Result<Shared<PhoneRecord>> phoneStillInStock(const DovraService& dovra, const PhoneRecord& handed) {
  Shared<PhoneRecord> stored = dovra.box(boxes::phones).get(handed.clientId);
  if (!stored || stored->isDeleted || stored->sellDate) {
    // A missing record has no name to read, so the message falls back to the caller's copy.
    return refuse("@v1 is no longer in stock."_tr.trParams({{"v1", phoneLabel(stored ? *stored : handed)}}));
  }
  return stored;
}

}  // namespace kelvaro
