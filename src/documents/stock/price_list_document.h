#pragma once

#include <QByteArray>
#include <QDate>
#include <vector>

#include "data/models/phone_record.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// The phones that can go on a price list: not deleted, unsold and with a retail price above 0, in the given order.
std::vector<PhoneRecord> priceListPhones(const std::vector<PhoneRecord>& phones);
/// The unsold phones, not deleted, that have no retail price above 0.
qint64 unpricedCount(const std::vector<PhoneRecord>& phones);

/// The A4 price list for customers: the listable phones among `phones`, grouped by brand, with the count of those
/// left off for want of a price. `today` is printed in the heading. Returns the PDF bytes.
QByteArray buildPriceListPdf(const std::vector<PhoneRecord>& phones, const ShopBlock& shop, QDate today);

/// "Kelvaro_PriceList_05_03_2025.pdf" for 5 March 2025.
QString priceListFileName(QDate today);

}  // namespace kelvaro::documents
