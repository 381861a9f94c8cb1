#pragma once

#include <QSize>
#include <QString>

namespace kelvaro::screens {

/// Makes sample documents of a made-up shop (the invoice in each style, with a long Urdu name and with 200 lines,
/// the till receipt, the stock and price lists, labels, the quotation and the purchase receipts), and writes the
/// first pages of each, as printed, to PNG files in `folder`. The number of files written, or -1 on a failure.
int writeDocumentScreens(const QString& folder);

/// Opens the dialogs a document passes through over a window of `size` (the actions sheet, the preview of the
/// stock list and the label options) and writes each as the window shows it, named with `suffix`. The number of
/// files written, or -1 on a failure.
int writeDocumentDialogScreens(const QString& folder, QSize size, const QString& suffix);

}  // namespace kelvaro::screens
