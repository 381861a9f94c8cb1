/*
 * Holds the purchase form's values, keeps the owed amount in line with the costs, and turns the
 * form into drafts. A change to a price, the credit tick or the shipment runs `autoOwed`, which
 * writes `owed`, and `owed` in turn feeds the common `changed` signal. Reading goes the other way:
 * `draft` collects the common values, and `shipmentDrafts` lays each unit's own values over them.
 * Loading a stored phone depends on order, because the same signals are already connected while
 * the fields are filled.
 */
#include "modules/khata/phone_form_model.h"

#include <algorithm>
#include <limits>

#include "core/format/phone_attributes.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_purchases.h"
#include "modules/payables/payables.h"
#include "modules/products/form_fields.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

Rupees amountOf(const Observable<QString>& text) {
  return parseInteger(digitsOf(text.value())).value_or(0);
}

// None gives an empty text while a stored 0 shows as "0", so the two stay apart on the form.
QString digitsText(std::optional<qint64> value) {
  return value ? QString::number(*value) : QString();
}

}  // namespace

PhoneFormModel::PhoneFormModel() {
  const DateTime now = Clock::now();
  buyDate.set(now);
  firstPayment.set(now + std::chrono::hours(24));

  // The callbacks hold `this`, so a form must stay at its address; that is why it cannot be copied
  // and `of` returns it by pointer.
  const auto tell = [this] { changed_.notify(); };
  for (const Signal<>* signal :
       {&color.changed(),        &shipmentMode.changed(), &shipment.changed(),   &payInInstalments.changed(),
        &firstPayment.changed(), &buyDate.changed(),      &condition.changed(),  &isUsed.changed(),
        &charger.changed(),      &box.changed(),          &earphones.changed(),  &onCredit.changed(),
        &dueDate.changed(),      &rememberRate.changed(), &saving.changed(),     &ptaStatus.changed(),
        &grade.changed(),        &category.changed(),     &inspection.changed(), &battery.changed(),
        &owed.changed()}) {
    connections_.push_back(signal->connect(tell));
  }
  // The three price texts are not in the list above: they reach `changed` only through `owed`.
  // `owed` must stay out of this list, or `autoOwed` would trigger itself.
  for (const Signal<>* signal : {&buyPrice.changed(), &extraCost.changed(), &supplierDiscount.changed(),
                                 &onCredit.changed(), &shipmentMode.changed(), &shipment.changed()}) {
    connections_.push_back(signal->connect([this] { autoOwed(); }));
  }
}

std::unique_ptr<PhoneFormModel> PhoneFormModel::of(const PhoneRecord& phone) {
  auto form = std::make_unique<PhoneFormModel>();
  form->brand.set(phone.brand);
  form->model.set(phone.model);
  form->imei.set(phone.imei);
  form->imei2.set(phone.imeis.size() >= 2 ? phone.imeis[1] : QString());
  // The stored price already has extra cost and discount folded in, so those two fields stay
  // empty; filling them would apply them twice.
  form->buyPrice.set(QString::number(phone.buyPrice));
  form->retailPrice.set(digitsText(phone.retailPrice));
  form->wholesalePrice.set(digitsText(phone.wholesalePrice));
  form->battery.set(digitsText(phone.batteryHealth));
  form->ptaStatus.set(orEmpty(phone.ptaStatus));
  form->grade.set(orEmpty(phone.grade));
  form->category.set(phone.categoryName());
  form->inspection.set(phone.inspection.value_or(QStringList()));
  form->sellerName.set(phone.sellerName);
  form->sellerPhone.set(orEmpty(phone.sellerPhone));
  form->sellerCnic.set(orEmpty(phone.sellerCnic));
  form->notes.set(orEmpty(phone.accessoriesNote));
  form->ram.set(orEmpty(phone.ram));
  form->storage.set(orEmpty(phone.storage));
  // Before credit is ticked, so that the stored owed amount is never replaced by the price.
  form->owedTouched = phone.purchaseCreditAmount.has_value();
  form->owed.set(digitsText(phone.purchaseCreditAmount));
  const QString stored = orEmpty(phone.color);
  // A colour that is not among the options is shown as "Other" with its text, so that
  // `resolvedColor` gives it back when the form is saved.
  if (!stored.isEmpty() && !PhonePurchases::colorOptions().contains(stored)) {
    form->color.set(otherColorChoice);
    form->otherColor.set(stored);
  } else {
    form->color.set(stored);
  }
  form->buyDate.set(phone.buyDate);
  form->condition.set(phone.condition);
  form->isUsed.set(phone.isUsed);
  form->charger.set(phone.hasCharger);
  form->box.set(phone.hasBox);
  form->earphones.set(phone.hasEarphones);
  form->onCredit.set(phone.purchaseCreditAmount.has_value());
  form->dueDate.set(phone.purchaseDueDate);
  return form;
}

// The category is passed on only when the form shows that field; otherwise the record keeps its
// own. In shipment mode the credit amount here is the whole shipment's, which `shipmentDrafts`
// then replaces for each unit.
PhoneDraft PhoneFormModel::draft() const {
  return {.buyDate = buyDate.value(),
          .brand = brand.value(),
          .model = model.value(),
          .imei = imei.value(),
          .imei2 = imei2.value(),
          .condition = condition.value(),
          .buyPrice = effectiveBuyPrice(),
          .sellerName = sellerName.value(),
          .sellerPhone = sellerPhone.value(),
          .sellerCnic = sellerCnic.value(),
          .hasCharger = charger.value(),
          .hasBox = box.value(),
          .hasEarphones = earphones.value(),
          .accessoriesNote = notes.value(),
          .ram = ram.value(),
          .storage = storage.value(),
          .color = resolvedColor(),
          .purchaseCreditAmount = shipmentOwed(),
          .purchaseDueDate = onCredit.value() ? dueDate.value() : std::nullopt,
          .retailPrice = amountOf(retailPrice),
          .ptaStatus = ptaStatus.value(),
          .batteryHealth = PhoneAttributes::parseBattery(battery.value()).value_or(0),
          .grade = grade.value(),
          .inspection = inspection.value(),
          .wholesalePrice = amountOf(wholesalePrice),
          .category =
              FormFields::shows(FormFields::phoneForm, u"category"_s) ? OptionalText(category.value()) : std::nullopt,
          .isUsed = isUsed.value(),
          .paidFrom = paidFrom.value()};
}

std::vector<PhoneDraft> PhoneFormModel::shipmentDrafts() const {
  const PhoneDraft common = draft();
  const std::vector<ShipmentUnit>& units = shipment.units();
  std::vector<Rupees> prices;
  prices.reserve(units.size());
  // All prices are needed before the debt can be shared out. With a common price of 25000, a unit
  // priced 30000 and one without a price give 30000 and 25000.
  for (const ShipmentUnit& unit : units) prices.push_back(unit.buyPrice.value_or(common.buyPrice));
  const std::optional<Rupees> owedNow = shipmentOwed();
  // An empty list means the shipment is not on credit. Otherwise `shares[j]` below relies on one
  // share per unit, in the order of the prices.
  const std::vector<Rupees> shares = owedNow ? Shipment::allocateCredit(prices, *owedNow) : std::vector<Rupees>();

  std::vector<PhoneDraft> drafts;
  drafts.reserve(units.size());
  for (size_t j = 0; j < units.size(); ++j) {
    const ShipmentUnit& unit = units[j];
    PhoneDraft d = common;
    d.brand = unit.brand.value_or(common.brand);
    d.model = unit.model.value_or(common.model);
    d.condition = unit.condition.value_or(common.condition);
    d.ram = unit.ram.value_or(common.ram);
    d.storage = unit.storage.value_or(common.storage);
    d.color = unit.color ? unit.color : common.color;
    d.retailPrice = unit.retailPrice.value_or(common.retailPrice);
    d.imei = unit.imei;
    // The common draft may still hold a second IMEI typed in single mode, which would otherwise go
    // onto every unit.
    d.imei2.clear();
    d.buyPrice = prices[j];
    const bool owes = !shares.empty() && shares[j] >= 1;
    // Replaces the total copied from the common draft; left in place, each unit would owe the
    // whole shipment's debt.
    d.purchaseCreditAmount = owes ? std::optional(shares[j]) : std::nullopt;
    d.purchaseDueDate = owes ? common.purchaseDueDate : std::nullopt;
    drafts.push_back(std::move(d));
  }
  return drafts;
}

std::optional<Rupees> PhoneFormModel::shipmentOwed() const {
  return onCredit.value() ? std::optional(amountOf(owed)) : std::nullopt;
}

Rupees PhoneFormModel::effectiveBuyPrice() const {
  // Summed in 128 bits because two large 64-bit amounts could overflow before the clamp. 20000
  // plus 500 less 1000 gives 19500; a discount of 30000 instead gives 0.
  const __int128 price = __int128(amountOf(buyPrice)) + amountOf(extraCost) - amountOf(supplierDiscount);
  return Rupees(std::clamp<__int128>(price, 0, std::numeric_limits<Rupees>::max()));
}

Rupees PhoneFormModel::creditCap() const {
  if (!shipmentMode.value()) return effectiveBuyPrice();
  const Rupees common = effectiveBuyPrice();
  __int128 total = 0;
  // A unit without its own price costs the common one: three units, one priced at 30000 and a
  // common price of 25000, make 80000. No units make 0.
  for (const ShipmentUnit& unit : shipment.units()) total += unit.buyPrice.value_or(common);
  return Rupees(std::min<__int128>(total, std::numeric_limits<Rupees>::max()));
}

OptionalText PhoneFormModel::resolvedColor() const {
  if (color.value().isEmpty()) return std::nullopt;
  // The choice itself is never stored as a colour; only the text typed beside it is.
  if (color.value() == otherColorChoice) return trimmedOrNone(otherColor.value());
  return color.value();
}

QStringList PhoneFormModel::conditionLabels() {
  return {"conditionGood"_tr, "conditionAverage"_tr, "conditionPoor"_tr};
}

void PhoneFormModel::applySuggestion(const PhoneModelEntry& entry) {
  brand.set(entry.brand);
  model.set(entry.model);
  if (entry.ram && ram.value().trimmed().isEmpty()) ram.set(*entry.ram);
  if (entry.storage && storage.value().trimmed().isEmpty()) storage.set(*entry.storage);
  // A typed 0 counts as no price, so the usual rate replaces it, while any other amount stays.
  // Setting the price also updates the owed amount through `autoOwed`.
  const QString typed = digitsOf(buyPrice.value());
  if (entry.defaultRate && (typed.isEmpty() || typed == u"0"_s)) buyPrice.set(QString::number(*entry.defaultRate));
}

void PhoneFormModel::fillDueFromCreditDays(const Payables& payables) {
  // A date already chosen is never replaced, so this can be called again after the seller changes.
  // With 15 credit days the date becomes today plus 15.
  if (!onCredit.value() || dueDate.value()) return;
  const OptionalText key = Payables::keyOf(sellerName.value(), sellerPhone.value());
  if (!key) return;
  if (const std::optional<qint64> days = payables.creditDays(*key)) dueDate.set(Clock::today().addDays(*days));
}

void PhoneFormModel::autoOwed() {
  // With credit off the owed text is left as it is, since `shipmentOwed` ignores it then. Ticking
  // credit later brings it up to date, unless it was typed.
  if (!onCredit.value() || owedTouched) return;
  const Rupees cap = creditCap();
  // A cap of 0 clears the text instead of showing "0"; `shipmentOwed` reads the empty text as 0.
  // Setting it here does not raise `owedTouched`, so later price changes are still followed.
  owed.set(cap < 1 ? QString() : QString::number(cap));
}

}  // namespace kelvaro
