/*
 * Joins the shipment form to the list of units and to the supplier's payment plan, without holding
 * any state of its own. Text from the IMEI field is split, its finished tokens go into the
 * shipment, and the result says what the field should show next. Totals and the instalment preview
 * are worked out afresh from the values passed in. Scheduling works from the finished drafts, so
 * it adds up their credit amounts and not the form's figure.
 */
#include "modules/khata/shipment_entry.h"

#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_form_model.h"
#include "modules/khata/phone_purchases.h"
#include "modules/payables/payables.h"

namespace kelvaro {
namespace {

// Stricter than the intake, which counts only the digits of a token: a number typed with dashes is
// not taken until a separator or a flush ends it.
bool isFifteenDigits(const QString& token) {
  return token.size() == 15 && std::ranges::all_of(token, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Text that yields no number counts as 0, which the scheduling below treats as no amount or raises
// to one day.
Rupees amountOf(const QString& text) {
  return parseInteger(digitsOf(text)).value_or(0);
}

}  // namespace

std::optional<ImeiFieldChange> ShipmentEntry::process(Shipment& shipment, const QString& text, bool flushTail,
                                                      const Shipment::InStock& isBlocked) {
  const ImeiTokens split = ImeiTokens::split(text);
  // A scanned IMEI is taken at its fifteenth digit, without a separator. A shorter piece waits,
  // because it may still be being typed.
  const bool takeLast = !split.pending.isEmpty() && (flushTail || isFifteenDigits(split.pending));
  QStringList taken = split.tokens;
  if (takeLast) taken.append(split.pending);
  if (taken.isEmpty()) return std::nullopt;

  // Tokens hold no separators, so joining them with blanks makes the intake cut the text at the
  // same places.
  const ImeiIntake intake = shipment.addFromText(taken.join(u' '), isBlocked);
  ImeiFieldChange change;
  if (!intake.malformed.isEmpty()) {
    change.text = intake.malformed.last();
  } else if (!takeLast) {
    // With a full IMEI followed by "35", the IMEI becomes a unit and "35" stays in the field for
    // typing to go on.
    change.text = split.pending;
  }
  change.message = messageOf(intake);
  return change;
}

OptionalText ShipmentEntry::messageOf(const ImeiIntake& intake) {
  const auto listed = [](const QStringList& items) { return items.join(u", "_s); };
  if (!intake.malformed.isEmpty())
    return "An IMEI is exactly 15 digits: @list"_tr.trParams({{"list", listed(intake.malformed)}});
  if (!intake.repeated.isEmpty())
    return "Already in this shipment: @list"_tr.trParams({{"list", listed(intake.repeated)}});
  if (!intake.inStock.isEmpty()) return "Already in your stock: @list"_tr.trParams({{"list", listed(intake.inStock)}});
  return std::nullopt;
}

QString ShipmentEntry::countText(const Shipment& shipment) {
  const qsizetype units = qsizetype(shipment.units().size());
  if (units == 0) return "Each IMEI must be exactly 15 digits."_tr;
  return trCount(units, "@n phone in this shipment"_tr, "@n phones in this shipment"_tr);
}

ShipmentTotals ShipmentEntry::totals(const PhoneFormModel& form) {
  ShipmentTotals totals;
  const Rupees common = form.effectiveBuyPrice();
  totals.phones = qsizetype(form.shipment.units().size());
  for (const ShipmentUnit& unit : form.shipment.units()) totals.totalCost += unit.buyPrice.value_or(common);
  if (form.onCredit.value()) {
    // Limiting the debt to the cost keeps the paid part from going below zero. For units costing
    // 50,000 and 40,000 with 100,000 entered as owed, 90,000 is still owed and 0 is paid. Without
    // credit both figures stay unset.
    const Rupees owed = std::clamp<Rupees>(form.shipmentOwed().value_or(0), 0, totals.totalCost);
    totals.stillOwed = owed;
    totals.paidNow = totals.totalCost - owed;
  }
  return totals;
}

const QStringList& ShipmentEntry::ramOptions() {
  static const QStringList sizes = {u"2 GB"_s, u"3 GB"_s, u"4 GB"_s, u"6 GB"_s, u"8 GB"_s, u"12 GB"_s, u"16 GB"_s};
  return sizes;
}

const QStringList& ShipmentEntry::storageOptions() {
  static const QStringList sizes = {u"16 GB"_s,  u"32 GB"_s,  u"64 GB"_s, u"128 GB"_s,
                                    u"256 GB"_s, u"512 GB"_s, u"1 TB"_s};
  return sizes;
}

QStringList ShipmentEntry::choicesWith(const QStringList& options, const QString& current) {
  QStringList choices;
  for (const QString& option : options) {
    if (!choices.contains(option)) choices.append(option);
  }
  // Only the current value is trimmed; the options are compared as they stand. With "4 GB" and "8
  // GB" offered, " 10 GB " is added as "10 GB".
  if (const QString trimmed = current.trimmed(); !trimmed.isEmpty() && !choices.contains(trimmed))
    choices.append(trimmed);
  return choices;
}

QStringList ShipmentEntry::modelChoices(const PhonePurchases& purchases, const QString& brand) {
  QStringList models;
  for (const PhoneModelEntry& entry : purchases.modelsFor(brand)) models.append(entry.model);
  // The empty current value adds nothing, so this call only removes duplicates.
  return choicesWith(models, {});
}

QString ShipmentEntry::instalmentPreview(Rupees owed, Rupees each) {
  const qint64 count = Payables::partCount(owed, 0, each);
  if (count < 1) return "Enter the amount owed and how much to pay each time."_tr;
  // Only the parts shown are made: a small amount each time on a large debt would make millions.
  QStringList shown;
  for (qint64 i = 0; i < std::min<qint64>(count, 4); ++i) {
    // The last part is what the full parts leave over: for four parts of 150 on 550 owed, it is
    // 550 - 450 = 100. When there are more than four parts, the loop ends before reaching it.
    shown.append(PkrFormatter::format(i == count - 1 ? owed - each * (count - 1) : each));
  }
  QString preview = QString::number(count) + u' ' + "instalmentPayments"_tr.tr() + u": "_s + shown.join(u" + "_s);
  if (count > 4) preview += u" …"_s;
  return preview;
}

OptionalText ShipmentEntry::schedulePayments(const PhoneFormModel& form, const std::vector<PhoneDraft>& drafts,
                                             const Payables& payables, UserPrompts& prompts) {
  if (!form.payInInstalments.value()) return std::nullopt;
  Rupees total = 0;
  for (const PhoneDraft& draft : drafts) total += draft.purchaseCreditAmount.value_or(0);
  const Rupees each = amountOf(form.instalmentAmount.value());
  const Rupees days = std::max<Rupees>(amountOf(form.instalmentEveryDays.value()), 1);
  const OptionalText key = Payables::keyOf(form.sellerName.value(), form.sellerPhone.value());
  // Tested before the supplier key, so a form with nothing to schedule raises no warning about a
  // missing name.
  if (total <= 0 || each <= 0) return std::nullopt;
  if (!key) {
    prompts.warning("Name the supplier"_tr, "Add the supplier name or phone to schedule the payments."_tr);
    return std::nullopt;
  }

  const auto plan = payables.createPlan({.partyKey = *key,
                                         .partyName = form.sellerName.value().trimmed(),
                                         .partyPhone = trimmedOrNone(form.sellerPhone.value()),
                                         .partyType = party_type::supplier,
                                         .total = total,
                                         .amountEach = each,
                                         .firstDate = form.firstPayment.value(),
                                         .monthly = false,
                                         .daysBetween = days});
  // A refused plan is shown as a toast and not passed on as a failure, so the caller sees the same
  // empty result as when nothing was scheduled.
  if (!plan) {
    prompts.error(plan.error().title, plan.error().message);
    return std::nullopt;
  }
  return QString::number(plan->size()) + u' ' + "payments scheduled"_tr.tr() + u'.';
}

}  // namespace kelvaro
