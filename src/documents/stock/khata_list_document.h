#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "documents/actions/document_actions.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// What the stock list needs besides its phones.
struct KhataListContext {
  ShopBlock shop;
  QString printedStamp;        ///< "Printed 05 Mar 2025, 04:07 PM".
  bool showBuyPrices = false;  ///< The signed-in user may see buy prices; without it they print as "-".
};

/// The signed-in shop's heading, the print stamp of now, and whether the signed-in user may see buy prices.
KhataListContext currentKhataListContext();

/// The A4 stock list of `phones`, in the given order, under `subtitle` (printed unchanged): the four group figures,
/// the qist still outstanding, one table row per phone and a numbered footer. Returns the PDF bytes.
QByteArray buildKhataListPdf(const std::vector<PhoneRecord>& phones, const QString& subtitle,
                             const KhataListContext& context);

/// The builder of the stock list of `phones`: the context is read when the list is first needed, and the rows are
/// made and laid out on a worker.
DocumentBuilder khataListBuilder(std::vector<PhoneRecord> phones, QString subtitle);
/// The same over the shared records of a list: the window's thread keeps only their pointers, and the worker copies
/// the phones.
DocumentBuilder khataListBuilder(Records<PhoneRecord> phones, QString subtitle);

/// The file name of a stock list made at `epochMilliseconds`.
QString khataListFileName(qint64 epochMilliseconds);

}  // namespace kelvaro::documents
