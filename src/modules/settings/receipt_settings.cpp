/*
 * Passes each print choice straight through to the settings store and keeps no copy in
 * `ReceiptSettings`, so a read shows what was last written. The controller adds the screen's
 * observable switches: its constructor fills one per receipt field from the store, and `toggle`
 * writes the store first and the switch second. `previewInvoice` stands apart, as it reads the
 * invoice and phone boxes and stores nothing.
 */
#include "modules/settings/receipt_settings.h"

#include "core/services/dovra_service.h"
#include "core/settings/settings_keys.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {

bool ReceiptSettings::shows(const QString& field) const {
  return settings_.get(setting::receiptShow(field));
}

void ReceiptSettings::setShown(const QString& field, bool shown) {
  settings_.put(setting::receiptShow(field), shown);
}

QString ReceiptSettings::invoiceStyle() const {
  return settings_.get(setting::invoiceStyle);
}

void ReceiptSettings::setInvoiceStyle(const QString& style) {
  settings_.put(setting::invoiceStyle, style);
}

qint64 ReceiptSettings::invoiceAccent() const {
  return settings_.get(setting::invoiceAccent);
}

void ReceiptSettings::setInvoiceAccent(qint64 argb) {
  settings_.put(setting::invoiceAccent, argb);
}

Result<Invoice> ReceiptSettings::previewInvoice(const DovraService& dovra, const QString& shopId) {
  const Invoice* newest = nullptr;
  for (const Invoice& invoice : dovra.box(boxes::invoices).values()) {
    // The comparison is strict, so of two invoices with the same date the one met first stays.
    if (invoice.shopId == shopId && !invoice.isCancelled && (!newest || invoice.date > newest->date)) newest = &invoice;
  }
  if (newest) return *newest;

  for (const PhoneRecord& phone : dovra.box(boxes::phones).values()) {
    if (phone.isDeleted || phone.shopId != shopId) continue;
    // The sell price comes first, then the retail price, then 0. A phone sold at 30000 gives a
    // bill of 30000 with 15000 paid.
    const Rupees total = phone.sellPrice.value_or(phone.retailPrice.value_or(0));
    Invoice sample;
    sample.clientId = u"preview"_s;
    sample.customerName = "Sample customer"_tr.tr();
    sample.date = Clock::now();
    sample.number = u"INV-PREVIEW"_s;
    sample.shopId = phone.shopId;
    sample.phoneIds = {phone.clientId};
    sample.subTotal = sample.total = total;
    sample.payMethods = {u"cash"_s};
    sample.payAmounts = {total / 2};
    return sample;
  }
  return refuse("Nothing to preview"_tr, "Add a phone or make a sale first."_tr);
}

ReceiptSettingsController::ReceiptSettingsController(Settings settings) : settings_(settings) {
  // `this->` is needed because the loop variable hides the method `field`.
  for (const QString& field : setting::receiptFields) switches_[field] = &this->field(settings_.shows(field));
}

const FieldValue<bool>& ReceiptSettingsController::shown(const QString& field) const {
  // `at` throws `std::out_of_range` for a name that is not in `setting::receiptFields`.
  return *switches_.at(field);
}

void ReceiptSettingsController::toggle(const QString& field, bool shown) {
  settings_.setShown(field, shown);
  switches_.at(field)->set(shown);
}

}  // namespace kelvaro
