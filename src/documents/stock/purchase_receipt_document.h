#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "data/models/phone_record.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro {
class DovraService;
class ReceiptSettings;
}  // namespace kelvaro

namespace kelvaro::documents {

/// The receipt fields that a phone's documents print.
struct PhoneDocumentFields {
  bool brand = true;
  bool model = true;
  bool imei = true;
  bool condition = true;
  bool accessories = true;
  bool buyPrice = true;
  bool sellerInfo = true;
  bool qrCode = true;

  /// The receipt switches of now; buy prices only when the signed-in user may also see them.
  static PhoneDocumentFields of(const ReceiptSettings& settings, bool canSeeBuyPrices);
  /// `of` the stored switches and the signed-in user's right to see buy prices.
  static PhoneDocumentFields current(DovraService& dovra);
};

/// The brand and model that the fields show, joined by a space; "Phone" when neither is left.
QString phoneItemName(const PhoneRecord& phone, const PhoneDocumentFields& fields);
/// "Charger", "Box" and "Earphones", those the phone came with, joined by ", "; empty for none.
QString phoneAccessoriesLabel(const PhoneRecord& phone);
/// "Kelvaro_<kind>_<brand>_<model>_<imei>.pdf", made safe as `cleanFileName` does.
QString phoneDocumentFileName(const QString& kind, const PhoneRecord& phone);

/// The one-page A4 receipt for a phone the shop bought: the shop band with the buy date, the seller, the item
/// panel and, when the fields allow it, the price paid. Returns the PDF bytes.
QByteArray buildPurchaseReceiptPdf(const PhoneRecord& phone, const ShopBlock& shop, const PhoneDocumentFields& fields);

/// The card of 340 × 780 pt that confirms a phone was added to stock: the amount paid when the fields allow it,
/// the seller, the receipt number and a QR code of `verifySite` + "/verify/" + the phone's record id. An empty
/// `shopName` prints as "Kelvaro". Returns the PDF bytes.
QByteArray buildStockReceiptCardPdf(const PhoneRecord& phone, const QString& shopName, const QString& shopPhone,
                                    const PhoneDocumentFields& fields, const QUrl& verifySite);

}  // namespace kelvaro::documents
