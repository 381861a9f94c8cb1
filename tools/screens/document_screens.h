#pragma once

#include <QString>

namespace kelvaro::screens {

/// Makes sample documents of a made-up shop (the invoice in each style, with a long Urdu name and with 200 lines,
/// the till receipt, the stock and price lists, labels, the quotation and the purchase receipts), and writes the
/// first pages of each, as printed, to PNG files in `folder`. The number of files written, or -1 on a failure.
int writeDocumentScreens(const QString& folder);

}  // namespace kelvaro::screens
