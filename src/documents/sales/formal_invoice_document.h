#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

#include "documents/builder/document.h"
#include "documents/sales/till_receipt_document.h"

namespace kelvaro {
class ReceiptSettings;
}  // namespace kelvaro

namespace kelvaro::documents {

/// How the formal invoice looks: "classic", "modern", "bold" or "minimal" (anything else reads as "classic"), in
/// an accent colour.
struct InvoiceLook {
  QString style = QStringLiteral("classic");
  QColor accent{0x15, 0x65, 0xC0};

  /// The stored style and accent.
  static InvoiceLook of(const ReceiptSettings& settings);
};

/// The accent's light tint: each channel moved 93% of the way to white.
QColor invoiceTint(const QColor& accent);

/// The formal invoice on flowing pages of `page`'s size (28 pt margins, 22 pt and smaller type below 500 pt wide):
/// the header of the look's style, the bill-to row with its paid or balance-due badge, the lines, the payments,
/// collections, plan, note and QR code beside the totals, and a footer on every page. A return shows as a
/// "Returned" row before the balance. Returns the PDF bytes.
QByteArray buildFormalInvoicePdf(const ReceiptContent& invoice, const InvoiceLook& look,
                                 QSizeF page = PageFormat::a4().size);

/// The document every invoice goes through: a page below 400 pt wide gets the till receipt, any other (A4 when none
/// is given) the formal invoice.
QByteArray buildInvoicePdf(const ReceiptContent& invoice, const InvoiceLook& look,
                           std::optional<PageFormat> format = std::nullopt);

}  // namespace kelvaro::documents
