/*
 * Fills a set of editable inputs from one stored phone, and on save turns them into a correction
 * for the sale editor. The inputs are copied once, in the constructor, while phone(),
 * earliestDate() and changeLog() read the box again on each call, so these follow the store and
 * the typed values stay put.
 */
#include "modules/khata/edit_sale_form.h"

#include <QScopeGuard>
#include <chrono>

#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {

EditSaleForm::EditSaleForm(DovraService& dovra, SaleEditor& editor, UserPrompts& prompts, QString phoneId)
    : dovra_(dovra), editor_(editor), prompts_(prompts), phoneId_(std::move(phoneId)) {
  // Without a stored record the inputs keep their defaults and isLoaded() stays false.
  if (const auto stored = phone()) fill(*stored);
}

Shared<PhoneRecord> EditSaleForm::phone() const {
  return dovra_.box(boxes::phones).get(phoneId_);
}

void EditSaleForm::fill(const PhoneRecord& phone) {
  priceText = QString::number(phone.sellPrice.value_or(0));
  buyerName = orEmpty(phone.buyerName);
  buyerPhone = orEmpty(phone.buyerPhone);
  buyerCnic = orEmpty(phone.buyerCnic);
  saleDate = phone.sellDate.value_or(Clock::now());
  const QString method = orEmpty(phone.paymentMethod);
  paymentMethod = method.isEmpty() || method == u"qist" ? u"cash"_s : method;
  loaded_ = true;
}

DateTime EditSaleForm::earliestDate() const {
  const auto stored = phone();
  return stored ? stored->buyDate : Clock::now();
}

DateTime EditSaleForm::latestDate() const {
  return Clock::now() + std::chrono::hours(24);
}

QStringList EditSaleForm::changeLog() const {
  const auto stored = phone();
  QStringList lines;
  if (!stored) return lines;
  // Prepending reverses the stored order: a log of "a", "b" comes out as "b", "a".
  for (const QString& line : orEmpty(stored->qistLog).split(u'\n')) {
    if (!line.trimmed().isEmpty()) lines.prepend(QString(line).replace(u" | "_s, u"  ·  "_s));
  }
  return lines;
}

bool EditSaleForm::save() {
  saving_ = true;
  // The guard resets the flag on a refusal and on a throw too, not just on success.
  const auto saved = qScopeGuard([this] { saving_ = false; });
  error_.clear();
  // Only the digits count, so "20,000" is sent as 20000; text that yields no number is sent as 0.
  const SaleCorrection correction{.price = parseInteger(digitsOf(priceText)).value_or(0),
                                  .date = saleDate,
                                  .buyerName = buyerName,
                                  .buyerPhone = buyerPhone,
                                  .buyerCnic = buyerCnic,
                                  .paymentMethod = paymentMethod};
  const auto result = editor_.update(phoneId_, correction);
  if (!result) {
    error_ = result.error().message;
    return false;
  }
  prompts_.success("Sale updated"_tr);
  return true;
}

}  // namespace kelvaro
