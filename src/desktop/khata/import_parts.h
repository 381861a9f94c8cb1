#pragma once

#include <QRgb>
#include <QString>

class QVBoxLayout;
class QWidget;

namespace kelvaro::import_parts {

/// A boxed count of a file's preview: the number in large type over its label, in one colour on a faint tint of it.
QWidget* countBox(const QString& label, qsizetype count, QRgb tone);

/// The reason a file could not be read or held nothing, in red on a faint red card.
QWidget* errorCard(const QString& text);

/// Takes every part of the preview off `layout`, to be made again.
void clear(QVBoxLayout* layout);

}  // namespace kelvaro::import_parts
