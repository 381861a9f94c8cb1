#pragma once

#include <QByteArray>

#include "data/models/voucher.h"
#include "data/records.h"
#include "documents/actions/document_request.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// The cash book's head of a page: the shop's name and up to two lines of its owner, address, phone and city at the
/// left; the title in capitals and the subtitle at the right; white on blue.
BlockPtr cashBookHeader(const ShopBlock& shop, const QString& title, const QString& subtitle);

/// One A5 page of a receipt or payment voucher: its number, date, account, party, description, the amount in full
/// and two signature lines. Everything on it is English.
QByteArray buildVoucherPdf(const Voucher& voucher, const ShopBlock& shop);

/// The request for the slip of `voucher`: "Receipt voucher " or "Payment voucher " and its number,
/// "Kelvaro_" number ".pdf", A5, with a builder that reads the shop when first needed.
DocumentRequest voucherSlipRequest(Voucher voucher);

}  // namespace kelvaro::documents
