#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "documents/shared/document_blocks.h"
#include "modules/ledger/payment_history.h"

namespace kelvaro::documents {

/// Where one instalment stands in its phone's plan once it is paid.
struct PlanPosition {
  qint64 number = 0;  ///< Its place among the counted instalments, from 1.
  qint64 count = 0;   ///< Of the counted instalments.
  Rupees paidSoFar = 0;
  Rupees planTotal = 0;
  Rupees remaining = 0;  ///< Plan total less paid so far, at least 0.

  friend bool operator==(const PlanPosition&, const PlanPosition&) = default;
};

/// The position of the entry's instalment among `counted` (the phone's counted instalments, oldest first): what was
/// paid up to and with it, or all of them when it no longer counts. None unless the entry has a phone and an
/// instalment.
std::optional<PlanPosition> planPositionOf(const PaymentEntry& entry, const Records<InstallmentEntry>& counted);

/// The voucher's number when it has one; else "QST", "RFD" or "PAY", "-", the date as YYMMDD without the year's
/// leading zero, "-" and the last four letters and digits of the instalment's or the entry's id, in capitals.
QString paymentReceiptNumber(const PaymentEntry& entry);

/// The history entry of a customer's receipt or a supplier's payment voucher; none for any other voucher.
std::optional<PaymentEntry> paymentEntryFromVoucher(const Shared<Voucher>& voucher);

/// The balance a person's receipt states: what they still owe, or, when that is nothing, minus what the shop holds
/// for them (a customer's credit and advance, a supplier's advance), so that an advance is printed as such.
Rupees receiptBalanceOf(const LedgerPerson& person);

/// Whom a receipt is made out to, and what it states besides the payment.
struct ReceiptParty {
  bool supplier = false;
  QString name;
  OptionalText phone;
  std::optional<Rupees> balance;  ///< Above 0 still owed; none prints no balance.
};

/// What the receipt reads from the shop at the time it is built.
struct PaymentReceiptShop {
  ShopBlock shop;
  QImage logo;  ///< Null for none.
  std::optional<PlanPosition> plan;
};
/// The signed-in shop, its logo and, for an instalment, its position in the plan, read from the store now.
PaymentReceiptShop currentPaymentReceiptShop(const PaymentEntry& entry);

/// The A5 page, or the 80 × 150 mm roll.
PageFormat paymentReceiptFormat(bool roll);

/// One page confirming the payment: a receipt for money in, a voucher for money out. Formats narrower than 400 pt
/// get the compact layout, without signature lines. An instalment's plan position takes the place of the balance.
/// Returns the PDF bytes.
QByteArray buildPaymentReceiptPdf(const PaymentEntry& entry, const ReceiptParty& party, const PageFormat& format,
                                  const PaymentReceiptShop& shop);

/// The request for the receipt of `entry`: "Receipt " and its number, "Kelvaro_" number "_receipt.pdf", and a
/// builder that reads the shop when first needed.
DocumentRequest paymentReceiptRequest(PaymentEntry entry, ReceiptParty party, bool roll = false);

/// The receipt of one entry of a person's payment history, with the person's balance; ends when the document
/// actions close.
QCoro::Task<> openPaymentReceipt(DocumentOpener open, PaymentEntry entry, const LedgerPerson& person,
                                 bool roll = false);

}  // namespace kelvaro::documents
