#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/money.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// One printable line of an invoice.
struct InvoiceLine {
  QString name;
  std::optional<QString> detail;
  Rupees amount = 0;
  qint64 quantity = 1;
  Rupees unitPrice = 0;
};

/// What an invoice still asks of its customer once collections and returns are counted.
struct Settlement {
  Rupees collected = 0;
  Rupees remainingDue = 0;  ///< What is owed less what was collected, at least 0.
  Rupees returned = 0;      ///< How much of the invoice's due its returns took away; printed as "Returned".
  bool fullyPaid() const { return remainingDue < 1; }
};
/// From the invoice's `due`, what the invoice book says it is `owed` after returns (may be 0 or below) and the sum
/// of the collections applied to it.
Settlement settlementOf(Rupees due, Rupees owed, Rupees collected);

/// The customer's name and phone that are not empty, joined by "  ·  "; empty when neither is given. The phone
/// keeps its digits together and reads left to right also after an Urdu name.
QString customerLine(const QString& name, const QString& phone);

struct ReceiptPayment {
  QString label;  ///< The method's printed label.
  Rupees amount = 0;
};
struct ReceiptCollection {
  QString date;  ///< dd/MM/yyyy
  Rupees amount = 0;
  QString account;        ///< The account it was paid into; empty when unknown.
  QString voucherNumber;  ///< Empty when unknown.
};

/// Everything the till receipt prints, gathered from the stored records and settings beforehand.
struct ReceiptContent {
  ShopBlock shop;
  QImage logo;  ///< Null for none.
  QString number;
  QString date;            ///< dd/MM/yyyy
  QString customerLine;    ///< Empty for a cash sale.
  bool showsBuyer = true;  ///< The buyer's field is printed (the formal invoice then says "Cash sale" for none).
  std::vector<InvoiceLine> lines;
  Rupees subTotal = 0;
  Rupees discount = 0;
  Rupees tax = 0;
  Rupees shipping = 0;
  Rupees total = 0;
  Rupees tradeInValue = 0;
  std::vector<ReceiptPayment> payments;  ///< Empty when the payment methods are not printed.
  std::vector<ReceiptCollection> collections;
  QStringList planLines;
  QString note;
  Rupees paidAtSale = 0;  ///< The invoice's own payments, printed or not.
  Settlement settlement;
  QString verifyUrl;  ///< Empty when no QR code is printed.
  QString verifyHost;
};

/// The receipt of an 80 mm till printer: one page as tall as its content. Returns the PDF bytes.
QByteArray buildRollReceipt(const ReceiptContent& receipt);

}  // namespace kelvaro::documents
