#pragma once

#include <QString>
#include <functional>

#include "data/models/installment_entry.h"
#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "documents/actions/document_request.h"
#include "modules/ledger/payment_history.h"

namespace kelvaro {
class UserPrompts;
}

namespace kelvaro::documents {

/// The history entry of an instalment just recorded for `phone`; `methodLabel` is the printed label of its method.
PaymentEntry installmentPaymentEntry(const Shared<PhoneRecord>& phone, const Shared<InstallmentEntry>& instalment,
                                     const QString& methodLabel);

/// Says that a voucher was saved, with its number, for nine seconds. A customer's receipt or a supplier's payment
/// also offers "Receipt", which opens its A5 receipt. The toast keeps what it needs, so it works after the dialog
/// that saved the voucher has closed; `open` must outlive it.
void announceVoucher(UserPrompts& prompts, DocumentOpener open, const Shared<Voucher>& voucher, const QString& title);

/// Says that an instalment was recorded, with its amount, and offers "Receipt", which opens its A5 receipt with the
/// instalment's place in the plan. `accountName` names an account of an "acct:" method.
void announceInstallment(UserPrompts& prompts, DocumentOpener open, const Shared<PhoneRecord>& phone,
                         const Shared<InstallmentEntry>& instalment,
                         const std::function<QString(const QString& accountId)>& accountName = {});

}  // namespace kelvaro::documents
