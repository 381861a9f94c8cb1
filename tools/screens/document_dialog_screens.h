#pragma once

#include <QSize>
#include <QString>

namespace kelvaro::screens {

/// Opens the dialogs a document passes through over a window of `size` (the actions sheet, the preview of the
/// stock list and the label options) and writes each as the window shows it, named with `suffix`. The number of
/// files written, or -1 on a failure.
int writeDocumentDialogScreens(const QString& folder, QSize size, const QString& suffix);

}  // namespace kelvaro::screens
