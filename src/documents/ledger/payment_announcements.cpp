/*
 * Shows a toast after a payment is saved and, where a receipt exists, hangs a "Receipt" action on
 * it. Both announcements turn the saved record into a payment entry and a party, and hand these to
 * one shared action. The receipt request is made when the action runs, not when the toast is
 * shown.
 */
#include "documents/ledger/payment_announcements.h"

#include <tuple>

#include "core/interaction/user_prompts.h"
#include "documents/ledger/payment_receipt_document.h"
#include "documents/shared/money_text.h"
#include "l10n/app_trans.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

constexpr std::chrono::milliseconds shownFor{9000};

// The handler owns its entry and party and gives the request copies, so a second run would still
// find them whole.
ToastAction receiptAction(DocumentOpener open, PaymentEntry entry, ReceiptParty party) {
  return {.label = "Receipt"_tr,
          .handler = [open = std::move(open), entry = std::move(entry), party = std::move(party)] {
            // The receipt runs on by itself once the toast has started it.
            std::ignore = open(paymentReceiptRequest(entry, party));
          }};
}

}  // namespace

// Sets both `phone` and `installment`, which the receipt needs to work out the instalment's place
// in the plan.
PaymentEntry installmentPaymentEntry(const Shared<PhoneRecord>& phone, const Shared<InstallmentEntry>& instalment,
                                     const QString& methodLabel) {
  const QString note = orEmpty(instalment->note).trimmed();
  // The fallback title stays in English here, because the receipt translates the title when it
  // prints it. Trimming the joined brand and model removes the stray space when either is empty.
  return {.id = u"inst-"_s + instalment->clientId,
          .date = instalment->paymentDate,
          .amount = instalment->amount,
          .isIn = true,
          .kind = PaymentKind::installment,
          .title = note.isEmpty() ? u"Installment"_s : note,
          .detail = (phone->brand + u' ' + phone->model).trimmed(),
          .methodLabel = methodLabel,
          .reference = phone->imei.isEmpty() ? OptionalText() : OptionalText(u"IMEI "_s + phone->imei),
          .phone = phone,
          .installment = instalment};
}

void announceVoucher(UserPrompts& prompts, DocumentOpener open, const Shared<Voucher>& voucher, const QString& title) {
  Toast toast{.kind = ToastKind::success, .title = title, .message = voucher->number, .duration = shownFor};
  // Vouchers that give no entry are still announced, with no action.
  if (auto entry = paymentEntryFromVoucher(voucher)) {
    // Money out means a supplier here, as the entries made from vouchers are either customer
    // collections or supplier payments. The party is built before the next statement moves the
    // entry away.
    ReceiptParty party{.supplier = !entry->isIn, .name = orEmpty(voucher->partyName), .phone = voucher->partyPhone};
    toast.action = receiptAction(std::move(open), std::move(*entry), std::move(party));
  }
  prompts.show(std::move(toast));
}

void announceInstallment(UserPrompts& prompts, DocumentOpener open, const Shared<PhoneRecord>& phone,
                         const Shared<InstallmentEntry>& instalment,
                         const std::function<QString(const QString&)>& accountName) {
  PaymentEntry entry = installmentPaymentEntry(phone, instalment, methodLabel(instalment->paymentMethod, accountName));
  ReceiptParty party{.name = orEmpty(phone->buyerName), .phone = phone->buyerPhone};
  // Braced values are evaluated in order, so the message reads the amount before the action takes
  // the entry.
  prompts.show({.kind = ToastKind::success,
                .title = "Payment recorded"_tr,
                .message = moneyText(entry.amount),
                .duration = shownFor,
                .action = receiptAction(std::move(open), std::move(entry), std::move(party))});
}

}  // namespace kelvaro::documents
